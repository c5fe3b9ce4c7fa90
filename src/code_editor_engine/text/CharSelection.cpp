/*
 * Compares character ranges and keeps a list of coloured ones free of overlap. AddSelection tests
 * each stored range against the new one, and the overlap code decides whether the old one is
 * merged, cut or dropped. Lines are carried along with the offsets, since drawing picks ranges by
 * line alone.
 */
#include "src/code_editor_engine/text/CharSelection.h"

#include <algorithm>

// The order of the tests matters, because later ones rely on earlier cases being gone. With equal
// starts and a longer A, such as 0..10 against 0..4 (ends exclusive), the result is 4.
int CharSelection::OverlapsSelection(const CharSelection &b) const
{
    const int a0 = offset, a1 = EndOffset();
    const int b0 = b.offset, b1 = b.EndOffset();
    if (a0 == b0 && length() == b.length())
        return 7;
    if (b.inRange(a0) && a1 == b1)
        return 3;
    if (a0 == b0 && b.inRange(a1))
        return 6;
    if (inRange(b0) && !inRange(b1))
        return 1;
    if (b.inRange(a0) && !b.inRange(a1))
        return 4;
    if (b.inRange(a0) && b.inRange(a1))
        return 2;
    if (inRange(b0) && inRange(b1))
        return 5;
    return 0;
}

std::shared_ptr<CharSelection> CharSelectionManager::AddSelection(std::shared_ptr<CharSelection> added)
{
    if (!added || added->length() <= 0)
        return nullptr;
    // The same object added again is first taken out, so that it is held once.
    Selections.erase(std::remove(Selections.begin(), Selections.end(), added), Selections.end());
    CharSelection &n = *added;
    for (int i = 0; i < int(Selections.size()); ++i) {
        const std::shared_ptr<CharSelection> e = Selections[size_t(i)];
        const int r = e->OverlapsSelection(n);
        if (r == 0)
            continue;
        // The merged range keeps the new object's own flags. Growth only covers characters the old
        // range held, so ranges already passed need no second test.
        if (e->SelectionColor == n.SelectionColor) {
            const int start = std::min(e->offset, n.offset);
            const int end = std::max(e->EndOffset(), n.EndOffset());
            n.offset = start;
            n.setLength(end - start);
            n.StartLine = std::min(n.StartLine, e->StartLine);
            n.EndLine = std::max(n.EndLine, e->EndLine);
            Selections.erase(Selections.begin() + i);
            --i;
        } else if (r == 1 || r == 5) {
            // The tail still overlaps the new range, but being appended it is reached later in
            // this loop and trimmed or dropped there. Old 0..10 with new 3..5 gives 0..3 and tail
            // 3..10, which then becomes 5..10.
            auto tail = std::make_shared<CharSelection>(n.offset, e->EndOffset() - n.offset, n.StartLine, e->EndLine,
                                                        e->SelectionColor);
            tail->LosesFocus = e->LosesFocus;
            tail->Rounded = e->Rounded;
            Selections.push_back(tail);
            e->setLength(n.offset - e->offset);
            e->EndLine = n.StartLine;
        } else if (r == 4) {
            // The length must be set before the offset moves, as EndOffset() depends on both.
            e->setLength(e->EndOffset() - n.EndOffset());
            e->offset = n.EndOffset();
            e->StartLine = n.EndLine;
        } else {
            // Codes 2, 3, 6 and 7 mean the new range covers the old one entirely.
            Selections.erase(Selections.begin() + i);
            --i;
        }
    }
    Selections.push_back(added);
    mSelectioncount = int(Selections.size());
    return added;
}

std::vector<std::shared_ptr<CharSelection>> CharSelectionManager::SelectionsForLine(int lineIndex) const
{
    std::vector<std::shared_ptr<CharSelection>> out;
    for (const auto &s : Selections)
        if (s->IsLineIndexInRange(lineIndex))
            out.push_back(s);
    return out;
}

void CharSelectionManager::Clear()
{
    Selections.clear();
    mSelectioncount = 0;
}
