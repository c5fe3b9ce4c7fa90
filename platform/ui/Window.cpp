#include "platform/ui/Window.h"

#include "platform/files/NativeName.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/ImmediateLayer.h"
#include "platform/ui/KeyMapping.h"
#include "platform/ui/Placard.h"
#include "platform/ui/ReadingOrder.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"
#include "platform/ui/WindowList.h"
#include "platform/ui/WindowManagerHints.h"
#include "platform/ui/WindowMnemonics.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/ui/dialogs/ModalHook.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>

// The top-level widget: close requests, activation, moves and keys no control consumed.
class WindowWidget : public QMainWindow {
public:
    explicit WindowWidget(Window *w) : window_(w) {}

protected:
    void closeEvent(QCloseEvent *e) override
    {
        // The window decides through its own Close; Qt never closes it by itself.
        e->ignore();
        window_->closeFor(false);
    }
    bool event(QEvent *e) override
    {
        // A menu bar set or taken away changes the frame, never the content area: the window
        // grows or shrinks around it before the layout places the content.
        if (e->type() == QEvent::LayoutRequest && window_->menuBarHeight() != window_->appliedBar_)
            window_->applyGeometry();
        if (e->type() == QEvent::WindowStateChange)
            window_->qtStateChanged();
        if (e->type() == QEvent::WindowActivate)
            window_->qtActivated(true);
        else if (e->type() == QEvent::WindowDeactivate)
            window_->qtActivated(false);
        return QMainWindow::event(e);
    }
    void moveEvent(QMoveEvent *e) override
    {
        QMainWindow::moveEvent(e);
        window_->qtMoved();
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        const QString key = keyDownText(*e);
        if (!key.isEmpty() && guarded(false, [&] { return window_->Event_KeyDown(key); }))
            return;
        const bool confirm = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        const bool cancel = e->key() == Qt::Key_Escape || isCommandPeriod(*e);
        if ((confirm || cancel) && window_->pressRoleButton(confirm)) {
            e->accept();
            return;
        }
        // A panel without a Cancel button closes on Escape, as it does on Ctrl+W (Menus).
        if (cancel && window_->Kind() == WindowKind::FloatingPalette) {
            e->accept();
            window_->Close();
            return;
        }
        QMainWindow::keyPressEvent(e);
    }

private:
    Window *window_;
};

// The content area: holds the controls, paints the background, takes presses outside controls.
class ContentWidget : public QWidget {
public:
    explicit ContentWidget(Window *w) : window_(w) { setMouseTracking(true); }

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        QWidget::resizeEvent(e);
        window_->qtResized(e->size());
    }
    void paintEvent(QPaintEvent *e) override
    {
        QPainter painter(this);
        window_->paintContent(painter, e->rect());
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        const QPoint p = e->position().toPoint();
        if (e->button() != Qt::LeftButton || childAt(p)) {
            QWidget::mousePressEvent(e);
            return;
        }
        window_->mouseTaken_ = guarded(false, [&] { return window_->Event_MouseDown(p.x(), p.y()); });
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        const QPoint p = e->position().toPoint();
        if (window_->mouseTaken_)
            runGuarded([&] { window_->Event_MouseDrag(p.x(), p.y()); });
        else if (e->buttons() == Qt::NoButton)
            runGuarded([&] { window_->Event_MouseMove(p.x(), p.y()); });
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (!window_->mouseTaken_ || e->buttons() != Qt::NoButton)
            return;
        window_->mouseTaken_ = false;
        const QPoint p = e->position().toPoint();
        runGuarded([&] { window_->Event_MouseUp(p.x(), p.y()); });
    }

private:
    Window *window_;
};

namespace {
// Deletes a window that belongs to the layer once control is back in the event loop that was
// running when it closed, so a handler of the window that closed it returns safely first.
class WindowDeleter : public QObject {
public:
    explicit WindowDeleter(Window *w) : window_(w) {}
    ~WindowDeleter() override { delete window_; }

private:
    Window *window_;
};
} // namespace

