// The folding half of LineManager: blocks, hidden lines and visible rows.
#include "src/code_editor_engine/text/LineManager.h"

#include <algorithm>
#include <vector>

int LineManager::invisibleLines()
{
    if (currentInvisibleLines < 0)
        currentInvisibleLines = calcInvisibleLines();
    return currentInvisibleLines;
}

int LineManager::calcInvisibleLines()
{
    neededCache.clear();
    visibleCache.clear();
    // A line still to be made is visible.
    return int(std::count_if(lines.begin(), lines.end(), [](const TextLinePtr &l) { return l && !l->visible; }));
}

int LineManager::getNumberOfLinesNeededToView(int row)
{
    if (invisibleLines() == 0)
        return row;
    if (auto it = neededCache.constFind(row); it != neededCache.constEnd())
        return *it;
    int result = Count() - 1;
    int shown = 0;
    for (int i = 0; i < Count(); ++i) {
        if (at(i)->visible && ++shown > row) {
            result = i;
            break;
        }
    }
    neededCache.insert(row, result);
    return result;
}

int LineManager::getNumberOfVisibleLinesUpToLine(int lineIndex)
{
    if (invisibleLines() == 0)
        return lineIndex;
    if (auto it = visibleCache.constFind(lineIndex); it != visibleCache.constEnd())
        return *it;
    int hidden = 0;
    for (int i = 0; i <= lineIndex && i < Count(); ++i)
        hidden += !at(i)->visible;
    const int row = lineIndex - hidden;
    visibleCache.insert(lineIndex, row);
    return row;
}

int LineManager::nextVisibleLine(int lineIndex)
{
    if (invisibleLines() == 0)
        return lineIndex;
    for (int i = std::max(lineIndex, 0); i < Count(); ++i)
        if (at(i)->visible)
            return i;
    return previousVisibleLine(lineIndex);
}

int LineManager::previousVisibleLine(int lineIndex)
{
    if (invisibleLines() == 0)
        return lineIndex;
    for (int i = std::min(lineIndex, Count() - 1); i >= 0; --i)
        if (at(i)->visible)
            return i;
    return -1;
}

int LineManager::matchingBlockLine(int lineIndex, bool fromAnyLine, int step) const
{
    // Forward (step 1) looks for the end of the block opened at lineIndex, backward (-1) for the
    // start of the block closed there; nested blocks on the way are counted out.
    const bool forward = step > 0;
    const TextLinePtr line = getLine(lineIndex);
    if (!line || (!fromAnyLine && !(forward ? line->isBlockStart : line->isBlockEnd)))
        return -1;
    int depth = 0;
    for (int i = lineIndex + step; i >= 0 && i < Count(); i += step) {
        if (!isMade(i))
            continue; // never highlighted: it neither opens nor closes a block
        const TextLine &l = *lines[size_t(i)];
        if (depth == 0 && (forward ? l.isBlockEnd : l.isBlockStart))
            return i;
        if (forward ? isOpening(l) : isClosing(l))
            ++depth;
        else if (forward ? isClosing(l) : isOpening(l))
            --depth;
    }
    return -1;
}

int LineManager::nextBlockEndLine(int lineIndex, bool fromAnyLine) const
{
    return matchingBlockLine(lineIndex, fromAnyLine, 1);
}

int LineManager::previousBlockStartLine(int lineIndex, bool fromAnyLine) const
{
    return matchingBlockLine(lineIndex, fromAnyLine, -1);
}

int LineManager::toggleLineFolding(int lineIndex)
{
    TextLinePtr line = getLine(lineIndex);
    if (!line || (!line->isBlockStart && !line->isBlockEnd))
        return -1;
    int start = lineIndex;
    int end = -1;
    if (line->isBlockStart) {
        end = nextBlockEndLine(lineIndex, false);
        if (end < 0) {
            line->isBlockStart = false;
            return -1;
        }
    } else {
        start = previousBlockStartLine(lineIndex, false);
        if (start < 0) {
            line->isBlockEnd = false;
            return -1;
        }
        end = lineIndex;
        line = at(start);
    }
    line->folded = !line->folded;
    if (line->folded) {
        for (int i = start + 1; i <= end; ++i)
            at(i)->visible = false;
    } else {
        // A nested block that is still folded keeps its lines hidden, its closing line included.
        // A line that closes one nested block and opens the next ends the first here too, as it
        // does for nextBlockEndLine, so each nested fold hides exactly what folding it hid.
        std::vector<bool> shown{true};
        for (int i = start + 1; i <= end; ++i) {
            TextLine &l = *at(i);
            l.visible = shown.back();
            if (isOpening(l)) {
                shown.push_back(shown.back() && !l.folded);
            } else if (isClosing(l)) {
                if (shown.size() > 1)
                    shown.pop_back();
            } else if (l.isBlockStart && l.isBlockEnd && shown.size() > 1) {
                shown.pop_back();
                shown.push_back(shown.back() && !l.folded);
            }
        }
    }
    currentInvisibleLines = -1;
    NotifyLineCountChanged();
    return start;
}

void LineManager::foldAll()
{
    for (int i = 0; i < Count(); ++i)
        if (at(i)->isBlockStart && !at(i)->folded)
            toggleLineFolding(i);
}

void LineManager::unfoldAll()
{
    const int visibleBefore = Count() - invisibleLines();
    for (const TextLinePtr &l : lines) {
        if (!l)
            continue; // a line still to be made is unfolded and visible
        l->folded = false;
        l->visible = true;
    }
    currentInvisibleLines = -1;
    if (Count() - invisibleLines() != visibleBefore)
        NotifyLineCountChanged();
}

void LineManager::revealLine(int lineIndex)
{
    for (int i = std::min(lineIndex, Count() - 1); i >= 0; --i) {
        TextLine &l = *at(i);
        if (l.folded)
            toggleLineFolding(i);
        if (l.visible)
            return;
    }
}
