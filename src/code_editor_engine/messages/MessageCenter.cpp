#include "src/code_editor_engine/messages/MessageCenter.h"

#include "src/code_editor_engine/messages/MessageQueue.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace MessageCenter {

namespace {

struct ReceiverSet {
    WeakRef<const MessageSender> type;
    std::vector<WeakRef<MessageReceiver>> receivers; // in registration order
};

struct Hub {
    bool everRegistered = false;
    std::unordered_map<const void *, ReceiverSet> messages;
    // Lives to the end of the application on purpose: a timer must not be destroyed after the
    // application object, which static destruction would do.
    MessageQueue *queue = nullptr;
};

Hub &hub()
{
    static Hub h;
    return h;
}

// The set of a type, after dropping receivers that are gone; nullptr when there is none (a set
// whose type is gone, or that became empty, is removed, so a new object at a dead one's address
// never inherits its receivers).
ReceiverSet *liveSet(const void *key)
{
    auto &messages = hub().messages;
    auto it = messages.find(key);
    if (it == messages.end())
        return nullptr;
    auto &r = it->second.receivers;
    r.erase(std::remove_if(r.begin(), r.end(), [](const WeakRef<MessageReceiver> &w) { return w.isGone(); }), r.end());
    if (it->second.type.isGone() || r.empty()) {
        messages.erase(it);
        return nullptr;
    }
    return &it->second;
}

void removeFrom(ReceiverSet &set, const MessageReceiver *receiver)
{
    auto &r = set.receivers;
    r.erase(std::remove_if(r.begin(), r.end(), [&](const WeakRef<MessageReceiver> &w) { return w.refersTo(receiver) || w.isGone(); }),
            r.end());
}

} // namespace

void registerForMessage(MessageReceiver &receiver, const MessageSender &type)
{
    Hub &h = hub();
    h.everRegistered = true;
    ReceiverSet *set = liveSet(&type);
    if (!set) {
        set = &h.messages[&type];
        set->type = WeakRef<const MessageSender>(&type);
    }
    for (const auto &w : set->receivers)
        if (w.refersTo(&receiver))
            return;
    set->receivers.emplace_back(&receiver);
}

void unregisterForMessage(MessageReceiver &receiver, const MessageSender &type)
{
    ReceiverSet *set = liveSet(&type);
    if (!set)
        return;
    removeFrom(*set, &receiver);
    liveSet(&type);
}

void unregisterReceiver(MessageReceiver &receiver)
{
    auto &messages = hub().messages;
    for (auto it = messages.begin(); it != messages.end();) {
        removeFrom(it->second, &receiver);
        if (it->second.receivers.empty() || it->second.type.isGone())
            it = messages.erase(it);
        else
            ++it;
    }
}

void sendMessage(Message &m)
{
    ReceiverSet *set = liveSet(m.typeKey());
    if (!set)
        return;
    const std::vector<WeakRef<MessageReceiver>> receivers = set->receivers;
    for (const auto &w : receivers)
        if (MessageReceiver *r = w.Value())
            r->receiveMessage(m);
}

void queueMessage(const Message &m)
{
    Hub &h = hub();
    if (!h.everRegistered)
        return;
    if (!h.queue)
        h.queue = new MessageQueue;
    h.queue->addMessage(m);
}

bool hasReceivers(const MessageSender &type) { return liveSet(&type) != nullptr; }

int registeredTypeCount()
{
    auto &messages = hub().messages;
    std::vector<const void *> keys;
    for (const auto &e : messages)
        keys.push_back(e.first);
    int n = 0;
    for (const void *k : keys)
        n += liveSet(k) != nullptr;
    return n;
}

MessageQueue *queue() { return hub().queue; }

} // namespace MessageCenter