Window::Window()
{
    widget_ = new WindowWidget(this);
    widgetGuard_ = widget_;
    widget_->setAttribute(Qt::WA_DeleteOnClose, false);
    content_ = new ContentWidget(this);
    content_->setAutoFillBackground(false);
    widget_->setCentralWidget(content_);
    applyFlags();
    applyConstraints();
    applyGeometry();
    WindowList::add(this);
}

Window::~Window()
{
    WindowList::remove(this);
    if (modalLoop_)
        modalLoop_->quit();
    // Children before their containers: a container's widget deletes the children's widgets.
    while (!controls_.empty())
        controls_.pop_back();
    if (widgetGuard_)
        delete widget_;
}

void Window::applyLayout(const WindowSpec &settings)
{
    title_ = settings.Title;
    kind_ = settings.Kind;
    startVisible_ = settings.Visible;
    resizeable_ = settings.Resizeable;
    closeButton_ = settings.CloseButton;
    minimizeButton_ = settings.MinimizeButton;
    minWidth_ = settings.MinWidth;
    minHeight_ = settings.MinHeight;
    maxWidth_ = qMax(settings.MaxWidth, settings.MinWidth);
    maxHeight_ = qMax(settings.MaxHeight, settings.MinHeight);
    backColor_ = settings.BackColor;
    backdrop_ = settings.Backdrop;
    // The laid-out size stands even below the minimum: the minimum limits resizing.
    size_ = QSize(settings.Width, settings.Height);
    if (settings.Left && settings.Top) {
        position_ = QPoint(*settings.Left, *settings.Top);
        placed_ = true;
    } else {
        placeDefault();
        if (settings.Left) {
            position_.setX(*settings.Left);
            placed_ = true;
        }
        if (settings.Top) {
            position_.setY(*settings.Top);
            placed_ = true;
        }
    }
    widget()->setWindowTitle(NativeName::display(title_) + QStringLiteral("[*]"));
    applyFlags();
    applyConstraints();
    applyGeometry();
    // Controls added before the settings anchor to the laid-out size, not to the default one.
    for (auto &c : controls_)
        c->rebase();
}

void Window::applyFlags()
{
    Qt::WindowFlags f;
    switch (kind_) {
    case WindowKind::Document: f = Qt::Window; break;
    case WindowKind::MovableModal: f = Qt::Dialog; break;
    case WindowKind::Modal: f = Qt::Dialog | Qt::FramelessWindowHint; break;
    case WindowKind::FloatingPalette: f = Qt::Tool; break;
    case WindowKind::PlainBox: f = Qt::Window | Qt::FramelessWindowHint; break;
    case WindowKind::Sheet: f = Qt::Sheet; break;
    }
    if (!(f & Qt::FramelessWindowHint)) {
        f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (closeButton_)
            f |= Qt::WindowCloseButtonHint;
        if (minimizeButton_ && kind_ == WindowKind::Document)
            f |= Qt::WindowMinimizeButtonHint;
        if (resizeable_ && kind_ == WindowKind::Document)
            f |= Qt::WindowMaximizeButtonHint;
    }
    const bool wasVisible = widget()->isVisible();
    widget()->setWindowFlags(f);
    if (wasVisible)
        widget()->show();
}

void Window::applyConstraints()
{
    if (resizeable_) {
        content_->setMinimumSize(qMin(minWidth_, size_.width()), qMin(minHeight_, size_.height()));
        content_->setMaximumSize(qMax(maxWidth_, size_.width()), qMax(maxHeight_, size_.height()));
    } else {
        content_->setFixedSize(size_);
    }
}

int Window::menuBarHeight() const
{
    QWidget *bar = widget() ? widget()->menuWidget() : nullptr;
    if (!bar || bar->isHidden())
        return 0;
    return bar->sizeHint().height();
}

