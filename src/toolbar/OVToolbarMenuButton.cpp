#include "src/toolbar/OVToolbarMenuButton.h"

#include "src/toolbar/AppearanceModule.h"
#include "src/toolbar/OVToolbarButton.h"
#include "src/toolbar/OVToolbarController.h"
#include "src/toolbar/ToolbarSupport.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/Window.h"
#include "platform/ui/menus/MenuItem.h"

namespace {
constexpr int kPressedMaskGrey = 135;
constexpr int kDisabledMaskGrey = 150;
constexpr int kArrowWidth = 7;
constexpr int kArrowHeight = 5;
} // namespace

double OVToolbarMenuButton::captionWidthOn(Graphics &target)
{
    target.setTextFont(textFont);
    target.setTextSize(textSize);
    return target.StringWidth(caption);
}

double OVToolbarMenuButton::captionWidth() { return captionWidthOn(ControlGraphics()); }

int OVToolbarMenuButton::ItemEvent_GetSubWidth()
{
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

int OVToolbarMenuButton::getY() { return 50; }

int OVToolbarMenuButton::getPictX() { return int((Width() - (icon ? icon->Width() : 0)) / 2.0 - 4); }

int OVToolbarMenuButton::getPictY()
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

void OVToolbarMenuButton::ItemEvent_Open()
{
    menu = std::make_shared<MenuItem>();
    rect = Carbon::Rect();
    if (onOpen)
        onOpen();
    if (!icon) {
        ToolbarSupport::alertAndQuit(QStringLiteral(
            "A toolbar menu button's icon is not specified, please set it in the open event and try again."));
        return;
    }
    if (iconDepth == 0)
        iconDepth = ToolbarSupport::mainScreenDepth();
    icon = ToolbarSupport::copyOf(*icon, iconDepth);
    if (iconMask)
        iconMask = ToolbarSupport::copyOf(*iconMask, iconDepth);

    const std::shared_ptr<Picture> subarrow = ToolbarSupport::applicationPicture(QStringLiteral("subarrow"));
    const std::shared_ptr<Picture> subarrowmask =
        ToolbarSupport::applicationPicture(QStringLiteral("subarrowmask"));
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
    ToolbarSupport::overlay(*arrowDown, Color(0, 0, 0), kPressedMaskGrey, iconDepth);
    ToolbarSupport::overlay(*arrowDisabled, Color(255, 255, 255), kDisabledMaskGrey, iconDepth);

    iconDown = ToolbarSupport::copyOf(*icon, iconDepth);
    ToolbarSupport::overlay(*iconDown, Color(0, 0, 0), kPressedMaskGrey, iconDepth);
    iconDisabled = ToolbarSupport::copyOf(*icon, iconDepth);
    ToolbarSupport::overlay(*iconDisabled, Color(255, 255, 255), kDisabledMaskGrey, iconDepth);
}

void OVToolbarMenuButton::ItemEvent_Close()
{
    if (onClose)
        onClose();
    arrowDisabled.reset();
    arrowDown.reset();
    arrowNormal.reset();
    rect = Carbon::Rect();
    menu.reset();
}

void OVToolbarMenuButton::ItemEvent_Enable(bool enabled) { enable(enabled); }

std::shared_ptr<Picture> OVToolbarMenuButton::drawIcon()
{
    std::shared_ptr<Picture> chosen = icon;
    if (Enabled() && state == 2)
        chosen = isMDEnabled ? iconMouseDown : iconDown;
    if (!Enabled())
        chosen = iconDisabled;
    if (chosen && iconMask) {
        const auto &mask = (isMDEnabled && state == 2 && iconMouseDownMask) ? iconMouseDownMask : iconMask;
        chosen->Mask()->Graphics()->DrawPicture(mask.get(), 0, 0);
    }
    return chosen;
}

void OVToolbarMenuButton::drawArrow(Graphics &target)
{
    const std::shared_ptr<Picture> &picture =
        !Enabled() ? arrowDisabled : (state == 2 ? arrowDown : arrowNormal);
    if (!picture)
        return;
    if (view == 0 || view == 1) {
        const int iconWidth = icon ? icon->Width() : 0;
        const int iconHeight = icon ? icon->Height() : 0;
        const int arrowHeight = arrowNormal ? arrowNormal->Height() : kArrowHeight;
        target.DrawPicture(picture.get(), getPictX() + iconWidth + 1,
                           getPictY() + iconHeight - arrowHeight - 1);
    } else if (view == 2) {
        const int x = int(captionWidthOn(target) + getX() + 3);
        target.DrawPicture(picture.get(), x, 9);
    }
}

void OVToolbarMenuButton::drawLook(const std::function<void()> &drawCaption, bool withSelection)
{
    newBuffer();
    g->setTextFont(textFont);
    g->setTextSize(textSize);
    drawCaption();
    if (withSelection && PSSelected)
        drawSelected(*g);
    drawArrow(*g);
    drawPattern();
    Graphics &cg = ControlGraphics();
    cg.DrawPicture(buffer.get(), 0, 0);
    if (view == 0 || view == 1) {
        if (std::shared_ptr<Picture> picture = drawIcon())
            cg.DrawPicture(picture.get(), getPictX(), getPictY());
    }
    present();
}

void OVToolbarMenuButton::normal()
{
    if (!Enabled()) {
        enable(false);
        return;
    }
    drawLook([this] {
        g->setForeColor(AppearanceModule::ThemeTextColorActive);
        if (view == 0)
            g->DrawString(caption, getX(), 50);
        else if (view == 2)
            g->DrawString(caption, getX(), 15);
    }, true);
}

void OVToolbarMenuButton::up() { normal(); }

void OVToolbarMenuButton::down()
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

void OVToolbarMenuButton::enable(bool enabled)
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

void OVToolbarMenuButton::drawSelected(Graphics &target)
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
    drawArrow(target);
}

