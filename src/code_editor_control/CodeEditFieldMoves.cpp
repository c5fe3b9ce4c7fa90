/*
 * Moves the caret and the selection left, right, up and down, by character, word, line, page or to
 * a boundary, as the modifier keys held at that moment decide. Without Shift an existing selection
 * just collapses towards the move; with Shift mCaretPos serves as the anchor and the opposite end
 * travels. Character and word targets go through visibleOffset, so that the caret does not land in
 * a folded line. Horizontal moves end by recording the desired column, and vertical moves aim at
 * that column in the line they reach.
 */
#include "src/code_editor_control/CodeEditField.h"

#include "platform/ui/Keyboard.h"

#include <algorithm>
#include <cstdlib>

// --- Modifier keys, read as they are down now -----------------------------------------------

bool CodeEditField::shiftDown() const { return Keyboard::AsyncKeyDown(Keyboard::KeyShift); }
bool CodeEditField::optionDown() const { return Keyboard::AsyncKeyDown(Keyboard::KeyOption); }
bool CodeEditField::commandDown() const { return Keyboard::AsyncKeyDown(Keyboard::KeyCommand); }

// --- Scanning -------------------------------------------------------------------------------

int CodeEditField::nextAlpha(int from) const { return nextCharInSet(from, IsAlpha); }

int CodeEditField::previousAlpha(int from) const { return previousCharInSet(from, IsAlpha); }

int CodeEditField::previousNonWhitespace(int from) const
{
    return previousCharInSet(from, [](char32_t c) { return !IsWhitespace(c); });
}

// Scans from the character after from and stops before limit; a negative limit means the end of
// the text, and limit itself is the answer when only whitespace is found. In "a  b" from 0 this
// gives 3, and with a limit of 2 it gives 2.
int CodeEditField::nextNonWhitespace(int from, int limit) const
{
    if (limit < 0)
        limit = TextStorage.Length();
    limit = std::min(limit, TextStorage.Length());
    for (int i = std::max(0, from + 1); i <= limit - 1; ++i)
        if (!IsWhitespace(TextStorage.charAt(i)))
            return i;
    return limit;
}

bool CodeEditField::IsBlockChar(char32_t c)
{
    return c == U'(' || c == U')' || c == U'[' || c == U']' || c == U'{' || c == U'}';
}

// Takes an offset out of a folded line: forward to the start of the next visible line, backward to
// the end of the previous one's content, before its line end. With no hidden lines it costs no
// lookup.
int CodeEditField::visibleOffset(int offset, bool forward)
{
    if (!mEnablelinefoldings || lines.invisibleLines() == 0)
        return offset;
    // The clamp serves the lookup only: an offset outside the text is handed back unchanged if the
    // line found is visible.
    const int line = lines.getLineNumberForOffset(std::clamp(offset, 0, TextStorage.Length()), 0);
    const TextLinePtr tl = lines.getLine(line);
    if (!tl || tl->visible)
        return offset;
    const int target = forward ? lines.nextVisibleLine(line) : lines.previousVisibleLine(line);
    const TextLinePtr t = lines.getLine(target);
    if (!t)
        return offset;
    if (forward && target < line) // nothing visible follows the fold
        return TextStorage.Length();
    return forward ? t->offset : t->EndOffset() - t->delimiterLength;
}

// --- Horizontal moves -----------------------------------------------------------------------

namespace {

// What a horizontal move starts from: the modifiers as they are down now (Command wins over
// Option) and the selection.
struct MoveStart {
    bool shift;
    bool command;
    bool option;
    int start;
    int end;
    int caret;
};

MoveStart moveStart(const CodeEditField &f)
{
    const bool command = Keyboard::AsyncKeyDown(Keyboard::KeyCommand);
    return {Keyboard::AsyncKeyDown(Keyboard::KeyShift), command, Keyboard::AsyncKeyDown(Keyboard::KeyOption) && !command,
            f.SelStart(), f.SelStart() + f.SelLength(), f.CaretPos()};
}

} // namespace

// Moves the left or right end of the selection to the start or content end of its own line, while
// fixed stays. For a line at offset 10 with eight characters and a one-character line end,
// EndOffset is 19 and the content end 18, so a right end with fixed at 12 gives a selection of 6
// from 12.
void CodeEditField::moveEndToLineBoundary(bool leftEnd, bool toContentEnd, int fixed)
{
    const int at = leftEnd ? mSelStart : mSelStart + mSelLength;
    const int li = lines.getLineNumberForOffset(at, 0);
    const TextLinePtr l = lines.getLine(li);
    if (!l || (toContentEnd ? at >= l->EndOffset() : l->offset >= at))
        return;
    const int target = toContentEnd ? l->EndOffset() - l->delimiterLength : l->offset;
    if (!leftEnd && toContentEnd)
        changeSelection(fixed, target - fixed);
    else
        changeSelection(target, fixed - target);
    ViewToCharPos(li, leftEnd ? mSelStart : mSelStart + mSelLength);
}

