/*
 * Lays out the toolbar's items in a row, switches the bar between its three views, hides or
 * disables it, and moves items that do not fit into the endcap's menu. InitWithView starts it:
 * LoadToolbar collects the items from the window, ChangeView sizes and places them, and Enable
 * gives them their states. After that Resized redoes the overflow when the width has changed.
 * ButtonArray and lastButtonState share one index, the item's itemIndex, with element 0 empty and
 * the endcap last.
 */
#include "src/toolbar/OVToolbarController.h"

#include "src/toolbar/AppearanceModule.h"
#include "src/toolbar/OVToolbarButton.h"
#include "src/toolbar/OVToolbarEndcap.h"
#include "src/toolbar/OVToolbarFlexibleSpace.h"
#include "src/toolbar/OVToolbarMenuButton.h"
#include "src/toolbar/OVToolbarSeparator.h"
#include "src/toolbar/ToolbarSupport.h"

#include "platform/carbon/Appearance.h"
#include "platform/carbon/SystemColors.h"
#include "platform/ui/Accessible.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"
#include "platform/ui/menus/MenuItem.h"

#include <exception>

namespace {

constexpr int kHideToolbarTag = 4;

// ChangeView gives the items 2 pixels less than this, so a bar of 57 holds items 55 high.
int barHeightFor(int view)
{
    switch (view) {
    case 1:
        return 41;
    case 2:
        return 21;
    default:
        return 57;
    }
}

// Tells the bar and its items from the rest of the window: Hide moves just these, and
// subAdjustControls passes over them.
bool isToolbarControl(const Control *c)
{
    return dynamic_cast<const OVToolbarItem *>(c) || dynamic_cast<const OVToolbarController *>(c);
}

} // namespace

OVToolbarController::OVToolbarController() = default;

OVToolbarController::~OVToolbarController() = default;

// A timer is listed among the window's controls but has no place on screen. recordOffsets and
// subAdjustControls must both filter with this test, or their entries no longer line up.
bool OVToolbarController::isRectangleControl(const Control *c)
{
    return c && !dynamic_cast<const Timer *>(c);
}

void OVToolbarController::MakeRect(Carbon::Rect &r, int left, int top, int width, int height)
{
    OVToolbarItem::MakeRect(r, left, top, width, height);
}

void OVToolbarController::Event_Open()
{
    Accessible::describe(*this, {.role = AccessibleDescription::Role::ToolBar,
                                 .name = [] { return QStringLiteral("Toolbar"); },
                                 .description = [] { return QString(); }});
    try {
        // The defaults come before onOpen so that the handler can change them. The menu object
        // exists by then but has no entries yet.
        view = 0;
        showCM = true;
        CMMenu = std::make_shared<MenuItem>();
        oldWidth = Width();
        rect = Carbon::Rect();
        if (onOpen)
            onOpen();
        // The position becomes the tag, and ShowViewCM passes a tag on as the view number, so the
        // first three entries must stay in view order and "Hide Toolbar" must stay at
        // kHideToolbarTag.
        const char *entries[] = {"Icon and Text Mode", "Icon Only Mode", "Text Only Mode", "-",
                                 "Hide Toolbar"};
        for (int tag = 0; tag < 5; ++tag) {
            auto entry = std::make_shared<MenuItem>(QString::fromLatin1(entries[tag]));
            entry->setTag(tag);
            CMMenu->Append(entry);
        }
        CMMenu->Item(0)->setChecked(true);
    } catch (const std::exception &) {
        ToolbarSupport::alertAndQuit(QStringLiteral(
            "An error occurred while trying to initalize the ToolbarController class, please make sure you have the correct resources and files needed."));
    }
}

void OVToolbarController::Event_Close()
{
    if (onClose)
        onClose();
    // Drops the pointers to the items and leaves just the empty element 0, so that loops starting
    // at 1 have nothing to visit.
    ButtonArray.assign(1, nullptr);
    lastButtonState = {false};
    rect = Carbon::Rect();
    CMMenu.reset();
}

void OVToolbarController::Event_Paint(Graphics &g) { paintMac(g); }

