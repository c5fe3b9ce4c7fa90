#pragma once

#include "src/code_editor_engine/undo/UndoableAction.h"

#include <QString>

// A replacement of the range at `offset`, which held originalText, by `text` (an insertion has
// an empty originalText, a deleted selection an empty text).
class UndoableReplace : public UndoableEdit {
public:
    UndoableReplace(UndoableActionOwner *field, int offset, std::u32string originalText, std::u32string text,
                    int oldCaretPos, int eventID);
    // The text put in kept as the UTF-16 units it came in (a long paste shares the clipboard's
    // string rather than holding a copy four bytes a character); `length` characters.
    UndoableReplace(UndoableActionOwner *field, int offset, std::u32string originalText, QString units, int length,
                    int oldCaretPos, int eventID);

    void Undo() override;
    void Redo() override;

    std::u32string text; // empty when the text is kept as units
    QString units;
    int textLength = 0;
    std::u32string originalText;
};
