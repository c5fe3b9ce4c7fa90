/*
 * Wraps a QSlider in RangeControl and sets its page step.
 */
#include "platform/ui/Slider.h"

#include <QSlider>

Slider::Slider() : RangeControl(new QSlider) { setPageStep(10); }
