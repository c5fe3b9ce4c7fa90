#include "platform/ui/EditFieldRuns.h"

#include <algorithm>

namespace {

// Appends run to runs, joined to the last run when it has the same style; an empty run is left
// out.
void push(std::vector<StyleRun> &runs, StyleRun run)
{
    if (run.Text.isEmpty())
        return;
    if (!runs.empty() && runs.back().sameStyle(run)) {
        runs.back().Text += run.Text;
        return;
    }
    runs.push_back(std::move(run));
}

} // namespace

void EditFieldRuns::invalidate()
{
    valid_ = false;
    runs_.clear();
    starts_.clear();
    length_ = 0;
}

void EditFieldRuns::recount(size_t from)
{
    starts_.resize(runs_.size());
    int at = from > 0 ? starts_[from - 1] + int(runs_[from - 1].Text.size()) : 0;
    for (size_t i = from; i < runs_.size(); ++i) {
        starts_[i] = at;
        at += int(runs_[i].Text.size());
    }
    length_ = at;
}

void EditFieldRuns::assign(const ::StyledText &runs)
{
    runs_.clear();
    runs_.reserve(size_t(runs.StyleRunCount()));
    for (int i = 0; i < runs.StyleRunCount(); ++i)
        push(runs_, runs.StyleRun(i));
    recount(0);
    valid_ = true;
}

int EditFieldRuns::runAt(int position) const
{
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), position);
    return std::clamp(int(after - starts_.begin()) - 1, 0, std::max(0, int(runs_.size()) - 1));
}

void EditFieldRuns::replace(int position, int length, const ::StyledText &fresh)
{
    if (!valid_)
        return;
    if (position < 0 || length < 0 || qint64(position) + length > length_) {
        invalidate();
        return;
    }
    std::vector<StyleRun> put;
    for (int i = 0; i < fresh.StyleRunCount(); ++i)
        push(put, fresh.StyleRun(i));
    if (runs_.empty()) {
        runs_ = std::move(put);
        recount(0);
        return;
    }
    int putLength = 0;
    for (const StyleRun &run : put)
        putLength += int(run.Text.size());

    // Most edits stay inside one run and bring characters of its style (typing, rubbing out): the
    // run's text changes in place and only the starts after it move.
    auto fits = [&](int k) {
        if (k < 0 || k >= int(runs_.size()))
            return false;
        const int runLength = int(runs_[size_t(k)].Text.size());
        return starts_[size_t(k)] <= position && position + length <= starts_[size_t(k)] + runLength
            && put.size() <= 1 && (put.empty() || put.front().sameStyle(runs_[size_t(k)]))
            && runLength - length + putLength > 0;
    };
    int k = runAt(position);
    if (!fits(k) && position == starts_[size_t(k)] && fits(k - 1))
        --k;
    if (fits(k)) {
        StyleRun &run = runs_[size_t(k)];
        run.Text.replace(position - starts_[size_t(k)], length, put.empty() ? QString() : put.front().Text);
        recount(size_t(k) + 1);
        return;
    }

    // Otherwise the runs from the one before the change to the one after it are put together
    // again, so that what the change leaves side by side in one style is joined.
    const int from = std::max(0, runAt(position) - 1);
    const int to = std::min(int(runs_.size()) - 1, runAt(position + length) + 1);
    std::vector<StyleRun> segment;
    for (int i = from; i <= to; ++i) {
        const StyleRun &run = runs_[size_t(i)];
        const int start = starts_[size_t(i)];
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
        const StyleRun &run = runs_[size_t(i)];
        const int start = starts_[size_t(i)];
        const int end = start + int(run.Text.size());
        if (start >= after) {
            push(segment, run);
        } else if (end > after) {
            StyleRun tail = run;
            tail.Text = run.Text.mid(after - start);
            push(segment, std::move(tail));
        }
    }
    runs_.erase(runs_.begin() + from, runs_.begin() + to + 1);
    runs_.insert(runs_.begin() + from, std::make_move_iterator(segment.begin()), std::make_move_iterator(segment.end()));
    recount(size_t(from));
}

::StyledText EditFieldRuns::between(int start, int end) const
{
    start = std::clamp(start, 0, length_);
    end = std::clamp(end, start, length_);
    if (start == end || runs_.empty())
        return {};
    std::vector<StyleRun> out;
    for (size_t i = size_t(runAt(start)); i < runs_.size() && starts_[i] < end; ++i) {
        const int runStart = starts_[i];
        const int runEnd = runStart + int(runs_[i].Text.size());
        if (runStart >= start && runEnd <= end) {
            out.push_back(runs_[i]);
            continue;
        }
        StyleRun part = runs_[i];
        const int from = std::max(start, runStart);
        part.Text = runs_[i].Text.mid(from - runStart, std::min(end, runEnd) - from);
        out.push_back(std::move(part));
    }
    return ::StyledText(std::move(out));
}

bool EditFieldRuns::matches(const ChunkedText &text) const
{
    if (text.size() != length_)
        return false;
    for (size_t i = 0; i < runs_.size(); ++i) {
        if (!text.matches(starts_[i], runs_[i].Text))
            return false;
    }
    return true;
}
