#include "src/code_editor_engine/undo/UndoGrouping.h"

#include "platform/core/Ticks.h"

#include <algorithm>

namespace {

int tickId()
{
    // Ids are kept in 32 bits; 0 means "alone", so a run never takes it.
    return std::max(1, int(Ticks() & 0x7FFFFFFF));
}

} // namespace

int UndoGrouping::freshId()
{
    // Two runs begun within one tick would otherwise share an id and undo as one.
    lastIssued = std::max(tickId(), lastIssued + 1);
    return lastIssued;
}

int UndoGrouping::newEvent()
{
    CurrentEventID = freshId();
    return CurrentEventID;
}

int UndoGrouping::key(bool typingKey)
{
    const bool sameRun = typing == typingKey && CurrentEventID != 0 && tickId() - CurrentEventID <= GroupTicks;
    if (!sameRun)
        CurrentEventID = freshId();
    typing = typingKey;
    return CurrentEventID;
}
