#include "TestApplication.h"

#include "platform/ui/TimeSlicedJob.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace {

// Counts down; each step advances the fake clock by stepMs.
class CountDown : public TimeSlicedJob {
public:
    int left = 0;
    int steps = 0;
    int done = 0;
    double now = 0;
    double stepMs = 1;
    std::function<void()> duringStep;
    CountDown() { setClock([this] { return now; }); }

protected:
    bool Step() override
    {
        ++steps;
        now += stepMs;
        if (duringStep)
            duringStep();
        return --left <= 0;
    }
    void Event_Done() override { ++done; }
};

} // namespace

TEST(TimeSlicedJob, SlicesFollowTheBudgetUntilTheJobIsDone)
{
    TestApplication app;
    CountDown job;
    job.setSliceBudgetMs(5);
    job.left = 12;
    EXPECT_FALSE(job.RunSlice()); // not running yet: nothing happens
    EXPECT_EQ(job.steps, 0);
    job.Run();
    EXPECT_TRUE(job.isRunning());
    EXPECT_TRUE(job.RunSlice());
    EXPECT_EQ(job.steps, 5);
    EXPECT_TRUE(job.RunSlice());
    EXPECT_EQ(job.steps, 10);
    EXPECT_FALSE(job.RunSlice());
    EXPECT_EQ(job.steps, 12);
    EXPECT_EQ(job.done, 1);
    EXPECT_FALSE(job.isRunning());
    EXPECT_EQ(job.slicesRun(), 3);
    EXPECT_DOUBLE_EQ(job.longestSliceMs(), 5);
}

TEST(TimeSlicedJob, AStepLongerThanTheBudgetStillRunsOncePerSlice)
{
    TestApplication app;
    CountDown job;
    job.setSliceBudgetMs(2);
    job.stepMs = 30;
    job.left = 3;
    job.Run();
    job.RunSlice();
    EXPECT_EQ(job.steps, 1);
}

TEST(TimeSlicedJob, KillStopsAtOnceAlsoFromInsideAStep)
{
    TestApplication app;
    CountDown job;
    job.left = 100;
    job.Run();
    job.duringStep = [&] {
        if (job.steps == 3)
            job.Kill();
    };
    EXPECT_FALSE(job.RunSlice());
    EXPECT_EQ(job.steps, 3);
    EXPECT_EQ(job.done, 0);
    job.Run(); // can run again
    job.duringStep = nullptr;
    job.left = 1;
    EXPECT_FALSE(job.RunSlice());
    EXPECT_EQ(job.done, 1);
}

TEST(TimeSlicedJob, AThrowingStepStopsTheJob)
{
    TestApplication app;
    CountDown job;
    job.left = 10;
    job.duringStep = [] { throw std::runtime_error("step"); };
    job.Run();
    EXPECT_THROW(job.RunSlice(), std::runtime_error);
    EXPECT_FALSE(job.isRunning());
}

TEST(TimeSlicedJob, TheEventLoopRunsSlicesAndOtherEventsBetweenThem)
{
    TestApplication app;
    CountDown job;
    // The slices are timed on the job's own clock, about 8 microseconds a step (an exact binary
    // fraction), while each step also takes about 10 in real time: the loop's timers come due
    // between slices as they would with the real clock, and a busy machine cannot stretch a slice.
    job.stepMs = 1.0 / 128;
    job.left = 20000;
    job.duringStep = [] {
        QElapsedTimer t;
        t.start();
        while (t.nsecsElapsed() < 10000) {
        }
    };
    int timerTicks = 0;
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&] { ++timerTicks; });
    other.start(1);
    job.Run();
    QElapsedTimer waited;
    waited.start();
    while (job.isRunning() && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_FALSE(job.isRunning());
    EXPECT_EQ(job.done, 1);
    EXPECT_EQ(job.steps, 20000);
    EXPECT_GE(job.slicesRun(), 20000 * job.stepMs / TimeSlicedJob::DefaultSliceBudgetMs);
    EXPECT_LE(job.longestSliceMs(), TimeSlicedJob::DefaultSliceBudgetMs + job.stepMs);
    EXPECT_GT(timerTicks, 0); // the other timer ran between slices
}

namespace {

// Steps of about a millisecond of real time each, on the steady clock.
class BusySteps : public TimeSlicedJob {
public:
    int left = 0;
    int steps = 0;

protected:
    bool Step() override
    {
        ++steps;
        QElapsedTimer t;
        t.start();
        while (t.nsecsElapsed() < 1000000) {
        }
        return --left <= 0;
    }
};

} // namespace

TEST(TimeSlicedJob, JobsOnTheLoopShareOneBudgetATurn)
{
    // Three jobs with the usual budget each: a turn of the loop runs about one budget of steps in
    // all, not one per job (24 steps). A job past the turn's budget still takes its one step.
    TestApplication app;
    BusySteps jobs[3];
    for (BusySteps &j : jobs) {
        j.left = 60;
        j.Run();
    }
    const auto steps = [&] { return jobs[0].steps + jobs[1].steps + jobs[2].steps; };
    int most = 0;
    int turns = 0;
    QElapsedTimer waited;
    waited.start();
    while ((jobs[0].isRunning() || jobs[1].isRunning() || jobs[2].isRunning()) && waited.elapsed() < 60000) {
        const int before = steps();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        most = std::max(most, steps() - before);
        ++turns;
    }
    EXPECT_EQ(steps(), 180);
    const int budgetSteps = int(TimeSlicedJob::TurnBudgetMs);
    EXPECT_LE(most, budgetSteps + 2) << "in " << turns << " turns";
    EXPECT_GE(turns, 180 / (budgetSteps + 2));
}
