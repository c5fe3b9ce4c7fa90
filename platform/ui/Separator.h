#pragma once

#include "platform/ui/Control.h"

// A separator line across the middle of its rectangle: horizontal when the control is wider than
// high, vertical otherwise.
class Separator : public Control {
public:
    Separator();

protected:
    void geometryChanged() override;
};
