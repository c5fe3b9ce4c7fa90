#pragma once

#include <QRect>

#include <algorithm>
#include <cstddef>
#include <vector>

// Sorts items as the eye reads a window: row by row from the top, each row from the left. An item
// whose top lies within half a row's height of the row's first item stands in that row. rectOf
// gives an item's rectangle.
template <class T, class RectOf> void sortInReadingOrder(std::vector<T> &items, RectOf rectOf)
{
    std::stable_sort(items.begin(), items.end(),
                     [&](const T &a, const T &b) { return rectOf(a).top() < rectOf(b).top(); });
    for (size_t rowStart = 0; rowStart < items.size();) {
        const QRect first = rectOf(items[rowStart]);
        const int reach = first.top() + qMax(1, qMin(first.height(), 40) / 2);
        size_t rowEnd = rowStart + 1;
        while (rowEnd < items.size() && rectOf(items[rowEnd]).top() < reach)
            ++rowEnd;
        std::stable_sort(items.begin() + std::ptrdiff_t(rowStart), items.begin() + std::ptrdiff_t(rowEnd),
                         [&](const T &a, const T &b) { return rectOf(a).left() < rectOf(b).left(); });
        rowStart = rowEnd;
    }
}
