/*
 * Turns a Qt widget into a control with its own events, geometry and drawing. ControlEventFilter
 * sits on the widget, and on inner widgets given to watchWidget(), and translates Qt events into
 * Event_ calls whose bool results decide whether Qt still sees the event. Positions are stored in
 * window coordinates in rect_ and converted to container coordinates only in applyGeometry().
 * base_ and baseWindow_ remember the layout from which window resizing is computed. attach() must
 * run before a control can show, and widget_ is used afterwards only while widgetGuard_ says it
 * exists.
 */
#include "platform/ui/Control.h"
#include "platform/ui/menus/Menus.h"

#include "platform/ui/KeyNames.h"
#include "platform/ui/EventGuard.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/ImmediateLayer.h"
#include "platform/ui/KeyMapping.h"
#include "platform/ui/Window.h"
#include "platform/ui/drag/DropTarget.h"
#include "platform/ui/menus/MenuItem.h"

#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QApplication>
#include <QWidget>

namespace {
// Set only around the Event_MouseDown() call for a contextual click, so a handler must ask during
// MouseDown; by MouseDrag or MouseUp it is false again.
bool gContextualClick = false;
}

bool IsContextualClick() { return gContextualClick; }

// Turns the Qt events of a control's widgets into the control's events.
class ControlEventFilter : public QObject {
public:
    explicit ControlEventFilter(Control *control) : control_(control) {}

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Event positions are relative to the widget that got the event; for an inner widget they are
    // mapped to the main one, so handlers see a single coordinate system.
    QPoint toControl(QObject *watched, const QPointF &pos) const
    {
        auto *w = static_cast<QWidget *>(watched);
        QWidget *main = control_->qtWidget();
        if (w == main || !main)
            return pos.toPoint();
        return w->mapTo(main, pos.toPoint());
    }
    bool contextualMenu(int x, int y, const QPoint &global);

    Control *control_;
    // Wheel turns smaller than a notch (fine-grained wheels and touchpads), in eighths of a degree,
    // kept until they make a whole notch.
    QPoint wheelRest_;
    // True from a MouseDown that returned true until the last button is released. Only such a
    // press leads to MouseDrag and MouseUp.
    bool pressTaken_ = false;
    bool menuShownForPress_ = false;
};

// Lets the control fill an empty menu, and shows it only if the handler returned true and added a
// row. The handler gets control coordinates, while the pop-up needs the screen position.
bool ControlEventFilter::contextualMenu(int x, int y, const QPoint &global)
{
    auto base = std::make_shared<MenuItem>();
    const bool show = guarded(false, [&] { return control_->Event_ConstructContextualMenu(*base, x, y); });
    if (!show || base->Count() == 0)
        return show;
    std::shared_ptr<MenuItem> hit = base->PopUp(global.x(), global.y());
    if (hit)
        runGuarded([&] {
            // A row the control does not take, but that names a menu item (a bar item appended
            // to the contextual menu as it is), runs that item's usual handler.
            if (!control_->Event_ContextualMenuAction(*hit) && !hit->Name().isEmpty())
                Menus::choose(*hit);
        });
    return true;
}

