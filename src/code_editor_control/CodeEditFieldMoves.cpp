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

// --- Horizontal moves -----------------------------------------------------------------------

void CodeEditField::moveCaretRight()
{
    const bool shift = shiftDown();
    const bool command = commandDown();
    const bool option = optionDown() && !command;
    const int start = mSelStart;
    const int end = mSelStart + mSelLength;
    const int caret = mCaretPos;
    if (!shift) {
        if (mSelLength > 0) {
            changeSelection(end, 0);
        } else {
            if (caret < TextStorage.Length() && IsBlockChar(TextStorage.charAt(caret)) && HighlightMatchingBlock)
                HighlightMatchingBlock(caret);
            int target = start + 1;
            if (option)
                target = nextNonAlpha(start);
            else if (command)
                if (const TextLinePtr l = lines.getLine(lines.getLineNumberForOffset(start, 0)))
                    target = l->EndOffset() - l->delimiterLength;
            changeSelection(target, 0);
            ViewToCharPos(mCaretline, mCaretPos);
        }
    } else if (start < caret) {
        // The left end moves.
        if (command) {
            const int li = lines.getLineNumberForOffset(start, 0);
            const TextLinePtr l = lines.getLine(li);
            if (l && start < l->EndOffset()) {
                const int contentEnd = l->EndOffset() - l->delimiterLength;
                changeSelection(contentEnd, caret - contentEnd);
                ViewToCharPos(li, mSelStart);
            }
        } else if (option) {
            const int to = nextNonAlpha(start);
            changeSelection(to, caret - to);
            ViewToCharPos(to);
        } else {
            changeSelection(start + 1, mSelLength - 1);
            ViewToCharPos(mSelStart);
        }
    } else {
        // The right end moves.
        if (command) {
            const int li = lines.getLineNumberForOffset(end, 0);
            const TextLinePtr l = lines.getLine(li);
            if (l && end < l->EndOffset()) {
                const int contentEnd = l->EndOffset() - l->delimiterLength;
                changeSelection(start, contentEnd - start);
                ViewToCharPos(li, mSelStart + mSelLength);
            }
        } else if (option) {
            const int to = nextNonAlpha(end);
            changeSelection(caret, to - caret);
            ViewToCharPos(to);
        } else {
            changeSelection(start, mSelLength + 1);
            ViewToCharPos(mSelStart + mSelLength);
        }
    }
    updateDesiredColumn(mCaretPos);
}

void CodeEditField::moveCaretLeft()
{
    const bool shift = shiftDown();
    const bool command = commandDown();
    const bool option = optionDown() && !command;
    const int start = mSelStart;
    const int end = mSelStart + mSelLength;
    const int caret = mCaretPos;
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
            changeSelection(target, 0);
            ViewToCharPos(mCaretline, mCaretPos);
            if (mCaretPos < TextStorage.Length() && IsBlockChar(TextStorage.charAt(mCaretPos)) && HighlightMatchingBlock)
                HighlightMatchingBlock(mCaretPos);
        }
    } else if (caret < end) {
        // The right end moves.
        if (command) {
            const int li = lines.getLineNumberForOffset(end, 0);
            const TextLinePtr l = lines.getLine(li);
            if (l && l->offset < end) {
                changeSelection(l->offset, caret - l->offset);
                ViewToCharPos(li, mSelStart + mSelLength);
            }
        } else if (option) {
            const int to = previousNonAlpha(end);
            changeSelection(to, caret - to);
            ViewToCharPos(to);
        } else {
            changeSelection(start, mSelLength - 1);
            ViewToCharPos(mSelStart + mSelLength);
        }
    } else {
        // The left end moves.
        if (command) {
            const int li = lines.getLineNumberForOffset(start, 0);
            const TextLinePtr l = lines.getLine(li);
            if (l && l->offset < start) {
                changeSelection(l->offset, caret - l->offset);
                ViewToCharPos(li, mSelStart);
            }
        } else if (option) {
            const int to = previousNonAlpha(start);
            changeSelection(to, caret - to);
            ViewToCharPos(to);
        } else if (start > 0) {
            changeSelection(start - 1, mSelLength + 1);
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
    if (row > mscrollPosition + MaxVisibleLines() - 1)
        changeScrollValues(mScrollPositionX, row - MaxVisibleLines() + 1);
}
