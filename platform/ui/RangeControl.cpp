/*
 * Passes the range, value and steps through to a QAbstractSlider, which holds them all; no copy is
 * kept here. The slider's valueChanged signal leads to Event_ValueChanged and then to
 * onValueChanged. Without a widget, setters do nothing and getters answer fixed values.
 */
#include "platform/ui/RangeControl.h"

#include "platform/ui/EventGuard.h"

#include <QAbstractSlider>

RangeControl::RangeControl(QAbstractSlider *slider) : Control(slider)
{
    slider->setRange(0, 100);
    QObject::connect(slider, &QAbstractSlider::valueChanged, slider,
                     [this] { runGuarded([this] { Event_ValueChanged(); }); });
}

QAbstractSlider *RangeControl::slider() const { return static_cast<QAbstractSlider *>(qtWidget()); }

int RangeControl::Minimum() const { return slider() ? slider()->minimum() : 0; }
int RangeControl::Maximum() const { return slider() ? slider()->maximum() : 0; }
int RangeControl::Value() const { return slider() ? slider()->value() : 0; }
int RangeControl::LineStep() const { return slider() ? slider()->singleStep() : 1; }
int RangeControl::PageStep() const { return slider() ? slider()->pageStep() : 10; }
bool RangeControl::LiveScroll() const { return slider() && slider()->hasTracking(); }

void RangeControl::setMinimum(int v)
{
    // A minimum above the maximum takes the maximum with it: 150 on 0 .. 100 gives 150 .. 150.
    if (slider())
        slider()->setRange(v, qMax(v, slider()->maximum()));
}

void RangeControl::setMaximum(int v)
{
    // Qt pulls the value into the new range: on 0 .. 100 with the value at 80, a maximum of 50
    // sets the value to 50 and raises ValueChanged.
    if (slider())
        slider()->setRange(slider()->minimum(), qMax(v, slider()->minimum()));
}

void RangeControl::setValue(int v)
{
    if (slider())
        slider()->setValue(v);
}

void RangeControl::setLineStep(int v)
{
    if (slider())
        slider()->setSingleStep(v);
}

void RangeControl::setPageStep(int v)
{
    if (slider())
        slider()->setPageStep(v);
}

void RangeControl::setLiveScroll(bool b)
{
    if (slider())
        slider()->setTracking(b);
}

void RangeControl::geometryChanged()
{
    // A square control is vertical, since only a greater width makes it horizontal.
    if (slider())
        slider()->setOrientation(Width() > Height() ? Qt::Horizontal : Qt::Vertical);
}

void RangeControl::Event_ValueChanged()
{
    if (onValueChanged)
        onValueChanged();
}
