#pragma once

#include "src/code_editor_engine/messages/MessageReceiver.h"

#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

// One message of the hub: a type (the key receivers registered under; every sender uses itself),
// the sender, and info entries keyed by small integers, kept in the order first set. Entry 1 is
// the kind. The sender and type are held weakly: Sender() reads nil once the sender is gone.
//
// Invariant: no two entries have the same key.
class Message {
public:
    Message(const MessageSender &type, const MessageSender &sender);
    explicit Message(const MessageSender &sender) : Message(sender, sender) {}

    void addInfo(int key, QVariant value);
    // The entry's value, or the empty value (reading as 0, false, "") when the key is absent.
    QVariant Info(int key) const;
    int InfoCount() const { return int(entries.size()); }
    int Kind() const { return Info(1).toInt(); }

    const MessageSender *MessageType() const { return type.Value(); }
    const MessageSender *Sender() const { return messageSender.Value(); }
    // The identity receivers are registered under; stays the same after the type is gone.
    const void *typeKey() const { return typeIdentity; }
    bool senderIsGone() const { return messageSender.isGone(); }

    // "Type: <type>" and then "<key>: <value>" per entry, each followed by a line break.
    QString ToString() const;

private:
    WeakRef<const MessageSender> type;
    WeakRef<const MessageSender> messageSender;
    const void *typeIdentity;
    std::vector<std::pair<int, QVariant>> entries;
};
