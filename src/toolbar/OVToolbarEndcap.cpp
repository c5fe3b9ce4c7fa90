/*
 * Builds the arrow pictures when the item opens, draws them through the base class's buffer and
 * surface, and turns a press on the arrow into a popup menu. Pressed, dragged, released and
 * disabled looks share one drawing routine; `state` and Enabled() decide which picture it takes,
 * so both must be set before a redraw. A menu choice is matched back to an element of the bar's
 * ButtonArray, by the address in its tag or by the menu that contains it, and that element then
 * sends its own event.
 */
#include "src/toolbar/OVToolbarEndcap.h"

#include "src/toolbar/OVToolbarButton.h"
#include "src/toolbar/OVToolbarController.h"
#include "src/toolbar/OVToolbarMenuButton.h"
#include "src/toolbar/ToolbarSupport.h"

#include "platform/core/RuntimeException.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/Window.h"
#include "platform/ui/menus/MenuItem.h"

#include <exception>

namespace {
constexpr int kArrowWidth = 14;
constexpr int kArrowHeight = 9;
constexpr int kPressedMaskGrey = 102;
constexpr int kDisabledMaskGrey = 150;

bool sameEntry(const MenuItem &a, const MenuItem &b)
{
    return a.Text().compare(b.Text(), Qt::CaseInsensitive) == 0 && a.Tag() == b.Tag();
}

// Matches by identity, not by text, so two entries with equal captions in different menus stay
// distinct. Submenus are searched at every depth; the menu itself does not count as one of its
// entries.
bool holds(const MenuItem &menu, const MenuItem *entry)
{
    for (const auto &child : menu.children()) {
        if (child.get() == entry || holds(*child, entry))
            return true;
    }
    return false;
}
} // namespace

// The item's address is stored as a plain number, so the tag neither owns the item nor keeps it
// alive.
QVariant OVToolbarEndcap::entryTag(const OVToolbarItem *item)
{
    return QVariant::fromValue(reinterpret_cast<quintptr>(item));
}

bool OVToolbarEndcap::tagNames(const QVariant &tag, const OVToolbarItem *item)
{
    // The type is checked first because value() converts: an empty tag would otherwise read as 0
    // and match a null item.
    return tag.metaType() == QMetaType::fromType<quintptr>()
        && tag.value<quintptr>() == reinterpret_cast<quintptr>(item);
}

void OVToolbarEndcap::ItemEvent_Open()
{
    try {
        rect = Carbon::Rect();
        setVisible(false);
        menu = std::make_shared<MenuItem>();
        caption = QStringLiteral("End Cap");

        const std::shared_ptr<Picture> arrow = ToolbarSupport::applicationPicture(QStringLiteral("arrow"));
        const std::shared_ptr<Picture> arrowmask =
            ToolbarSupport::applicationPicture(QStringLiteral("arrowmask"));
        if (!arrow || !arrowmask)
            throw NilObjectException();
        // Event_Open in the base class sets iconDepth before it calls this method; the screen
        // depth stands in when that value is 0.
        const int depth = iconDepth ? iconDepth : ToolbarSupport::mainScreenDepth();

        icon = ToolbarSupport::newPicture(kArrowWidth, kArrowHeight, depth);
        iconMask = arrowmask;
        icon->Graphics()->DrawPicture(arrow.get(), 0, 0);
        icon->Mask()->Graphics()->DrawPicture(arrowmask.get(), 0, 0);

        iconDown = ToolbarSupport::newPicture(icon->Width(), icon->Height(), depth);
        iconDown->Graphics()->DrawPicture(arrow.get(), 0, 0);
        ToolbarSupport::overlay(*iconDown, Color(0, 0, 0), kPressedMaskGrey, depth);
        iconDown->Mask()->Graphics()->DrawPicture(arrowmask.get(), 0, 0);

        iconDisabled = ToolbarSupport::newPicture(icon->Width(), icon->Height(), depth);
        iconDisabled->Graphics()->DrawPicture(icon.get(), 0, 0);
        ToolbarSupport::overlay(*iconDisabled, Color(255, 255, 255), kDisabledMaskGrey, depth);
        iconDisabled->Mask()->Graphics()->DrawPicture(arrowmask.get(), 0, 0);
    } catch (const std::exception &) {
        ToolbarSupport::alertAndQuit(QStringLiteral(
            "The toolbar endcap icon is not specified correctly, please make sure the pictures exist and try again."));
    }
}

void OVToolbarEndcap::ItemEvent_Close()
{
    // The handler runs while the menu and rect still exist; the base class drops the pictures
    // after this method returns.
    if (onClose)
        onClose();
    rect = Carbon::Rect();
    menu.reset();
}

void OVToolbarEndcap::ItemEvent_Enable(bool enabled) { enable(enabled); }

