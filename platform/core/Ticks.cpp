/*
 * Counts sixtieths of a second on one shared monotonic timer, shown live plus an offset or frozen
 * at a set value.
 */
#include "platform/core/Ticks.h"

#include <QElapsedTimer>

namespace {

const QElapsedTimer &processTimer()
{
    static const QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}

} // namespace

TickClock::TickClock() { processTimer(); }

TickClock &TickClock::instance()
{
    static TickClock clock;
    return clock;
}

// Multiplying before dividing keeps part seconds: 50,000,000 ns gives 3 ticks.
qint64 TickClock::realTicks() const { return processTimer().nsecsElapsed() * TicksPerSecond / 1'000'000'000; }

qint64 TickClock::ticks() const { return stopped_ ? stoppedAt_ : realTicks() + offset_; }

void TickClock::set(qint64 ticks)
{
    stoppedAt_ = ticks;
    stopped_ = true;
}

void TickClock::advance(qint64 ticks) { set(this->ticks() + ticks); }

void TickClock::resume()
{
    if (!stopped_)
        return;
    // Stopped at 100 with the real count at 250, the offset becomes -150.
    offset_ = stoppedAt_ - realTicks();
    stopped_ = false;
}