bool OVToolbarController::Event_MouseDown(int x, int y)
{
    if (onMouseDown)
        onMouseDown(x, y);
    if (IsContextualClick())
        return ShowViewCM(x, y);
    return true;
}

void OVToolbarController::Event_MouseUp(int x, int y)
{
    if (onMouseUp)
        onMouseUp(x, y);
}

bool OVToolbarController::Event_ConstructContextualMenu(MenuItem &, int x, int y)
{
    return ShowViewCM(x, y);
}

void OVToolbarController::Event_ViewChanged(int height)
{
    if (onViewChanged)
        onViewChanged(height);
}

void OVToolbarController::Event_ToolbarHidden(bool hidden, int height)
{
    if (onToolbarHidden)
        onToolbarHidden(hidden, height);
}

// A handler replaces the default: when one is set, the bar does not hide itself, and the handler
// has to call Hide if it wants that.
void OVToolbarController::Event_HideRequested()
{
    if (onHideRequested)
        onHideRequested();
    else
        Hide(true);
}

// The order matters: ChangeView places what LoadToolbar found, and Enable hands out the states
// that LoadToolbar recorded. The last element is null when the window has no endcap, and the cast
// then fails just as it does for a wrong item.
void OVToolbarController::InitWithView(int initialView)
{
    LoadToolbar();
    ChangeView(initialView);
    if (!dynamic_cast<OVToolbarEndcap *>(ButtonArray.back())) {
        // The application is ending; the items are not enabled and drawn any more.
        ToolbarSupport::alertAndQuit(QStringLiteral(
            "Tessaline Pro Error: The toolbar controller either found the button index order to be incorrect or it could not find the ToolbarEndcap."));
        return;
    }
    Enable(true);
}

// Works in two passes over the window's controls, the first to size the arrays and the second to
// fill them by itemIndex. Items 1, 2 and 3 with an endcap numbered 0 give n = 4, with the endcap
// in element 4. If two items share a number, the one later in the window's control order takes the
// element.
void OVToolbarController::LoadToolbar()
{
    ButtonArray.assign(1, nullptr);
    lastButtonState = {false};
    // Makes the next subBuildOverflow run in full even if the bar's width is the same as before.
    blnInitial = true;
    ::Window *w = Window();
    if (!w)
        return;

    for (int i = 0; i < w->ControlCount(); ++i) {
        auto *item = dynamic_cast<OVToolbarItem *>(w->ControlAt(i));
        if (item && item->itemIndex >= 1) {
            ButtonArray.push_back(nullptr);
            lastButtonState.append(false);
        }
    }
    ButtonArray.push_back(nullptr);
    lastButtonState.append(false);
    const int n = upperBound();

    for (int i = 0; i < w->ControlCount(); ++i) {
        Control *c = w->ControlAt(i);
        if (auto *endcap = dynamic_cast<OVToolbarEndcap *>(c)) {
            // The endcap goes into the last element whatever its own itemIndex says.
            ButtonArray[size_t(n)] = endcap;
            lastButtonState[n] = endcap->Enabled();
            endcap->parentController = this;
        } else if (auto *item = dynamic_cast<OVToolbarItem *>(c)) {
            // Element 0 stays empty: an item numbered below 1 is passed over like one above n.
            if (item->itemIndex < 1 || item->itemIndex > n)
                continue;
            ButtonArray[size_t(item->itemIndex)] = item;
            lastButtonState[item->itemIndex] = item->Enabled();
            item->parentController = this;
        }
    }
}

// Needed after itemIndex values have changed, because the arrays are filled from them in
// LoadToolbar alone.
void OVToolbarController::RefreshOrder()
{
    LoadToolbar();
    ChangeView(view);
}

// Notes how far each control's top lies from the bar's bottom edge. With the bar ending at 57, a
// control at 100 is noted as 43.
void OVToolbarController::recordOffsets()
{
    ControlOffsets.clear();
    ::Window *w = Window();
    if (!w)
        return;
    const int bottom = Top() + Height();
    for (int i = 0; i < w->ControlCount(); ++i) {
        Control *c = w->ControlAt(i);
        if (isRectangleControl(c))
            ControlOffsets.append(c->Top() - bottom);
    }
}