bool ControlEventFilter::eventFilter(QObject *watched, QEvent *event)
{
    // Enter, leave and focus events count only on the main widget; otherwise passing between it
    // and an inner widget would be reported as entering or leaving the control.
    const bool isMain = watched == control_->qtWidget();
    switch (event->type()) {
    case QEvent::Enter:
        if (isMain)
            runGuarded([&] { control_->Event_MouseEnter(); });
        return false;
    case QEvent::Leave:
        if (isMain)
            runGuarded([&] { control_->Event_MouseExit(); });
        return false;
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        const QPoint p = toControl(watched, e->position());
        if (pressTaken_) {
            runGuarded([&] { control_->Event_MouseDrag(p.x(), p.y()); });
            return true;
        }
        // A move with a button held after an untaken press raises no event here and is left to the
        // widget.
        if (e->buttons() == Qt::NoButton)
            runGuarded([&] { control_->Event_MouseMove(p.x(), p.y()); });
        return false;
    }
    case QEvent::MouseButtonPress:
    // Qt sends the second press of a double click as this type in place of a press, so handling
    // both gives a MouseDown for each.
    case QEvent::MouseButtonDblClick: {
        auto *e = static_cast<QMouseEvent *>(event);
        // While one press is being tracked, another button neither starts a second one nor reaches
        // the widget.
        if (pressTaken_)
            return true;
        const QPoint p = toControl(watched, e->position());
        // A left click with Meta counts as a right click; on macOS, Qt reports the Control key as
        // Meta.
        const bool contextual = e->button() == Qt::RightButton
            || (e->button() == Qt::LeftButton && (e->modifiers() & Qt::MetaModifier));
        if (e->button() != Qt::LeftButton && !contextual)
            return false;
        gContextualClick = contextual;
        const bool taken = guarded(false, [&] { return control_->Event_MouseDown(p.x(), p.y()); });
        gContextualClick = false;
        // Returning true hides the press from the widget, so a taken click does not also work a
        // native button.
        if (taken) {
            pressTaken_ = true;
            return true;
        }
        if (contextual) {
            menuShownForPress_ = true;
            contextualMenu(p.x(), p.y(), e->globalPosition().toPoint());
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (!pressTaken_)
            return false;
        // buttons() lists what is still down after this release. With left held, pressing and
        // releasing right ends here; MouseUp comes when left goes up too.
        if (e->buttons() != Qt::NoButton)
            return true;
        // Cleared before the handler runs, so a press that arrives while the handler runs its own
        // event loop starts afresh.
        pressTaken_ = false;
        const QPoint p = toControl(watched, e->position());
        runGuarded([&] { control_->Event_MouseUp(p.x(), p.y()); });
        return true;
    }
    case QEvent::ContextMenu: {
        // The press already ran the contextual menu (or was taken); the event Qt makes of the same
        // click is swallowed. The keyboard's menu key comes here alone.
        auto *e = static_cast<QContextMenuEvent *>(event);
        if (e->reason() == QContextMenuEvent::Mouse) {
            menuShownForPress_ = false;
            return true;
        }
        const QPoint p = toControl(watched, e->pos());
        contextualMenu(p.x(), p.y(), e->globalPos());
        return true;
    }
    case QEvent::KeyPress: {
        auto *e = static_cast<QKeyEvent *>(event);
        const QString key = keyDownText(*e);
        // A key with no text for KeyDown goes straight to the widget; for the others the handler's
        // true keeps the key from it.
        if (key.isEmpty())
            return false;
        return guarded(false, [&] { return control_->Event_KeyDown(key); });
    }
    case QEvent::Wheel: {
        auto *e = static_cast<QWheelEvent *>(event);
        constexpr int kNotch = 120;
        wheelRest_ += e->angleDelta();
        // Division drops the fraction towards zero and the rest keeps its sign. Three turns of 50
        // add up to 150, which gives one notch and leaves 30; -150 gives -1 and leaves -30.
        const int notchesX = wheelRest_.x() / kNotch;
        const int notchesY = wheelRest_.y() / kNotch;
        wheelRest_ -= QPoint(notchesX, notchesY) * kNotch;
        // Less than a whole notch raises no event, and the widget still gets the turn.
        if (notchesX == 0 && notchesY == 0)
            return false;
        const QPoint p = toControl(watched, e->position());
        // Qt counts a turn away from the user as positive; the event counts it as negative.
        return guarded(false, [&] { return control_->Event_MouseWheel(p.x(), p.y(), -notchesX, -notchesY); });
    }
    case QEvent::FocusIn:
        if (isMain)
            runGuarded([&] { control_->Event_GotFocus(); });
        return false;
    case QEvent::FocusOut:
        if (isMain) {
            auto *e = static_cast<QFocusEvent *>(event);
            // Opening a popup, such as a menu, takes the focus only for a while and is not
            // reported as a loss.
            if (e->reason() != Qt::PopupFocusReason)
                runGuarded([&] { control_->Event_LostFocus(); });
        }
        return false;
    default:
        return false;
    }
}

