#include "platform/ui/EditFieldRuns.h"

#include <algorithm>

namespace {

// The most characters a kept run holds: a longer run of one style is kept in pieces of this size,
// so that typing in it moves and copies (after a snapshot shared it) one piece, not the run.
constexpr int kLongRun = 32768;

// Appends run to runs, joined to the last run when it has the same style and the two stay within
// kLongRun; a longer run goes in pieces, and an empty one is left out.
void push(std::vector<StyleRun> &runs, StyleRun run)
{
    if (run.Text.isEmpty())
        return;
    if (!runs.empty() && runs.back().sameStyle(run) && runs.back().Text.size() + run.Text.size() <= kLongRun) {
        runs.back().Text += run.Text;
        return;
    }
    if (run.Text.size() <= kLongRun) {
        runs.push_back(std::move(run));
        return;
    }
    const QString whole = std::move(run.Text);
    for (qsizetype at = 0; at < whole.size(); at += kLongRun) {
        StyleRun piece = run;
        piece.Text = whole.mid(at, kLongRun);
        runs.push_back(std::move(piece));
    }
}

} // namespace

void EditFieldRuns::invalidate()
{
    valid_ = false;
    runs_ = ::StyledText();
}

void EditFieldRuns::assign(const ::StyledText &runs)
{
    // Runs already kept as push keeps them (a fill's runs mostly are) are taken as they are, their
    // blocks shared, instead of copied one by one.
    bool kept = true;
    for (int i = 0; kept && i < runs.StyleRunCount(); ++i) {
        const StyleRun &run = runs.StyleRun(i);
        kept = !run.Text.isEmpty() && run.Text.size() <= kLongRun
            && (i == 0 || !runs.StyleRun(i - 1).sameStyle(run) || runs.StyleRun(i - 1).Text.size() + run.Text.size() > kLongRun);
    }
    if (kept) {
        runs_ = runs;
        valid_ = true;
        return;
    }
    std::vector<StyleRun> joined;
    joined.reserve(size_t(runs.StyleRunCount()));
    for (int i = 0; i < runs.StyleRunCount(); ++i)
        push(joined, runs.StyleRun(i));
    runs_ = ::StyledText(std::move(joined));
    valid_ = true;
}

int EditFieldRuns::runAt(int position) const
{
    return std::max(0, runs_.StyleRunIndexAt(std::clamp(position, 0, runs_.Length())));
}

void EditFieldRuns::replace(int position, int length, const ::StyledText &fresh)
{
    if (!valid_)
        return;
    if (position < 0 || length < 0 || qint64(position) + length > runs_.Length()) {
        invalidate();
        return;
    }
    std::vector<StyleRun> put;
    for (int i = 0; i < fresh.StyleRunCount(); ++i)
        push(put, fresh.StyleRun(i));
    if (runs_.StyleRunCount() == 0) {
        runs_ = ::StyledText(std::move(put));
        return;
    }
    int putLength = 0;
    for (const StyleRun &run : put)
        putLength += int(run.Text.size());

    // Most edits stay inside one run and bring characters of its style (typing, rubbing out): the
    // run's text changes in place and only the starts after it move. A run grown past twice
    // kLongRun is cut again below.
    auto fits = [&](int k) {
        if (k < 0 || k >= runs_.StyleRunCount())
            return false;
        const ::StyledText::Range range = runs_.StyleRunRange(k);
        return range.StartPos <= position && position + length <= range.EndPos() && put.size() <= 1
            && (put.empty() || put.front().sameStyle(runs_.StyleRun(k))) && range.Length - length + putLength > 0
            && range.Length - length + putLength <= 2 * kLongRun;
    };
    int k = runAt(position);
    if (!fits(k) && position == runs_.StyleRunRange(k).StartPos && fits(k - 1))
        --k;
    if (fits(k)) {
        runs_.replaceInRun(k, position - runs_.StyleRunRange(k).StartPos, length, put.empty() ? QString() : put.front().Text);
        return;
    }

    // Otherwise the runs from the one before the change to the one after it are put together
    // again, so that what the change leaves side by side in one style is joined.
    const int from = std::max(0, runAt(position) - 1);
    const int to = std::min(runs_.StyleRunCount() - 1, runAt(position + length) + 1);
    std::vector<StyleRun> segment;
    for (int i = from; i <= to; ++i) {
        const StyleRun &run = runs_.StyleRun(i);
        const int start = runs_.StyleRunRange(i).StartPos;
        const int end = start + int(run.Text.size());
        if (end <= position) {
            push(segment, run);
        } else if (start < position) {
            StyleRun head = run;
            head.Text = run.Text.left(position - start);
            push(segment, std::move(head));
        }
    }
    for (StyleRun &run : put)
        push(segment, std::move(run));
    const int after = position + length;
    for (int i = from; i <= to; ++i) {
        const StyleRun &run = runs_.StyleRun(i);
        const int start = runs_.StyleRunRange(i).StartPos;
        const int end = start + int(run.Text.size());
        if (start >= after) {
            push(segment, run);
        } else if (end > after) {
            StyleRun tail = run;
            tail.Text = run.Text.mid(after - start);
            push(segment, std::move(tail));
        }
    }
    runs_.replaceRuns(from, to + 1, std::move(segment));
}

::StyledText EditFieldRuns::between(int start, int end) const { return runs_.Between(start, end); }

bool EditFieldRuns::matches(const ChunkedText &text) const
{
    if (text.size() != runs_.Length())
        return false;
    for (int i = 0; i < runs_.StyleRunCount(); ++i) {
        if (!text.matches(runs_.StyleRunRange(i).StartPos, runs_.StyleRun(i).Text))
            return false;
    }
    return true;
}
