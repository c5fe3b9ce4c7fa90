#pragma once

#include <exception>
#include <functional>
#include <utility>

// The exception barrier. Everything the layer calls from Qt's event loop — events, timer actions,
// menu handlers, paints — runs inside runGuarded, so that no C++ exception crosses the loop. An
// escaping exception goes to the application's Event_UnhandledException; when that returns false
// (or there is no application object and the exception is not a RuntimeException), the
// application quits with exit code 1 once the loop regains control.
//
// Returns true when fn ran to its end, false when an exception escaped it.
bool runGuarded(const std::function<void()> &fn);

// The same for a handler with a result: fallback when an exception escaped.
template <class R, class F> R guarded(R fallback, F &&fn)
{
    R result = fallback;
    runGuarded([&] { result = std::forward<F>(fn)(); });
    return result;
}

// How many guarded handlers are running now: 0 when control is in Qt's own loop.
int guardDepth();

// Runs fn once no guarded handler is running: at once when none is, else as soon as the
// outermost one returns. A handler that yields to the event loop (DoEvents, a progress update)
// lets other events run inside it; what they tear down must outlive the handler.
void whenNoHandlerRuns(std::function<void()> fn);

// Runs fn, guarded, from the event loop once the events waiting now have been handled, and no
// sooner than pauseMs from now.
void runFromEventLoop(std::function<void()> fn, int pauseMs = 0);

// Hands a caught exception to the barrier's reporting, as runGuarded does.
void reportUnhandledException(std::exception_ptr error);