// Takes ownership of the widget, which must not be null. Without mouse tracking Qt reports moves
// only while a button is down, and MouseMove would stay silent. The widget starts hidden because,
// with no parent yet, showing it would open a window of its own.
Control::Control(QWidget *widget) : widget_(widget), widgetGuard_(widget), filter_(std::make_unique<ControlEventFilter>(this))
{
    widget_->setMouseTracking(true);
    widget_->installEventFilter(filter_.get());
    widget_->hide();
}

// Qt may have deleted the widget already, together with its parent; widget_ would then dangle, so
// the guard is asked first. The filter comes off before the deletion so that events sent during it
// do not reach a control half destroyed.
Control::~Control()
{
    if (widgetGuard_) {
        widget_->removeEventFilter(filter_.get());
        delete widget_;
    }
}

void Control::watchWidget(QWidget *w)
{
    w->setMouseTracking(true);
    w->installEventFilter(filter_.get());
}

// The order matters: rebase() reads the window's size, applyGeometry() needs parent_, and
// applyShown() does nothing until the widget has a parent. Without a parent control that has a
// child container, the window must not be null.
void Control::attach(::Window *window, Control *parent, const QString &name, int index, int panelIndex)
{
    window_ = window;
    parent_ = parent;
    name_ = name;
    index_ = index;
    panelIndex_ = panelIndex;
    QWidget *container = nullptr;
    if (parent && parent->childContainer())
        container = parent->childContainer();
    else
        container = window->contentWidget();
    widget_->setParent(container);
    rebase();
    applyGeometry();
    applyShown();
}

void Control::applyGeometry()
{
    if (!widgetGuard_)
        return;
    // The origin is the container's corner in window coordinates. With the parent at (100, 50) and
    // its container inset by (4, 20), the origin is (104, 70), and a control at (120, 90) is
    // placed at (16, 20).
    QPoint origin;
    if (parent_ && parent_->childContainer()) {
        origin = parent_->rect_.topLeft();
        QWidget *container = parent_->childContainer();
        if (container != parent_->qtWidget())
            origin += container->mapTo(parent_->qtWidget(), QPoint(0, 0));
    }
    widget_->setGeometry(rect_.x() - origin.x(), rect_.y() - origin.y(), qMax(0, rect_.width()),
                         qMax(0, rect_.height()));
    geometryChanged();
}

void Control::applyShown()
{
    if (!widgetGuard_ || !widget_->parentWidget())
        return;
    // visible_ keeps what the caller asked for, even while the parent shows another panel, so the
    // control reappears with its panel. A negative panelIndex_ means the parent's panels do not
    // matter.
    bool shown = visible_;
    if (shown && parent_ && panelIndex_ >= 0)
        shown = parent_->showsPanel(panelIndex_);
    widget_->setVisible(shown);
}

// Only direct children are visited; each works out again whether its panel is the one on show.
void Control::updateChildrenShown()
{
    if (!window_)
        return;
    for (int i = 0; i < window_->ControlCount(); ++i) {
        Control *c = window_->ControlAt(i);
        if (c->parent_ == this)
            c->applyShown();
    }
}

// The rectangle and the window size must be taken together, because anchored() measures growth
// from this pair.
void Control::rebase()
{
    base_ = rect_;
    baseWindow_ = window_ ? QSize(window_->Width(), window_->Height()) : QSize();
}

void Control::anchor(int windowWidth, int windowHeight)
{
    if (!window_)
        return;
    // There is no rebase() here: computing from the fixed base lets a squeezed control recover.
    // Locked at both sides and 100 wide in a window of 300, it shrinks to 0 at 150 and is 100
    // again at 300.
    rect_ = anchored(windowWidth, windowHeight);
    applyGeometry();
}

