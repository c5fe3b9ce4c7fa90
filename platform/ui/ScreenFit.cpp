/*
 * Chooses a screen for a window, cuts the size to its available area and then clamps the position,
 * in that order because the clamp limits need the final size.
 */
#include "platform/ui/ScreenFit.h"

#include "platform/ui/Screen.h"

#include <algorithm>

QRect fitOnScreen(const QRect &content, int above)
{
    const int count = ScreenCount();
    if (count == 0)
        return content;
    auto areaOf = [](const Screen &s) {
        return QRect(s.AvailableLeft(), s.AvailableTop(), s.AvailableWidth(), s.AvailableHeight());
    };
    QRect area = areaOf(Screen(0));
    qint64 overlap = -1;
    for (int i = 0; i < count; ++i) {
        const QRect candidate = areaOf(Screen(i));
        if (candidate.contains(content.topLeft())) {
            area = candidate;
            break;
        }
        const QRect common = candidate.intersected(content);
        const qint64 shared = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        // The strict comparison lets the lower index win a tie; with no overlap at all, area stays
        // the main screen's.
        if (shared > overlap && shared > 0) {
            overlap = shared;
            area = candidate;
        }
    }
    const int width = std::min(content.width(), area.width());
    const int height = std::min(content.height(), std::max(1, area.height() - above));
    const int left = std::clamp(content.left(), area.left(), area.left() + area.width() - width);
    // Area (0, 0, 1920, 1040), above 30 and content (1800, 1000, 400, 300) give left 1520 and top
    // 740.
    const int top = std::clamp(content.top(), area.top() + above, std::max(area.top() + above, area.top() + area.height() - height));
    return QRect(left, top, width, height);
}
