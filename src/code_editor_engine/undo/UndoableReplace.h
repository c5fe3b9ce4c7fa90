#pragma once

#include "src/code_editor_engine/undo/UndoableAction.h"

// A replacement of the range at `offset`, which held originalText, by `text` (an insertion has
// an empty originalText, a deleted selection an empty text).
class UndoableReplace : public UndoableEdit {
public:
    UndoableReplace(UndoableActionOwner *field, int offset, std::u32string originalText, std::u32string text,
                    int oldCaretPos, int eventID);

    void Undo() override;
    void Redo() override;

    std::u32string text;
    std::u32string originalText;
};
