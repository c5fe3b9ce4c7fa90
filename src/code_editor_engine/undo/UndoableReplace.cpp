/*
 * Swaps the two recorded texts at one offset, in either direction, through the owner's Replace.
 * The new text is held in one of two forms, and its length in characters is stored apart, so Undo
 * needs no conversion.
 */
#include "src/code_editor_engine/undo/UndoableReplace.h"

#include "src/code_editor_engine/text/CodePoints.h"

// The length is read from the member, since the parameter has already been moved from.
UndoableReplace::UndoableReplace(UndoableActionOwner *field, int offset, std::u32string originalText, std::u32string text,
                                 int oldCaretPos, int eventID)
    : UndoableEdit(field, offset, oldCaretPos, eventID), text(std::move(text)), textLength(int(this->text.size())),
      originalText(std::move(originalText))
{
}

UndoableReplace::UndoableReplace(UndoableActionOwner *field, int offset, std::u32string originalText, QString units,
                                 int length, int oldCaretPos, int eventID)
    : UndoableEdit(field, offset, oldCaretPos, eventID), units(std::move(units)), textLength(length),
      originalText(std::move(originalText))
{
}

void UndoableReplace::Undo()
{
    UndoableActionOwner *field = owner();
    if (!field)
        return;
    field->Replace(offset, textLength, originalText, -1);
    field->placeCaretClamped(oldCaretPos);
}

void UndoableReplace::Redo()
{
    UndoableActionOwner *field = owner();
    if (!field)
        return;
    // Null units mean the text was given as code points.
    field->Replace(offset, int(originalText.size()), units.isNull() ? text : CodePoints::fromQString(units), -1);
    field->placeCaretClamped(field->CaretPos());
}
