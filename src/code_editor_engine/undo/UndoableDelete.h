#pragma once

#include "src/code_editor_engine/undo/UndoableAction.h"

// A removal: `text` was taken out at `offset` while the caret stood at oldCaretPos.
class UndoableDelete : public UndoableEdit {
public:
    UndoableDelete(UndoableActionOwner *field, int offset, std::u32string text, int oldCaretPos, int eventID);

    void Undo() override;
    void Redo() override;

    std::u32string text;
};