// Puts the controls back at their noted distance from the new bottom edge: with 43 noted and the
// bar now ending at 41, the control goes to 84.
void OVToolbarController::subAdjustControls(int bottom)
{
    ::Window *w = Window();
    if (!w)
        return;
    int k = 0;
    for (int i = 0; i < w->ControlCount(); ++i) {
        Control *c = w->ControlAt(i);
        if (!isRectangleControl(c))
            continue;
        // Counted before the tests below, because recordOffsets made an entry for the skipped
        // controls as well.
        const int entry = k++;
        if (isToolbarControl(c) || c->LockTop() || c->LockBottom())
            continue;
        // A control added since the offsets were noted may have no entry and is then left where it
        // is.
        if (entry < ControlOffsets.size())
            c->setTop(bottom + ControlOffsets[entry]);
    }
}

// Resizes the bar for the view, lays the items out from left to right, then adjusts the window and
// the controls around the bar. The owner hears of it last, when the new height is in place.
void OVToolbarController::ChangeView(int newView)
{
    // Hide moves the items by the bar's height both ways, so that height must not change while the
    // bar is hidden.
    if (IsHidden)
        return;
    // Has to come before setHeight, since the offsets are measured from the old bottom edge.
    recordOffsets();
    const int oldHeight = Height();
    setHeight(barHeightFor(newView));

    if (CMMenu) {
        if (newView < 3) {
            for (int i = 0; i < CMMenu->Count(); ++i)
                CMMenu->Item(i)->setChecked(false);
        }
        if (newView >= 0 && newView < CMMenu->Count())
            CMMenu->Item(newView)->setChecked(true);
    }

    const int n = upperBound();
    // The first item starts 7 pixels in and the others follow with a gap of 1. With the bar at 0
    // and a first item 42 wide, the second starts at 50.
    if (n >= 1 && ButtonArray[1])
        ButtonArray[1]->setLeft(Left() + 7);
    for (int i = 1; i <= n; ++i) {
        OVToolbarItem *item = ButtonArray[size_t(i)];
        if (!item)
            continue;
        // Set before the width is asked for, because an item's width depends on its view.
        item->view = newView;
        item->setTop(Top());
        item->setHeight(Height() - 2);
        item->setWidth(item->GetSWidth());
        if (dynamic_cast<OVToolbarEndcap *>(item)) {
            // The endcap is placed from the bar's right edge, not after the item before it.
            item->setLeft(Left() + Width() - 22);
        } else if (OVToolbarItem *previous = ButtonArray[size_t(i - 1)]) {
            item->setLeft(previous->Left() + previous->Width() + 1);
        }
    }
    view = newView;

    ::Window *w = Window();
    if (w)
        w->RefreshRect(Left(), Top(), Width(), Height(), true);
    // The window changes by as much as the bar: going from view 0 to view 1 makes it 41 - 57 =
    // -16, so 16 pixels shorter.
    if (ResizeWindow && w)
        w->setHeight(w->Height() + Height() - oldHeight);
    if (AutoAdjust)
        subAdjustControls(Top() + Height());
    Event_ViewChanged(Height());
}

bool OVToolbarController::ShowViewCM(int x, int y)
{
    if (!showCM || !CMMenu)
        return false;
    // Held while the menu is up, in case a handler closes the bar.
    const std::shared_ptr<MenuItem> shown = CMMenu;
    std::shared_ptr<MenuItem> chosen = shown->PopUp();
    if (chosen) {
        const int tag = chosen->Tag().toInt();
        if (tag == kHideToolbarTag)
            Event_HideRequested();
        else
            ChangeView(tag);
    }
    // The click counts as handled even if the menu was closed without a choice.
    return true;
}

