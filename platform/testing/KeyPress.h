#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWidget>

// A key as the keyboard sends it to w: pressed and released, with the Qt key and the text it types.
inline void pressKey(QWidget *w, int key, const QString &text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(w, &up);
}

// Lets events run until w is the active window (the window system activates asynchronously);
// false when it has not become active within two seconds.
inline bool waitUntilActive(QWidget *w)
{
    QElapsedTimer timer;
    timer.start();
    while (QApplication::activeWindow() != w->window() && timer.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return QApplication::activeWindow() == w->window();
}

// The widget that the next key goes to, as the keyboard would send it: the focus widget, else the
// active window.
inline QWidget *keyboardTarget()
{
    if (QWidget *focus = QApplication::focusWidget())
        return focus;
    return QApplication::activeWindow();
}
