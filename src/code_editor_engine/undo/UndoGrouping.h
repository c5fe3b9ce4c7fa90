#pragma once

// The event id a field gives its new undo actions, so that a run of typing, or a run of
// deleting, undoes as one step. Ids are tick counts (60 per second) from the tick clock; 0 makes
// every action stand alone. A run keeps its id while the same kind of key follows and no more
// than GroupTicks have passed since the id was taken; otherwise a fresh id starts a new run.
//
// Invariant: CurrentEventID is 0 or the tick count at which the current run began, except that
// each run's id is larger than the one before (a run begun in the same tick as the one before,
// or at tick 0, takes the next number).
class UndoGrouping {
public:
    static constexpr int GroupTicks = 180;

    // A Backspace or forward Delete key; returns the id for its action.
    int deletionKey() { return key(false); }
    // A key that types text.
    int typingKey() { return key(true); }
    // Caret moved by arrow keys or the mouse, focus lost, text set through SelText: the next
    // action stands alone and the next key starts a new run.
    void standAlone() { CurrentEventID = 0; }
    // A new one-off group (a drop of dragged text, a Replace All): its actions share the id.
    int newEvent();

    int CurrentEventID = 0;
    bool typing = false;

private:
    int key(bool typingKey);
    int freshId();

    int lastIssued = 0;
};
