/*
 * Implements what toolbar items share: opening and closing, hover and press tracking, enabling,
 * and drawing the icon and caption for each state and view. Mouse and enable calls set `state` or
 * Enabled() and then call a look method; that draws the caption into a fresh buffer, the
 * background onto the item's own surface, and the buffer on top. Outside a paint event the result
 * is requested with Invalidate; during one the surface is copied to the paint context. Derived
 * classes supply drawLook and the ItemEvent methods, and parentController links the item to its
 * bar until it closes.
 */
#include "src/toolbar/OVToolbarItem.h"

#include "src/toolbar/AppearanceModule.h"
#include "src/toolbar/OVToolbarButton.h"
#include "src/toolbar/OVToolbarController.h"
#include "src/toolbar/OVToolbarMenuButton.h"
#include "src/toolbar/ToolbarSupport.h"

#include "platform/carbon/Appearance.h"
#include "platform/carbon/QuickDraw.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/Window.h"

namespace {
constexpr int kPressedMaskGrey = 135;
constexpr int kDisabledMaskGrey = 150;
} // namespace

OVToolbarItem::OVToolbarItem() = default;

OVToolbarItem::~OVToolbarItem() = default;

int OVToolbarItem::GetSWidth() { return ItemEvent_GetSubWidth(); }

// The same pictures go into the current and the normal slots: hovering replaces the current ones,
// and the normal ones are what RevertIcon and Event_MouseExit restore.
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
    // Without a hover look the icon was never swapped by the mouse, so there is nothing to
    // restore; a disabled item is left as it is.
    if (!isMOEnabled || !Enabled())
        return;
    icon = iconNormal;
    iconMask = iconNormalMask;
    Refresh(true);
}

void OVToolbarItem::forEachKeptItem(const std::function<void(OVToolbarItem &)> &step)
{
    if (!parentController)
        return;
    auto &items = parentController->ButtonArray;
    const int last = int(parentController->lastButtonState.size()) - 1;
    // Starts at 1 because element 0 is empty, and stops at the shorter of the two lists: with 4
    // saved states and 6 elements, items 1 to 3 are visited. Null elements are skipped.
    for (int i = 1; i <= last && i < int(items.size()); ++i) {
        if (items[size_t(i)])
            step(*items[size_t(i)]);
    }
}

// Called on one item, this covers the whole bar. The states go into each item's own isEnabled,
// where RevertState reads them; lastButtonState contributes just its size. A second call before
// RevertState overwrites the first.
void OVToolbarItem::SaveState()
{
    forEachKeptItem([](OVToolbarItem &item) { item.isEnabled = item.Enabled(); });
}

void OVToolbarItem::RevertState()
{
    forEachKeptItem([](OVToolbarItem &item) { item.setEnabled(item.isEnabled); });
}

// The reference belongs to the current surface. Fetch it again after a size change, because
// surface() then replaces the picture.
Graphics &OVToolbarItem::ControlGraphics() { return *surface()->Graphics(); }

std::shared_ptr<Picture> OVToolbarItem::surface()
{
    // An item of zero width or height still gets a picture of at least 1 by 1, so drawing code has
    // a valid target. A changed size starts a new surface, and the earlier drawing is not carried
    // over.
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
    // Runs after the defaults are set, so that an override or an open handler can use them, as the
    // endcap does with iconDepth, or change them without being overwritten.
    ItemEvent_Open();
    describeItem();
}

void OVToolbarItem::Event_Close()
{
    // Comes before the cleanup so that the handler still finds the pictures and the bar.
    ItemEvent_Close();
    dropItemPictures();
}

void OVToolbarItem::showIcons(const std::shared_ptr<Picture> &face,
                              const std::shared_ptr<Picture> &mask,
                              const std::shared_ptr<Picture> &pressed)
{
    icon = face;
    iconMask = mask;
    iconDown = pressed;
    Refresh(true);
}

void OVToolbarItem::Event_MouseEnter()
{
    if (isMOEnabled && Enabled())
        showIcons(iconMouse, iconMouseMask, iconMouseDown);
    ItemEvent_MouseEnter();
}

