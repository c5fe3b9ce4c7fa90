#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class FolderItem;
class StyledText;

// Palm DOC e-books: Palm databases of type "TEXt" and creator "REAd" whose records hold plain
// text. All numbers big-endian. Written uncompressed in records of 4096 bytes; read compressed
// (scheme 2) or not (1). Text goes to and from bytes as Windows-1252, the Palm's own character
// set; the writer turns CR into LF, as Palm readers end lines, and the reader turns LF into CR.
namespace DOCModule {

// The most text records a file can count (its record count is 16 bits, record 0 included).
constexpr int kMostTextRecords = 65534;
constexpr int kRecordSize = 4096;

// The whole file for text, named name (at most 31 bytes of it are kept); the dates are
// secondsSince1904. Empty when the text needs more than kMostTextRecords records.
QByteArray makePalmDOC(const QByteArray &text, const QString &name, quint32 secondsSince1904);

// Writes text to file, replacing it whole or not at all; a file made anew does not wait for the
// disk (AtomicSave::Sync::WhenReplacing). Returns the error text, empty on success.
QString savePalmDOCFile(const FolderItem &file, const QString &text);
// The same for the text of the runs, encoded run by run (the text is never joined whole).
QString savePalmDOCFile(const FolderItem &file, const StyledText &text);

// The text of a Palm DOC file, LF turned into CR; none when the bytes are not a Palm DOC
// database: a zero byte among the first 34, type "TEXt" at offset 60, at least one record, every
// record offset inside the file and beyond the one before, compression 1 or 2, and record 0
// counting no more text records than the file holds. Only the text records that record 0 counts
// are read, and each gives at most kMostRecordBytes.
std::optional<QByteArray> palmDOCText(const QByteArray &file);
// The same for a file (none too when it cannot be read), the text decoded.
std::optional<QString> readPalmDOC(const FolderItem &file);
// As those, "" for none.
QByteArray readDocBytes(const QByteArray &file);
QString readDocFile(const FolderItem &file);

// A name that only a Palm database has (".pdb", ".prc"; letter case ignored).
bool isPalmDatabaseName(const QString &name);
constexpr int kMostRecordBytes = 65536;

// One record of PalmDOC compression expanded. A copy reaching before the start of the output
// appends nothing.
QByteArray decompress(const QByteArray &record);

// value as width binary digits, most significant first; and back (any digit but "1" is 0).
QString makeBinary(int value, int width);
int makeDecimal(const QString &digits);

} // namespace DOCModule
