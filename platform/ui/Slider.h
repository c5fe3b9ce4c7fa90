#pragma once

#include "platform/ui/RangeControl.h"

// A slider (see RangeControl). Starts at 0 .. 100, value 0, steps 1 and 10, live.
class Slider : public RangeControl {
public:
    Slider();
};
