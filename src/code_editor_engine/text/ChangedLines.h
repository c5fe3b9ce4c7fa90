#pragma once

#include <map>
#include <set>

// Line indexes waiting to be highlighted (the field's modifiedLines, the highlighter's
// changedLines), lowest first. The line table's LinesReplaced message keeps them naming the same
// lines when an edit adds or removes lines before them.
//
// Kept as runs of consecutive indexes, so that a whole new text (every line waiting) costs one
// run, not one entry per line.
//
// Invariant: every index is >= 0; runs are non-empty, do not overlap and do not touch (two runs
// with nothing between them are one run); count() is the sum of the runs' lengths.
class ChangedLines {
public:
    void add(int index) { addRange(index, 1); }
    // Indexes first .. first+count-1 (those below 0 are left out).
    void addRange(int first, int count);
    void remove(int index);
    bool contains(int index) const;
    bool isEmpty() const { return runs.empty(); }
    int count() const { return total; }
    void clear()
    {
        runs.clear();
        total = 0;
    }
    // The lowest index, removed; -1 when there is none.
    int takeFirst();
    // Lines first .. first+oldCount-1 were replaced by newCount lines (announced on their own):
    // their indexes go, and every index after them moves by newCount - oldCount.
    void linesReplaced(int first, int oldCount, int newCount);
    // Every index, lowest first (for inspection; a copy).
    std::set<int> all() const;

private:
    std::map<int, int> runs; // first index -> one past the last index
    int total = 0;
};
