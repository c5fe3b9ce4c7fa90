/*
 * Answers with the tick count a test has stored, if any, otherwise converts Qt's millisecond
 * interval on each call.
 */
#include "platform/ui/DoubleClick.h"

#include "platform/core/Ticks.h"

#include <QGuiApplication>
#include <QStyleHints>

namespace {
std::optional<int> &testTime()
{
    static std::optional<int> ticks;
    return ticks;
}
} // namespace

int DoubleClickTime()
{
    if (testTime())
        return *testTime();
    const int ms = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    // Adding 500 rounds the division: 510 ms at 60 ticks per second gives 31100 / 1000 = 31.
    return int((qint64(ms) * TickClock::TicksPerSecond + 500) / 1000);
}

void setTestDoubleClickTime(std::optional<int> ticks) { testTime() = ticks; }
