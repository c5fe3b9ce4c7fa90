#pragma once

#include <functional>

class Window;

// Every modal the layer shows asks this hook first. The real application installs nothing, so the
// real modal runs; tests install a responder that answers or drives the modal instead, so a test
// never waits on a dialog nobody will answer.
namespace ModalHook {

// Called with a window about to run modally. Returns true when it dealt with the window (answered
// it, drove it and closed it); ShowModal then returns without a nested loop.
using WindowHandler = std::function<bool(Window &)>;

void setWindowHandler(WindowHandler handler);
bool hasWindowHandler();
bool handleWindow(Window &window);

} // namespace ModalHook
