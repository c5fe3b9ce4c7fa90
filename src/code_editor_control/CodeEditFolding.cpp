/*
 * Folds and unfolds blocks through the line list, provided mEnablelinefoldings is on, and keeps
 * the caret off lines that a toggle has hidden.
 */
#include "src/code_editor_control/CodeEditField.h"

void CodeEditField::ToggleLineFold(int line)
{
    if (!mEnablelinefoldings)
        return;
    const int opening = lines.toggleLineFolding(line);
    // A negative result gives no opening line to work with, so only the given line is redrawn and
    // the caret stays.
    if (opening < 0) {
        InvalidateLine(line);
        return;
    }
    // A caret left on a line the fold hid goes to the start of the block's opening line.
    const TextLinePtr caretLine = lines.getLine(lines.getLineNumberForOffset(mCaretPos, 0));
    if (caretLine && !caretLine->visible)
        if (const TextLinePtr open = lines.getLine(opening))
            changeSelection(open->offset, 0);
    // Lines below the block move when it folds or opens, so redrawing the block alone would not
    // do.
    InvalidateAllLines();
}

void CodeEditField::FoldAllLines()
{
    if (mEnablelinefoldings)
        lines.foldAll();
}

void CodeEditField::UnfoldAllLines()
{
    if (mEnablelinefoldings)
        lines.unfoldAll();
}

void CodeEditField::FoldBlockAtCaretPos()
{
    if (!mEnablelinefoldings)
        return;
    const int opening = OpeningBlockLineForLine(mCaretline);
    if (opening >= 0)
        ToggleLineFold(opening);
}
