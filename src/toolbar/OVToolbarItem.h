#pragma once

#include "platform/carbon/CarbonTypes.h"
#include "platform/core/Color.h"
#include "platform/ui/Accessible.h"
#include "platform/ui/Canvas.h"

#include <QString>

#include <functional>
#include <memory>

class Graphics;
class OVToolbarController;
class Picture;

// The base of every item of a toolbar: a canvas control of the window, laid over the bar
// (OVToolbarController), which orders, sizes and moves it.
//
// Events pass down a chain: the control event comes here, the item does its part and raises the
// item event of the same name (ItemEvent_*); the item class answers that and raises its own event
// to the window's per-instance handler (onOpen, onClose, ...). An item class that does not answer
// an item event lets it through to the window's handler.
//
// Drawing: the control's own drawing context is a picture the size of the control (the
// surface). The looks are drawn into it, inside a paint or at any other time, and every paint
// shows it; outside a paint a drawing schedules the repaint.
class OVToolbarItem : public Canvas {
public:
    OVToolbarItem();
    ~OVToolbarItem() override;

    // Off-screen picture, the size of the control, into which a class draws the caption; made
    // anew on each draw, with g its drawing context.
    std::shared_ptr<Picture> buffer;
    QString caption;
    Graphics *g = nullptr;
    std::shared_ptr<Picture> icon;
    std::shared_ptr<Picture> iconDisabled;
    std::shared_ptr<Picture> iconDown;
    // Grey levels: black opaque, white transparent. Empty means no mask.
    std::shared_ptr<Picture> iconMask;
    OVToolbarController *parentController = nullptr;
    // A colour-pattern resource for the background; 0 is the theme's toolbar background.
    int patternID = 0;
    // 0 idle, 1 up (released inside, or pressed and dragged outside), 2 down (pressed inside).
    int state = 0;
    QString textFont;
    int textSize = 0;
    // The bar's view mode: 0 icon and text, 1 icon only, 2 text only.
    int view = 0;
    bool wasCM = false;
    // The place in the bar, counted from 1; the endcap keeps 0.
    int itemIndex = 0;
    // Depth of the pictures made from the icons; 0 means the main screen's.
    int iconDepth = 0;
    std::shared_ptr<Picture> iconNormal;
    std::shared_ptr<Picture> iconMouse;
    bool isMOEnabled = false;
    std::shared_ptr<Picture> iconNormalMask;
    std::shared_ptr<Picture> iconMouseMask;
    bool isEnabled = false;
    bool OnCompositeWindow = false;
    std::shared_ptr<Picture> iconMouseDown;
    bool isMDEnabled = false;
    std::shared_ptr<Picture> iconMouseDownMask;
    // The owner wants the item shown; the overflow shows a hidden item again only when this is set.
    bool IsVisible = true;
    // The selected item of a bar in preferences style.
    bool PSSelected = false;
    // The rectangle record of the item's background (MakeRect's), in window coordinates.
    Carbon::Rect rect;

    // Set for an item that stays on while its state holds (Bold while the selected text is bold):
    // the item then reads as a toggle button, pressed while on.
    std::function<bool()> isOn;

    // The keyboard: an item that takes it (a button, a menu button, the overflow's arrow; no
    // separator or space) is reached from the bar's first item (OVToolbarController::
    // TakeKeyboard); the arrows go on to the others, Space or Return presses, Escape gives the
    // keyboard back.
    virtual bool TakesKeyboard() const { return false; }
    // A click on the item: a push button's Action, a menu button's menu.
    void press();
    bool Event_KeyDown(const QString &key) override;
    // What assistive technology reads the item as.
    virtual AccessibleDescription::Role accessibleRole() const { return AccessibleDescription::Role::Separator; }
    // The name it reads: the caption.
    virtual QString accessibleName() const { return caption; }
    // Tells assistive technology of a change of the item's state (on, available, caption).
    void announceState();

    // The item's width in the current view (0 when the item class does not answer).
    virtual int GetSWidth();
    virtual void SetupButton(int index, std::shared_ptr<Picture> icon, std::shared_ptr<Picture> mask,
                             const QString &caption, const QString &helpText, bool composite);
    virtual void EnableMouseOver(std::shared_ptr<Picture> hoverIcon,
                                 std::shared_ptr<Picture> hoverMask);
    virtual void RevertIcon();
    // Save and restore the enabled state of every item of the bar, whichever item they are
    // called on.
    virtual void SaveState();
    virtual void RevertState();
    virtual void EnableMouseDown(std::shared_ptr<Picture> pressedIcon,
                                 std::shared_ptr<Picture> pressedMask);

    // The looks of the states: normal (idle, and up after a release), down (pressed), and enable,
    // which shows the normal look or the disabled one. These are the push and menu buttons'
    // looks, each drawn through the class's drawLook at its getX; the separator and the endcap
    // answer them with their own.
    virtual void normal();
    void up();
    virtual void down();
    virtual void enable(bool enabled);
    // The background: the pattern of patternID, or paintMac's.
    void drawPattern();
    // Fills the control's frame with the theme's toolbar background (only with a bar that is not
    // a compositing window, and with Aqua).
    void paintMac(Graphics &g);
    // The buttons' caption origin (x by the class, y the icon view's baseline) and icon top.
    virtual int getX();
    int getY();
    int getPictY();

