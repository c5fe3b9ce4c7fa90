#pragma once

#include <functional>
#include <memory>

class QTimer;

// Work done on the user-interface thread in slices between events: while the job runs, each turn
// of the event loop runs its Step again and again until Step says the job is done or the slice
// budget is spent, and then lets the loop handle its events before the next slice. Nothing runs
// on another thread, so what the job shares with the rest of the program needs no lock; a step
// is the unit in which others see the job's work (keep one step short).
//
// States: not running -> running on Run; running -> not running when Step returns true (after
// which Event_Done runs), on Kill, or when Step throws (the exception goes to the exception
// barrier, as for any event handler). Run on a running job does nothing. Kill takes effect at
// once: no further step runs, also when Kill is called from inside Step.
//
// The jobs that run from the event loop on the steady clock share one budget a turn of the loop
// (TurnBudgetMs, or a job's own budget where that is less): the highlighter, a long
// line's measure and the line table's work together leave room for the events and the paint.
// Such a slice also stops before a step that, as long as the one before it, would run past the
// budget. Every slice still takes at least one step.
//
// The clock (milliseconds, any origin) is replaceable so that tests can drive the budget;
// RunSlice runs one slice directly, as a turn of the loop would, on the job's own budget.
class TimeSlicedJob {
public:
    static constexpr double DefaultSliceBudgetMs = 8;
    // What the jobs run from the event loop spend in one turn of it, together.
    static constexpr double TurnBudgetMs = 6;

    TimeSlicedJob();
    virtual ~TimeSlicedJob();
    TimeSlicedJob(const TimeSlicedJob &) = delete;
    TimeSlicedJob &operator=(const TimeSlicedJob &) = delete;

    void Run();
    void Kill();
    bool isRunning() const { return running_; }

    double SliceBudgetMs() const { return budgetMs_; }
    void setSliceBudgetMs(double ms) { budgetMs_ = ms; }
    void setClock(std::function<double()> clock);

    // One slice now; whether the job still runs afterwards. Does nothing on a job not running.
    bool RunSlice();
    // How many slices have run and the longest one (milliseconds by the clock) since Run.
    int slicesRun() const { return slices_; }
    // Counts the runs started (each Run on a job not running).
    int runNumber() const { return runs_; }
    double longestSliceMs() const { return longestMs_; }

protected:
    // One unit of work; true when the job is done.
    virtual bool Step() = 0;
    virtual void Event_Done() {}

private:
    void schedule();
    bool slice(bool fromLoop);

    QTimer *timer_;
    std::function<double()> clock_;
    bool steadyClock_ = true;
    double budgetMs_ = DefaultSliceBudgetMs;
    bool running_ = false;
    int slices_ = 0;
    int runs_ = 0;
    double longestMs_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
