/*
 * Turns key presses into edits, caret moves and scrolling, and decides which edits are undone
 * together. Event_KeyDown offers a key to the KeyDown callback and then to HandleKeyDown, where
 * the first matching branch wins. Edits of one kind share CurrentEventID until an arrow key, Home,
 * End or a line end sets it to 0.
 */
#include "src/code_editor_control/CodeEditField.h"

#include "platform/core/Ticks.h"
#include "platform/ui/Keyboard.h"

#include <algorithm>

namespace {

// Reads the state of the keyboard at the moment of the call, not the key text that came with the
// event.
bool down(int code) { return Keyboard::AsyncKeyDown(code); }

// Begins a new undo group when the previous edit was of the other kind or no group is open;
// otherwise the edit joins the open group, however long ago it began.
void openGroupFor(CodeEditField &field, bool typingNow)
{
    if (field.typing != typingNow || field.CurrentEventID == 0)
        field.CurrentEventID = field.newEventID();
    field.typing = typingNow;
}

} // namespace

int CodeEditField::newEventID()
{
    // Ids strictly increase even within one tick: with lastEventID 500 and a tick count of 500 the
    // next id is 501, so two groups never merge.
    lastEventID = std::max(int(Ticks()), lastEventID + 1);
    return lastEventID;
}

bool CodeEditField::Event_KeyDown(const QString &key)
{
    if (KeyDown && KeyDown(key)) {
        Redraw(false);
        return true;
    }
    if (caretBlinker)
        caretBlinker->Reset();
    return HandleKeyDown(key);
}

bool CodeEditField::HandleKeyDown(const QString &key)
{
    using namespace Keyboard;
    // Holds back painting while a branch makes several changes. Each way out has to clear it
    // again, or the field would stop repainting.
    mIgnorerepaint = true;
    if (down(KeyForwardDelete) || down(KeyDelete)) {
        openGroupFor(*this, false);
        DeleteChars(down(KeyForwardDelete));
        updateDesiredColumn(-1);
    } else if (down(KeyLeft) || down(KeyRight) || down(KeyUp) || down(Keyboard::KeyDown)) {
        // Closes the undo group, so typing after a caret move is undone separately from typing
        // before it.
        CurrentEventID = 0;
        if (down(KeyLeft))
            moveCaretLeft();
        else if (down(KeyRight))
            moveCaretRight();
        else if (down(KeyUp))
            moveCaretUp();
        else
            moveCaretDown();
    } else if (down(KeyPageUp)) {
        PageUp();
    } else if (down(KeyPageDown)) {
        PageDown();
    } else if (down(KeyHome) || down(KeyEnd)) {
        CurrentEventID = 0;
        moveCaretToBoundary(down(KeyEnd));
    } else if (EnableAutocomplete && ShouldTriggerAutocomplete &&
               ShouldTriggerAutocomplete(key, fetchAutocompleteOptions())) {
        AutocompleteManual();
    } else if (down(KeyControl) || down(KeyCommand) || (!key.isEmpty() && key.at(0).unicode() == 16) ||
               down(KeyEscape)) {
        // Not handled here, so the caller gets false. This test follows the autocomplete one,
        // which lets a trigger use these keys.
        mIgnorerepaint = false;
        return false;
    } else {
        openGroupFor(*this, true);
        if (mSelLength > 0) {
            Replace(mSelStart, mSelLength, key, -1);
        } else {
            static const QString opening = QStringLiteral("([{");
            static const QString closing = QStringLiteral(")]}");
            // For "[" the index is 1, so "[]" is inserted and the caret steps back between the
            // two. Typing over a selection takes the branch above and adds no closing bracket.
            const int bracket = key.size() == 1 && AutoCloseBrackets ? int(opening.indexOf(key)) : -1;
            Insert(mSelStart, bracket >= 0 ? QString(key + closing.at(bracket)) : key);
            if (bracket >= 0)
                setCaretPos(mCaretPos - 1);
        }
        if (AutoIndentNewLines) {
            const bool newLine = key.size() == 1 && (key.at(0).unicode() == 13 || key.at(0).unicode() == 3);
            if (newLine) {
                const int index = lines.getLineNumberForOffset(mCaretPos, 0);
                if (IndentNewLine(index, lines.getLine(index), true) > 0)
                    InvalidateLine(index);
            } else if (IndentBlockEndLine(mCaretline, true) > 0) {
                InvalidateLine(mCaretline);
            }
        }
        // A typing run is one line's typing: the line end and its indent close it.
        if (key.size() == 1 && (key.at(0).unicode() == 13 || key.at(0).unicode() == 3))
            CurrentEventID = 0;
        updateDesiredColumn(-1);
    }
    mIgnorerepaint = false;
    Redraw(false);
    return true;
}

// Near the top the result is held at 0: position 5 with 20 visible lines would otherwise give -15.
void CodeEditField::PageUp() { setScrollPosition(std::max(mscrollPosition - MaxVisibleLines(), 0)); }

void CodeEditField::PageDown() { setScrollPosition(std::min(lines.Count(), mscrollPosition + MaxVisibleLines())); }

void CodeEditField::ScrollHome() { setScrollPosition(0); }

void CodeEditField::ScrollEnd() { setScrollPosition(lines.Count()); }

void CodeEditField::moveCaretToBoundary(bool toEnd)
{
    // Home and End go to the line's start and the end of its text, with Command (Ctrl) to the
    // text's; with Shift the moving end of the selection goes there and the caret stays its anchor.
    const bool shift = shiftDown();
    // For a selection from 10 to 15, a caret at 15 makes 10 the moving end, and a caret at 10
    // makes it 15.
    const int moving = mSelStart < mCaretPos ? mSelStart : mSelStart + mSelLength;
    int target = toEnd ? TextStorage.Length() : 0;
    if (!commandDown()) {
        // The end offset includes the line break, so its length is taken off: an end of 31 with a
        // delimiter of 1 puts the caret at 30, before the break.
        if (const TextLinePtr l = lines.getLine(lines.getLineNumberForOffset(shift ? moving : mCaretPos, 0)))
            target = toEnd ? l->EndOffset() - l->delimiterLength : l->offset;
    } else if (!shift) {
        // With Shift the target is left alone, so the selection reaches the true start or end of
        // the text.
        target = visibleOffset(target, false);
    }
    // changeSelection takes a start and a length, so a target before the anchor needs min and abs:
    // caret 40 and target 25 give start 25, length 15.
    if (shift)
        changeSelection(std::min(mCaretPos, target), std::abs(target - mCaretPos));
    else
        changeSelection(target, 0);
    ViewToCharPos(target);
    updateDesiredColumn(target);
}
