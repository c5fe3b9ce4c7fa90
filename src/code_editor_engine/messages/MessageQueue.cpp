/*
 * Starts the timer when a message is queued and hands the messages to the hub one tick at a time.
 */
#include "src/code_editor_engine/messages/MessageQueue.h"

#include "src/code_editor_engine/messages/MessageCenter.h"

MessageQueue::MessageQueue()
{
    setPeriod(PeriodMs);
}

void MessageQueue::addMessage(const Message &m)
{
    queue.push_back(m);
    if (Mode() == ModeOff)
        setMode(ModeMultiple);
}

void MessageQueue::Event_Action()
{
    while (!queue.empty()) {
        Message m = std::move(queue.front());
        queue.pop_front();
        if (m.senderIsGone())
            continue;
        // Switched off before the delivery, not after: a receiver may queue a new message during
        // the call, and addMessage then has to find the timer off to start it again.
        if (queue.empty())
            setMode(ModeOff);
        MessageCenter::sendMessage(m);
        return;
    }
    setMode(ModeOff);
}