void OVToolbarMenuButton::drawPattern() { drawPatternOn(rect); }

void OVToolbarMenuButton::paintMac(Graphics &) { paintMacOn(rect); }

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
    contextualPress_ = IsContextualClick();
    if (contextualPress_) {
        if (onMouseDown)
            onMouseDown(x, y);
        return parentController ? parentController->ShowViewCM(x, y) : false;
    }
    state = 2;
    down();
    Event_EnableMenuItems();

    ::Window *w = Window();
    const int windowLeft = w ? w->Left() : 0;
    const int windowTop = w ? w->Top() : 0;
    const int popX = windowLeft + Left() + getPictX();
    int popY = windowTop + Top();
    if (view == 2)
        popY += AppearanceModule::HasAqua() ? 23 : 20;
    else
        popY += getPictY() + (icon ? icon->Height() : 0) + 4;

    if (menu) {
        // Held while the menu is up: the owner may rebuild its menu from a handler.
        const std::shared_ptr<MenuItem> shown = menu;
        if (std::shared_ptr<MenuItem> chosen = ToolbarSupport::popUpAt(*shown, popX, popY)) {
            const int index = ToolbarSupport::rowIndex(*chosen);
            if (index == -1)
                Event_Change(QStringLiteral("Help"), -1);
            else
                Event_Change(chosen->Text(), index);
            if (parentController && parentController->PrefsStyle) {
                PSSelected = true;
                normal();
                if (w) {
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
        }
    }
    if (onMouseDown)
        onMouseDown(x, y);
    return true;
}

void OVToolbarMenuButton::Event_MouseDrag(int x, int y)
{
    const bool in = x > 0 && x < Width() && y > 0 && y < Height();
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

void OVToolbarMenuButton::Event_MouseUp(int x, int y)
{
    // The release of a contextual click belongs to the view menu it showed.
    if (contextualPress_)
        return;
    state = 0;
    normal();
    if (onMouseUp)
        onMouseUp(x, y);
}

void OVToolbarMenuButton::Event_Paint(Graphics &paintContext)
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
