/*
 * Sizes, draws and runs a toolbar button that pops up a menu. Opening creates the menu, lets the
 * owner's handler fill it and set the icon, then prepares the icon and three arrow pictures, which
 * the looks later choose from by enabled state and press. A press shows the pressed look, lets the
 * owner update the entries, pops the menu up and reports the chosen entry through Event_Change;
 * the release brings back the normal look. Layout and drawing share getX and getPictX, so caption,
 * icon, arrow and menu position move together.
 */
#include "src/toolbar/OVToolbarMenuButton.h"

#include "src/toolbar/AppearanceModule.h"
#include "src/toolbar/OVToolbarController.h"
#include "src/toolbar/ToolbarSupport.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/Window.h"
#include "platform/ui/menus/MenuItem.h"

namespace {
constexpr int kArrowWidth = 7;
constexpr int kArrowHeight = 5;
} // namespace

int OVToolbarMenuButton::ItemEvent_GetSubWidth()
{
    // The 20 pixels leave room around the caption and for the arrow. A caption 60 wide gives 80;
    // one 24 wide gives 44, raised to 50 in the icon and text view but kept in the text-only view.
    const int w = int(captionWidth() + 20);
    switch (view) {
    case 0:
        return std::max(50, w);
    case 1:
        return 50;
    case 2:
        return w;
    default:
        return 0;
    }
}

int OVToolbarMenuButton::getX()
{
    const double centred = (Width() - captionWidth()) / 2;
    if (view == 0 || view == 1)
        return int(centred);
    return int(centred - 4);
}

// The icon sits 4 pixels left of centre to make room for the arrow: a 32-pixel icon in a 50-pixel
// item starts at 5, and its arrow at 5 + 32 + 1 = 38. A missing icon counts as zero wide.
int OVToolbarMenuButton::getPictX() { return int((Width() - (icon ? icon->Width() : 0)) / 2.0 - 4); }

void OVToolbarMenuButton::ItemEvent_Open()
{
    menu = std::make_shared<MenuItem>();
    rect = Carbon::Rect();
    if (onOpen)
        onOpen();
    // Checked only after onOpen, which is where the owner supplies the icon; everything below
    // needs one.
    if (!icon) {
        ToolbarSupport::alertAndQuit(QStringLiteral(
            "A toolbar menu button's icon is not specified, please set it in the open event and try again."));
        return;
    }
    prepareButtonIcons();

    const std::shared_ptr<Picture> subarrow = ToolbarSupport::applicationPicture(QStringLiteral("subarrow"));
    const std::shared_ptr<Picture> subarrowmask =
        ToolbarSupport::applicationPicture(QStringLiteral("subarrowmask"));
    // Each look gets a picture of its own because the shading below changes a picture in place; a
    // shared one would darken or lighten the normal arrow too.
    auto makeArrow = [&] {
        std::shared_ptr<Picture> p = ToolbarSupport::newPicture(kArrowWidth, kArrowHeight, iconDepth);
        if (subarrow)
            p->Graphics()->DrawPicture(subarrow.get(), 0, 0);
        if (subarrowmask)
            p->Mask()->Graphics()->DrawPicture(subarrowmask.get(), 0, 0);
        return p;
    };
    arrowNormal = makeArrow();
    arrowDown = makeArrow();
    arrowDisabled = makeArrow();
    shadePressed(*arrowDown, iconDepth);
    shadeDisabled(*arrowDisabled, iconDepth);
}

void OVToolbarMenuButton::ItemEvent_Close()
{
    // The owner's handler runs first, while the menu and arrows still exist.
    if (onClose)
        onClose();
    arrowDisabled.reset();
    arrowDown.reset();
    arrowNormal.reset();
    rect = Carbon::Rect();
    menu.reset();
}

void OVToolbarMenuButton::ItemEvent_Enable(bool enabled) { enable(enabled); }

std::shared_ptr<Picture> OVToolbarMenuButton::drawIcon() { return stateIcon(iconDisabled); }

