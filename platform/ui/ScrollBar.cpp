/*
 * Wraps a QScrollBar in RangeControl and sets its page step.
 */
#include "platform/ui/ScrollBar.h"

#include <QScrollBar>

ScrollBar::ScrollBar() : RangeControl(new QScrollBar)
{
    setPageStep(20);
}