void OVToolbarItem::Event_MouseExit()
{
    if (isMOEnabled && Enabled())
        showIcons(iconNormal, iconNormalMask, iconNormal);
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

// Without a handler the width is 0.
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

// Right and bottom are the edges just past the area: left 10 and width 19 give right 29. The
// record holds 16-bit values, so each edge has to lie between -32768 and 32767.
void OVToolbarItem::MakeRect(Carbon::Rect &rect, int left, int top, int width, int height)
{
    rect.top = qint16(top);
    rect.left = qint16(left);
    rect.bottom = qint16(top + height);
    rect.right = qint16(left + width);
}

void OVToolbarItem::paintMac(Graphics &)
{
    if (!parentController || parentController->ComplexWIndow || !AppearanceModule::HasAqua())
        return;
    // Has to precede EraseRect, which fills with the background set at that moment.
    Carbon::SetThemeBackground(Carbon::kThemeBrushToolbarBackground,
                               qint16(ToolbarSupport::mainScreenDepth()), true);
    // The record holds the frame in window coordinates; the control's context starts at its
    // top-left corner.
    MakeRect(rect, Left(), Top(), Width(), Height());
    // The shift is made on a copy so that `rect` keeps its window coordinates: an item at 40 with
    // width 30 has 40 to 70 in `rect` and erases 0 to 30.
    Carbon::Rect local = rect;
    Carbon::OffsetRect(local, -Left(), -Top());
    Carbon::EraseRect(ControlGraphics(), local);
}

// Wipes the control's surface and lays the background, so anything meant to stay visible must be
// drawn after it. A nonzero patternID fills with that pixel pattern; otherwise paintMac supplies
// the theme background, and where that returns early the surface is left cleared.
void OVToolbarItem::drawPattern()
{
    Graphics &cg = ControlGraphics();
    if (patternID != 0) {
        Carbon::Rect frame;
        Carbon::SetRect(frame, Left(), Top(), Left() + Width(), Top() + Height());
        Carbon::PixPatHandle pattern = Carbon::GetPixPat(qint16(patternID));
        cg.ClearRect(0, 0, Width(), Height());
        Carbon::OffsetRect(frame, -Left(), -Top());
        Carbon::FillCRect(cg, frame, pattern);
        // GetPixPat allocates a new pattern on each call, so it has to be released here or every
        // redraw would leak one.
        Carbon::DisposePixPat(pattern);
        return;
    }
    cg.ClearRect(0, 0, Width(), Height());
    paintMac(cg);
}

void OVToolbarItem::paintThroughSurface(Graphics &paintContext, const std::function<void()> &draw)
{
    // While this flag is set, present() does not invalidate. Without it, each paint would ask for
    // another one and the item would repaint endlessly.
    painting_ = true;
    try {
        draw();
    } catch (...) {
        // Resets the flag before passing the exception on; if it stayed set, later state changes
        // would no longer request a repaint.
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

// `g` points into `buffer` without owning it, so it is valid until the next call or until
// dropItemPictures. Font and colour have to be set again on each new buffer.
void OVToolbarItem::newBuffer()
{
    buffer = ToolbarSupport::newPicture(std::max(1, Width()), std::max(1, Height()),
                                        ToolbarSupport::mainScreenDepth());
    buffer->setTransparent(true);
    g = buffer->Graphics();
}

void OVToolbarItem::dropItemPictures()
{
    // Cleared before the buffer that owns it is released.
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
    // Methods that use the bar test this pointer, so a late call on a closed item finds null
    // instead of a bar that may be gone.
    parentController = nullptr;
}

void OVToolbarItem::switchEnabled(bool enabled, const std::function<void()> &normalLook,
                                  const std::function<void()> &disabledLook)
{
    // An invisible item is left untouched: neither its enabled flag nor its state changes.
    if (!Visible())
        return;
    if (enabled) {
        // Must come before the look is drawn, since normal() on an item that is still disabled
        // would go to enable(false) and draw the disabled look.
        setEnabled(true);
        state = 0;
        normalLook();
        return;
    }
    setEnabled(false);
    disabledLook();
}

void OVToolbarItem::trackPress(int x, int y, const std::function<void()> &pressedLook,
                               const std::function<void()> &releasedLook)
{
    // The outermost left and top pixels count as outside: for a width of 19, x runs from 1 to 18.
    const bool inside = x > 0 && x < Width() && y > 0 && y < Height();
    // State 2 is pressed with the pointer inside, state 1 pressed with it outside. Leaving turns 2
    // into 1 and returning turns 1 into 2, each with one redraw; a move that changes neither goes
    // to the drag handler.
    if (inside && state == 1) {
        state = 2;
        pressedLook();
    } else if (!inside && state == 2) {
        state = 1;
        releasedLook();
    } else if (onMouseDrag) {
        onMouseDrag(x, y);
    }
}

// Goes through the window's controls rather than one bar's list, and redraws every other button
// and menu button, whether or not it was selected. The flag is cleared before normal() so that the
// redraw sees the new value.
void OVToolbarItem::deselectOtherButtons()
{
    ::Window *w = Window();
    if (!w)
        return;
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

// The caption goes into the buffer first, then the background clears the surface, and the buffer
// and icon follow on top. Changing this order would hide the caption or the icon. View 2 shows
// text alone, so no icon is drawn.
void OVToolbarItem::drawButtonLook(const std::function<void()> &drawIntoBuffer,
                                   const std::function<void(Graphics &)> &drawIconOn)
{
    newBuffer();
    g->setTextFont(textFont);
    g->setTextSize(textSize);
    drawIntoBuffer();
    drawPattern();
    Graphics &cg = ControlGraphics();
    cg.DrawPicture(buffer.get(), 0, 0);
    if (view == 0 || view == 1)
        drawIconOn(cg);
    present();
}

// Draws nothing by default; normal, down and enable all end here, so a derived class gets its
// looks by overriding this one method.
void OVToolbarItem::drawLook(const std::function<void()> &, bool) {}

void OVToolbarItem::normal()
{
    if (!Enabled()) {
        // Cannot recurse, because enable(false) calls drawLook itself instead of normal().
        enable(false);
        return;
    }
    drawLook([this] { drawCaption(*g, AppearanceModule::ThemeTextColorActive, getX()); }, true);
}

void OVToolbarItem::up() { normal(); }

void OVToolbarItem::down()
{
    if (!Enabled()) {
        enable(false);
        return;
    }
    drawLook([this] { drawPressedCaption(*g, getX()); }, true);
}

void OVToolbarItem::enable(bool enabled)
{
    switchEnabled(enabled, [this] { normal(); }, [this] {
        drawLook([this] { drawCaption(*g, AppearanceModule::ThemeTextColorInactive, getX()); }, false);
    });
}

// Centres the caption and truncates toward zero: width 60 and caption 33 give 13. A caption wider
// than the item yields a negative x, such as -5 for 30 and 41, and overhangs on both sides.
int OVToolbarItem::getX() { return int((Width() - captionWidth()) / 2); }

int OVToolbarItem::getY() { return 50; }

int OVToolbarItem::getPictY()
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

double OVToolbarItem::captionWidthOn(Graphics &target)
{
    // The width depends on the font, so it is set before measuring; the target keeps this font and
    // size afterwards.
    target.setTextFont(textFont);
    target.setTextSize(textSize);
    return target.StringWidth(caption);
}

// Measures on the item's surface, so it works even before a buffer exists.
double OVToolbarItem::captionWidth() { return captionWidthOn(ControlGraphics()); }

void OVToolbarItem::paintState(Graphics &paintContext)
{
    paintThroughSurface(paintContext, [this] {
        // Nothing is redrawn for an invisible item, though its existing surface is still copied to
        // the context.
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

// View 1 shows icons alone, so neither branch applies and no text appears.
void OVToolbarItem::drawCaption(Graphics &target, const Color &colour, int x)
{
    target.setForeColor(colour);
    if (view == 0)
        target.DrawString(caption, x, 50);
    else if (view == 2)
        target.DrawString(caption, x, 15);
}

// The shadow is drawn first, one pixel lower, and the caption over it, so that only the shadow's
// edge shows. In view 2 without Aqua the shadow also moves one pixel to the right.
void OVToolbarItem::drawPressedCaption(Graphics &target, int x)
{
    const bool aqua = AppearanceModule::HasAqua();
    if (view == 0) {
        if (aqua) {
            target.setForeColor(ToolbarSupport::greyOfValue(0.46));
            target.DrawString(caption, x, 51);
        }
        target.setForeColor(AppearanceModule::ThemeTextColorActive);
        target.DrawString(caption, x, 50);
    } else if (view == 2) {
        if (aqua) {
            target.setForeColor(ToolbarSupport::greyOfValue(0.46));
            target.DrawString(caption, x, 16);
        } else {
            target.setForeColor(AppearanceModule::ThemeTextColorPressed);
            target.DrawString(caption, x + 1, 16);
        }
        target.setForeColor(AppearanceModule::ThemeTextColorActive);
        target.DrawString(caption, x, 15);
    }
}

void OVToolbarItem::drawSelectionWithCaption(Graphics &target, int x)
{
    target.setForeColor(ToolbarSupport::greyOfValue(0.58));
    target.DrawRect(0, 0, Width(), Height());
    target.setForeColor(ToolbarSupport::greyOfValue(0.82));
    // Covers everything but the first and last columns, so just the frame's two sides remain: at
    // width 40 the fill spans x 1 to 38, leaving 0 and 39.
    target.FillRect(1, 0, Width() - 2, Height());
    target.setTextFont(textFont);
    target.setTextSize(textSize);
    drawCaption(target, AppearanceModule::ThemeTextColorActive, x);
}

// Needs a non-null icon. It works on copies because shading, and the mask drawing in stateIcon,
// alter a picture in place, and SetupButton stores pictures the caller may share. Both variants
// are made from the unshaded icon.
void OVToolbarItem::prepareButtonIcons()
{
    if (iconDepth == 0)
        iconDepth = ToolbarSupport::mainScreenDepth();
    icon = ToolbarSupport::copyOf(*icon, iconDepth);
    if (iconMask)
        iconMask = ToolbarSupport::copyOf(*iconMask, iconDepth);
    iconDown = ToolbarSupport::copyOf(*icon, iconDepth);
    shadePressed(*iconDown, iconDepth);
    iconDisabled = ToolbarSupport::copyOf(*icon, iconDepth);
    shadeDisabled(*iconDisabled, iconDepth);
}

std::shared_ptr<Picture> OVToolbarItem::stateIcon(const std::shared_ptr<Picture> &disabledLook)
{
    std::shared_ptr<Picture> chosen = icon;
    if (Enabled() && state == 2)
        chosen = isMDEnabled ? iconMouseDown : iconDown;
    // Comes after the pressed choice so that a disabled item shows its disabled picture even if
    // `state` is still 2.
    if (!Enabled())
        chosen = disabledLook;
    if (chosen && iconMask) {
        const auto &mask = (isMDEnabled && state == 2 && iconMouseDownMask) ? iconMouseDownMask : iconMask;
        // Writes the mask into the chosen picture itself. This is repeated on each call because
        // hovering can change iconMask. Without an iconMask the step is skipped and the picture
        // keeps the mask it has.
        chosen->Mask()->Graphics()->DrawPicture(mask.get(), 0, 0);
    }
    return chosen;
}

void OVToolbarItem::shadePressed(Picture &picture, int depth)
{
    ToolbarSupport::overlay(picture, Color(0, 0, 0), kPressedMaskGrey, depth);
}

void OVToolbarItem::shadeDisabled(Picture &picture, int depth)
{
    ToolbarSupport::overlay(picture, Color(255, 255, 255), kDisabledMaskGrey, depth);
}

bool OVToolbarItem::contextualPress(int x, int y, bool *handled)
{
    // Remembered beyond this call so that releaseToNormal can tell which kind of press is ending.
    contextualPress_ = IsContextualClick();
    if (!contextualPress_)
        return false;
    if (onMouseDown)
        onMouseDown(x, y);
    *handled = parentController ? parentController->ShowViewCM(x, y) : false;
    return true;
}

void OVToolbarItem::releaseToNormal(int x, int y, const std::function<void()> &normalLook)
{
    // A contextual press never set the pressed state, so its release neither redraws nor reaches
    // the handler.
    if (contextualPress_)
        return;
    // Reset before the redraw, since the icon is chosen by `state`. The handler runs last, when
    // the item already looks released, and is called wherever the mouse was let go.
    state = 0;
    normalLook();
    if (onMouseUp)
        onMouseUp(x, y);
}
