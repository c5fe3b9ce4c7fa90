#include "src/code_editor_control/CodeEditField.h"

#include "platform/core/Ticks.h"
#include "platform/ui/Application.h"
#include "platform/ui/DoubleClick.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/MouseCursor.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kScanPiece = 4096;

// The first offset from `from` on (below n) whose character is not `same`, or n; the text is read
// in pieces.
template <class Same>
int runEnd(const GapBuffer &buffer, int from, int n, Same same)
{
    for (int at = from; at < n; at += kScanPiece) {
        const std::u32string t = buffer.getText(at, std::min(kScanPiece, n - at));
        for (size_t k = 0; k < t.size(); ++k)
            if (!same(t[k]))
                return at + int(k);
    }
    return n;
}

// The least offset s <= from such that every character in s..from-1 is `same`.
template <class Same>
int runStart(const GapBuffer &buffer, int from, Same same)
{
    for (int end = from; end > 0;) {
        const int at = std::max(0, end - kScanPiece);
        const std::u32string t = buffer.getText(at, end - at);
        for (int k = int(t.size()) - 1; k >= 0; --k)
            if (!same(t[size_t(k)]))
                return at + k + 1;
        end = at;
    }
    return 0;
}

} // namespace

// --- Press, move, release, wheel -------------------------------------------------------------

bool CodeEditField::Event_MouseDown(int x, int y)
{
    CurrentEventID = 0;
    if (!hasFocus)
        SetFocus();
    DragTextOnDrag = false;
    if (MouseDown && MouseDown(x, y))
        return true;
    if (IsContextualClick())
        return false;
    mIgnorerepaint = true;
    const int pos = CharPosAtXY(x, y);
    if (Keyboard::AsyncKeyDown(Keyboard::KeyShift)) {
        changeSelection(std::min(pos, mCaretPos), std::abs(pos - mCaretPos));
    } else if (x < LineNumOffset()) {
        selectedLine = lines.getLineNumberForOffset(pos, 0);
        if (mEnablelinefoldings && x >= LineNumOffset() - FoldingOffset()) {
            ToggleLineFold(selectedLine);
        } else {
            SelectLine(selectedLine, false);
            if (GutterClicked)
                GutterClicked(selectedLine, x, y);
        }
    } else if (mSelLength > 0 && mSelStart <= pos && pos <= mSelStart + mSelLength) {
        DragTextOnDrag = true;
    } else {
        selectedLine = -1;
        changeSelection(pos, 0);
    }
    updateDesiredColumn(-1);
    lastMouseDownX = x;
    lastMouseDownY = y;
    mIgnorerepaint = false;
    Redraw(false);
    return true;
}

void CodeEditField::Event_MouseMove(int x, int y)
{
    if (MouseMove)
        MouseMove(x, y);
    if (x <= LineNumOffset()) {
        setMouseCursor(::MouseCursor::Arrow());
        cursorIsIbeam = false;
    } else if (!cursorIsIbeam) {
        setMouseCursor(::MouseCursor::IBeam());
        cursorIsIbeam = true;
    }
}

bool CodeEditField::Event_MouseWheel(int, int, int deltaX, int deltaY)
{
    changeScrollValues(mScrollPositionX + 5 * deltaX, mscrollPosition + deltaY);
    return false;
}

void CodeEditField::Event_MouseUp(int x, int y)
{
    if (x <= LineNumOffset())
        return;
    if (checkDoubleClick(x, y))
        return;
    if (MouseUp)
        MouseUp(x, y);
    if (DragTextOnDrag) {
        DragTextOnDrag = false;
        // No text drag since the press: a click inside the selection places the caret.
        if (!DragTextSelection)
            changeSelection(CharPosAtXY(x, y), 0);
        DragTextSelection.reset();
        setDragSource(nullptr);
        InvalidateAllLines();
        Redraw(false);
    }
}

// --- Dragging --------------------------------------------------------------------------------

