#pragma once

#include "src/code_editor_engine/messages/Message.h"

#include "platform/ui/Timer.h"

#include <deque>

// The hub's delivery queue: a repeating 50 ms timer that delivers one queued message per tick,
// first in, first out, and switches itself off when the queue is empty.
//
// Invariant: the timer is repeating exactly while messages wait.
class MessageQueue : public Timer {
public:
    static constexpr int PeriodMs = 50;

    MessageQueue();

    void addMessage(const Message &m);
    int waiting() const { return int(queue.size()); }
    // One tick: delivers the first message whose sender still exists; messages of senders that
    // are gone are dropped on the way.
    void Event_Action() override;

private:
    std::deque<Message> queue;
};
