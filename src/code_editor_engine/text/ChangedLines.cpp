#include "src/code_editor_engine/text/ChangedLines.h"

#include <vector>

int ChangedLines::takeFirst()
{
    if (indexes.empty())
        return -1;
    const int first = *indexes.begin();
    indexes.erase(indexes.begin());
    return first;
}

void ChangedLines::linesReplaced(int first, int oldCount, int newCount)
{
    const int delta = newCount - oldCount;
    std::vector<int> moved;
    for (auto it = indexes.lower_bound(first); it != indexes.end();) {
        if (*it >= first + oldCount)
            moved.push_back(*it + delta);
        it = indexes.erase(it);
    }
    indexes.insert(moved.begin(), moved.end());
}
