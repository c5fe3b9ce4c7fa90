#pragma once

#include "platform/ui/MouseCursor.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

class DragItem;
class Graphics;
class ImmediateLayer;
class MenuItem;
class QWidget;
class Window;
class ControlEventFilter;

// The base of every control a window holds.
//
// Coordinates: Left and Top are in the window's content area, also for a control that lies inside
// a group box or on a tab page (the layer converts to the container's own coordinates). Negative
// values are allowed: a control may lie partly or wholly outside the content area. Mouse event
// positions are relative to the control's own top-left corner.
//
// Events: each event is a virtual method Event_<Name>. Its default calls the per-instance handler
// on<Name> that the window connected (by convention the window's method <control>_<Name>, see
// ON_EVENT below) and, where the event returns a Boolean, returns the handler's answer, or false
// when none is connected. A subclass overrides the virtual; its override wins, and it may call the
// base to raise the window's handler as well. Events are raised on the user-interface thread
// inside the exception barrier (EventGuard.h).
//
// MouseEnter and MouseExit follow the toolkit: moving onto a control inside a group box or a tab
// panel raises the inner control's MouseEnter but no MouseExit of the container.
//
// Inside a class derived from Control, the owner accessor Window() hides the class name: write
// ::Window for the type.
class Control {
public:
    // widget: the Qt widget that shows the control; the control owns it.
    explicit Control(QWidget *widget);
    virtual ~Control();

    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    QString Name() const { return name_; }
    // The element's index in its control array; -1 when the control is not in an array.
    int Index() const { return index_; }
    ::Window *Window() const { return window_; }
    // The control this one lies in (a group box or a tab panel), or nullptr.
    Control *Parent() const { return parent_; }
    // The tab page (0-based) of Parent() the control lies on; -1 when it is on every page or its
    // parent is no tab panel.
    int PanelIndex() const { return panelIndex_; }

    int Left() const { return rect_.x(); }
    int Top() const { return rect_.y(); }
    int Width() const { return rect_.width(); }
    int Height() const { return rect_.height(); }
    void setLeft(int x);
    void setTop(int y);
    void setWidth(int w);
    void setHeight(int h);
    // All four at once, in window coordinates.
    void setBounds(int left, int top, int width, int height);

    // Anchoring when the window's content area changes size: a control locked to both opposite
    // edges stretches with the window; locked to the right (or bottom) edge only, it keeps its
    // distance to that edge and its size; otherwise it keeps its distance to the left (top).
    bool LockLeft() const { return lockLeft_; }
    bool LockTop() const { return lockTop_; }
    bool LockRight() const { return lockRight_; }
    bool LockBottom() const { return lockBottom_; }
    void setLockLeft(bool b);
    void setLockTop(bool b);
    void setLockRight(bool b);
    void setLockBottom(bool b);

    // The control's own setting; a control whose parent is hidden, or whose tab page is not in
    // front, is not shown although Visible stays true.
    bool Visible() const { return visible_; }
    void setVisible(bool b);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool b);
    QString HelpTag() const { return helpTag_; }
    void setHelpTag(const QString &text);
    const ::MouseCursor &MouseCursor() const { return cursor_; }
    void setMouseCursor(const ::MouseCursor &cursor);

    void SetFocus();
    bool HasFocus() const;
    // Puts the control below the other controls of its container, so that any it overlaps is drawn
    // over it.
    void SendToBack();

    // What the control takes when something is dropped on it (DropObject); see DropTarget.
    void AcceptTextDrop();
    void AcceptFileDrop(const QString &fileType);
    void AcceptRawDataDrop(const QString &type);
    void AcceptMacDataDrop(const QString &type) { AcceptRawDataDrop(type); }

    // Redraws the control now; eraseBackground is kept for callers, the layer always erases.
    // A control that holds its display back (see ProgressBar, StaticText) shows its values first.
    void Refresh(bool eraseBackground = true);
    // Schedules a redraw, after showing held values as Refresh does.
    void Invalidate(bool eraseBackground = true);

    // A context that draws on the control at once, outside Paint (a guide line while dragging).
    // What it draws lies over the control's own drawing until the next Refresh or Invalidate
    // of the control. nullptr while the control is not on screen.
    std::unique_ptr<::Graphics> ImmediateGraphics();
    // Test seam: while set, ImmediateGraphics of every control returns the recorder's context
    // for that control (a recording one), shown on screen or not, and nothing reaches the screen.
    using ImmediateRecorder = std::function<std::unique_ptr<::Graphics>(Control &control)>;
    static void setImmediateRecorder(ImmediateRecorder recorder);

    // Platform-internal: the widget that shows the control.
    QWidget *qtWidget() const { return widgetGuard_ ? widget_ : nullptr; }

    // The events. See the class comment for the default behaviour.
    virtual void Event_Open();
    virtual void Event_Close();
    virtual void Event_MouseEnter();
    virtual void Event_MouseExit();
    virtual void Event_MouseMove(int x, int y);
    // True takes the press: the drag and release that follow raise MouseDrag and MouseUp (the
    // release even outside the control) and the widget's own handling of the press is skipped.
    // False declines: no MouseDrag or MouseUp follow and the widget handles the press as usual.
    virtual bool Event_MouseDown(int x, int y);
    virtual void Event_MouseDrag(int x, int y);
    virtual void Event_MouseUp(int x, int y);
    // key: the character typed, or the classic code of a special key (KeyMapping.h). True
    // consumes the key: the control does nothing else with it.
    virtual bool Event_KeyDown(const QString &key);
    // base: the empty menu to fill; x, y: the click in control coordinates. True shows base.
    virtual bool Event_ConstructContextualMenu(MenuItem &base, int x, int y);
    virtual bool Event_ContextualMenuAction(MenuItem &hitItem);
    virtual void Event_DropObject(DragItem &obj, int action);
    // The wheel turned over the control: x, y in control coordinates, deltaX and deltaY in
    // notches (positive: towards the right, towards the user, the direction that scrolls down).
    // True consumes it: the widget does not scroll.
    virtual bool Event_MouseWheel(int x, int y, int deltaX, int deltaY);
    // A drag the control accepts (see DropTarget) entered it, or moves over it at x, y. True
    // refuses the drop (DragOver: at that point).
    virtual bool Event_DragEnter(DragItem &obj, int action);
    virtual bool Event_DragOver(int x, int y, DragItem &obj, int action);
    // That drag left the control without being dropped.
    virtual void Event_DragExit(DragItem &obj, int action);
    virtual void Event_GotFocus();
    virtual void Event_LostFocus();
    // The menu enabling pass, while the control has the focus in the command window (Menus.h);
    // nothing by default.
    virtual void Event_EnableMenuItems() {}

    // Per-instance handlers, raised by the defaults of the events above.
    std::function<void()> onOpen;
    std::function<void()> onClose;
    std::function<void()> onMouseEnter;
    std::function<void()> onMouseExit;
    std::function<void(int, int)> onMouseMove;
    std::function<bool(int, int)> onMouseDown;
    std::function<void(int, int)> onMouseDrag;
    std::function<void(int, int)> onMouseUp;
    std::function<bool(const QString &)> onKeyDown;
    std::function<bool(MenuItem &, int, int)> onConstructContextualMenu;
    std::function<bool(MenuItem &)> onContextualMenuAction;
    std::function<void(DragItem &, int)> onDropObject;
    std::function<bool(int, int, int, int)> onMouseWheel;
    std::function<bool(DragItem &, int)> onDragEnter;
    std::function<bool(int, int, DragItem &, int)> onDragOver;
    std::function<void(DragItem &, int)> onDragExit;
    std::function<void()> onGotFocus;
    std::function<void()> onLostFocus;

