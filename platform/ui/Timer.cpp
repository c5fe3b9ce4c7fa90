/*
 * Keeps a Qt timer in step with Mode and Period: both setters store their value and go through
 * restart, and a timeout comes back through fire to Event_Action.
 */
#include "platform/ui/Timer.h"

#include "platform/ui/EventGuard.h"

#include <QTimer>
#include <QWidget>

Timer::Timer() : Control(new QWidget), timer_(new QTimer(qtWidget()))
{
    // A timer has nothing to show; its widget only gives it a place in the window's controls.
    setVisible(false);
    timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] { fire(); });
}

Timer::~Timer() { timer_->stop(); }

void Timer::setMode(int mode)
{
    mode_ = (mode == ModeSingle || mode == ModeMultiple) ? mode : ModeOff;
    restart();
}

void Timer::setPeriod(int milliseconds)
{
    // A negative period counts as 0, so -5 times out as soon as the event loop gets to it.
    period_ = qMax(0, milliseconds);
    restart();
}

void Timer::Reset() { restart(); }

void Timer::restart()
{
    // Stopped before the test, so that Mode 0 ends a countdown under way.
    timer_->stop();
    if (mode_ == ModeOff)
        return;
    timer_->setSingleShot(mode_ == ModeSingle);
    timer_->start(period_);
}

void Timer::fire()
{
    if (mode_ == ModeSingle) {
        // Cleared before the handler runs: a handler that sets Mode to 1 again starts a countdown
        // that stays.
        mode_ = ModeOff;
        timer_->stop();
    }
    runGuarded([this] { Event_Action(); });
}

void Timer::Event_Action()
{
    if (onAction)
        onAction();
}
