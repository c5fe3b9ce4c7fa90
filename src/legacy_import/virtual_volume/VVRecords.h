#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class FolderItem;
class styleClass;
class TextClass;

// The member records of a virtual-volume document, read from and written to their bytes. Every
// number of more than one byte is big-endian. Each reader checks every length against the bytes
// left: a damaged record stops there, keeps what was complete and says so by returning false.
namespace VVRecords {

// A string member: the UTF-8 byte count as a 4-byte float, then the bytes. A count that is not a
// whole number from 0 to the bytes left (NaN, negative, fractional, past the end) is damage and
// gives the empty text.
bool readString(const QByteArray &member, QString *text);
QByteArray writeString(const QString &text);

// A section record: name length byte, name, content byte, then when it is 0 the selection start
// and length, the scroll position (withScroll: the 1.1 record) and style runs to the end. A
// damaged run ends the reading; the runs before it are kept and the text is theirs.
bool readSection(const QByteArray &member, bool withScroll, TextClass &section);
QByteArray writeSection(const TextClass &section, bool withScroll);

// A style record: name length byte, name, data length byte, the nine-field style text.
bool readStyle(const QByteArray &member, styleClass &style);
QByteArray writeStyle(const styleClass &style);
// The name of a style record only, for the import; false when it is cut short.
bool readStyleName(const QByteArray &member, QString *name);

// The members of a folder in reading order: numeric order when every name is digits followed by
// ".bin", the order in which the volume lists them otherwise. Empty for a missing folder.
QList<FolderItem> membersInOrder(const FolderItem &folder);

// The whole content of a member; false when it cannot be opened as a stream.
bool memberBytes(const FolderItem &member, QByteArray *bytes);

} // namespace VVRecords
