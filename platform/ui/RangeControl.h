#pragma once

#include "platform/ui/Control.h"

class QAbstractSlider;

// What ScrollBar and Slider share: Minimum .. Maximum with Value, the steps of the arrows and of
// the page, and ValueChanged, which runs whenever Value changes, by the user or by code. Setting
// Maximum below Minimum makes it Minimum (Qt would move Minimum instead). Without LiveScroll a
// drag changes Value only when the thumb is released. The orientation follows the shape: wider
// than high is horizontal.
class RangeControl : public Control {
public:
    int Minimum() const;
    void setMinimum(int v);
    int Maximum() const;
    void setMaximum(int v);
    int Value() const;
    // Kept within Minimum .. Maximum.
    void setValue(int v);
    int LineStep() const;
    void setLineStep(int v);
    int PageStep() const;
    void setPageStep(int v);
    bool LiveScroll() const;
    void setLiveScroll(bool b);

    virtual void Event_ValueChanged();
    std::function<void()> onValueChanged;

protected:
    explicit RangeControl(QAbstractSlider *slider);
    void geometryChanged() override;

private:
    QAbstractSlider *slider() const;
};
