/*
 * Passes the modified flag to a window, answering a null one with an error code.
 */
#include "platform/carbon/WindowModified.h"

#include "platform/ui/Window.h"

namespace Carbon {

OSStatus SetWindowModified(Window *window, bool modified)
{
    if (!window)
        return errInvalidWindowRef;
    window->setModified(modified);
    return noErr;
}

} // namespace Carbon
