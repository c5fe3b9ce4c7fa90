#include "platform/ui/dialogs/ModalHook.h"

namespace ModalHook {
namespace {
WindowHandler &windowHandler()
{
    static WindowHandler handler;
    return handler;
}
} // namespace

void setWindowHandler(WindowHandler handler) { windowHandler() = std::move(handler); }
bool hasWindowHandler() { return static_cast<bool>(windowHandler()); }
bool handleWindow(Window &window) { return windowHandler() ? windowHandler()(window) : false; }

} // namespace ModalHook