void OVToolbarMenuButton::drawArrow(Graphics &target)
{
    // Disabled wins over pressed, so an item disabled while held does not show the dark arrow.
    const std::shared_ptr<Picture> &picture =
        !Enabled() ? arrowDisabled : (state == 2 ? arrowDown : arrowNormal);
    if (!picture)
        return;
    if (view == 0 || view == 1) {
        const int iconWidth = icon ? icon->Width() : 0;
        const int iconHeight = icon ? icon->Height() : 0;
        const int arrowHeight = arrowNormal ? arrowNormal->Height() : kArrowHeight;
        // The arrow ends one pixel above the icon's bottom edge: beside a 32-pixel-high icon, a
        // 5-pixel arrow starts 26 below the icon's top.
        target.DrawPicture(picture.get(), getPictX() + iconWidth + 1,
                           getPictY() + iconHeight - arrowHeight - 1);
    } else if (view == 2) {
        // Measured on the context being drawn into, so the arrow follows the caption by 3 pixels.
        const int x = int(captionWidthOn(target) + getX() + 3);
        target.DrawPicture(picture.get(), x, 9);
    }
}

void OVToolbarMenuButton::drawLook(const std::function<void()> &drawText, bool withSelection)
{
    drawButtonLook([&] {
        drawText();
        if (withSelection && PSSelected)
            drawSelected(*g);
        // Drawn after the caption and the selection background, which would otherwise cover it.
        drawArrow(*g);
    }, [this](Graphics &cg) {
        if (std::shared_ptr<Picture> picture = drawIcon())
            cg.DrawPicture(picture.get(), getPictX(), getPictY());
    });
}

void OVToolbarMenuButton::drawSelected(Graphics &target)
{
    drawSelectionWithCaption(target, getX());
    drawArrow(target);
}

void OVToolbarMenuButton::SendChange(const QString &text, int index) { Event_Change(text, index); }

void OVToolbarMenuButton::Event_Change(const QString &text, int index)
{
    if (onChange)
        onChange(text, index);
}

void OVToolbarMenuButton::Event_EnableMenuItems()
{
    if (onEnableMenuItems)
        onEnableMenuItems();
}

bool OVToolbarMenuButton::Event_MouseDown(int x, int y)
{
    if (bool handled = false; contextualPress(x, y, &handled))
        return handled;
    state = 2;
    down();
    // Runs before the menu pops up, so the owner can still enable or disable entries for this
    // showing.
    Event_EnableMenuItems();

    ::Window *w = Window();
    const int windowLeft = w ? w->Left() : 0;
    const int windowTop = w ? w->Top() : 0;
    // The menu is placed in screen coordinates: window origin, plus the item's place in the
    // window, plus the icon's place in the item.
    const int popX = windowLeft + Left() + getPictX();
    int popY = windowTop + Top();
    if (view == 2)
        popY += AppearanceModule::HasAqua() ? 23 : 20;
    else
        popY += getPictY() + (icon ? icon->Height() : 0) + 4;

    if (menu) {
        // Held while the menu is up: the owner may rebuild its menu from a handler.
        const std::shared_ptr<MenuItem> shown = menu;
        // Null when nothing was chosen: then no Change is raised and the selection stays where it
        // was.
        if (std::shared_ptr<MenuItem> chosen = ToolbarSupport::popUpAt(*shown, popX, popY)) {
            const int index = ToolbarSupport::rowIndex(*chosen);
            // An entry without a row index is reported as "Help" with -1, whatever its own text.
            if (index == -1)
                Event_Change(QStringLiteral("Help"), -1);
            else
                Event_Change(chosen->Text(), index);
            if (parentController && parentController->PrefsStyle) {
                // Set before normal(), whose look reads it to draw the selection; the other
                // buttons are cleared afterwards.
                PSSelected = true;
                normal();
                deselectOtherButtons();
            }
        }
    }
    if (onMouseDown)
        onMouseDown(x, y);
    return true;
}

void OVToolbarMenuButton::Event_MouseDrag(int x, int y)
{
    trackPress(x, y, [this] { down(); }, [this] { up(); });
}

void OVToolbarMenuButton::Event_MouseUp(int x, int y)
{
    releaseToNormal(x, y, [this] { normal(); });
}

void OVToolbarMenuButton::Event_Paint(Graphics &paintContext) { paintState(paintContext); }