protected:
    // Mouse, key, focus and drop events of w (a part of the control such as a scroll area's
    // viewport) are raised as the control's; positions are mapped to the control's corner.
    void watchWidget(QWidget *w);
    // The widget the control's children go into (group boxes and tab panels); nullptr for a
    // control that holds no others. Children are positioned relative to its top-left corner.
    virtual QWidget *childContainer() const { return nullptr; }
    // A child was added or its tab page changed: containers decide what shows.
    virtual bool showsPanel(int panelIndex) const { return true; }
    // Re-applies the shown state of every child (a tab panel calls this on a page change).
    void updateChildrenShown();
    // Called after the geometry changed (widget already moved and sized).
    virtual void geometryChanged() {}
    // Refresh and Invalidate call this first: a control that holds its display back hands its
    // current values to the widget here.
    virtual void showHeldValues() {}
    // Forgets what ImmediateGraphics drew in the rectangle (control coordinates).
    void discardImmediate(const QRect &rect);

private:
    friend class ::Window;
    friend class ControlEventFilter;

    void attach(::Window *window, Control *parent, const QString &name, int index, int panelIndex);
    void applyGeometry();
    void applyShown();
    void rebase();
    void anchor(int windowWidth, int windowHeight);
    // Where anchoring places the control in a content area of that size.
    QRect anchored(int windowWidth, int windowHeight) const;
    void moveChildren(int dx, int dy);

    QWidget *widget_;
    QPointer<QObject> widgetGuard_; // null once Qt deleted the widget
    std::unique_ptr<ControlEventFilter> filter_;
    QPointer<ImmediateLayer> immediate_; // made on first use, owned by the widget
    ::Window *window_ = nullptr;
    Control *parent_ = nullptr;
    QString name_;
    int index_ = -1;
    int panelIndex_ = -1;

    // rect_ is in window coordinates. base_ and baseWindow_ are the rectangle and the content size
    // when the geometry or the locks were last set; anchoring always starts again from them, so a
    // window shrunk below a control's size and grown again gives the control its size back.
    QRect rect_;
    QRect base_;
    QSize baseWindow_;
    bool lockLeft_ = false;
    bool lockTop_ = false;
    bool lockRight_ = false;
    bool lockBottom_ = false;
    bool visible_ = true;
    bool enabled_ = true;
    QString helpTag_;
    ::MouseCursor cursor_;
};

// Whether the mouse press being handled is a contextual click (the right button, or Control-click
// as Control maps to Meta). Meaningful inside Event_MouseDown.
bool IsContextualClick();

// Connects a control's event to the window's handler named <control>_<Event>. Written in a window
// method (the handler is called on this):
//     ON_EVENT(topicsList, Change);    // topicsList->onChange calls topicsList_Change(...)
// The control member must be a pointer named as in the layout.
#define ON_EVENT(control, Event)                                                                   \
    ((control)->on##Event = [this](auto &&...args_) {                                              \
        return this->control##_##Event(std::forward<decltype(args_)>(args_)...);                   \
    })

// The same for one element of a control array: the shared handler <array>_<Event> gets the
// element's Index first:
//     ON_ARRAY_EVENT(MarginEdit, 2, KeyDown);   // calls MarginEdit_KeyDown(2, key)
#define ON_ARRAY_EVENT(array, index, Event)                                                        \
    ((array)[index]->on##Event = [this, element_ = (array)[index]](auto &&...args_) {              \
        return this->array##_##Event(element_->Index(), std::forward<decltype(args_)>(args_)...);  \
    })
