#include "platform/ui/TimeSlicedJob.h"

#include "platform/ui/EventGuard.h"

#include <QElapsedTimer>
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
} // namespace

TimeSlicedJob::TimeSlicedJob() : timer_(new QTimer), clock_(steadyMs)
{
    timer_->setSingleShot(true);
    timer_->setInterval(0);
    QObject::connect(timer_, &QTimer::timeout, [this] { runGuarded([this] { RunSlice(); }); });
}

TimeSlicedJob::~TimeSlicedJob()
{
    *alive_ = false;
    delete timer_;
}

void TimeSlicedJob::setClock(std::function<double()> clock) { clock_ = clock ? std::move(clock) : steadyMs; }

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
    running_ = false;
    timer_->stop();
}

void TimeSlicedJob::schedule()
{
    if (running_ && !timer_->isActive())
        timer_->start();
}

bool TimeSlicedJob::RunSlice()
{
    if (!running_)
        return false;
    const std::shared_ptr<bool> alive = alive_;
    const double start = clock_();
    bool done = false;
    try {
        // At least one step per slice, so that a job always moves on.
        do {
            done = Step();
        } while (*alive && running_ && !done && clock_() - start < budgetMs_);
    } catch (...) {
        if (*alive)
            running_ = false;
        throw;
    }
    if (!*alive)
        return false;
    ++slices_;
    longestMs_ = std::max(longestMs_, clock_() - start);
    if (done && running_) {
        running_ = false;
        Event_Done();
    }
    schedule();
    return running_;
}
