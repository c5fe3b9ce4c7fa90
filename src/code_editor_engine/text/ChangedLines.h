#pragma once

#include <set>

// Line indexes waiting to be highlighted (the field's modifiedLines, the highlighter's
// changedLines), lowest first. The line table's LinesReplaced message keeps them naming the same
// lines when an edit adds or removes lines before them.
//
// Invariant: every index is >= 0; no index appears twice.
class ChangedLines {
public:
    void add(int index)
    {
        if (index >= 0)
            indexes.insert(index);
    }
    void remove(int index) { indexes.erase(index); }
    bool contains(int index) const { return indexes.count(index) != 0; }
    bool isEmpty() const { return indexes.empty(); }
    int count() const { return int(indexes.size()); }
    void clear() { indexes.clear(); }
    // The lowest index, removed; -1 when there is none.
    int takeFirst();
    // Lines first .. first+oldCount-1 were replaced by newCount lines (announced on their own):
    // their indexes go, and every index after them moves by newCount - oldCount.
    void linesReplaced(int first, int oldCount, int newCount);
    const std::set<int> &all() const { return indexes; }

private:
    std::set<int> indexes;
};
