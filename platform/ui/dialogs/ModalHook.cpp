/*
 * Holds one handler for windows and one for other modals, shared by the whole process. An unset
 * handler answers false, which tells the caller to show the real modal.
 */
#include "platform/ui/dialogs/ModalHook.h"

#include <utility>

namespace ModalHook {
namespace {
WindowHandler &windowHandler()
{
    static WindowHandler handler;
    return handler;
}

RequestHandler &requestHandler()
{
    static RequestHandler handler;
    return handler;
}
} // namespace

WindowHandler setWindowHandler(WindowHandler handler) { return std::exchange(windowHandler(), std::move(handler)); }
bool hasWindowHandler() { return static_cast<bool>(windowHandler()); }
// Called through a copy: a handler may replace itself while it runs.
bool handleWindow(Window &window)
{
    WindowHandler handler = windowHandler();
    return handler ? handler(window) : false;
}

RequestHandler setRequestHandler(RequestHandler handler) { return std::exchange(requestHandler(), std::move(handler)); }
bool hasRequestHandler() { return static_cast<bool>(requestHandler()); }
bool handleRequest(ModalRequest &request)
{
    // Copied as in handleWindow: replacing the stored function during the call would destroy the
    // one running.
    RequestHandler handler = requestHandler();
    return handler ? handler(request) : false;
}

} // namespace ModalHook
