/*
 * Keeps C++ exceptions out of Qt's event loop and delays work that must wait until no handler
 * runs. runGuarded counts its nesting in depth, hands an escaping exception on for the
 * application's answer, and, once the outermost call ends, runs what whenNoHandlerRuns has queued.
 * depth and the queue are shared without a lock, so these calls need to stay on one thread.
 */
#include "platform/ui/EventGuard.h"

#include <vector>

#include "platform/core/RuntimeException.h"
#include "platform/ui/Application.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace {

// The application's answer; without an application object the barrier logs and keeps running,
// which is what a test of a single window wants.
bool keepRunning(const RuntimeException &error)
{
    Application *a = app();
    if (!a) {
        qWarning().noquote() << "Unhandled" << error.typeName() << error.Message();
        return true;
    }
    bool keep = false;
    try {
        keep = a->Event_UnhandledException(error);
    } catch (...) {
        qWarning().noquote() << "Exception inside UnhandledException";
        keep = false;
    }
    return keep;
}

void handle(const RuntimeException &error)
{
    if (keepRunning(error))
        return;
    // exit() asks a running loop to return 1 and comes back here; without a loop it has no effect,
    // so the process is ended directly.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(1);
    else
        std::exit(1);
}

} // namespace

void reportUnhandledException(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RuntimeException &e) {
        handle(e);
    } catch (const std::exception &e) {
        handle(RuntimeException(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        handle(RuntimeException(QStringLiteral("Unknown exception")));
    }
}

namespace {
int depth = 0;
std::vector<std::function<void()>> &pendingUntilIdle()
{
    static std::vector<std::function<void()>> pending;
    return pending;
}

void runPendingUntilIdle()
{
    // A pending action may close windows in turn; those join the list and run here too.
    while (depth == 0 && !pendingUntilIdle().empty()) {
        // Moved out first, because an action that adds to the list would invalidate the iteration.
        // What an action queues runs when its own guard ends, ahead of the rest of this batch.
        std::vector<std::function<void()>> now;
        now.swap(pendingUntilIdle());
        for (auto &fn : now)
            runGuarded(fn);
    }
}
} // namespace

int guardDepth() { return depth; }

void whenNoHandlerRuns(std::function<void()> fn)
{
    if (depth == 0) {
        runGuarded(fn);
        return;
    }
    pendingUntilIdle().push_back(std::move(fn));
}

void runFromEventLoop(std::function<void()> fn, int pauseMs)
{
    QTimer::singleShot(std::max(0, pauseMs), Qt::PreciseTimer, QCoreApplication::instance(), [fn = std::move(fn)] { runGuarded(fn); });
}

bool runGuarded(const std::function<void()> &fn)
{
    bool ok = true;
    ++depth;
    try {
        fn();
    } catch (...) {
        reportUnhandledException(std::current_exception());
        ok = false;
    }
    // Lowered after the report, so actions queued while the exception is being handled wait too.
    --depth;
    if (depth == 0)
        runPendingUntilIdle();
    return ok;
}
