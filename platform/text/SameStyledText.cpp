/*
 * Walks the runs of both texts side by side and compares the stretch where the two current runs
 * overlap, style first, then characters. The lengths are checked first, so once a is used up, b
 * can have only empty runs left.
 */
#include "platform/text/SameStyledText.h"

#include <QStringView>

#include <algorithm>

bool sameStyledText(const StyledText &a, const StyledText &b)
{
    if (a.Length() != b.Length())
        return false;
    if (a.StyleRunCount() == b.StyleRunCount() && a == b)
        return true;
    // Both walked span by span: a span ends where a run of either ends.
    int j = 0;
    int inB = 0;
    for (int i = 0; i < a.StyleRunCount(); ++i) {
        const StyleRun &ra = a.StyleRun(i);
        int inA = 0;
        while (inA < ra.Text.size()) {
            while (j < b.StyleRunCount() && inB >= b.StyleRun(j).Text.size()) {
                ++j;
                inB = 0;
            }
            if (j >= b.StyleRunCount())
                return false;
            const StyleRun &rb = b.StyleRun(j);
            // Runs of 3 and 2 characters against runs of 2 and 3 give spans of 2, 1 and 2.
            const int span = int(std::min(ra.Text.size() - inA, rb.Text.size() - inB));
            if (!ra.sameStyle(rb) || QStringView(ra.Text).mid(inA, span) != QStringView(rb.Text).mid(inB, span))
                return false;
            inA += span;
            inB += span;
        }
    }
    return true;
}