void CodeEditField::moveCaretRight()
{
    // Taken once at the start, so that one move works with one reading of the keys and the
    // selection.
    const auto [shift, command, option, start, end, caret] = moveStart(*this);
    if (!shift) {
        if (mSelLength > 0) {
            changeSelection(end, 0);
        } else {
            // Both directions pass the character just stepped over: moving from 5 to 6 that is
            // offset 5, the old caret, and moving left from 6 to 5 it is the new one.
            highlightPartnerOf(caret);
            int target = start + 1;
            if (option)
                target = nextNonAlpha(start);
            else if (command)
                if (const TextLinePtr l = lines.getLine(lines.getLineNumberForOffset(start, 0)))
                    target = l->EndOffset() - l->delimiterLength;
            changeSelection(visibleOffset(target, true), 0);
            ViewToCharPos(mCaretline, mCaretPos);
        }
    } else if (start < caret) {
        // The left end moves.
        if (command) {
            moveEndToLineBoundary(true, true, caret);
        } else if (option) {
            const int to = visibleOffset(nextNonAlpha(start), true);
            changeSelection(to, caret - to);
            ViewToCharPos(to);
        } else {
            const int to = visibleOffset(start + 1, true);
            changeSelection(to, end - to);
            ViewToCharPos(mSelStart);
        }
    } else {
        // The right end moves.
        if (command) {
            moveEndToLineBoundary(false, true, start);
        } else if (option) {
            const int to = visibleOffset(nextNonAlpha(end), true);
            changeSelection(caret, to - caret);
            ViewToCharPos(to);
        } else {
            changeSelection(start, visibleOffset(end + 1, true) - start);
            ViewToCharPos(mSelStart + mSelLength);
        }
    }
    updateDesiredColumn(mCaretPos);
}

void CodeEditField::moveCaretLeft()
{
    const auto [shift, command, option, start, end, caret] = moveStart(*this);
    if (!shift) {
        if (mSelLength > 0) {
            changeSelection(start, 0);
        } else {
            int target = start - 1;
            if (option)
                target = previousNonAlpha(start);
            else if (command)
                if (const TextLinePtr l = lines.getLine(lines.getLineNumberForOffset(start, 0)))
                    target = l->offset;
            changeSelection(visibleOffset(target, false), 0);
            ViewToCharPos(mCaretline, mCaretPos);
            highlightPartnerOf(mCaretPos);
        }
    } else if (caret < end) {
        // The right end moves.
        if (command) {
            moveEndToLineBoundary(false, false, caret);
        } else if (option) {
            const int to = visibleOffset(previousNonAlpha(end), false);
            changeSelection(to, caret - to);
            ViewToCharPos(to);
        } else {
            changeSelection(start, visibleOffset(end - 1, false) - start);
            ViewToCharPos(mSelStart + mSelLength);
        }
    } else {
        // The left end moves.
        if (command) {
            moveEndToLineBoundary(true, false, caret);
        } else if (option) {
            const int to = visibleOffset(previousNonAlpha(start), false);
            changeSelection(to, caret - to);
            ViewToCharPos(to);
        } else if (start > 0) {
            const int to = visibleOffset(start - 1, false);
            changeSelection(to, end - to);
            ViewToCharPos(mSelStart);
        }
    }
    updateDesiredColumn(mCaretPos);
}

// --- Vertical moves -------------------------------------------------------------------------

void CodeEditField::moveCaretUp()
{
    const bool shift = shiftDown();
    if (!shift && mSelLength > 0) {
        changeSelection(mSelStart, 0);
        return;
    }
    // The end away from the anchor moves: for 10 to 20 with mCaretPos at 20 it is 10, with
    // mCaretPos at 10 it is 20.
    const int moving = mSelStart < mCaretPos ? mSelStart : mSelStart + mSelLength;
    const int line = lines.getLineNumberForOffset(moving, 0);
    int step = 1;
    if (commandDown())
        step = mscrollPosition + MaxVisibleLines();
    else if (optionDown())
        step = MaxVisibleLines() - 1;
    int newLine = line - step;
    int target = 0;
    if (newLine < 0) {
        newLine = 0;
    } else if (const TextLinePtr tl = lines.getLine(newLine)) {
        target = offsetForXPos(*tl, caretDesiredColumn());
    }
    // The target may lie on either side of the anchor: an anchor of 20 and a target of 12 give
    // start 12 and length 8.
    if (shift)
        changeSelection(std::min(mCaretPos, target), std::abs(target - mCaretPos));
    else
        changeSelection(target, 0);
    // With folding on the scroll position counts shown rows.
    const int row = rowOfLine(newLine);
    if (row < mscrollPosition)
        changeScrollValues(mScrollPositionX, row);
}

void CodeEditField::moveCaretDown()
{
    const bool shift = shiftDown();
    if (!shift && mSelLength > 0) {
        changeSelection(mSelStart + mSelLength, 0);
        return;
    }
    const int moving = mSelStart < mCaretPos ? mSelStart : mSelStart + mSelLength;
    const int line = lines.getLineNumberForOffset(moving, 0);
    int step = 1;
    if (commandDown())
        step = (lines.Count() - 1) - mscrollPosition;
    else if (optionDown())
        step = MaxVisibleLines() - 1;
    int newLine = line + step;
    int target = 0;
    if (newLine < lines.Count()) {
        if (const TextLinePtr tl = lines.getLine(newLine))
            target = offsetForXPos(*tl, caretDesiredColumn());
    } else {
        newLine = lines.Count() - 1;
        if (const TextLinePtr tl = lines.getLine(newLine))
            target = tl->EndOffset() - tl->delimiterLength;
    }
    if (shift)
        changeSelection(std::min(mCaretPos, target), std::abs(target - mCaretPos));
    else
        changeSelection(target, 0);
    const int row = rowOfLine(newLine);
    // Scrolls just far enough to make the row the lowest one: row 50 with 20 visible gives
    // position 31, showing rows 31 to 50.
    if (row > mscrollPosition + MaxVisibleLines() - 1)
        changeScrollValues(mScrollPositionX, row - MaxVisibleLines() + 1);
}
