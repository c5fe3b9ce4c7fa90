#pragma once

#include <optional>

// The system's double-click interval: the longest time between two clicks that make a double
// click, in ticks (60 per second), rounded to the nearest tick.
int DoubleClickTime();

// Test seam: while set, DoubleClickTime gives this many ticks.
void setTestDoubleClickTime(std::optional<int> ticks);