// The bar is not made invisible but moved up by its own height together with its items, and moved
// down again by the same amount. A bar of 57 at top 0 goes to -57 and back. The other controls
// stay put, and the owner is told the height.
void OVToolbarController::Hide(bool hidden)
{
    // Without this test a repeated call would move the bar a second time.
    if (hidden == IsHidden)
        return;
    IsHidden = hidden;
    const int delta = hidden ? -Height() : Height();
    if (::Window *w = Window()) {
        for (int i = 0; i < w->ControlCount(); ++i) {
            Control *c = w->ControlAt(i);
            if (isToolbarControl(c))
                c->setTop(c->Top() + delta);
        }
    }
    Event_ToolbarHidden(hidden, Height());
}

// Disabling remembers each item's state and enabling gives it back, so an item that was disabled
// before stays disabled afterwards. A state set on an item while the bar is disabled is
// overwritten when the bar is enabled.
void OVToolbarController::Enable(bool enabled)
{
    const bool wasEnabled = Enabled();
    setEnabled(enabled);
    // Only a change from enabled to disabled takes the items' states: a second disable would
    // otherwise keep the states it made itself.
    if (!enabled && wasEnabled) {
        for (int i = 1; i < lastButtonState.size() && i < int(ButtonArray.size()); ++i) {
            if (ButtonArray[size_t(i)])
                lastButtonState[i] = ButtonArray[size_t(i)]->Enabled();
        }
    }
    const int n = upperBound();
    for (int i = 1; i <= n; ++i) {
        OVToolbarItem *item = ButtonArray[size_t(i)];
        const bool state = enabled ? (i < lastButtonState.size() && lastButtonState[i]) : false;
        // The casts give null for an empty element, so it falls through all four tests. Items of
        // other kinds, such as the flexible space, are left as they are.
        if (auto *b = dynamic_cast<OVToolbarButton *>(item))
            b->enable(state);
        else if (auto *m = dynamic_cast<OVToolbarMenuButton *>(item))
            m->enable(state);
        else if (auto *e = dynamic_cast<OVToolbarEndcap *>(item))
            e->enable(state);
        else if (auto *s = dynamic_cast<OVToolbarSeparator *>(item))
            s->enable(state);
    }
}

void OVToolbarController::Resized() { subBuildOverflow(); }

void OVToolbarController::paintMac(Graphics &g)
{
    const bool themed = !ComplexWIndow && AppearanceModule::HasAqua();
    if (themed) {
        Carbon::SetThemeBackground(Carbon::kThemeBrushToolbarBackground,
                                   qint16(ToolbarSupport::mainScreenDepth()), true);
        MakeRect(rect, Left(), Top(), Width(), Height());
        // rect is kept in window coordinates, while drawing happens relative to the bar's own
        // corner, so a shifted copy is used.
        Carbon::Rect local = rect;
        Carbon::OffsetRect(local, -Left(), -Top());
        Carbon::EraseRect(g, local);
    }
    // The separator strip: 2 pixels high, ending 1 pixel above the bar's bottom edge and reaching
    // 1 pixel past its right edge.
    MakeRect(rect, Left(), Top() + Height() - 3, Width() + 1, 2);
    Carbon::Rect local = rect;
    Carbon::OffsetRect(local, -Left(), -Top());
    Carbon::DrawThemeSeparator(g, local,
                               Enabled() ? Carbon::kThemeStateActive : Carbon::kThemeStateInactive);
}

// Draws the separator as a dark line above a light one, in the same rows as the strip in paintMac:
// 54 and 55 on a bar 57 high.
void OVToolbarController::paintWindows(Graphics &g)
{
    g.setForeColor(DarkBevelColor());
    g.DrawLine(0, Height() - 3, Width() + 1, Height() - 3);
    g.setForeColor(LightBevelColor());
    g.DrawLine(0, Height() - 2, Width() + 1, Height() - 2);
}

