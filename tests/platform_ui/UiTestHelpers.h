#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <functional>

// Sends real Qt input events to a widget, as the user would cause them; positions are in the
// widget's coordinates.
namespace UiTest {

inline void mouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton
        : type == QEvent::MouseMove ? Qt::MouseButtons(Qt::LeftButton) : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, modifiers);
    QApplication::sendEvent(w, &e);
}

inline void press(QWidget *w, QPoint pos) { mouse(w, QEvent::MouseButtonPress, pos); }
inline void drag(QWidget *w, QPoint pos) { mouse(w, QEvent::MouseMove, pos); }
inline void release(QWidget *w, QPoint pos) { mouse(w, QEvent::MouseButtonRelease, pos); }

inline void key(QWidget *w, int qtKey, const QString &text = {}, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QKeyEvent e(QEvent::KeyPress, qtKey, m, text);
    QApplication::sendEvent(w, &e);
}

// Runs the event loop until done() or the timeout (ms); returns done().
inline bool waitUntil(const std::function<bool()> &done, int timeoutMs = 3000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    return done();
}

} // namespace UiTest