// Being disabled wins over being pressed, and with no picture nothing is drawn. The arrow starts
// at x 5 and is 14 pixels wide, so it covers x 5 to 18, the same range onArrow accepts.
void OVToolbarEndcap::drawArrow(Graphics &target)
{
    std::shared_ptr<Picture> picture = state == 2 ? iconDown : icon;
    if (!Enabled())
        picture = iconDisabled;
    if (!picture)
        return;
    switch (view) {
    case 0:
        target.DrawPicture(picture.get(), 5, 24);
        break;
    case 1:
        target.DrawPicture(picture.get(), 5, 16);
        break;
    case 2:
        target.DrawPicture(picture.get(), 5, 6);
        break;
    default:
        break;
    }
}

void OVToolbarEndcap::drawFrame()
{
    newBuffer();
    drawArrow(*g);
    // drawPattern clears the control's surface, so it has to run before the buffer with the arrow
    // is copied there; the other way round the arrow would be wiped out.
    drawPattern();
    ControlGraphics().DrawPicture(buffer.get(), 0, 0);
    present();
}

void OVToolbarEndcap::normal()
{
    if (!Enabled()) {
        // This does not loop: the disabled branch of enable calls drawFrame directly and never
        // comes back here.
        enable(false);
        return;
    }
    drawFrame();
}

// No separate drawing is needed, since drawArrow picks the pressed picture from `state`; callers
// set that to 2 first.
void OVToolbarEndcap::down() { normal(); }

void OVToolbarEndcap::enable(bool enabled)
{
    switchEnabled(enabled, [this] { normal(); }, [this] { drawFrame(); });
}

bool OVToolbarEndcap::onArrow(int x, int y) const
{
    if (x < 5 || x > 18)
        return false;
    switch (view) {
    case 0:
        return y >= 25 && y <= 33;
    case 1:
        return y >= 16 && y <= 25;
    case 2:
        return y >= 6 && y <= 15;
    default:
        return false;
    }
}

bool OVToolbarEndcap::Event_MouseDown(int x, int y)
{
    // A contextual click is dealt with entirely by the base class, so it never presses the arrow
    // or opens the overflow menu.
    if (bool handled = false; contextualPress(x, y, &handled))
        return handled;
    if (onArrow(x, y) && menu) {
        state = 2;
        down();
        ::Window *w = Window();
        // Screen position: with the window at 100, the item at 500 and a width of 19, the menu
        // opens at x 620, one pixel beyond the item's right edge.
        const int popX = (w ? w->Left() : 0) + Left() + Width() + 1;
        // One pixel below the top of the drawn arrow in each view: 24, 16 and 6 become 25, 17 and
        // 7.
        const int offset = view == 0 ? 25 : (view == 1 ? 17 : 7);
        const int popY = (w ? w->Top() : 0) + Top() + offset;
        // This local reference keeps the menu alive while it is open, even if an overflow rebuild
        // replaces the member in the meantime.
        const std::shared_ptr<MenuItem> shown = menu;
        if (std::shared_ptr<MenuItem> chosen = ToolbarSupport::popUpAt(*shown, popX, popY))
            SelectedItem(*chosen);
    }
    if (onMouseDown)
        onMouseDown(x, y);
    return true;
}

void OVToolbarEndcap::Event_MouseDrag(int x, int y)
{
    // up() is not overridden here, so leaving the item ends in normal() as well, with `state`
    // already 1 and hence the unpressed arrow.
    trackPress(x, y, [this] { down(); }, [this] { up(); });
}

void OVToolbarEndcap::Event_MouseUp(int x, int y)
{
    releaseToNormal(x, y, [this] { normal(); });
}

void OVToolbarEndcap::Event_Paint(Graphics &paintContext)
{
    paintThroughSurface(paintContext, [this] {
        if (state == 0)
            normal();
        else if (state == 2)
            down();
        else if (state == 1)
            up();
    });
}

void OVToolbarEndcap::SelectedItem(const MenuItem &item)
{
    OVToolbarController *bar = parentController;
    if (!bar)
        return;
    const int n = bar->upperBound();
    // The bounds leave out element 0, which is empty, and element n, the endcap itself.
    for (int i = 1; i < n; ++i) {
        OVToolbarItem *element = bar->ButtonArray[size_t(i)];
        if (auto *button = dynamic_cast<OVToolbarButton *>(element)) {
            if (tagNames(item.Tag(), button)) {
                button->SendAction();
                return;
            }
        } else if (auto *menuButton = dynamic_cast<OVToolbarMenuButton *>(element)) {
            // A menu button's entries come from its own menu and carry no item tag, so the owner
            // is found by looking for this very entry, submenus included.
            if (menuButton->menu && holds(*menuButton->menu, &item)) {
                menuButton->SendChange(item.Text(), ToolbarSupport::rowIndex(item));
                return;
            }
        }
    }
}

// A null menu gives nullptr. Because each level tests itself before its children, a matching
// parent is returned ahead of a matching entry inside it.
std::shared_ptr<MenuItem> OVToolbarEndcap::MenuRecurse(const std::shared_ptr<MenuItem> &menu,
                                                       const MenuItem &target)
{
    if (!menu)
        return nullptr;
    if (sameEntry(*menu, target))
        return menu;
    for (int i = 0; i < menu->Count(); ++i) {
        std::shared_ptr<MenuItem> found = MenuRecurse(menu->Item(i), target);
        if (found && sameEntry(*found, target))
            return found;
    }
    return nullptr;
}
