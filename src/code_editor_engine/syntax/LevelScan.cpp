/*
 * Keeps an explicit stack of levels in place of recursion, so a scan can stop between two steps
 * with its state held in levels and found. Each step of advance works on the innermost level: a
 * match goes to its context, which may push a level for its own text, and a level without a
 * further match turns its remaining text into a gap and is popped. The fields last and from count
 * from the start of a level's own text; lineOffset turns them into places in the line.
 */
#include "src/code_editor_engine/syntax/LevelScan.h"

#include "src/code_editor_engine/syntax/HighlightDefinition.h"

#include <algorithm>

HighlightScan::HighlightScan(HighlightDefinition &definition, const char32_t *text, int length,
                             HighlightContext *pending, const std::vector<int> *lineEnds)
    : definition(definition)
{
    found.reserve(16);
    levels.push_back({&definition.scanner, definition.scannerOptions(), HighlightText{text, length, 0, lineEnds},
                      &definition.mSubExpressionIndex, &definition.mSubContexts, nullptr, pending});
}

int HighlightScan::position() const
{
    // With no level left, the end of the last segment stands for the position, or 0 if nothing was
    // found.
    if (levels.empty())
        return found.empty() ? 0 : found.back().EndOffset();
    const Level &l = levels.back();
    return l.text.lineOffset + l.last;
}

std::shared_ptr<HighlightContext> HighlightScan::endContext(const std::shared_ptr<HighlightContext> &pending) const
{
    if (open == -2)
        return pending;
    return open >= 0 ? definition.mSubContexts[size_t(open)] : nullptr;
}

void HighlightScan::gap(const Level &level, int from, int to)
{
    const int at = level.text.lineOffset + from;
    if (level.style)
        level.style->appendStyled(found, at, to - from);
    else
        found.emplace_back(at, to - from, TextSegment::Text, definition.DefaultColor(), Color(), false, false, false);
}

namespace {

// The search of a level whose only sub-context is the whitespace context, without the engine: the
// first blank, tab or line end at or after `from`, a carriage return with the line feed after it.
bool nextBlank(const HighlightText &text, int from, int &start, int &end)
{
    for (int i = std::max(from, 0); i < text.length; ++i) {
        const char32_t c = text.data[i];
        if (c == U' ' || c == U'\t' || c == U'\n') {
            start = i;
            end = i + 1;
            return true;
        }
        if (c == U'\r') {
            start = i;
            // A line feed is looked for only inside this text: "a\r\nb" gives start 1 and end 3,
            // while a carriage return that ends the text stands alone.
            end = i + 1 < text.length && text.data[i + 1] == U'\n' ? i + 2 : i + 1;
            return true;
        }
    }
    return false;
}

} // namespace

void HighlightScan::blankRun(Level &l, int upTo)
{
    const HighlightContext &blank = *(*l.subContexts)[0];
    const Color color = blank._color, background = blank.mBackgroundcolor;
    const int stop = upTo - l.text.lineOffset;
    int i = std::max(l.from, 0);
    int start = 0, end = 0;
    // The same bound as in advance, in the level's own count. With lineOffset 10, upTo 12 and the
    // text "ab  c", stop is 2: the gap 10 to 12 and the blank at 12 are added, last becomes 3 and
    // the loop ends.
    while (l.last <= stop) {
        if (!nextBlank(l.text, i, start, end)) {
            // Leaves nothing to search, so that advance finds no blank and closes the level.
            i = l.text.length;
            break;
        }
        if (start > l.last)
            gap(l, l.last, start);
        const char32_t c = l.text.data[start];
        const int type = c == U' ' ? TextSegment::Space : c == U'\t' ? TextSegment::Tab : TextSegment::LineEnd;
        found.emplace_back(l.text.lineOffset + start, end - start, type, color, background, false, false, false);
        l.last = end;
        i = end;
    }
    l.from = i;
}

bool HighlightScan::advance(int upTo)
{
    while (!levels.empty() && position() <= upTo) {
        Level &l = levels.back();
        if (l.blanksOnly && !l.pending && l.plainBlanks) {
            // The blanks of this level's text up to upTo, then its end (a gap and the level's
            // close, below) once no blank is left.
            blankRun(l, upTo);
            if (position() > upTo)
                break;
        }
        HighlightContext *current = nullptr;
        int alternative = -2;
        int matchStart = 0;
        int matchEnd = 0;
        // A pending context is entered once, without a search, as an empty match at 0. Its
        // alternative stays -2, which is how endContext knows to hand back the caller's pointer.
        if (l.pending) {
            current = l.pending;
            l.pending = nullptr;
        } else {
            bool matched = false;
            if (l.blanksOnly) {
                matched = nextBlank(l.text, l.from, matchStart, matchEnd);
                alternative = 0;
            } else {
                // A start equal to the length is still searched, since a pattern may match empty
                // there; one past it ends the level.
                matched = !l.scanner->SearchPattern().isEmpty() && l.from <= l.text.length
                    && l.scanner->search(l.text.data, l.text.length, l.from, match);
                if (matched) {
                    alternative = MatchedAlternative(match, *l.subExpressionIndex);
                    matched = alternative >= 0;
                    matchStart = match.SubExpressionStart(0);
                    matchEnd = match.SubExpressionEnd(0);
                }
            }
            if (!matched) {
                // The level ends: the rest of its text is a gap, and its parent goes on after it.
                if (l.last < l.text.length)
                    gap(l, l.last, l.text.length);
                // Only the top level's open outlives the scan; that of an inner level goes with
                // it.
                if (levels.size() == 1)
                    open = l.open;
                levels.pop_back();
                continue;
            }
            current = (*l.subContexts)[size_t(alternative)].get();
        }
        if (matchStart > l.last) {
            gap(l, l.last, matchStart);
            l.last = matchStart;
        }
        int ownEnd = matchEnd;
        bool scanOwn = false;
        if (current->enter(l.text, matchStart, matchEnd, l.options, found, ownEnd, scanOwn))
            l.open = alternative;
        // Moved past the context's own text before that text is scanned: the level pushed below
        // fills it in first, so segments stay in order.
        l.last = std::max(l.last, ownEnd);
        // After an empty match at 5, last is 5 and from is 6; a next match at 8 then makes the gap
        // 5 to 8.
        l.from = ownEnd > matchStart ? ownEnd : matchStart + 1;
        if (scanOwn) {
            const HighlightText own = l.text.sub(matchStart, ownEnd);
            const HighlightContext *blank = current->mBlanksOnly ? current->mSubContexts.front().get() : nullptr;
            // The blank context appends one segment of the blank it was given, and does nothing else.
            const bool plain = blank && blank->runStops.empty() && blank->mSearchPattern.isEmpty() && !blank->isDelimited();
            // Must stay the last use of this step's level: the push may move the stack's storage
            // and leave l dangling.
            levels.push_back({&current->scanner, current->scanner.Options(), own, &current->mSubExpressionIndex,
                              &current->mSubContexts, current, nullptr, current->mBlanksOnly, plain});
        }
    }
    return levels.empty();
}
