#include "src/toolbar/OVToolbarButton.h"

#include "src/toolbar/AppearanceModule.h"
#include "src/toolbar/OVToolbarController.h"
#include "src/toolbar/OVToolbarMenuButton.h"
#include "src/toolbar/ToolbarSupport.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/Window.h"

namespace {
constexpr int kPressedMaskGrey = 135;
constexpr int kDisabledMaskGrey = 150;
}

double OVToolbarButton::captionWidth()
{
    Graphics &cg = ControlGraphics();
    cg.setTextFont(textFont);
    cg.setTextSize(textSize);
    return cg.StringWidth(caption);
}

bool OVToolbarButton::inside(int x, int y) const
{
    return x > 0 && x < Width() && y > 0 && y < Height();
}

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

int OVToolbarButton::getX() { return int((Width() - captionWidth()) / 2); }

int OVToolbarButton::getY() { return 50; }

int OVToolbarButton::getPictX() { return (Width() - (icon ? icon->Width() : 0)) / 2; }

int OVToolbarButton::getPictY()
{
    switch (view) {
    case 0:
    case 2:
        return 6;
    case 1:
        return 4;
    default:
        return 0;
    }
}

void OVToolbarButton::ItemEvent_Open()
{
    if (onOpen)
        onOpen();
    if (!icon) {
        ToolbarSupport::alertAndQuit(QStringLiteral(
            "A toolbar button's icon is not specified, please set it in the open event and try again."));
        return;
    }
    if (iconDepth == 0)
        iconDepth = ToolbarSupport::mainScreenDepth();
    icon = ToolbarSupport::copyOf(*icon, iconDepth);
    if (iconMask)
        iconMask = ToolbarSupport::copyOf(*iconMask, iconDepth);
    iconDown = ToolbarSupport::copyOf(*icon, iconDepth);
    ToolbarSupport::overlay(*iconDown, Color(0, 0, 0), kPressedMaskGrey, iconDepth);
    iconDisabled = ToolbarSupport::copyOf(*icon, iconDepth);
    ToolbarSupport::overlay(*iconDisabled, Color(255, 255, 255), kDisabledMaskGrey, iconDepth);
    if (isMOEnabled && iconMouse) {
        iconMouseDown = ToolbarSupport::newPicture(icon->Width(), icon->Height(), iconDepth);
        iconMouseDown->Graphics()->DrawPicture(iconMouse.get(), 0, 0);
        ToolbarSupport::overlay(*iconMouseDown, Color(0, 0, 0), kPressedMaskGrey, iconDepth);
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
    std::shared_ptr<Picture> chosen = icon;
    if (Enabled() && state == 2)
        chosen = isMDEnabled ? iconMouseDown : iconDown;
    if (!Enabled() && icon) {
        iconDisabled = ToolbarSupport::copyOf(*icon, iconDepth ? iconDepth : ToolbarSupport::mainScreenDepth());
        ToolbarSupport::overlay(*iconDisabled, Color(255, 255, 255), kDisabledMaskGrey,
                                iconDisabled->Depth());
        chosen = iconDisabled;
    }
    if (chosen && iconMask) {
        const auto &mask = (isMDEnabled && state == 2 && iconMouseDownMask) ? iconMouseDownMask : iconMask;
        chosen->Mask()->Graphics()->DrawPicture(mask.get(), 0, 0);
    }
    return chosen;
}

void OVToolbarButton::drawLook(const std::function<void()> &drawCaption, bool withSelection)
{
    newBuffer();
    g->setTextFont(textFont);
    g->setTextSize(textSize);
    drawCaption();
    if (withSelection && PSSelected)
        drawSelected(*g);
    drawPattern();
    Graphics &cg = ControlGraphics();
    cg.DrawPicture(buffer.get(), 0, 0);
    if (view == 0 || view == 1) {
        if (std::shared_ptr<Picture> picture = drawIcon())
            cg.DrawPicture(picture.get(), getPictX(), getPictY());
    }
    present();
}

void OVToolbarButton::normal()
{
    if (!Enabled()) {
        enable(false);
        return;
    }
    setVisible(IsVisible);
    drawLook([this] {
        g->setForeColor(AppearanceModule::ThemeTextColorActive);
        if (view == 0)
            g->DrawString(caption, getX(), 50);
        else if (view == 2)
            g->DrawString(caption, getX(), 15);
    }, true);
}

void OVToolbarButton::up() { normal(); }

void OVToolbarButton::down()
{
    if (!Enabled()) {
        enable(false);
        return;
    }
    drawLook([this] {
        const bool aqua = AppearanceModule::HasAqua();
        if (view == 0) {
            if (aqua) {
                g->setForeColor(ToolbarSupport::greyOfValue(0.46));
                g->DrawString(caption, getX(), 51);
            }
            g->setForeColor(AppearanceModule::ThemeTextColorActive);
            g->DrawString(caption, getX(), 50);
        } else if (view == 2) {
            if (aqua) {
                g->setForeColor(ToolbarSupport::greyOfValue(0.46));
                g->DrawString(caption, getX(), 16);
            } else {
                g->setForeColor(AppearanceModule::ThemeTextColorPressed);
                g->DrawString(caption, getX() + 1, 16);
            }
            g->setForeColor(AppearanceModule::ThemeTextColorActive);
            g->DrawString(caption, getX(), 15);
        }
    }, true);
}

void OVToolbarButton::enable(bool enabled)
{
    if (!Visible())
        return;
    if (enabled) {
        setEnabled(true);
        state = 0;
        normal();
        return;
    }
    setEnabled(false);
    drawLook([this] {
        g->setForeColor(AppearanceModule::ThemeTextColorInactive);
        if (view == 0)
            g->DrawString(caption, getX(), 50);
        else if (view == 2)
            g->DrawString(caption, getX(), 15);
    }, false);
}

void OVToolbarButton::drawSelected(Graphics &target)
{
    target.setForeColor(ToolbarSupport::greyOfValue(0.58));
    target.DrawRect(0, 0, Width(), Height());
    target.setForeColor(ToolbarSupport::greyOfValue(0.82));
    target.FillRect(1, 0, Width() - 2, Height());
    target.setForeColor(AppearanceModule::ThemeTextColorActive);
    target.setTextFont(textFont);
    target.setTextSize(textSize);
    if (view == 0)
        target.DrawString(caption, getX(), 50);
    else if (view == 2)
        target.DrawString(caption, getX(), 15);
}

void OVToolbarButton::drawPattern() { drawPatternOn(rect); }

void OVToolbarButton::paintMac(Graphics &) { paintMacOn(rect); }

void OVToolbarButton::SendAction() { Event_Action(); }

void OVToolbarButton::visibility(bool shown)
{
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
    const bool in = inside(x, y);
    if (in && state == 1) {
        state = 2;
        down();
    } else if (!in && state == 2) {
        state = 1;
        up();
    } else if (onMouseDrag) {
        onMouseDrag(x, y);
    }
}

void OVToolbarButton::Event_MouseUp(int x, int y)
{
    // The release of a contextual click belongs to the view menu it showed.
    if (wasCM)
        return;
    if (inside(x, y)) {
        Event_Action();
        state = 1;
        if (parentController && parentController->PrefsStyle) {
            PSSelected = true;
            normal();
            if (::Window *w = Window()) {
                for (int i = 0; i < w->ControlCount(); ++i) {
                    Control *c = w->ControlAt(i);
                    if (c == this)
                        continue;
                    if (auto *b = dynamic_cast<OVToolbarButton *>(c)) {
                        b->PSSelected = false;
                        b->normal();
                    } else if (auto *m = dynamic_cast<OVToolbarMenuButton *>(c)) {
                        m->PSSelected = false;
                        m->normal();
                    }
                }
            }
        }
        up();
    } else {
        if (state == 2)
            normal();
        state = 0;
    }
    if (onMouseUp)
        onMouseUp(x, y);
}

void OVToolbarButton::Event_Paint(Graphics &paintContext)
{
    paintThroughSurface(paintContext, [this] {
        if (!Visible())
            return;
        switch (state) {
        case 0:
            normal();
            break;
        case 1:
            up();
            break;
        case 2:
            down();
            break;
        default:
            break;
        }
    });
}
