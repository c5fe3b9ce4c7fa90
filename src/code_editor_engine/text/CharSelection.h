#pragma once

#include "src/code_editor_engine/text/DataRange.h"

#include "platform/core/Color.h"

#include <memory>
#include <vector>

// A coloured range of characters that the field paints behind its text: the offsets (absolute),
// the first and last line it is drawn on, the fill colour and two drawing flags.
class CharSelection : public DataRange {
public:
    // offset 0, length 0, lines 0, black, every flag off.
    CharSelection() = default;
    // LosesFocus on, Rounded off.
    CharSelection(int offset, int length, int startLine, int endLine, Color color)
        : DataRange(offset, length), StartLine(startLine), EndLine(endLine), SelectionColor(color), LosesFocus(true) {}

    // How this range (A) lies to other (B), the first code whose test holds:
    //   7 the same range; 3 A in B, ending where B ends; 6 A in B, starting where B starts and
    //   ending before B's end; 1 B starts inside A and ends at or after A's end; 4 A starts inside
    //   B and ends at or after B's end; 2 A strictly inside B; 5 B inside A, ending before A's
    //   end; 0 no common character (apart or touching).
    int OverlapsSelection(const CharSelection &other) const;
    bool IsLineIndexInRange(int lineIndex) const { return StartLine <= lineIndex && lineIndex <= EndLine; }

    int StartLine = 0;
    int EndLine = 0;
    Color SelectionColor;
    bool mRounded = false;
    bool LosesFocus = false; // painted in SelectionColor only while the field has the focus
    bool Rounded = false;    // a rounded rectangle with 8 by 8 corner arcs
};

// The field's coloured ranges, kept free of overlap: a range added in a colour already present
// merges with the ranges of that colour it overlaps; ranges of other colours are cut back or
// removed where it covers them (the newest wins).
//
// Invariant: no two ranges share a character (they may touch), none has length 0.
class CharSelectionManager {
public:
    // Adds a range and returns it as stored (grown by merging), or nil for a range of length 0.
    // The manager keeps the object, and the tails it cut off other ranges; the added range ends
    // up last.
    std::shared_ptr<CharSelection> AddSelection(std::shared_ptr<CharSelection> range);
    // The ranges drawn on a line, in list order; empty, never nil.
    std::vector<std::shared_ptr<CharSelection>> SelectionsForLine(int lineIndex) const;
    void Clear();
    int SelectionCount() const { return mSelectioncount; }
    const std::vector<std::shared_ptr<CharSelection>> &ranges() const { return Selections; }

private:
    std::vector<std::shared_ptr<CharSelection>> Selections;
    int mSelectioncount = 0;
};
