#pragma once

#include "platform/ui/Window.h"

#include <QElapsedTimer>

class docWindow;

// Lets pending events run during a long output, at most about every 30 ms so that a buffer of
// many codes is not slowed down by the event loop, and tells whether the window being output is
// still open afterwards. Output code stops as soon as it is not.
class OutputYield {
public:
    explicit OutputYield(docWindow &doc);

    // Lets events run when the last time was long enough ago; false when the window has closed.
    bool operator()();
    // Lets events run now; false when the window has closed.
    bool now();
    bool windowOpen() const;

private:
    WindowRef<docWindow> doc_;
    QElapsedTimer sinceLast_;
};