// Works in three steps: stretch the flexible space, hide or show items from the right end, then
// rebuild the endcap's menu from what is hidden. Which items change depends on whether the bar
// grew or shrank since oldWidth was stored.
void OVToolbarController::subBuildOverflow()
{
    const int n = upperBound();
    if (n < 1)
        return;
    if (!blnInitial && Width() == oldWidth)
        return;
    auto *endcap = dynamic_cast<OVToolbarEndcap *>(ButtonArray[size_t(n)]);
    if (!endcap)
        return;
    // Hidden to begin with and shown again at the end only if some item did not fit.
    endcap->setVisible(false);
    endcap->setLeft(Left() + Width() - 22);

    // The first flexible space takes what the items after it leave of the bar.
    for (int i = 1; i < n; ++i) {
        OVToolbarItem *space = ButtonArray[size_t(i)];
        if (!dynamic_cast<OVToolbarFlexibleSpace *>(space))
            continue;
        int after = 0;
        for (int j = i + 1; j <= n; ++j) {
            if (ButtonArray[size_t(j)])
                after += ButtonArray[size_t(j)]->Width();
        }
        // On a bar 400 wide at left 0, a space starting at 100 with 142 pixels of items after it,
        // endcap included, becomes 158 wide. With no room left it shrinks to 0.
        space->setWidth(std::max(0, Width() - after - space->Left()));
        OVToolbarItem *previous = space;
        for (int j = i + 1; j < n; ++j) {
            OVToolbarItem *item = ButtonArray[size_t(j)];
            if (!item)
                continue;
            // No gap here, unlike in ChangeView, because the sum above counts widths alone.
            item->setLeft(previous->Left() + previous->Width());
            previous = item;
        }
        break;
    }

    const int limit = Left() + Width() - 14;
    for (int i = n - 1; i >= 1; --i) {
        OVToolbarItem *item = ButtonArray[size_t(i)];
        if (!item)
            continue;
        // On a bar 400 wide at left 0 the limit is 386, so an item fits if its right edge is at
        // 384 or less.
        const bool fits = item->Left() + item->Width() + 2 <= limit;
        const bool shown = item->Visible();
        // The walk goes from right to left, so once a shown item fits, those before it lie further
        // left and need no change.
        if (fits && shown)
            break;
        // A wider bar brings back items that now fit, but not those the owner has hidden.
        if (!blnInitial && Width() > oldWidth) {
            if (fits && !shown && item->IsVisible)
                item->setVisible(true);
        } else if (!blnInitial && Width() < oldWidth) {
            // A narrower bar hides from the right until it meets an item that fits.
            if (fits)
                break;
            if (shown)
                item->setVisible(false);
        } else if (blnInitial) {
            // The first run after loading has no earlier width to compare with, so it may hide as
            // well as show.
            if (!fits) {
                if (shown)
                    item->setVisible(false);
            } else if (!shown && item->IsVisible) {
                item->setVisible(true);
            }
        }
    }

    endcap->menu = std::make_shared<MenuItem>();
    int hiddenCount = 0;
    for (int i = 1; i < n; ++i) {
        OVToolbarItem *item = ButtonArray[size_t(i)];
        // An entry is due just for items the owner wants shown but the bar has hidden; one the
        // owner has hidden is not offered in the menu.
        if (!item || !item->IsVisible || item->Visible())
            continue;
        ++hiddenCount;
        if (auto *m = dynamic_cast<OVToolbarMenuButton *>(item)) {
            if (m->menu) {
                // The menu button's own menu becomes a submenu, so its title and enabled state are
                // first taken from the button.
                m->menu->setText(m->caption);
                m->menu->setEnabled(m->Enabled());
                endcap->menu->Append(m->menu);
            }
        } else if (dynamic_cast<OVToolbarSeparator *>(item)) {
            endcap->menu->Append(std::make_shared<MenuItem>(QStringLiteral("-")));
        } else if (dynamic_cast<OVToolbarFlexibleSpace *>(item)) {
            // Counted, but no entry.
        } else {
            auto entry = std::make_shared<MenuItem>(item->caption);
            entry->setTag(OVToolbarEndcap::entryTag(item));
            entry->setEnabled(item->Enabled());
            endcap->menu->Append(entry);
        }
    }
    if (hiddenCount > 0)
        endcap->setVisible(true);
    // Stored last, because the steps above compare against the width of the previous run.
    oldWidth = Width();
    blnInitial = false;
}
