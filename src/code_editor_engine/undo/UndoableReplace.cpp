#include "src/code_editor_engine/undo/UndoableReplace.h"
UndoableReplace::UndoableReplace(UndoableActionOwner *field, int offset, std::u32string originalText, std::u32string text,
                                 int oldCaretPos, int eventID)
    : UndoableEdit(field, offset, oldCaretPos, eventID), text(std::move(text)), originalText(std::move(originalText))
{
}

void UndoableReplace::Undo()
{
    UndoableActionOwner *field = owner();
    if (!field)
        return;
    field->Replace(offset, int(text.size()), originalText, -1);
    field->placeCaretClamped(oldCaretPos);
}

void UndoableReplace::Redo()
{
    UndoableActionOwner *field = owner();
    if (!field)
        return;
    field->Replace(offset, int(originalText.size()), text, -1);
    field->placeCaretClamped(field->CaretPos());
}
