/*
 * Runs a long job as short slices from a zero-interval timer, so that the event loop can handle
 * other events in between. Run() only arms the timer; each slice repeats Step() until it reports
 * done, the job is stopped or the time budget is used up, then arms the timer again. Slices
 * started by the timer also share one time allowance per event loop turn, kept per thread in
 * TurnShare.
 */
#include "platform/ui/TimeSlicedJob.h"

#include "platform/ui/EventGuard.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {
double steadyMs()
{
    static QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return double(started.nsecsElapsed()) / 1e6;
}
// What the slices run from this thread's event loop have spent in its current turn. A turn begins
// where the dispatcher wakes or is about to wait, as each pass of the loop does.
struct TurnShare {
    quint64 turn = 0;
    quint64 counted = 0; // the turn `spent` belongs to
    double spent = 0;
    QPointer<QAbstractEventDispatcher> followed;
};

TurnShare &turnShare()
{
    thread_local TurnShare share;
    QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance();
    // Connects once per dispatcher; the QPointer turns null if the dispatcher is destroyed, so a
    // new one is followed afresh.
    if (d && share.followed != d) {
        share.followed = d;
        QObject::connect(d, &QAbstractEventDispatcher::awake, [] { ++turnShare().turn; });
        QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, [] { ++turnShare().turn; });
    }
    return share;
}
} // namespace

TimeSlicedJob::TimeSlicedJob() : timer_(new QTimer), clock_(steadyMs)
{
    timer_->setSingleShot(true);
    // Zero makes the timer fire as soon as the event loop gets to it.
    timer_->setInterval(0);
    QObject::connect(timer_, &QTimer::timeout, [this] { runGuarded([this] { slice(true); }); });
}

TimeSlicedJob::~TimeSlicedJob()
{
    *alive_ = false;
    delete timer_;
}

void TimeSlicedJob::setClock(std::function<double()> clock)
{
    // Read before the move below empties clock. A clock from outside switches the turn share off,
    // as its times cannot be added to those of steadyMs().
    steadyClock_ = !clock;
    clock_ = clock ? std::move(clock) : steadyMs;
}

void TimeSlicedJob::Run()
{
    if (running_)
        return;
    running_ = true;
    ++runs_;
    slices_ = 0;
    longestMs_ = 0;
    schedule();
}

void TimeSlicedJob::Kill()
{
    // Stopping does not run Event_Done(), not even when Step() itself calls this and then returns
    // true.
    running_ = false;
    timer_->stop();
}

void TimeSlicedJob::schedule()
{
    if (running_ && !timer_->isActive())
        timer_->start();
}

// Called directly, a slice has only budgetMs_ as its limit and leaves the turn's share alone.
bool TimeSlicedJob::RunSlice() { return slice(false); }

bool TimeSlicedJob::slice(bool fromLoop)
{
    if (!running_)
        return false;
    const std::shared_ptr<bool> alive = alive_;
    const double start = clock_();
    double budget = budgetMs_;
    TurnShare *share = nullptr;
    if (fromLoop && steadyClock_) {
        share = &turnShare();
        if (share->counted != share->turn) {
            share->counted = share->turn;
            share->spent = 0;
        }
        // May be zero or less when other jobs have used up the turn; the do loop still makes one
        // step.
        budget = std::min(budget, TurnBudgetMs - share->spent);
    }
    bool done = false;
    try {
        // At least one step per slice, so that a job always moves on.
        double last = start;
        double stepMs = 0;
        double now = start;
        do {
            done = Step();
            now = clock_();
            // Takes the next step to last as long as this one: with a budget of 10 and steps of 4
            // ms, 4 + 4 goes on and 8 + 4 stops, at 8 ms.
            stepMs = share ? now - last : 0;
            last = now;
        } while (*alive && running_ && !done && now - start + stepMs < budget);
    } catch (...) {
        // A job whose step threw is not scheduled again; the exception goes on to the caller.
        if (*alive)
            running_ = false;
        if (share)
            share->spent += clock_() - start;
        throw;
    }
    if (share)
        share->spent += clock_() - start;
    if (!*alive)
        return false;
    ++slices_;
    longestMs_ = std::max(longestMs_, clock_() - start);
    if (done && running_) {
        // Cleared before the event, so that Event_Done() can call Run() to start over; schedule()
        // and the return value then reflect the new run.
        running_ = false;
        Event_Done();
    }
    schedule();
    return running_;
}