    // The control's drawing context (the surface, sized to the control).
    Graphics &ControlGraphics();
    std::shared_ptr<Picture> surface();

    // Control events.
    void Event_Open() override;
    void Event_Close() override;
    void Event_MouseEnter() override;
    void Event_MouseExit() override;

    // Item events. The defaults raise the window's handlers.
    virtual void ItemEvent_Open();
    virtual void ItemEvent_Close();
    virtual int ItemEvent_GetSubWidth();
    virtual void ItemEvent_Enable(bool enabled);
    virtual void ItemEvent_MouseEnter();
    virtual void ItemEvent_MouseExit();

    // Window handlers of the item events that the control has none for.
    std::function<int()> onGetSubWidth;
    std::function<void(bool)> onEnable;

    // The rectangle record of the common drawing: top, left, top + height, left + width.
    static void MakeRect(Carbon::Rect &rect, int left, int top, int width, int height);

protected:
    // Runs draw with the surface as the paint's target, then shows the surface in g.
    void paintThroughSurface(Graphics &paintContext, const std::function<void()> &draw);
    // After drawing into the surface outside a paint: schedules the repaint.
    void present();
    // A new buffer of the control's size at the main screen's depth, marked transparent; g is
    // set to its context.
    void newBuffer();
    // Drops the pictures, the buffer and the link to the bar.
    void dropItemPictures();

    // The shared steps of the items' looks and presses.
    //
    // enable: nothing while hidden; enabling clears the press and shows normalLook, disabling
    // shows disabledLook.
    void switchEnabled(bool enabled, const std::function<void()> &normalLook,
                       const std::function<void()> &disabledLook);
    // A drag with the button held: back inside after leaving shows pressedLook, leaving shows
    // releasedLook, anything else goes to the window's handler.
    void trackPress(int x, int y, const std::function<void()> &pressedLook,
                    const std::function<void()> &releasedLook);
    // The press and release of the items that pop up a menu. A contextual press shows the bar's
    // view menu after the window's handler, and its release belongs to that menu: true when the
    // press was contextual, with *handled what the press returns.
    bool contextualPress(int x, int y, bool *handled);
    // Any other release ends the press with normalLook and then the window's handler.
    void releaseToNormal(int x, int y, const std::function<void()> &normalLook);
    // Preferences style, after this item took the selection: every other push or menu button of
    // the window loses it and is drawn again.
    void deselectOtherButtons();

    // The push and menu buttons' common drawing. A look: a new buffer with the caption's font,
    // drawIntoBuffer, the background, the buffer over it and, in the views with an icon,
    // drawIconOn on the control's context.
    void drawButtonLook(const std::function<void()> &drawIntoBuffer,
                        const std::function<void(Graphics &)> &drawIconOn);
    // A button class's look: its frame with the caption drawText draws (and, withSelection, the
    // preferences style's selection); nothing for an item that is no button.
    virtual void drawLook(const std::function<void()> &drawText, bool withSelection);
    // The width of the caption in its font, measured on target or on the control's context.
    double captionWidthOn(Graphics &target);
    double captionWidth();
    // The paint of the push and menu buttons and the separator: the look of the state (normal,
    // up or down) through the surface, nothing while hidden.
    void paintState(Graphics &paintContext);
    // The caption in colour at x where the view shows one: below the icon or alone.
    void drawCaption(Graphics &target, const Color &colour, int x);
    // The pressed caption: with Aqua over a grey shadow a pixel lower; without Aqua, alone, over
    // the pressed colour a pixel lower and to the right.
    void drawPressedCaption(Graphics &target, int x);
    // The selection background of the preferences style, with the caption at x.
    void drawSelectionWithCaption(Graphics &target, int x);
    // The icon and its mask copied at iconDepth (the main screen's when unset), with the pressed
    // (iconDown) and disabled (iconDisabled) looks made from the icon.
    void prepareButtonIcons();
    // The icon of the state: pressed while held, disabledLook when disabled; the mask (the
    // pressed one while held, when set) laid on.
    std::shared_ptr<Picture> stateIcon(const std::shared_ptr<Picture> &disabledLook);
    // The buttons' pressed (darkened) and disabled (lightened) looks of a picture.
    static void shadePressed(Picture &picture, int depth);
    static void shadeDisabled(Picture &picture, int depth);

private:
    void describeItem();

    bool contextualPress_ = false;
    void showIcons(const std::shared_ptr<Picture> &face, const std::shared_ptr<Picture> &mask,
                   const std::shared_ptr<Picture> &pressed);
    // Runs step on every item of the bar whose state SaveState keeps.
    void forEachKeptItem(const std::function<void(OVToolbarItem &)> &step);

    std::shared_ptr<Picture> surface_;
    bool painting_ = false;
};
