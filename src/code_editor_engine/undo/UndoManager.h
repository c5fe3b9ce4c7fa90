#pragma once

#include "src/code_editor_engine/undo/UndoableAction.h"

#include <functional>
#include <memory>
#include <vector>

// The undo and redo stacks of one field, newest last. A group is the run of actions at the top
// of a stack that share the newest action's non-zero event id; Undo and Redo take a whole group.
//
// Invariant: UndoValue == (actions put on the undo stack) - (actions moved to the redo stack)
// since the last Reset or ResetDirtyFlag; undoing is true only while an action's Undo or Redo
// runs, and Push ignores everything then (the action's own edits record nothing).
class UndoManager {
public:
    UndoManager();

    void Push(std::unique_ptr<UndoableAction> action);
    void Undo();
    void Redo();
    void Undo(int eventID);
    void Redo(int eventID);
    void Reset();

    bool CanUndo() const { return !UndoStack.empty(); }
    bool CanRedo() const { return !RedoStack.empty(); }
    bool isDirty() const { return UndoValue != 0; }
    void ResetDirtyFlag() { UndoValue = 0; }
    bool isUndoing() const { return undoing; }
    int undoCount() const { return int(UndoStack.size()); }
    int redoCount() const { return int(RedoStack.size()); }
    int changeCount() const { return UndoValue; }

    // Asks for the menus to be enabled again after the stacks changed; the application's
    // enabling pass unless replaced.
    std::function<void()> menuRefresh;

private:
    void addActionToUndoStack(std::unique_ptr<UndoableAction> action);
    void addActionToRedoStack(std::unique_ptr<UndoableAction> action);
    void refreshMenus();

    std::vector<std::unique_ptr<UndoableAction>> UndoStack;
    std::vector<std::unique_ptr<UndoableAction>> RedoStack;
    bool undoing = false;
    int UndoValue = 0;
};
