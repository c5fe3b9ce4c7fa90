/*
 * Keeps a code field's scroll position, in pixels across and lines down, in step with two optional
 * scroll bars. changeScrollValues clamps a request, stores it, hands it to the bar and then tells
 * the callbacks, while the two Calculate methods give the bars their ranges.
 */
#include "src/code_editor_control/CodeEditField.h"

#include "platform/ui/ScrollBar.h"

#include <algorithm>

void CodeEditField::SetScrollbars(ScrollBar *horizontal, ScrollBar *vertical)
{
    horizontalSB = horizontal;
    verticalSB = vertical;
}

void CodeEditField::changeScrollValues(int horizontal, int vertical)
{
    if (caretBlinker)
        caretBlinker->Reset();
    bool ran = false;
    bool repaint = false;
    if (horizontal > mScrollPositionX && isMeasuringLongestLine())
        finishLongestLineMeasure(); // the range is only estimated so far
    if (horizontal != mScrollPositionX) {
        ran = true;
        // With a longest line of 900, a width of 600 and a line number offset of 50, the limit is
        // 900 - 600 + 50 + 150 = 500, so a request for 700 ends at 500. A negative limit, where
        // everything fits, gives 0.
        const double limit = double(lastLongestLinePixels) - Width() + LineNumOffset() + 150;
        const int x = int(std::max(std::min(double(horizontal), limit), 0.0));
        if (x != mScrollPositionX)
            InvalidateAllLines();
        mScrollPositionX = x;
        if (horizontalSB)
            horizontalSB->setValue(x);
        else
            repaint = true;
        if (HorizontalScrollValueChanged)
            HorizontalScrollValueChanged();
    }
    if (vertical != mscrollPosition) {
        ran = true;
        const int y = std::max(std::min(vertical, maxVerticalScroll()), 0);
        if (y != mscrollPosition)
            InvalidateAllLines();
        mscrollPosition = y;
        if (verticalSB)
            verticalSB->setValue(y);
        else
            repaint = true;
        if (VerticalScrollValueChanged)
            VerticalScrollValueChanged();
    }
    // ran records that a different value was asked for, so a request past the limit calls back
    // even if the position stays put.
    if (ran && ScrollValuesChanged)
        ScrollValuesChanged(mScrollPositionX, mscrollPosition);
    if (repaint)
        Redraw(false);
}

void CodeEditField::CalculateMaxVerticalSB()
{
    if (!verticalSB)
        return;
    // The range can come out negative (most lines folded away); a bar takes 0 as its least
    // maximum, as the scroll position itself never goes below 0.
    verticalSB->setMaximum(std::max(0, maxVerticalScroll()));
    verticalSB->setPageStep(std::max(0, MaxVisibleLines() - 1));
}

void CodeEditField::CalculateMaxHorizontalSB()
{
    if (!horizontalSB)
        return;
    const int total = int(lastLongestLinePixels + LineNumOffset() + 150);
    int max = total - Width();
    int page = Width();
    // A total of 500 in a width of 600 gives -100: nothing to scroll, so the bar is disabled with
    // range and page 0.
    if (max < 1) {
        max = 0;
        page = 0;
    }
    horizontalSB->setEnabled(max >= 1);
    horizontalSB->setMaximum(max);
    horizontalSB->setPageStep(page);
    horizontalSB->setLineStep(8);
}
