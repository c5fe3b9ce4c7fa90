#pragma once

#include "platform/ui/RangeControl.h"

// A scroll bar (see RangeControl). Starts at 0 .. 100, value 0, steps 1 and 20, live.
class ScrollBar : public RangeControl {
public:
    ScrollBar();
};
