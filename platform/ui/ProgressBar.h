#pragma once

#include "platform/ui/Control.h"

class QProgressBar;

// A progress bar from 0 to Maximum; Maximum 0 shows the busy (indeterminate) bar. Setting Value
// redraws the bar at once, so progress shows even while a long operation holds the loop, unless
// the display is held: then Value and Maximum change at once and the screen shows them at the
// next Refresh or Invalidate (a caller that updates thousands of times a second paints less).
class ProgressBar : public Control {
public:
    ProgressBar();

    int Value() const { return value_; }
    void setValue(int v);
    int Maximum() const { return maximum_; }
    void setMaximum(int v);
    bool DisplayHeld() const { return held_; }
    void setDisplayHeld(bool held);

protected:
    void showHeldValues() override;

private:
    QProgressBar *bar() const;
    void apply();

    int value_ = 0;
    int maximum_ = 100;
    bool held_ = false;
};
