#pragma once

#include "platform/carbon/CarbonTypes.h"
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
    // The common drawing, each item class on its own rectangle record. paintMac fills the
    // control's frame with the theme's toolbar background (only with a bar that is not a
    // compositing window, and with Aqua); drawPattern clears the control and paints its
    // background (the pattern of patternID, or paintMac).
    void paintMacOn(Carbon::Rect &rect);
    void drawPatternOn(Carbon::Rect &rect);

    // Runs draw with the surface as the paint's target, then shows the surface in g.
    void paintThroughSurface(Graphics &paintContext, const std::function<void()> &draw);
    // After drawing into the surface outside a paint: schedules the repaint.
    void present();
    // A new buffer of the control's size at the main screen's depth, marked transparent; g is
    // set to its context.
    void newBuffer();
    // Drops the pictures, the buffer and the link to the bar.
    void dropItemPictures();

private:
    std::shared_ptr<Picture> surface_;
    bool painting_ = false;
};
