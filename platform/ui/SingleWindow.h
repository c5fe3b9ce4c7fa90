#pragma once

#include "platform/ui/Window.h"

// The one window of a class that the application keeps at a time (a dialog, a palette, a
// progress window): made on first use, and made anew once the one before was closed.

// The reference to the one window of T; a window that must be known while its own Open events
// run sets it in its constructor.
template <class T> WindowRef<T> &singleWindowRef()
{
    static WindowRef<T> window;
    return window;
}

// The open window of T, made when none is open.
template <class T> T &singleWindow()
{
    WindowRef<T> &ref = singleWindowRef<T>();
    if (!ref.isOpen())
        ref = WindowRef<T>(newWindow<T>());
    return *ref.get();
}

// The open window of T; null when none is open.
template <class T> T *openSingleWindow()
{
    const WindowRef<T> &ref = singleWindowRef<T>();
    return ref.isOpen() ? ref.get() : nullptr;
}
