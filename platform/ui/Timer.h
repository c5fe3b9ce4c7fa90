#pragma once

#include "platform/ui/Control.h"

class QTimer;

// The framework's Timer: raises Action after Period milliseconds, once (Mode 1) or again and again
// (Mode 2); Mode 0 is off. A single-shot timer turns its Mode to 0 as it fires, before Action.
// Assigning Mode or Period restarts the countdown from the full period (assigning the same
// value too); Reset restarts it without changing anything. Action runs on the user-interface
// thread inside the exception barrier; an exception in it leaves the timer running as it was.
//
// A new timer is off, with a period of 1000 ms: set Mode (and Period) to start it.
// A Timer can stand alone (a member of any class) or be a control in a window's layout; a window
// turns its timers off when it closes.
class Timer : public Control {
public:
    enum { ModeOff = 0, ModeSingle = 1, ModeMultiple = 2 };

    Timer();
    ~Timer() override;

    int Mode() const { return mode_; }
    void setMode(int mode);
    int Period() const { return period_; }
    void setPeriod(int milliseconds);
    void Reset();

    virtual void Event_Action();
    std::function<void()> onAction;

private:
    void restart();
    void fire();

    QTimer *timer_;
    int mode_ = ModeOff;
    int period_ = 1000;
};
