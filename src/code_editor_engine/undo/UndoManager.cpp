/*
 * Moves recorded edits between an undo stack and a redo stack and runs each one as it crosses.
 * Both directions go through takeGroup, which raises the undoing flag while an edit runs, so that
 * Push turns away whatever that edit would record. Each move also adjusts the count behind
 * isDirty.
 */
#include "src/code_editor_engine/undo/UndoManager.h"

#include "platform/ui/menus/Menus.h"

namespace {

// Moves the group with that id from the top of `from` to `to`, newest first, running each
// action's step after it has moved. Returns nothing; the caller resets the flag around it.
template <typename Move, typename Step>
void takeGroup(std::vector<std::unique_ptr<UndoableAction>> &from, int eventID, bool &undoing, Move move, Step step)
{
    bool took = false;
    do {
        took = false;
        undoing = true;
        // An id that is not on top moves nothing. With ids 5, 7, 7 on the stack, 7 takes two
        // actions and stops at 5; id 0 takes one, as the loop condition then ends it.
        if (!from.empty() && from.back()->EventID() == eventID) {
            std::unique_ptr<UndoableAction> action = std::move(from.back());
            from.pop_back();
            // The reference outlives the move, since only ownership passes to the other stack.
            UndoableAction &a = *action;
            move(std::move(action));
            took = true;
            try {
                step(a);
            } catch (...) {
                undoing = false;
                throw;
            }
        }
        undoing = false;
    } while (eventID != 0 && took && !from.empty());
}

} // namespace

UndoManager::UndoManager() : menuRefresh([] { Menus::EnableMenuItems(); }) {}

void UndoManager::refreshMenus()
{
    if (menuRefresh)
        menuRefresh();
}

void UndoManager::addActionToUndoStack(std::unique_ptr<UndoableAction> action)
{
    UndoStack.push_back(std::move(action));
    ++UndoValue;
}

void UndoManager::addActionToRedoStack(std::unique_ptr<UndoableAction> action)
{
    RedoStack.push_back(std::move(action));
    // This can go below zero: an undo right after ResetDirtyFlag gives -1, which isDirty also
    // reports as a change.
    --UndoValue;
}

void UndoManager::Push(std::unique_ptr<UndoableAction> action)
{
    if (undoing || !action)
        return;
    addActionToUndoStack(std::move(action));
    // A new edit changes the text the undone actions were recorded on, so they can no longer be
    // redone.
    RedoStack.clear();
    refreshMenus();
}

void UndoManager::Undo()
{
    if (!UndoStack.empty())
        Undo(UndoStack.back()->EventID());
}

void UndoManager::Redo()
{
    if (!RedoStack.empty())
        Redo(RedoStack.back()->EventID());
}

void UndoManager::Undo(int eventID)
{
    if (UndoStack.empty())
        return;
    takeGroup(UndoStack, eventID, undoing,
              [this](std::unique_ptr<UndoableAction> a) { addActionToRedoStack(std::move(a)); },
              [](UndoableAction &a) { a.Undo(); });
    refreshMenus();
}

void UndoManager::Redo(int eventID)
{
    if (RedoStack.empty())
        return;
    takeGroup(RedoStack, eventID, undoing,
              [this](std::unique_ptr<UndoableAction> a) { addActionToUndoStack(std::move(a)); },
              [](UndoableAction &a) { a.Redo(); });
    refreshMenus();
}

void UndoManager::Reset()
{
    UndoStack.clear();
    RedoStack.clear();
    UndoValue = 0;
    undoing = false;
    refreshMenus();
}
