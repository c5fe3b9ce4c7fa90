/*
 * Draws a control through a paint handler and decides what the Tab key does in it. CanvasWidget
 * passes Qt's paint events to Canvas::paint(), which clips the painter and wraps it in a Graphics;
 * drawInto() then lays down background, backdrop and handler output, and the focus ring goes on
 * last. TabFilter moves the focus when tabs are not accepted, and CanvasWidget holds it still when
 * they are.
 */
#include "platform/ui/Canvas.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Window.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QWidget>

class CanvasWidget : public QWidget {
public:
    explicit CanvasWidget(Canvas *c) : canvas_(c) { setFocusPolicy(Qt::NoFocus); }
    Canvas *canvas_;
    // Gives TabFilter a way to the protected base method, going round the override below.
    bool moveFocus(bool next) { return QWidget::focusNextPrevChild(next); }

protected:
    // A Tab that KeyDown declined does not move the focus either while tabs are accepted: neither
    // here nor, passed up, in the window.
    bool focusNextPrevChild(bool next) override { return canvas_->AcceptTabs() ? false : QWidget::focusNextPrevChild(next); }
    // Accepting a declined Tab keeps Qt from offering it to the parent widgets, where it could
    // still move the focus.
    void keyPressEvent(QKeyEvent *e) override
    {
        if (canvas_->AcceptTabs() && (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab))
            e->accept();
        else
            QWidget::keyPressEvent(e);
    }

    void paintEvent(QPaintEvent *e) override
    {
        QPainter painter(this);
        canvas_->paint(painter, e->rect());
        if (canvas_->DrawsFocus() && hasFocus()) {
            // Lifts the clip that paint() set. The pen is 2 wide and centred 1 inside the edge, so
            // on a canvas 100 wide the ring covers 0 to 2 and 98 to 100.
            painter.setClipping(false);
            painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
    }
    void focusInEvent(QFocusEvent *e) override
    {
        QWidget::focusInEvent(e);
        if (canvas_->DrawsFocus())
            update();
    }
    void focusOutEvent(QFocusEvent *e) override
    {
        QWidget::focusOutEvent(e);
        if (canvas_->DrawsFocus())
            update();
    }
};

namespace {

// Installed after the control's own event filter, so it sees a key first: a Tab the canvas does
// not accept moves the focus and goes no further.
class TabFilter : public QObject {
public:
    explicit TabFilter(Canvas *c) : canvas_(c) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || canvas_->AcceptTabs())
            return false;
        auto *e = static_cast<QKeyEvent *>(event);
        if (e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab)
            return false;
        // With Ctrl or Alt held, Tab goes on to the control's own filter like any other key.
        if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        auto *w = static_cast<CanvasWidget *>(watched);
        // Shift-Tab can arrive as Backtab or as Tab with Shift; both go backwards.
        w->moveFocus(e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier));
        return true;
    }

private:
    Canvas *canvas_;
};

} // namespace

Canvas::Canvas() : Control(new CanvasWidget(this)), tabFilter_(std::make_unique<TabFilter>(this))
{
    qtWidget()->installEventFilter(tabFilter_.get());
}

// tabFilter_ is destroyed before the Control destructor deletes the widget; Qt drops a destroyed
// filter from the widget by itself.
Canvas::~Canvas() = default;

void Canvas::setBackdrop(std::shared_ptr<Picture> picture)
{
    backdrop_ = std::move(picture);
    Invalidate();
}

void Canvas::setAcceptFocus(bool b)
{
    acceptFocus_ = b;
    if (QWidget *w = qtWidget())
        w->setFocusPolicy(b ? Qt::StrongFocus : Qt::NoFocus);
}

// Writes the same focus policy as setAcceptFocus(), so the later call of the two wins. Turning the
// tab stop off falls back to what acceptFocus_ asks for.
void Canvas::setTabStop(bool b)
{
    if (QWidget *w = qtWidget())
        w->setFocusPolicy(b ? Qt::TabFocus : (acceptFocus_ ? Qt::StrongFocus : Qt::NoFocus));
}

void Canvas::setDrawsFocus(bool b)
{
    drawsFocus_ = b;
    if (QWidget *w = qtWidget())
        w->update();
}

void Canvas::RefreshRect(int x, int y, int width, int height, bool)
{
    discardImmediate(QRect(x, y, width, height));
    // repaint() paints before it returns, where update() would only queue a paint.
    if (QWidget *w = qtWidget())
        w->repaint(x, y, width, height);
}

void Canvas::paint(QPainter &painter, const QRect &rect)
{
    painter.setClipRect(rect);
    // The Graphics has the full canvas size even when only a part is redrawn, so a handler can use
    // the same coordinates at every paint.
    Graphics g(&painter, Width(), Height());
    drawInto(g);
}

void Canvas::drawInto(Graphics &g)
{
    if (erase_) {
        QColor back;
        ::Window *w = Window();
        if (w && w->BackColor())
            back = QColor(w->BackColor()->Red, w->BackColor()->Green, w->BackColor()->Blue);
        else if (qtWidget())
            back = qtWidget()->palette().color(QPalette::Window);
        else
            back = Qt::white;
        // The fill borrows the foreground colour; restoring it lets the backdrop and the handler
        // start with the one g came with.
        const Color saved = g.ForeColor();
        g.setForeColor(Color(back.red(), back.green(), back.blue()));
        g.FillRect(0, 0, Width(), Height());
        g.setForeColor(saved);
    }
    if (backdrop_)
        g.DrawPicture(backdrop_.get(), 0, 0);
    runGuarded([&] { Event_Paint(g); });
}

void Canvas::Event_Paint(Graphics &g)
{
    if (onPaint)
        onPaint(g);
}
