/*
 * Checks the tick counter against real sleeps and against a clock that the test sets, advances and
 * resumes.
 */
#include "platform/core/Ticks.h"

#include <QThread>

#include <gtest/gtest.h>

namespace {

class TicksTest : public ::testing::Test {
protected:
    // The clock is one shared instance, so a test that left it stopped would freeze Ticks() for
    // the tests after it.
    void TearDown() override { TickClock::instance().resume(); }
};

TEST_F(TicksTest, RunsAtSixtyPerSecond)
{
    const qint64 start = Ticks();
    QThread::msleep(120);
    const qint64 later = Ticks();
    // 120 ms are 7.2 ticks. The lower limit allows for starting between two ticks, the upper one
    // for a busy machine that sleeps longer.
    EXPECT_GE(later - start, 6);
    EXPECT_LE(later - start, 30);
}

TEST_F(TicksTest, TestsSetAndAdvanceTheClock)
{
    TickClock &clock = TickClock::instance();
    clock.set(300);
    EXPECT_TRUE(clock.isStopped());
    EXPECT_EQ(Ticks(), 300);
    QThread::msleep(40);
    EXPECT_EQ(Ticks(), 300);
    clock.advance(1);
    EXPECT_EQ(Ticks(), 301);
    const qint64 big = qint64(1) << 40; // beyond 32 bits
    clock.set(big);
    EXPECT_EQ(Ticks(), big);

    clock.resume();
    EXPECT_FALSE(clock.isStopped());
    const qint64 resumed = Ticks();
    EXPECT_GE(resumed, big); // continues from where it stood, never back
    EXPECT_LE(resumed, big + 5);
    QThread::msleep(50);
    EXPECT_GT(Ticks(), resumed);
}

TEST_F(TicksTest, AdvancingARunningClockStopsItAhead)
{
    const qint64 now = Ticks();
    TickClock::instance().advance(120);
    EXPECT_GE(Ticks(), now + 120);
    EXPECT_LE(Ticks(), now + 125);
    EXPECT_TRUE(TickClock::instance().isStopped());
}

} // namespace