void Window::applyGeometry()
{
    if (!widget())
        return;
    settingGeometry_ = true;
    const int bar = menuBarHeight();
    appliedBar_ = bar;
    if (fullScreen_ || (widget()->windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized))) {
        // The window system holds the window's frame: a geometry set on it would end the
        // full-screen or maximised state. The content area alone follows.
        content_->setGeometry(0, bar, size_.width(), size_.height());
        settingGeometry_ = false;
        return;
    }
    // A window the user cannot resize says so to the window manager as well (its minimum and
    // maximum sizes are one), which then offers no maximise button for it.
    if (!resizeable_)
        widget()->setFixedSize(size_.width(), size_.height() + bar);
    widget()->setGeometry(position_.x(), position_.y() - bar, size_.width(), size_.height() + bar);
    content_->setGeometry(0, bar, size_.width(), size_.height());
    settingGeometry_ = false;
}

void Window::placeDefault()
{
    const Screen screen(0);
    const QRect area = ScreenCount() > 0 ? QRect(screen.AvailableLeft(), screen.AvailableTop(), screen.AvailableWidth(),
                                                 screen.AvailableHeight())
                                         : QRect(0, 0, 1024, 768);
    position_ = QPoint(area.x() + (area.width() - size_.width()) / 2,
                       area.y() + (area.height() - size_.height()) / 2);
    if (kind_ != WindowKind::Document)
        return;
    // A new document window cascades: it stands down and to the right of the frontmost shown one,
    // so neither hides the other's title bar, and starts again near the area's top left corner
    // when it would leave the area.
    constexpr int kCascade = 28;
    for (Window *w : WindowList::all()) {
        if (w == this || w->kind_ != WindowKind::Document || !w->widget() || !w->widget()->isVisible())
            continue;
        QPoint p = w->position_ + QPoint(kCascade, kCascade);
        if (p.x() + size_.width() > area.x() + area.width() || p.y() + size_.height() > area.y() + area.height())
            p = QPoint(area.x() + kCascade, area.y() + kCascade);
        position_ = p;
        break;
    }
}

void Window::resizeContent(int w, int h)
{
    w = qBound(minWidth_, w, qMax(minWidth_, maxWidth_));
    h = qBound(minHeight_, h, qMax(minHeight_, maxHeight_));
    if (QSize(w, h) == size_)
        return;
    size_ = QSize(w, h);
    applyConstraints();
    applyGeometry();
    relayout();
    if (opened_)
        runGuarded([&] { Event_Resized(); });
}

void Window::qtResized(const QSize &size)
{
    if (settingGeometry_ || size == size_)
        return;
    if (menuBarHeight() != appliedBar_) {
        applyGeometry();
        return;
    }
    size_ = size;
    relayout();
    if (opened_)
        runGuarded([&] { Event_Resized(); });
}

void Window::qtMoved()
{
    if (settingGeometry_ || !widget())
        return;
    const QPoint p = widget()->geometry().topLeft() + QPoint(0, menuBarHeight());
    if (p == position_)
        return;
    position_ = p;
    if (opened_)
        runGuarded([&] { Event_Moved(); });
}

void Window::qtActivated(bool active)
{
    if (closed_)
        return;
    if (active) {
        WindowList::bringToFront(this);
        // The palettes move over to the document the user turned to.
        if (CarriesPalettes())
            for (Window *w : WindowList::all())
                if (w->kind_ == WindowKind::FloatingPalette && w->Visible() && !w->isClosed() && w->widget()) {
                    WindowManagerHints::keepAbove(*w->widget(), widget());
                    w->widget()->raise();
                }
        runGuarded([&] { Event_Activate(); });
    } else {
        runGuarded([&] { Event_Deactivate(); });
    }
}

void Window::qtStateChanged()
{
    if (fullScreen_ && widget() && !(widget()->windowState() & Qt::WindowFullScreen)) {
        fullScreen_ = false;
        if (QWidget *bar = widget()->menuWidget())
            bar->show();
    }
}

