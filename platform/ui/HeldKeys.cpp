#include "platform/ui/HeldKeys.h"

#include "platform/ui/Control.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <vector>

namespace HeldKeys {

namespace {

// How long the keys wait for the field's window to take the keyboard.
constexpr int kLongestWaitMs = 5000;

class Holder : public QObject {
public:
    Holder() { QCoreApplication::instance()->installEventFilter(this); }

    void giveTo(QWidget *field)
    {
        field_ = field;
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] {
            if (fieldHasTheKeyboard())
                hand();
        });
        QTimer::singleShot(kLongestWaitMs, this, [this] { hand(); });
        if (fieldHasTheKeyboard())
            hand();
    }

    // Ends the holding: the keys go to the field, if there is one, and this holder goes.
    void hand();

protected:
    bool eventFilter(QObject *receiver, QEvent *e) override
    {
        if (done_ || (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) || !receiver->isWindowType())
            return false;
        keys_.emplace_back(static_cast<QKeyEvent *>(e)->clone());
        // A key that reaches the field's own window comes after the held ones.
        if (field_ && receiver == field_->window()->windowHandle())
            QTimer::singleShot(0, this, [this] { hand(); });
        return true;
    }

private:
    bool fieldHasTheKeyboard() const
    {
        return field_ && field_->window()->windowHandle() && QGuiApplication::focusWindow() == field_->window()->windowHandle();
    }

    QPointer<QWidget> field_;
    bool done_ = false;
    std::vector<std::unique_ptr<QKeyEvent>> keys_;
};

std::unique_ptr<Holder> &holder()
{
    static std::unique_ptr<Holder> h;
    return h;
}

void Holder::hand()
{
    if (done_)
        return;
    done_ = true;
    QCoreApplication::instance()->removeEventFilter(this);
    if (field_) {
        field_->setFocus(Qt::OtherFocusReason);
        for (std::unique_ptr<QKeyEvent> &key : keys_)
            QCoreApplication::postEvent(field_, key.release());
    }
    keys_.clear();
    // Not deleted while its own call runs.
    if (holder().get() == this)
        holder().release()->deleteLater();
}

} // namespace

void hold()
{
    if (!holder() && QCoreApplication::instance())
        holder() = std::make_unique<Holder>();
}

void giveTo(Control &field)
{
    if (!holder())
        return;
    if (QWidget *widget = field.qtWidget())
        holder()->giveTo(widget);
    else
        drop();
}

void drop()
{
    if (holder())
        holder()->hand();
}

} // namespace HeldKeys
