/*
 * Exercises timers on a real Qt event loop, so the periods are real milliseconds and events must
 * be processed before an action can run. Exceptions thrown in an action are routed to the
 * application object; TestApplication records them and decides by keepRunning whether the loop
 * goes on. Later tests cover single mode, restarting and the off state, and the last one calls the
 * guard functions directly, without a timer.
 */
#include "TestApplication.h"
#include "UiTestHelpers.h"

#include "platform/ui/EventGuard.h"
#include "platform/ui/Timer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(Timer, ExceptionInActionReachesUnhandledExceptionAndTheLoopGoesOn)
{
    TestApplication app;
    Timer t;
    int fired = 0;
    t.onAction = [&] {
        ++fired;
        if (fired == 1)
            throw NilObjectException();
        if (fired == 2)
            throw std::runtime_error("plain");
    };
    t.setPeriod(5);
    t.setMode(Timer::ModeMultiple);
    QEventLoop loop;
    QTimer stop;
    QObject::connect(&stop, &QTimer::timeout, &loop, [&] {
        if (fired >= 4)
            loop.exit(7);
    });
    stop.start(5);
    // Exit code 99 marks a timeout: if an exception had stopped the timer, the loop would end
    // after 3 seconds and the test fail instead of hanging. Code 7 means the action ran at least
    // twice more after the two throws.
    QTimer::singleShot(3000, &loop, [&] { loop.exit(99); });
    EXPECT_EQ(loop.exec(), 7);
    EXPECT_GE(fired, 4);
    // The exception's own class arrives; a std::exception as a RuntimeException with its text.
    EXPECT_EQ(app.errors, QStringList({"NilObjectException: Nil object", "RuntimeException: plain"}));
}

TEST(Timer, ApplicationRefusingToGoOnEndsTheLoop)
{
    TestApplication app;
    app.keepRunning = false;
    Timer t;
    t.onAction = [] { throw RuntimeException("fatal", 3); };
    t.setPeriod(1);
    t.setMode(Timer::ModeSingle);
    QEventLoop loop;
    QTimer::singleShot(3000, &loop, [&] { loop.exit(99); });
    EXPECT_EQ(loop.exec(), 1);
    EXPECT_EQ(app.errors, QStringList({"RuntimeException: fatal"}));
    // The application's exit outside exec() would make every later loop of this process return
    // at once; a short exec() clears that for the tests that follow.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
}

TEST(Timer, SingleModeFiresOnceAndTurnsOff)
{
    Timer t;
    int fired = 0;
    int modeInAction = -1;
    t.onAction = [&] {
        ++fired;
        modeInAction = t.Mode();
    };
    t.setPeriod(1);
    t.setMode(Timer::ModeSingle);
    UiTest::waitUntil([&] { return fired > 0; });
    // The condition stays false, so this runs events for the full 50 ms, long enough for a 1 ms
    // timer to fire again if it were still on.
    UiTest::waitUntil([] { return false; }, 50);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(modeInAction, Timer::ModeOff);
    EXPECT_EQ(t.Mode(), Timer::ModeOff);
}

TEST(Timer, AssigningModeOrPeriodRestartsTheCountdown)
{
    for (bool viaPeriod : {false, true}) {
        Timer t;
        QElapsedTimer clock;
        qint64 firedAt = -1;
        t.onAction = [&] { firedAt = clock.elapsed(); };
        clock.start();
        t.setPeriod(150);
        t.setMode(Timer::ModeSingle);
        UiTest::waitUntil([] { return false; }, 90);
        ASSERT_EQ(firedAt, -1);
        const qint64 restartAt = clock.elapsed();
        if (viaPeriod)
            t.setPeriod(150);
        else
            t.setMode(Timer::ModeSingle);
        UiTest::waitUntil([&] { return firedAt >= 0; }, 2000);
        // The restart comes about 90 ms into a 150 ms period, so a countdown left alone would fire
        // some 60 ms later; the limit of 140 leaves 10 ms for timer inaccuracy.
        EXPECT_GE(firedAt - restartAt, 140) << (viaPeriod ? "Period" : "Mode");
    }
}

TEST(Timer, OffTimerNeverFires)
{
    Timer t;
    int fired = 0;
    t.onAction = [&] { ++fired; };
    t.setPeriod(1);
    EXPECT_EQ(t.Mode(), Timer::ModeOff);
    UiTest::waitUntil([] { return false; }, 30);
    EXPECT_EQ(fired, 0);
}

TEST(EventGuard, ResultsAndFallbacks)
{
    TestApplication app;
    EXPECT_EQ(guarded(false, [] { return true; }), true);
    EXPECT_EQ(guarded(-1, []() -> int { throw OutOfBoundsException(); }), -1);
    // An int is no std::exception and carries no text, so it is recorded as "Unknown exception".
    EXPECT_FALSE(runGuarded([] { throw 42; }));
    EXPECT_EQ(app.errors, QStringList({"OutOfBoundsException: Index out of bounds",
                                       "RuntimeException: Unknown exception"}));
}

} // namespace
