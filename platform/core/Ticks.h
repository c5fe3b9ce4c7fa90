#pragma once

#include <QtGlobal>

// The tick clock: 60 ticks per second, monotonic, 64-bit, counted from process start.
// Everything reads time in ticks through TickClock::instance(), so tests can fix and advance it.
// Callers that keep ticks in 32 bits and compare signed differences stay correct for about a year
// of process lifetime.
class TickClock {
public:
    static constexpr qint64 TicksPerSecond = 60;

    // The process-wide clock behind Ticks().
    static TickClock &instance();

    qint64 ticks() const;

    // Test seam. set() stops the clock at the given count; advance() moves a stopped clock forward
    // (a running clock is stopped at its current count first); resume() lets it run with the
    // system's monotonic time again, continuing from the count it shows, so it never jumps back.
    void set(qint64 ticks);
    void advance(qint64 ticks);
    void resume();
    bool isStopped() const { return stopped_; }

private:
    TickClock();

    qint64 realTicks() const;

    bool stopped_ = false;
    qint64 stoppedAt_ = 0;
    qint64 offset_ = 0; // added to the real count while running
};

// The framework's Ticks: the process-wide clock's count.
inline qint64 Ticks() { return TickClock::instance().ticks(); }