void CodeEditField::Event_MouseDrag(int x, int y)
{
    if (std::abs(lastMouseDownX - x) < kDragThreshold && std::abs(lastMouseDownY - y) < kDragThreshold)
        return;
    if (DragTextOnDrag) {
        HandleTextDrag(x, y);
        return;
    }
    mIgnorerepaint = true;
    HandleDragOnGutter(x, y);
    HandleVerticalMouseDrag(x, y);
    HandleHorizontalMouseDrag(x, y);
    mIgnorerepaint = false;
    Redraw(false);
}

void CodeEditField::HandleDragOnGutter(int x, int y)
{
    const int pos = CharPosAtXY(x, y);
    if (selectedLine >= 0 && x < LineNumOffset()) {
        const int line = lines.getLineNumberForOffset(pos, 0);
        const TextLinePtr first = lines.getLine(std::min(selectedLine, line));
        const TextLinePtr last = lines.getLine(std::max(selectedLine, line));
        if (first && last)
            changeSelection(first->offset, last->offset + last->length() - first->offset - last->delimiterLength);
        return;
    }
    changeSelection(std::min(pos, mCaretPos), std::abs(pos - mCaretPos));
}

void CodeEditField::HandleVerticalMouseDrag(int, int y)
{
    if (y >= 0 && y <= Height())
        return;
    // Lines per step: the pointer's distance outside the field in line heights, truncated.
    const int step = int(double(y < 0 ? y : y - Height()) / TextHeight());
    const int now = int(Ticks());
    if (lastDragTicks + 5 < now) {
        changeScrollValues(mScrollPositionX, mscrollPosition + step);
        lastDragTicks = now;
    }
}

void CodeEditField::HandleHorizontalMouseDrag(int x, int)
{
    if (x < LineNumOffset())
        changeScrollValues(mScrollPositionX + (x - LineNumOffset()), mscrollPosition);
    else if (x > Width())
        changeScrollValues(mScrollPositionX + (x - Width()), mscrollPosition);
}

// --- Double clicks ---------------------------------------------------------------------------

bool CodeEditField::checkDoubleClick(int x, int y)
{
    if (mSelLength >= 1)
        return false;
    const int now = int(Ticks());
    bool result = false;
    if (now - lastClickTicks <= DoubleClickTime() && std::abs(x - lastMouseUpX) <= kDragThreshold &&
        std::abs(y - lastMouseUpY) <= kDragThreshold) {
        handleDoubleClick();
        result = true;
    }
    lastClickTicks = now;
    lastMouseUpX = x;
    lastMouseUpY = y;
    return result;
}

void CodeEditField::handleDoubleClick()
{
    const int n = TextStorage.Length();
    if (n == 0)
        return;
    // The character examined: the one at the caret, or the one before it when that is white
    // space, so a double click just after a word or bracket takes that word or bracket.
    int at = std::min(mCaretPos, n - 1);
    char32_t ch = TextStorage.charAt(at);
    if (IsWhitespace(ch) && mCaretPos > 0) {
        at = mCaretPos - 1;
        ch = TextStorage.charAt(at);
    }
    int start = 0;
    int end = 0;
    if (IsBlockChar(ch)) {
        // The partner of the bracket examined; without one only the bracket is selected.
        const bool opening = ch == U'(' || ch == U'[' || ch == U'{';
        const int partner = opening ? NextBlockChar(ch, at) : PreviousBlockChar(ch, at);
        if (partner < 0) {
            Beep();
            start = at;
            end = at + 1;
        } else {
            start = opening ? at + 1 : partner + 1;
            end = opening ? partner : at;
        }
    } else {
        // The run of characters of the examined one's class around it: white space, word
        // characters, or the rest.
        const auto kind = [](char32_t c) { return IsWhitespace(c) ? 0 : IsAlpha(c) ? 1 : 2; };
        const int k = kind(ch);
        const auto same = [&](char32_t c) { return kind(c) == k; };
        start = runStart(TextStorage, at, same);
        end = runEnd(TextStorage, at + 1, n, same);
    }
    changeSelection(start, end - start);
    Redraw(false);
}