QRect Control::anchored(int windowWidth, int windowHeight) const
{
    const int dx = windowWidth - baseWindow_.width();
    const int dy = windowHeight - baseWindow_.height();
    QRect r = base_;
    // If the window is 40 wider than at the base, a control at left 10 and 100 wide becomes 140
    // wide with both sides locked, or moves to left 50 with only the right one. Without a right
    // lock it stays put.
    if (lockRight_) {
        if (lockLeft_)
            r.setWidth(qMax(0, base_.width() + dx));
        else
            r.moveLeft(base_.left() + dx);
    }
    if (lockBottom_) {
        if (lockTop_)
            r.setHeight(qMax(0, base_.height() + dy));
        else
            r.moveTop(base_.top() + dy);
    }
    return r;
}

void Control::SendToBack()
{
    if (widgetGuard_)
        widget_->lower();
}

// Children hold window coordinates too, so they are shifted along with their parent, level by
// level. Each is rebased, or the next window resize would put it back at its old place.
void Control::moveChildren(int dx, int dy)
{
    if (!window_ || (dx == 0 && dy == 0))
        return;
    for (int i = 0; i < window_->ControlCount(); ++i) {
        Control *c = window_->ControlAt(i);
        if (c->parent_ != this)
            continue;
        c->rect_.translate(dx, dy);
        c->rebase();
        c->applyGeometry();
        c->moveChildren(dx, dy);
    }
}

void Control::setBounds(int left, int top, int width, int height)
{
    // Taken before rect_ is overwritten. Moving from left 10 to 30 gives dx 20, so a child at 15
    // goes to 35 and keeps its place inside the parent.
    const int dx = left - rect_.x();
    const int dy = top - rect_.y();
    rect_ = QRect(left, top, width, height);
    rebase();
    // Before the children, whose own placement asks where the container now lies.
    applyGeometry();
    moveChildren(dx, dy);
    // Children keep their window positions but their container moved: place them again.
    if (dx == 0 && dy == 0 && window_) {
        for (int i = 0; i < window_->ControlCount(); ++i)
            if (window_->ControlAt(i)->parent_ == this)
                window_->ControlAt(i)->applyGeometry();
    }
}

void Control::setLeft(int x) { setBounds(x, rect_.y(), rect_.width(), rect_.height()); }
void Control::setTop(int y) { setBounds(rect_.x(), y, rect_.width(), rect_.height()); }
void Control::setWidth(int w) { setBounds(rect_.x(), rect_.y(), w, rect_.height()); }
void Control::setHeight(int h) { setBounds(rect_.x(), rect_.y(), rect_.width(), h); }

// Changing a lock starts a new base at the present place. Otherwise window growth from before the
// change would be applied under the new lock at the next resize, and the control would jump.
void Control::setLockLeft(bool b) { lockLeft_ = b; rebase(); }
void Control::setLockTop(bool b) { lockTop_ = b; rebase(); }
void Control::setLockRight(bool b) { lockRight_ = b; rebase(); }
void Control::setLockBottom(bool b) { lockBottom_ = b; rebase(); }

void Control::setVisible(bool b)
{
    visible_ = b;
    applyShown();
}

void Control::setEnabled(bool b)
{
    enabled_ = b;
    if (widgetGuard_)
        widget_->setEnabled(b);
}

void Control::setHelpTag(const QString &text)
{
    helpTag_ = KeyNames::text(text);
    if (widgetGuard_)
        widget_->setToolTip(text);
}

void Control::setMouseCursor(const ::MouseCursor &cursor)
{
    cursor_ = cursor;
    if (!widgetGuard_)
        return;
    // Unsetting lets the widget take the cursor of its container again.
    if (cursor.isStandard())
        widget_->unsetCursor();
    else
        widget_->setCursor(cursor.qtCursor());
}

void Control::SetFocus()
{
    if (widgetGuard_)
        widget_->setFocus(Qt::OtherFocusReason);
}

bool Control::HasFocus() const
{
    QWidget *w = qtWidget();
    if (!w)
        return false;
    QWidget *focus = QApplication::focusWidget();
    // The keyboard may be in an inner widget, such as the line edit of an editable combo box, and
    // that counts as well.
    return focus && (focus == w || w->isAncestorOf(focus));
}

