#pragma once

#include "src/document/docWindow.h"

#include "platform/ui/Application.h"
#include "platform/ui/MouseCursor.h"

// Small helpers shared by the find engine's files.
namespace Findmarks::support {

// The wait cursor for as long as it lives, then the arrow.
class WaitCursor {
public:
    WaitCursor()
    {
        if (app())
            app()->setMouseCursor(MouseCursor::Watch());
    }
    ~WaitCursor()
    {
        if (app())
            app()->setMouseCursor(MouseCursor::Arrow());
    }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// Lets pending events run once; false when one of them closed the window, which ends the loop
// that yielded.
inline bool yieldFor(docWindow &doc)
{
    WindowRef<docWindow> self(&doc);
    if (app())
        app()->DoEvents();
    return self && !doc.isClosed();
}

// Whether Command-period was pressed since the last test (which lets events run too).
inline bool commandPeriod() { return app() && app()->UserCancelled(); }

} // namespace Findmarks::support
