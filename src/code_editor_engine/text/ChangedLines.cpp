/*
 * Keeps a set of line indexes as half-open runs in an ordered map, so lookups start from
 * upper_bound and step back one run. Insertions go through addRange, which merges neighbours, and
 * the running total is adjusted beside each map change. An edit takes the affected runs out,
 * shifts them and adds them again.
 */
#include "src/code_editor_engine/text/ChangedLines.h"

#include <algorithm>
#include <iterator>
#include <vector>

void ChangedLines::addRange(int first, int count)
{
    // Taken before first is clamped, so the part below 0 is lost: first -2 with count 5 leaves
    // 0..2.
    int end = first + std::max(count, 0);
    first = std::max(first, 0);
    if (first >= end)
        return;
    // Swallow every run that overlaps or touches first..end, starting from the one before.
    auto it = runs.upper_bound(first);
    if (it != runs.begin() && std::prev(it)->second >= first)
        --it;
    while (it != runs.end() && it->first <= end) {
        first = std::min(first, it->first);
        end = std::max(end, it->second);
        total -= it->second - it->first;
        it = runs.erase(it);
    }
    runs.emplace_hint(it, first, end);
    total += end - first;
}

void ChangedLines::remove(int index)
{
    auto it = runs.upper_bound(index);
    if (it == runs.begin())
        return;
    --it;
    const int start = it->first;
    const int end = it->second;
    if (index >= end)
        return;
    // Map keys are fixed, so the run is replaced by up to two pieces: removing 4 from 2..6 leaves
    // 2..3 and 5..6.
    runs.erase(it);
    if (start < index)
        runs.emplace(start, index);
    if (index + 1 < end)
        runs.emplace(index + 1, end);
    --total;
}

bool ChangedLines::contains(int index) const
{
    auto it = runs.upper_bound(index);
    return it != runs.begin() && index < std::prev(it)->second;
}

int ChangedLines::takeFirst()
{
    if (runs.empty())
        return -1;
    const int first = runs.begin()->first;
    remove(first);
    return first;
}

void ChangedLines::linesReplaced(int first, int oldCount, int newCount)
{
    const int delta = newCount - oldCount;
    const int replacedEnd = first + oldCount;
    // Pieces wait here until every old run is out, so shifted and unshifted runs never mix.
    std::vector<std::pair<int, int>> kept;
    for (auto it = runs.upper_bound(first); it != runs.begin();) {
        // The run holding `first`, if any, is cut there.
        --it;
        if (it->second > first) {
            // Empty when the run starts at first; addRange then ignores it.
            kept.emplace_back(it->first, first);
            total -= it->second - it->first;
            if (it->second > replacedEnd)
                kept.emplace_back(replacedEnd + delta, it->second + delta);
            runs.erase(it);
        }
        break;
    }
    for (auto it = runs.lower_bound(first); it != runs.end();) {
        // Replacing 2 lines at 4 by 5 turns a run 5..9 into 9..12.
        const int start = std::max(it->first, replacedEnd);
        if (start < it->second)
            kept.emplace_back(start + delta, it->second + delta);
        total -= it->second - it->first;
        it = runs.erase(it);
    }
    for (const auto &[from, to] : kept)
        addRange(from, to - from);
}

std::set<int> ChangedLines::all() const
{
    std::set<int> out;
    for (const auto &[from, to] : runs)
        for (int i = from; i < to; ++i)
            out.insert(out.end(), i);
    return out;
}
