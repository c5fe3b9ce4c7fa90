// The toolbar for the keyboard and for assistive technology: the items each read as a button of
// their kind, and the keyboard's road along the bar.

#include "src/toolbar/OVToolbarController.h"
#include "src/toolbar/OVToolbarItem.h"

#include "platform/ui/KeyMapping.h"
#include "platform/ui/Window.h"

#include <algorithm>

// The name, on and press callbacks read the item at the moment they are called, so a later caption
// or state shows without a new description. Whether there is an on or a press at all is settled
// here, though: an isOn set after this call stays unseen until the item is described again.
void OVToolbarItem::describeItem()
{
    AccessibleDescription d;
    d.role = accessibleRole();
    d.name = [this] { return accessibleName(); };
    if (isOn)
        d.on = [this] { return isOn && isOn(); };
    if (TakesKeyboard()) {
        d.press = [this] { press(); };
        setDrawsFocus(true);
    }
    Accessible::describe(*this, std::move(d));
}

void OVToolbarItem::announceState() { Accessible::update(*this); }

// Plays a whole click through the item's own mouse handlers, so keyboard and assistive presses
// take the same path as the mouse. A hidden or disabled item ignores it.
void OVToolbarItem::press()
{
    if (!Enabled() || !Visible())
        return;
    // The press and release of a click in the middle: the push button acts on the release, the
    // menu button pops its menu up on the press.
    const int x = Width() / 2;
    const int y = Height() / 2;
    if (Event_MouseDown(x, y))
        Event_MouseUp(x, y);
    // A press that returned false gets no release, which could leave the item looking held. The
    // state is cleared before normal(), so that the look is drawn as idle.
    if (state != 0) {
        state = 0;
        normal();
    }
}

bool OVToolbarItem::Event_KeyDown(const QString &key)
{
    if (TakesKeyboard() && parentController && key.size() == 1) {
        switch (key.at(0).unicode()) {
        case KeyCode::Left:
        case KeyCode::Up:
            parentController->MoveKeyboard(*this, -1);
            return true;
        case KeyCode::Right:
        case KeyCode::Down:
            parentController->MoveKeyboard(*this, 1);
            return true;
        case KeyCode::Home:
            parentController->MoveKeyboard(*this, 0);
            return true;
        case KeyCode::End:
            // The bar holds at least as many items as keyboard stops, so its size as a step lands
            // on the last stop.
            parentController->MoveKeyboard(*this, int(parentController->ButtonArray.size()));
            return true;
        case u' ':
        case KeyCode::Return:
        case KeyCode::Enter:
            press();
            return true;
        case KeyCode::Escape:
            parentController->GiveKeyboardBack();
            return true;
        default:
            break;
        }
    }
    return Canvas::Event_KeyDown(key);
}

// Built afresh on each call, in bar order, so items hidden or disabled since the last key drop
// out. An empty list means the bar cannot take the keyboard.
std::vector<OVToolbarItem *> OVToolbarController::keyboardStops() const
{
    std::vector<OVToolbarItem *> stops;
    if (IsHidden || !Visible())
        return stops;
    for (OVToolbarItem *item : ButtonArray)
        if (item && item->TakesKeyboard() && item->Visible() && item->Enabled())
            stops.push_back(item);
    return stops;
}

bool OVToolbarController::TakeKeyboard()
{
    const std::vector<OVToolbarItem *> stops = keyboardStops();
    if (stops.empty())
        return false;
    ::Window *w = Window();
    Control *before = w ? w->Focus() : nullptr;
    // When a stop already has the keyboard, the remembered control is kept; otherwise Escape would
    // lead back into the bar.
    if (std::find(stops.begin(), stops.end(), before) == stops.end())
        keyboardBefore_ = before;
    stops.front()->SetFocus();
    return true;
}

void OVToolbarController::MoveKeyboard(OVToolbarItem &from, int step)
{
    const std::vector<OVToolbarItem *> stops = keyboardStops();
    if (stops.empty())
        return;
    const int count = int(stops.size());
    int to = 0;
    // A step of 0 goes to the first stop, one of at least the count to the last, and others move
    // relative to from. A from that is no longer a stop counts as the first.
    if (step >= count)
        to = count - 1;
    else if (step != 0) {
        const auto at = std::find(stops.begin(), stops.end(), &from);
        const int here = at == stops.end() ? 0 : int(at - stops.begin());
        // The added count is needed because % keeps the sign in C++: with 5 stops, -1 from stop 0
        // gives -1, then 4, the last one.
        to = ((here + step) % count + count) % count;
    }
    stops[to]->SetFocus();
}

void OVToolbarController::GiveKeyboardBack()
{
    ::Window *w = Window();
    if (!w)
        return;
    // The remembered control may have been destroyed since, so its pointer is only compared with
    // the window's controls and followed after a match.
    for (int i = 0; i < w->ControlCount(); ++i) {
        if (w->ControlAt(i) == keyboardBefore_ && keyboardBefore_->Visible()) {
            keyboardBefore_->SetFocus();
            return;
        }
    }
    // What had the keyboard is gone: the window's first control that takes it by Tab gets it.
    for (int i = 0; i < w->ControlCount(); ++i) {
        Control *c = w->ControlAt(i);
        if (c && c != this && !dynamic_cast<OVToolbarItem *>(c) && c->Visible() && c->Enabled()) {
            c->SetFocus();
            // SetFocus may not take on a control that refuses the keyboard, so the search goes on
            // until one really has it.
            if (c->HasFocus())
                return;
        }
    }
}
