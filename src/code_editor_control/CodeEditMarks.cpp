/*
 * Keeps three kinds of marks on a field: bookmarks in a table keyed by line number, icons on the
 * line objects, and coloured character ranges in a selection manager. Each change invalidates the
 * lines it touches, or all lines when a whole set is cleared. The bookmark methods and the single
 * icon setter also call Redraw; the others stop at invalidating.
 */
#include "src/code_editor_control/CodeEditField.h"

#include "src/code_editor_engine/text/CharSelection.h"

#include "platform/graphics/Picture.h"

#include <algorithm>

// --- Bookmarks: line numbers, left where they are when lines come and go -----------------------

void CodeEditField::AddBookmark(int line)
{
    // The line number is the key, so marking a line twice still leaves one entry.
    BookmarkTable.insert(line, true);
    InvalidateLine(line);
    Redraw(false);
}

void CodeEditField::ClearBookmark(int line)
{
    // Nothing is repainted when the line had no bookmark.
    if (!BookmarkTable.remove(line))
        return;
    InvalidateLine(line);
    Redraw(false);
}

void CodeEditField::ClearBookmarks()
{
    BookmarkTable.clear();
    InvalidateAllLines();
    Redraw(false);
}

std::vector<int> CodeEditField::BookmarkList() const
{
    // Sorted here, so callers get ascending line numbers whatever order the table iterates in.
    std::vector<int> list(BookmarkTable.keyBegin(), BookmarkTable.keyEnd());
    std::sort(list.begin(), list.end());
    return list;
}

// --- Line icons: on the line objects, so they move with their lines ----------------------------

std::shared_ptr<Picture> CodeEditField::LineIcon(int line) const
{
    const TextLinePtr tl = lines.getLine(line);
    return tl ? tl->icon : nullptr;
}

void CodeEditField::setLineIcon(int line, std::shared_ptr<Picture> icon)
{
    const TextLinePtr tl = lines.getLine(line);
    if (!tl)
        return;
    tl->icon = std::move(icon);
    InvalidateLine(line);
    Redraw(false);
}

void CodeEditField::ClearLineIcons()
{
    // No yield between lines: the table cannot change under the loop.
    for (int i = 0; i < lines.Count(); ++i)
        if (const TextLinePtr tl = lines.getLine(i))
            tl->icon.reset();
    InvalidateAllLines();
}

// --- Highlighted ranges ----------------------------------------------------------------------

CharSelectionManager &CodeEditField::HighlightedRanges()
{
    // Created on first use, so even a count or a clear through this accessor makes the manager.
    if (!mHighlightedRanges)
        mHighlightedRanges = std::make_shared<CharSelectionManager>();
    return *mHighlightedRanges;
}

void CodeEditField::HighlightCharacterRange(int offset, int length, Color colour, bool rounded)
{
    const int textLength = TextLength();
    if (offset >= textLength || length == 0)
        return;
    // A range running past the end is cut to the text: with 100 characters, offset 90 and length
    // 20 become length 10.
    if (offset + length >= textLength)
        length = textLength - offset;
    auto range = std::make_shared<CharSelection>(offset, length, lines.getLineNumberForOffset(offset, 0),
                                                 lines.getLineNumberForOffset(offset + length, 0), colour);
    range->Rounded = rounded;
    range->LosesFocus = false;
    // The lines to repaint come from the selection the manager returns, not from the one passed
    // in; null means there is nothing to repaint.
    const std::shared_ptr<CharSelection> stored = HighlightedRanges().AddSelection(range);
    if (!stored)
        return;
    for (int line = stored->StartLine; line <= stored->EndLine; ++line)
        InvalidateLine(line);
}

void CodeEditField::ClearHighlightedCharacterRanges()
{
    if (HighlightedRanges().SelectionCount() == 0)
        return;
    HighlightedRanges().Clear();
    InvalidateAllLines();
}
