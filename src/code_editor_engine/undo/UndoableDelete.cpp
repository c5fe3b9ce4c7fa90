/*
 * Undoes a removal by inserting the kept text again, and redoes it by removing as many characters.
 */
#include "src/code_editor_engine/undo/UndoableDelete.h"

UndoableDelete::UndoableDelete(UndoableActionOwner *field, int offset, std::u32string text, int oldCaretPos, int eventID)
    : UndoableEdit(field, offset, oldCaretPos, eventID), text(std::move(text))
{
}

void UndoableDelete::Undo()
{
    UndoableActionOwner *field = owner();
    if (!field)
        return;
    field->Insert(offset, text);
    // Comes after the insertion, because clamping goes by the text's current length.
    field->placeCaretClamped(oldCaretPos);
}

void UndoableDelete::Redo()
{
    UndoableActionOwner *field = owner();
    if (!field)
        return;
    field->Remove(offset, int(text.size()), true);
    field->placeCaretClamped(field->CaretPos());
}
