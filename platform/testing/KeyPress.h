#pragma once

#include <QApplication>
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
