/*
 * Keeps a message's info entries in a small vector that is searched from the front, so that
 * ToString prints them in the order their keys were first set; setting a key again replaces its
 * value in place.
 */
#include "src/code_editor_engine/messages/Message.h"

Message::Message(const MessageSender &type, const MessageSender &sender)
    : type(&type), messageSender(&sender), typeIdentity(&type)
{
}

void Message::addInfo(int key, QVariant value)
{
    for (auto &e : entries) {
        if (e.first == key) {
            e.second = std::move(value);
            return;
        }
    }
    entries.emplace_back(key, std::move(value));
}

QVariant Message::Info(int key) const
{
    for (const auto &e : entries)
        if (e.first == key)
            return e.second;
    return {};
}

QString Message::ToString() const
{
    const MessageSender *t = MessageType();
    QString out = QStringLiteral("Type: ") + (t ? t->messageTypeName() : QString()) + QLatin1Char('\n');
    for (const auto &e : entries) {
        QString value = e.second.toString();
        // A list of several names reads as an empty string through toString, so it is joined here:
        // "a" and "b" print as "a, b".
        if (value.isEmpty() && e.second.canConvert<QStringList>())
            value = e.second.toStringList().join(QStringLiteral(", "));
        out += QString::number(e.first) + QStringLiteral(": ") + value + QLatin1Char('\n');
    }
    return out;
}
