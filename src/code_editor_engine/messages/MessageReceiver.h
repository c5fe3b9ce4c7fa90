#pragma once

#include "platform/core/WeakRef.h"

#include <QString>

class Message;

// An engine object that announces things through the hub. Its messages carry it as sender and
// as type, and receivers register for it; the hub refers to it only weakly.
class MessageSender : public virtual WeakReferable {
public:
    virtual ~MessageSender() = default;
    // How the type reads in Message::ToString.
    virtual QString messageTypeName() const = 0;
};

// Whoever takes the engine's messages (the code editor control). The hub refers to it weakly, so
// a receiver that is gone is skipped and forgotten.
class MessageReceiver : public virtual WeakReferable {
public:
    virtual ~MessageReceiver() = default;
    // A sent message runs this inside the sender's call; the receiver may answer by writing an
    // info entry into the message.
    virtual void receiveMessage(Message &m) = 0;
};
