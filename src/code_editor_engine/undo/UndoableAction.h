#pragma once

#include "platform/core/WeakRef.h"

#include <algorithm>
#include <string>

// What an undoable action needs of the text it was recorded on: the code editor control's own
// editing operations (which record new actions unless the undo manager is undoing) and its caret.
// Offsets and lengths count characters.
class UndoableActionOwner : public virtual WeakReferable {
public:
    virtual ~UndoableActionOwner() = default;

    virtual void Insert(int offset, const std::u32string &text) = 0;
    // moveCaret: the caret moves back by the removed length.
    virtual void Remove(int offset, int length, bool moveCaret) = 0;
    // eventID -1: the owner's current event id.
    virtual void Replace(int offset, int length, const std::u32string &text, int eventID) = 0;
    virtual int CaretPos() const = 0;
    virtual void setSelStart(int offset) = 0;
    virtual int TextLength() const = 0;

    // Puts the caret at position, kept within 0..TextLength().
    void placeCaretClamped(int position) { setSelStart(std::min(TextLength(), std::max(0, position))); }
};

// One recorded edit. Neighbouring actions with the same non-zero event id are undone and redone
// together; id 0 always stands alone.
class UndoableAction {
public:
    virtual ~UndoableAction() = default;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    virtual int EventID() const = 0;
    virtual void setEventID(int id) = 0;
};

// What both recorded edits keep: the field they were made in (held weakly: once it is gone, Undo
// and Redo change nothing), where, the caret before, and the event id.
//
// Invariant: everything but the event id stays as constructed.
class UndoableEdit : public UndoableAction {
public:
    int EventID() const override { return EventDesc; }
    void setEventID(int id) override { EventDesc = id; }
    UndoableActionOwner *owner() const { return Reference.Value(); }

    int oldCaretPos;
    int offset;

protected:
    UndoableEdit(UndoableActionOwner *field, int offset, int oldCaretPos, int eventID)
        : oldCaretPos(oldCaretPos), offset(offset), Reference(field), EventDesc(eventID)
    {
    }

private:
    WeakRef<UndoableActionOwner> Reference;
    int EventDesc = 0;
};
