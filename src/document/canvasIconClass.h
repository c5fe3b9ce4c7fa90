#pragma once

#include "platform/ui/Canvas.h"

// A section button under the section list. The flags keep the button's enabled look between
// redraws: `disabled` is the state drawn now, `previouslyDisabled` the one drawn before.
class canvasIconClass : public Canvas {
public:
    bool disabled = false;
    bool previouslyDisabled = false;
};
