#pragma once

#include "platform/carbon/CarbonTypes.h"
#include "platform/ui/Canvas.h"

#include <QList>

#include <functional>
#include <memory>
#include <vector>

class MenuItem;
class OVToolbarItem;

// The bar of a toolbar: a canvas across the top of a window, behind its items. It keeps the
// window's items in bar order, lays them out for the view mode (0 icon and text, 1 icon only,
// 2 text only; 57, 41 and 21 pixels high), paints its background and bottom separator, offers the
// view menu, hides and shows the toolbar, enables and disables it as a whole and gathers the items
// that do not fit into the endcap's overflow menu. One bar per window; all positions are the
// window's coordinates.
class OVToolbarController : public Canvas {
public:
    OVToolbarController();
    ~OVToolbarController() override;

    int view = 0;
    // Element 0 holds nothing; elements 1 .. n-1 the items by itemIndex; element n the endcap.
    std::vector<OVToolbarItem *> ButtonArray {nullptr};
    std::shared_ptr<MenuItem> CMMenu;
    // One saved enabled state per element of ButtonArray, same bounds.
    QList<bool> lastButtonState {false};
    int oldWidth = 0;
    Carbon::Rect rect;
    bool IsHidden = false;
    bool showCM = false;
    bool blnInitial = false;
    // A view change also changes the window's height by as much as the bar's height changed.
    bool ResizeWindow = false;
    // A view change keeps the window's other unanchored controls at their distance to the bar.
    bool AutoAdjust = false;
    QList<int> ControlOffsets;
    bool PrefsStyle = false;
    bool ComplexWIndow = false;

    // The keyboard's road into the bar (Go to Toolbar): the first shown, enabled item that takes
    // the keyboard gets it; false when none can (the bar hidden). The control that had it before
    // gets it back on Escape.
    bool TakeKeyboard();
    // From the item with the keyboard to the one step items on (-1 the one before), round from
    // the last to the first; a step of 0 goes to the first, a step past the count to the last.
    void MoveKeyboard(OVToolbarItem &from, int step);
    void GiveKeyboardBack();
    // The items that can take the keyboard now, in bar order.
    std::vector<OVToolbarItem *> keyboardStops() const;

    // Upper bound of ButtonArray: the endcap's element.
    int upperBound() const { return int(ButtonArray.size()) - 1; }

    static void MakeRect(Carbon::Rect &rect, int left, int top, int width, int height);
    // Disables the bar and its items, keeping each item's own state, or enables them again with
    // the states kept.
    virtual void Enable(bool enabled);
    virtual void ChangeView(int newView);
    // The bar's width has changed: rebuilds the overflow.
    virtual void Resized();
    // The view menu at the pointer; false when showCM is off.
    virtual bool ShowViewCM(int x, int y);
    // The first set-up: loads the items, lays them out for the view, checks for the endcap and
    // enables the bar.
    virtual void InitWithView(int initialView);
    // Hides (true) or shows (false) the bar and every toolbar item of the window by moving them up
    // out of the window by the bar's height or back; asking for the state already in force does
    // nothing.
    virtual void Hide(bool hidden);
    virtual void RefreshOrder();
    virtual void LoadToolbar();
    virtual void paintMac(Graphics &g);
    virtual void paintWindows(Graphics &g);

    // The overflow rebuild: places the endcap, stretches the first flexible space, hides the items
    // that run past the bar's right end (or shows those that fit again) and fills the endcap's
    // menu with the hidden ones.
    void subBuildOverflow();
    // Puts every control of the window that is no toolbar control and anchored to neither the top
    // nor the bottom edge at bottom plus the offset recorded for it at the start of the view
    // change, so that it keeps its distance to the bar's bottom edge.
    void subAdjustControls(int bottom);

    // Control events.
    void Event_Open() override;
    void Event_Close() override;
    void Event_Paint(Graphics &g) override;
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseUp(int x, int y) override;
    bool Event_ConstructContextualMenu(MenuItem &base, int x, int y) override;

    // Events raised to the window.
    virtual void Event_ViewChanged(int height);
    virtual void Event_ToolbarHidden(bool hidden, int height);
    // "Hide Toolbar" chosen in the view menu. With a handler connected the choice goes to the
    // window (whose show/hide command then calls Hide), so that the window's own shown state and
    // layout follow; without one the bar hides itself.
    virtual void Event_HideRequested();
    std::function<void(int)> onViewChanged;
    std::function<void(bool, int)> onToolbarHidden;
    std::function<void()> onHideRequested;

private:
    void recordOffsets();
    // The control that had the keyboard before the bar took it; compared against the window's
    // controls before it is used, never followed blindly.
    Control *keyboardBefore_ = nullptr;
    // The controls of the window that have a position (timers have none).
    static bool isRectangleControl(const Control *c);
};
