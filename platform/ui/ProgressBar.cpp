/*
 * Stores value and maximum itself and copies them to a QProgressBar in apply, which a held display
 * postpones until the hold ends or showHeldValues runs.
 */
#include "platform/ui/ProgressBar.h"

#include <QProgressBar>

ProgressBar::ProgressBar() : Control(new QProgressBar)
{
    bar()->setTextVisible(false);
    apply();
}

QProgressBar *ProgressBar::bar() const { return static_cast<QProgressBar *>(qtWidget()); }

void ProgressBar::setValue(int v)
{
    value_ = v;
    if (held_)
        return;
    apply();
    if (bar() && bar()->isVisible())
        bar()->repaint();
}

void ProgressBar::setMaximum(int v)
{
    maximum_ = qMax(0, v);
    if (!held_)
        apply();
}

void ProgressBar::setDisplayHeld(bool held)
{
    held_ = held;
    if (!held)
        apply();
}

void ProgressBar::showHeldValues()
{
    if (held_)
        apply();
}

void ProgressBar::apply()
{
    if (!bar())
        return;
    bar()->setRange(0, maximum_);
    // The stored value stays unclamped: 150 shows as 100 of 100, and as 150 once the maximum is
    // 200.
    if (maximum_ > 0)
        bar()->setValue(qBound(0, value_, maximum_));
}