void Window::setFullScreen(bool on)
{
    if (!widget() || closed_ || on == fullScreen_)
        return;
    QWidget *bar = widget()->menuWidget();
    const Qt::WindowStates state = widget()->windowState();
    if (on) {
        normalBounds_ = QRect(position_, size_);
        const QScreen *screen = widget()->screen();
        const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
        fullScreen_ = true;
        if (bar)
            bar->hide();
        // A maximised window stays so underneath, and is so again when it leaves.
        widget()->setWindowState((state & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
        widget()->setVisible(true);
        widget()->activateWindow();
        // The content area takes the screen at once; the window system's own resize, when it
        // comes, finds it there.
        position_ = area.topLeft();
        resizeContent(area.width(), area.height());
    } else {
        fullScreen_ = false;
        if (bar)
            bar->show();
        widget()->setWindowState(state & ~Qt::WindowFullScreen);
        // The window system gives a maximised window its size; a normal one stands where it stood.
        if (!(state & Qt::WindowMaximized))
            setBounds(normalBounds_.x(), normalBounds_.y(), normalBounds_.width(), normalBounds_.height());
    }
}

void Window::layOutControlsIn(const QRect &area, const Control *except)
{
    auto inExcept = [except](const Control *c) {
        for (; c; c = c->parent_)
            if (c == except)
                return true;
        return false;
    };
    // Every place first: a control inside another is placed from its container's.
    for (auto &c : controls_)
        if (!inExcept(c.get()))
            c->rect_ = c->anchored(area.width(), area.height()).translated(area.topLeft());
    for (auto &c : controls_)
        if (!inExcept(c.get()))
            c->applyGeometry();
}

void Window::relayout()
{
    for (auto &c : controls_)
        c->anchor(size_.width(), size_.height());
}

void Window::paintContent(QPainter &painter, const QRect &rect)
{
    const QColor back = backColor_ ? QColor(backColor_->Red, backColor_->Green, backColor_->Blue)
                                   : content_->palette().color(QPalette::Window);
    painter.fillRect(rect, back);
    if (backdrop_)
        painter.drawImage(0, 0, backdrop_->toImage());
    Graphics g(&painter, size_.width(), size_.height());
    runGuarded([&] { Event_Paint(g); });
}

void Window::addControl(std::unique_ptr<::Control> control, const ControlSpec &settings)
{
    ::Control *c = control.get();
    controls_.push_back(std::move(control));
    c->rect_ = QRect(settings.Left, settings.Top, settings.Width, settings.Height);
    c->lockLeft_ = settings.LockLeft;
    c->lockTop_ = settings.LockTop;
    c->lockRight_ = settings.LockRight;
    c->lockBottom_ = settings.LockBottom;
    c->visible_ = settings.Visible;
    c->attach(this, settings.Parent, settings.Name, settings.Index, settings.Parent ? settings.PanelIndex : -1);
    c->setEnabled(settings.Enabled);
    if (!settings.HelpTag.isEmpty())
        c->setHelpTag(settings.HelpTag);
    c->qtWidget()->raise();
    // A frame (group box, placard) made after controls that lie within it stays behind them, so
    // they still show and take clicks: a check box of a tab page inside a group box of that page.
    if (dynamic_cast<GroupBox *>(c) || dynamic_cast<Placard *>(c)) {
        for (const auto &other : controls_)
            if (other.get() != c && other->parent_ == c->parent_ && c->rect_.contains(other->rect_)
                && other->qtWidget())
                other->qtWidget()->raise();
    }
    if (opened_) {
        runGuarded([&] { c->Event_Open(); });
        orderTabStops();
        WindowMnemonics::assign(*this);
    }
}

::Control *Window::ControlAt(int i) const
{
    if (i < 0 || i >= int(controls_.size()))
        return nullptr;
    return controls_[size_t(i)].get();
}

::Control *Window::FindControl(const QString &name, int index) const
{
    for (const auto &c : controls_)
        if (c->name_ == name && c->index_ == index)
            return c.get();
    return nullptr;
}

bool Window::pressRoleButton(bool defaultButton)
{
    for (const auto &c : controls_) {
        auto *b = dynamic_cast<PushButton *>(c.get());
        if (!b || !(defaultButton ? b->Default() : b->Cancel()))
            continue;
        QWidget *w = b->qtWidget();
        if (!w || !w->isVisible() || !w->isEnabled())
            continue;
        runGuarded([b] { b->Push(); });
        return true;
    }
    // A dialog whose dismissing button was not marked Cancel still closes on Escape: its button
    // captioned "Cancel" or "Close" is pressed, as desktop dialogs do.
    const bool dialog = kind_ == WindowKind::MovableModal || kind_ == WindowKind::Modal || kind_ == WindowKind::Sheet;
    if (defaultButton || !dialog)
        return false;
    for (const auto &c : controls_) {
        auto *b = dynamic_cast<PushButton *>(c.get());
        if (!b)
            continue;
        const QString caption = b->Caption();
        if (caption != QLatin1String("Cancel") && caption != QLatin1String("Close"))
            continue;
        QWidget *w = b->qtWidget();
        if (!w || !w->isVisible() || !w->isEnabled())
            continue;
        runGuarded([b] { b->Push(); });
        return true;
    }
    return false;
}

::Control *Window::Focus() const
{
    // A container (a group box, a tab panel) holds the focus of the control inside it: the
    // innermost control that holds it is the one.
    ::Control *found = nullptr;
    for (const auto &c : controls_) {
        if (!c->HasFocus())
            continue;
        if (!found || (found->qtWidget() && c->qtWidget() && found->qtWidget()->isAncestorOf(c->qtWidget())))
            found = c.get();
    }
    return found;
}

void Window::open()
{
    if (opened_)
        return;
    fitTitle();
    opened_ = true;
    // A control's Open may add controls; index, do not iterate.
    for (size_t i = 0; i < controls_.size() && !closed_; ++i) {
        ::Control *c = controls_[i].get();
        runGuarded([&] { c->Event_Open(); });
    }
    if (!closed_)
        runGuarded([&] { Event_Open(); });
    orderTabStops();
    WindowMnemonics::assign(*this);
    if (startVisible_ && !closed_)
        showWindow();
}

void Window::fitTitle()
{
    if (!resizeable_ || kind_ == WindowKind::Modal || kind_ == WindowKind::PlainBox || title_.isEmpty())
        return;
    // Window managers draw the title in bold, centred between the buttons on either side (up to
    // three a side), and cut it short when the window is narrower than that: a window that may
    // be resized is at least wide enough for its title, as far as its maximum allows.
    QFont bold = widget()->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int buttonsASide = 3 * (metrics.height() + 4);
    const int needed = metrics.horizontalAdvance(NativeName::display(title_)) + 2 * buttonsASide;
    const int width = qMin(needed, maxWidth_);
    if (width <= minWidth_)
        return;
    minWidth_ = width;
    resizeContent(size_.width(), size_.height());
}

namespace {

// The widget of a control that Tab stops at: its focus proxy, or the first of its widgets that
// takes focus by Tab; nullptr when it takes none.
QWidget *tabStopOf(QWidget *w)
{
    while (w && w->focusProxy())
        w = w->focusProxy();
    if (!w)
        return nullptr;
    if (w->focusPolicy() & Qt::TabFocus)
        return w;
    for (QWidget *child : w->findChildren<QWidget *>())
        if (child->focusPolicy() & Qt::TabFocus)
            return child;
    return nullptr;
}

} // namespace

void Window::orderTabStops()
{
    // Tab goes through the controls as the eye reads them, whatever order the layout made them in.
    struct Stop {
        QRect rect;
        QWidget *widget;
    };
    std::vector<Stop> stops;
    for (const auto &c : controls_)
        if (QWidget *w = c->qtWidget() ? tabStopOf(c->qtWidget()) : nullptr)
            stops.push_back({c->rect_, w});
    if (stops.size() < 2)
        return;
    sortInReadingOrder(stops, [](const Stop &s) { return s.rect; });
    for (size_t i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1].widget, stops[i].widget);
}

QString Window::Title() const { return title_; }

void Window::setTitle(const QString &title)
{
    title_ = title;
    // A file name that is not UTF-8 shows readably; Title keeps its bytes.
    widget()->setWindowTitle(NativeName::display(title) + QStringLiteral("[*]"));
}

int Window::Left() const { return position_.x(); }
int Window::Top() const { return position_.y(); }
int Window::Width() const { return size_.width(); }
int Window::Height() const { return size_.height(); }

void Window::setLeft(int x) { setBounds(x, position_.y(), size_.width(), size_.height()); }
void Window::setTop(int y) { setBounds(position_.x(), y, size_.width(), size_.height()); }
void Window::setWidth(int w) { resizeContent(w, size_.height()); }
void Window::setHeight(int h) { resizeContent(size_.width(), h); }

void Window::setBounds(int left, int top, int width, int height)
{
    const bool moved = QPoint(left, top) != position_;
    position_ = QPoint(left, top);
    placed_ = true;
    // A place asked for ends the maximised state, which would hold the window's frame.
    if (widget() && !fullScreen_ && (widget()->windowState() & Qt::WindowMaximized))
        widget()->setWindowState(widget()->windowState() & ~Qt::WindowMaximized);
    applyGeometry();
    resizeContent(width, height);
    if (moved && opened_)
        runGuarded([&] { Event_Moved(); });
}

void Window::setMinWidth(int w) { minWidth_ = w; applyConstraints(); }
void Window::setMinHeight(int h) { minHeight_ = h; applyConstraints(); }
void Window::setMaxWidth(int w) { maxWidth_ = w; applyConstraints(); }
void Window::setMaxHeight(int h) { maxHeight_ = h; applyConstraints(); }

bool Window::Visible() const { return widget() && widget()->isVisible(); }

void Window::setVisible(bool b)
{
    if (b)
        Show();
    else
        Hide();
}

void Window::showWindow(bool activate)
{
    if (closed_ || !widget())
        return;
    const bool appearing = !widget()->isVisible();
    if (appearing)
        WindowPlacement::placeForShowing(*this);
    applyGeometry();
    const bool palette = kind_ == WindowKind::FloatingPalette;
    // A palette that shows (or shows again) leaves the keyboard with the document the user is
    // writing in; one asked for (Activate) takes it.
    if (palette)
        widget()->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    widget()->show();
    // Above the document window in front, and only above the windows that carry palettes.
    if (palette)
        WindowManagerHints::keepAbove(*widget(), paletteOwner());
    // The frame the window system gave may differ from the one expected; it still lies inside.
    if (appearing) {
        const QPoint centre = WindowPlacement::frameRect(*this).center();
        WindowPlacement::fitInto(*this, WindowPlacement::availableAreaAt(centre.x(), centre.y()));
        WindowPlacement::settleOnceFramed(*this);
    }
    widget()->raise();
    WindowList::bringToFront(this);
    if (!palette || activate)
        widget()->activateWindow();
}

QWidget *Window::paletteOwner()
{
    for (Window *w : WindowList::all())
        if (w->CarriesPalettes() && w->Visible() && !w->isClosed() && w->widget())
            return w->widget();
    return nullptr;
}

void Window::Show()
{
    open();
    showWindow();
}

void Window::Hide()
{
    if (!widget())
        return;
    widget()->hide();
    // Hidden windows stand behind the shown ones.
    WindowList::remove(this);
    WindowList::add(this);
}

void Window::Activate()
{
    // A palette that opens leaves the keyboard where it was; asked, it takes it.
    showWindow(true);
}

bool Window::Close() { return closeFor(false); }

bool Window::closeFor(bool appQuitting)
{
    if (closed_)
        return true;
    if (closing_)
        return false;
    closing_ = true;
    // A CancelClose that fails keeps the window: closing it could throw away unsaved work.
    const bool keep = guarded(true, [&] { return Event_CancelClose(appQuitting); });
    closing_ = false;
    if (keep)
        return false;
    finishClose();
    return true;
}

void Window::finishClose()
{
    closed_ = true;
    runGuarded([&] { Event_Close(); });
    for (auto &c : controls_) {
        ::Control *control = c.get();
        if (auto *t = dynamic_cast<Timer *>(control))
            t->setMode(0);
        runGuarded([&] { control->Event_Close(); });
    }
    WindowList::remove(this);
    if (widget())
        widget()->hide();
    if (modalLoop_)
        modalLoop_->quit();
    if (ownedByLayer_)
        scheduleDelete();
}

void Window::scheduleDelete()
{
    // Not while ShowModal runs on it (a modal answered in place, or events run by its answer, can
    // close it), nor while a handler runs: one of this window's own handlers may be yielding.
    if (modalRuns_ > 0) {
        deleteWhenModalEnds_ = true;
        return;
    }
    whenNoHandlerRuns([this] { (new WindowDeleter(this))->deleteLater(); });
}

void Window::ShowModal() { runModal(nullptr); }

void Window::ShowModalWithin(Window &parent) { runModal(&parent); }

void Window::setBlocksOtherWindows(bool block)
{
    if (!widget() || modalLoop_)
        return;
    const Qt::WindowModality modality = block ? Qt::ApplicationModal : Qt::NonModal;
    if (widget()->windowModality() == modality)
        return;
    // Modality only takes effect when the window is shown with it.
    const bool visible = widget()->isVisible();
    if (visible)
        widget()->hide();
    widget()->setWindowModality(modality);
    if (visible)
        widget()->show();
}

void Window::runModal(Window *parent)
{
    ++modalRuns_;
    struct ModalRun {
        Window *w;
        ~ModalRun()
        {
            if (--w->modalRuns_ == 0 && w->deleteWhenModalEnds_) {
                w->deleteWhenModalEnds_ = false;
                w->scheduleDelete();
            }
        }
    } run{this};
    open();
    if (closed_)
        return;
    if (ModalHook::handleWindow(*this))
        return;
    if (closed_ || !widget())
        return;
    // Modality only takes effect when the window is shown with it.
    if (widget()->isVisible())
        widget()->hide();
    if (parent && parent->widget()) {
        WindowManagerHints::standOver(*widget(), parent->widget());
        widget()->setWindowModality(Qt::WindowModal);
    } else {
        // Modal to the whole application, it still belongs to the document in front: the window
        // manager keeps it over that window and minimises it with it.
        if (Window *doc = WindowList::frontDocument(this))
            WindowManagerHints::standOver(*widget(), doc->qtWidget());
        widget()->setWindowModality(Qt::ApplicationModal);
    }
    QEventLoop loop;
    modalLoop_ = &loop;
    showWindow();
    if (!closed_)
        loop.exec(QEventLoop::DialogExec);
    modalLoop_ = nullptr;
    if (widget()) {
        widget()->setWindowModality(Qt::NonModal);
        WindowManagerHints::standOver(*widget(), nullptr);
    }
}

void Window::Refresh(bool)
{
    if (immediate_)
        immediate_->clear();
    if (widget())
        widget()->repaint();
}

void Window::RefreshRect(int x, int y, int width, int height, bool)
{
    if (immediate_)
        immediate_->clear(QRect(x, y, width, height));
    content_->repaint(x, y, width, height);
}

std::unique_ptr<::Graphics> Window::ImmediateGraphics()
{
    if (!widget() || !content_ || !content_->isVisible())
        return nullptr;
    if (!immediate_)
        immediate_ = new ImmediateLayer(content_);
    return immediate_->graphics();
}

bool Window::Modified() const { return widget() && widget()->isWindowModified(); }

void Window::setModified(bool b)
{
    if (widget())
        widget()->setWindowModified(b);
}

void Window::setBackdrop(std::shared_ptr<Picture> picture)
{
    backdrop_ = std::move(picture);
    content_->update();
}

void Window::setBackColor(std::optional<Color> c)
{
    backColor_ = c;
    content_->update();
}

WindowWidget *Window::widget() const { return widgetGuard_ ? widget_ : nullptr; }
QWidget *Window::qtWidget() const { return widget(); }
QMainWindow *Window::qtMainWindow() const { return widget(); }
QWidget *Window::contentWidget() const { return content_; }
