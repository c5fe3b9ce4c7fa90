#include "src/toolbar/OVToolbarItem.h"

#include "src/toolbar/AppearanceModule.h"
#include "src/toolbar/OVToolbarController.h"
#include "src/toolbar/ToolbarSupport.h"

#include "platform/carbon/Appearance.h"
#include "platform/carbon/QuickDraw.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"

OVToolbarItem::OVToolbarItem() = default;

OVToolbarItem::~OVToolbarItem() = default;

int OVToolbarItem::GetSWidth() { return ItemEvent_GetSubWidth(); }

void OVToolbarItem::SetupButton(int index, std::shared_ptr<Picture> newIcon,
                                std::shared_ptr<Picture> mask, const QString &newCaption,
                                const QString &helpText, bool composite)
{
    icon = newIcon;
    iconNormal = newIcon;
    iconMask = mask;
    iconNormalMask = mask;
    caption = newCaption;
    setHelpTag(helpText);
    itemIndex = index;
    OnCompositeWindow = composite;
}

void OVToolbarItem::EnableMouseOver(std::shared_ptr<Picture> hoverIcon,
                                    std::shared_ptr<Picture> hoverMask)
{
    isMOEnabled = true;
    iconMouse = std::move(hoverIcon);
    iconMouseMask = std::move(hoverMask);
}

void OVToolbarItem::EnableMouseDown(std::shared_ptr<Picture> pressedIcon,
                                    std::shared_ptr<Picture> pressedMask)
{
    isMDEnabled = true;
    iconMouseDown = std::move(pressedIcon);
    iconMouseDownMask = std::move(pressedMask);
}

void OVToolbarItem::RevertIcon()
{
    if (!isMOEnabled || !Enabled())
        return;
    icon = iconNormal;
    iconMask = iconNormalMask;
    Refresh(true);
}

void OVToolbarItem::SaveState()
{
    if (!parentController)
        return;
    auto &items = parentController->ButtonArray;
    const int last = int(parentController->lastButtonState.size()) - 1;
    for (int i = 1; i <= last && i < int(items.size()); ++i) {
        if (items[size_t(i)])
            items[size_t(i)]->isEnabled = items[size_t(i)]->Enabled();
    }
}

void OVToolbarItem::RevertState()
{
    if (!parentController)
        return;
    auto &items = parentController->ButtonArray;
    const int last = int(parentController->lastButtonState.size()) - 1;
    for (int i = 1; i <= last && i < int(items.size()); ++i) {
        if (items[size_t(i)])
            items[size_t(i)]->setEnabled(items[size_t(i)]->isEnabled);
    }
}

Graphics &OVToolbarItem::ControlGraphics() { return *surface()->Graphics(); }

std::shared_ptr<Picture> OVToolbarItem::surface()
{
    const int w = std::max(1, Width());
    const int h = std::max(1, Height());
    if (!surface_ || surface_->Width() != w || surface_->Height() != h)
        surface_ = ToolbarSupport::newPicture(w, h, 32);
    return surface_;
}

void OVToolbarItem::Event_Open()
{
    AppearanceModule::SetThemeProperties(QString());
    state = 0;
    patternID = 0;
    view = 0;
    textFont = AppearanceModule::ThemeSmallSystemFont;
    textSize = AppearanceModule::ThemeSmallSystemFontSize;
    iconDepth = ToolbarSupport::mainScreenDepth();
    isMOEnabled = false;
    isMDEnabled = false;
    OnCompositeWindow = false;
    ItemEvent_Open();
}

void OVToolbarItem::Event_Close()
{
    ItemEvent_Close();
    dropItemPictures();
}

void OVToolbarItem::Event_MouseEnter()
{
    if (isMOEnabled && Enabled()) {
        icon = iconMouse;
        iconMask = iconMouseMask;
        iconDown = iconMouseDown;
        Refresh(true);
    }
    ItemEvent_MouseEnter();
}

void OVToolbarItem::Event_MouseExit()
{
    if (isMOEnabled && Enabled()) {
        icon = iconNormal;
        iconMask = iconNormalMask;
        iconDown = iconNormal;
        Refresh(true);
    }
    ItemEvent_MouseExit();
}

void OVToolbarItem::ItemEvent_Open()
{
    if (onOpen)
        onOpen();
}

void OVToolbarItem::ItemEvent_Close()
{
    if (onClose)
        onClose();
}

int OVToolbarItem::ItemEvent_GetSubWidth() { return onGetSubWidth ? onGetSubWidth() : 0; }

void OVToolbarItem::ItemEvent_Enable(bool enabled)
{
    if (onEnable)
        onEnable(enabled);
}

void OVToolbarItem::ItemEvent_MouseEnter()
{
    if (onMouseEnter)
        onMouseEnter();
}

void OVToolbarItem::ItemEvent_MouseExit()
{
    if (onMouseExit)
        onMouseExit();
}

void OVToolbarItem::MakeRect(Carbon::Rect &rect, int left, int top, int width, int height)
{
    rect.top = qint16(top);
    rect.left = qint16(left);
    rect.bottom = qint16(top + height);
    rect.right = qint16(left + width);
}

void OVToolbarItem::paintMacOn(Carbon::Rect &rect)
{
    if (!parentController || parentController->ComplexWIndow || !AppearanceModule::HasAqua())
        return;
    Carbon::SetThemeBackground(Carbon::kThemeBrushToolbarBackground,
                               qint16(ToolbarSupport::mainScreenDepth()), true);
    // The record holds the frame in window coordinates; the control's context starts at its
    // top-left corner.
    MakeRect(rect, Left(), Top(), Width(), Height());
    Carbon::Rect local = rect;
    Carbon::OffsetRect(local, -Left(), -Top());
    Carbon::EraseRect(ControlGraphics(), local);
}

void OVToolbarItem::drawPatternOn(Carbon::Rect &rect)
{
    Graphics &cg = ControlGraphics();
    if (patternID != 0) {
        Carbon::Rect frame;
        Carbon::SetRect(frame, Left(), Top(), Left() + Width(), Top() + Height());
        Carbon::PixPatHandle pattern = Carbon::GetPixPat(qint16(patternID));
        cg.ClearRect(0, 0, Width(), Height());
        Carbon::OffsetRect(frame, -Left(), -Top());
        Carbon::FillCRect(cg, frame, pattern);
        Carbon::DisposePixPat(pattern);
        return;
    }
    cg.ClearRect(0, 0, Width(), Height());
    paintMacOn(rect);
}

void OVToolbarItem::paintThroughSurface(Graphics &paintContext, const std::function<void()> &draw)
{
    painting_ = true;
    try {
        draw();
    } catch (...) {
        painting_ = false;
        throw;
    }
    painting_ = false;
    paintContext.DrawPicture(surface().get(), 0, 0);
}

void OVToolbarItem::present()
{
    if (!painting_)
        Invalidate(true);
}

void OVToolbarItem::newBuffer()
{
    buffer = ToolbarSupport::newPicture(std::max(1, Width()), std::max(1, Height()),
                                        ToolbarSupport::mainScreenDepth());
    buffer->setTransparent(true);
    g = buffer->Graphics();
}

void OVToolbarItem::dropItemPictures()
{
    g = nullptr;
    buffer.reset();
    icon.reset();
    iconDisabled.reset();
    iconDown.reset();
    iconMask.reset();
    iconMouse.reset();
    iconMouseMask.reset();
    iconNormal.reset();
    iconNormalMask.reset();
    parentController = nullptr;
}
