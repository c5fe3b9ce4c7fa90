#pragma once

#include "platform/ui/EditField.h"

#include <QStringList>

// An edit field with its own many-level undo of typing: before every key press it keeps a copy of
// its whole text, and the Edit menu's Undo ("Undo Typing n") puts the last one back. It answers
// Select All too. Changes that are not key presses record nothing.
//
// The framework's enabling pass does not reach controls: the window that holds the field calls
// Event_EnableMenuItems from its own while the field has the focus.
class undoEditFieldClass : public EditField {
public:
    undoEditFieldClass();

    // The snapshots, oldest first; element 0 is never used, so the depth is size() - 1.
    QStringList undoString{QString()};

    // Records the text, then raises KeyDown for the field's user (true swallows the key).
    bool Event_KeyDown(const QString &key) override;
    void Event_EnableMenuItems();
    bool _EditUndo_Action();
    bool _EditSelectAll_Action();
    // Empties the text and the undo stack.
    void clear();

    int undoDepth() const { return int(undoString.size()) - 1; }
};
