#pragma once

#include "src/code_editor_engine/messages/Message.h"
#include "src/code_editor_engine/messages/MessageKinds.h"

class MessageQueue;

// The application's message hub: receivers register for a type (a sending object), and a message
// of that type reaches each of them, at once (sendMessage) or from the 50 ms queue (queueMessage).
// Types and receivers are held weakly: one that is gone is forgotten at the next look.
//
// Invariant: each type's set holds a receiver at most once, and a type with no receiver left is
// not in the registry.
namespace MessageCenter {

void registerForMessage(MessageReceiver &receiver, const MessageSender &type);
void unregisterForMessage(MessageReceiver &receiver, const MessageSender &type);
// Removes the receiver from every type.
void unregisterReceiver(MessageReceiver &receiver);

// Delivers to the receivers of m's type in registration order, each call finishing before the
// next; the list is taken before the first call, so (un)registering meanwhile does not change it.
// A receiver's exception goes to the caller; later receivers then miss the message.
void sendMessage(Message &m);
// Delivery on a later tick of the queue. Dropped when no receiver ever registered.
void queueMessage(const Message &m);

// Whether any receiver is registered for the type (senders may skip building a message).
bool hasReceivers(const MessageSender &type);
// The number of types with receivers; the queue, nullptr before the first queueMessage.
int registeredTypeCount();
MessageQueue *queue();

} // namespace MessageCenter