void Control::AcceptTextDrop() { DropTarget::acceptTextDrop(*this); }
void Control::AcceptFileDrop(const QString &fileType) { DropTarget::acceptFileDrop(*this, fileType); }
void Control::AcceptRawDataDrop(const QString &type) { DropTarget::acceptRawDataDrop(*this, type); }

// Repaints before returning. Held values go to the widget first so that this paint shows them, and
// immediate drawing is cleared rather than left over the new picture.
void Control::Refresh(bool)
{
    showHeldValues();
    if (immediate_)
        immediate_->clear();
    if (widgetGuard_)
        widget_->repaint();
}

void Control::Invalidate(bool)
{
    showHeldValues();
    if (immediate_)
        immediate_->clear();
    // Only queues a paint; Qt merges several calls into one.
    if (widgetGuard_)
        widget_->update();
}

void Control::discardImmediate(const QRect &rect)
{
    if (immediate_)
        immediate_->clear(rect);
}

namespace {
// A static inside the function is built at first use, so the recorder can be set before main()
// starts. It is shared by all controls.
Control::ImmediateRecorder &immediateRecorder()
{
    static Control::ImmediateRecorder recorder;
    return recorder;
}
} // namespace

void Control::setImmediateRecorder(ImmediateRecorder recorder) { immediateRecorder() = std::move(recorder); }

// A recorder, when set, takes over for every control, even a hidden one. Otherwise the result is
// null while the widget is not visible, so callers must test it; the layer is made at the first
// call and then reused.
std::unique_ptr<::Graphics> Control::ImmediateGraphics()
{
    if (immediateRecorder())
        return immediateRecorder()(*this);
    if (!widgetGuard_ || !widget_->isVisible())
        return nullptr;
    if (!immediate_)
        immediate_ = new ImmediateLayer(widget_);
    return immediate_->graphics();
}

// The Event_ methods here run the matching handler if one is set. Those with a bool result give
// false without a handler, which eventFilter() takes as not handled.
void Control::Event_Open() { if (onOpen) onOpen(); }
bool Control::Event_MouseWheel(int x, int y, int dx, int dy) { return onMouseWheel ? onMouseWheel(x, y, dx, dy) : false; }
bool Control::Event_DragEnter(DragItem &obj, int action) { return onDragEnter ? onDragEnter(obj, action) : false; }
bool Control::Event_DragOver(int x, int y, DragItem &obj, int action)
{
    return onDragOver ? onDragOver(x, y, obj, action) : false;
}
void Control::Event_DragExit(DragItem &obj, int action) { if (onDragExit) onDragExit(obj, action); }
void Control::Event_Close() { if (onClose) onClose(); }
void Control::Event_MouseEnter() { if (onMouseEnter) onMouseEnter(); }
void Control::Event_MouseExit() { if (onMouseExit) onMouseExit(); }
void Control::Event_MouseMove(int x, int y) { if (onMouseMove) onMouseMove(x, y); }
bool Control::Event_MouseDown(int x, int y) { return onMouseDown ? onMouseDown(x, y) : false; }
void Control::Event_MouseDrag(int x, int y) { if (onMouseDrag) onMouseDrag(x, y); }
void Control::Event_MouseUp(int x, int y) { if (onMouseUp) onMouseUp(x, y); }
bool Control::Event_KeyDown(const QString &key) { return onKeyDown ? onKeyDown(key) : false; }

// Without a handler the result is false, and no contextual menu appears.
bool Control::Event_ConstructContextualMenu(MenuItem &base, int x, int y)
{
    return onConstructContextualMenu ? onConstructContextualMenu(base, x, y) : false;
}

// On false, contextualMenu() goes on to Menus::choose() for a row that has a name.
bool Control::Event_ContextualMenuAction(MenuItem &hitItem)
{
    return onContextualMenuAction ? onContextualMenuAction(hitItem) : false;
}

void Control::Event_DropObject(DragItem &obj, int action) { if (onDropObject) onDropObject(obj, action); }
void Control::Event_GotFocus() { if (onGotFocus) onGotFocus(); }
void Control::Event_LostFocus() { if (onLostFocus) onLostFocus(); }
