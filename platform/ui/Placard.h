#pragma once

#include "platform/ui/Control.h"

// A flat panel with a one-pixel bevel: the frame behind a line of status text or a path. It shows
// nothing of its own and holds no controls; a control made after it and lying over it shows on
// top of it. A disabled placard draws in the inactive colours and still raises MouseEnter and
// MouseExit, so a dialog can explain it while the pointer is over it.
class Placard : public Control {
public:
    Placard();
};
