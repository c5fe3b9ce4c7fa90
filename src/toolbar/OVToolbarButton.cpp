/*
 * Carries a push button from opening through press and release to painting. ItemEvent_Open
 * prepares the icon pictures, the mouse events keep the press in state and switch the look, and
 * drawLook draws the caption and the icon for that look. A contextual click takes another path: it
 * goes to the parent controller's view menu, and wasCM makes the matching release do nothing here.
 */
#include "src/toolbar/OVToolbarButton.h"

#include "src/toolbar/OVToolbarController.h"
#include "src/toolbar/ToolbarSupport.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"

// The edges count as outside: on a button 42 wide, x from 1 to 41 is inside, while 0 and 42 are
// not.
bool OVToolbarButton::inside(int x, int y) const
{
    return x > 0 && x < Width() && y > 0 && y < Height();
}

// The caption gets 12 pixels of room. A caption 20 wide gives 42 in view 0, where 42 is the
// minimum, and 32 in view 2; one 50 wide gives 62 in both.
int OVToolbarButton::ItemEvent_GetSubWidth()
{
    const int w = int(captionWidth() + 12);
    switch (view) {
    case 0:
        return std::max(42, w);
    case 1:
        return 42;
    case 2:
        return w;
    default:
        return 0;
    }
}

// Centres the icon: 32 wide in a button of 42 starts at 5. A missing icon counts as width 0.
int OVToolbarButton::getPictX() { return (Width() - (icon ? icon->Width() : 0)) / 2; }

void OVToolbarButton::ItemEvent_Open()
{
    // The handler runs before the check below because it is the place where the owner sets the
    // icon.
    if (onOpen)
        onOpen();
    if (!icon) {
        ToolbarSupport::alertAndQuit(QStringLiteral(
            "A toolbar button's icon is not specified, please set it in the open event and try again."));
        return;
    }
    prepareButtonIcons();
    // The pressed picture is a shaded copy of the hover icon, drawn into a picture of its own so
    // that the hover icon keeps its look.
    if (isMOEnabled && iconMouse) {
        iconMouseDown = ToolbarSupport::newPicture(icon->Width(), icon->Height(), iconDepth);
        iconMouseDown->Graphics()->DrawPicture(iconMouse.get(), 0, 0);
        shadePressed(*iconMouseDown, iconDepth);
    }
}

void OVToolbarButton::ItemEvent_Close()
{
    if (onClose)
        onClose();
    rect = Carbon::Rect();
    iconMouseDown.reset();
}

void OVToolbarButton::ItemEvent_Enable(bool enabled) { enable(enabled); }

std::shared_ptr<Picture> OVToolbarButton::drawIcon()
{
    // The disabled look follows the icon shown now (the hover icon may have replaced it).
    if (!Enabled() && icon) {
        // Shading works on a fresh copy, so the icon itself stays unshaded for when the button is
        // enabled again. A depth of 0 means the main screen's.
        iconDisabled = ToolbarSupport::copyOf(*icon, iconDepth ? iconDepth : ToolbarSupport::mainScreenDepth());
        shadeDisabled(*iconDisabled, iconDisabled->Depth());
    }
    // Without an icon null is passed, so a disabled picture left from an earlier icon is not used.
    return stateIcon(icon ? iconDisabled : nullptr);
}

void OVToolbarButton::drawLook(const std::function<void()> &drawText, bool withSelection)
{
    drawButtonLook([&] {
        drawText();
        if (withSelection && PSSelected)
            drawSelected(*g);
    }, [this](Graphics &cg) {
        if (std::shared_ptr<Picture> picture = drawIcon())
            cg.DrawPicture(picture.get(), getPictX(), getPictY());
    });
}

void OVToolbarButton::normal()
{
    if (Enabled())
        setVisible(IsVisible);
    OVToolbarItem::normal();
}

void OVToolbarButton::drawSelected(Graphics &target) { drawSelectionWithCaption(target, getX()); }

void OVToolbarButton::SendAction() { Event_Action(); }

void OVToolbarButton::visibility(bool shown)
{
    // IsVisible holds what the owner wants, while Visible() may differ: the controller hides
    // buttons that do not fit and uses IsVisible to decide which may come back.
    IsVisible = shown;
    setVisible(shown);
}

void OVToolbarButton::Event_Action()
{
    if (onAction)
        onAction();
}

bool OVToolbarButton::Event_MouseDown(int x, int y)
{
    if (IsContextualClick()) {
        wasCM = true;
        return parentController ? parentController->ShowViewCM(x, y) : false;
    }
    wasCM = false;
    state = 2;
    down();
    if (onMouseDown)
        onMouseDown(x, y);
    return true;
}

void OVToolbarButton::Event_MouseDrag(int x, int y)
{
    trackPress(x, y, [this] { down(); }, [this] { up(); });
}

void OVToolbarButton::Event_MouseUp(int x, int y)
{
    // The release of a contextual click belongs to the view menu it showed.
    if (wasCM)
        return;
    if (inside(x, y)) {
        // The action runs before the look is restored, so the button still has its pressed look
        // while the handler works.
        Event_Action();
        state = 1;
        if (parentController && parentController->PrefsStyle) {
            // In the preferences style the released button stays selected and the others give up
            // their selection. The flag is set before normal(), since drawLook reads it.
            PSSelected = true;
            normal();
            deselectOtherButtons();
        }
        up();
    } else {
        // A release outside raises no action; it just ends the press.
        if (state == 2)
            normal();
        state = 0;
    }
    if (onMouseUp)
        onMouseUp(x, y);
}

void OVToolbarButton::Event_Paint(Graphics &paintContext) { paintState(paintContext); }
