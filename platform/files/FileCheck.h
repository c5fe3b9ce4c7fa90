#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <memory>

// Reading a file the user (or another program) can put in place. open() on a FIFO blocks until a
// writer comes, and a device or a sparse file of gigabytes reads without end, so every reader of
// such files goes through openForReading, which never waits and keeps only a regular file open,
// and readAtMost, which stops at a limit that fits what the file holds, counted in bytes read.
// readWhole is the two together for a file read at once.
namespace FileCheck {

// Limits for the kinds of file the application reads whole.
constexpr qint64 kDictionaryLimit = 64LL * 1024 * 1024;
// Preferences hold the glossary items too: a million of them take about 54 MB.
constexpr qint64 kPreferencesLimit = 256LL * 1024 * 1024;
constexpr qint64 kGlossaryLimit = 16LL * 1024 * 1024;
constexpr qint64 kScriptLimit = 64LL * 1024 * 1024;
constexpr qint64 kTemplateLimit = 16LL * 1024 * 1024;

enum class Kind { Missing, Regular, Other };

// What the path names, symbolic links followed; Other for a folder, FIFO, socket or device.
Kind kindOf(const QString &path);

// Why the file must not be read whole, looked at without opening it: empty for a regular file no
// larger than limit (limit < 0: any size); else the text readWhole would give.
QString refusal(const QString &path, qint64 limit);

// Why the existing file at path may not be written, when it is not for want of permission: the
// system's text ("Read-only file system"); empty when it may be written, or when only its lock
// (permission) stands in the way, which callers name in their own words.
QString notWritableReason(const QString &path);

// The file at path opened for reading. The open never waits (a FIFO's would wait for a writer)
// and only a regular file is kept open: for anything else, nullptr with *notAFile set; for a
// failed open, nullptr with *err the errno.
std::unique_ptr<QFile> openForReading(const QString &path, int *err, bool *notAFile);

// "“name” cannot be opened: it is not a file (a pipe, a device or a socket)."
QString notAFileMessage(const QString &path);
// True when path (a link followed) is a pipe, a device or a socket: nothing a file is written to.
bool isPipeDeviceOrSocket(const QString &path);
// "“name” cannot be written: it is not a file (a pipe, a device or a socket)."
QString notAFileToWriteMessage(const QString &path);

// The rest of in, read to its end but never more than limit bytes: the bound is the count of
// bytes actually read, not the size the file claims (0 for a device, anything for a file that
// grows). False, *bytes empty, when there is more than limit or a read fails (*tooLarge tells
// which, when given).
bool readAtMost(QIODevice &in, qint64 limit, QByteArray *bytes, bool *tooLarge = nullptr);

// "“name” is too large to read (2.0 GB; at most 64 MB)."
QString tooLargeMessage(const QString &path, qint64 size, qint64 limit);

// How a whole read ended.
enum class Outcome { Read, Missing, NotAFile, TooLarge, Failed };

struct WholeFile {
    Outcome outcome = Outcome::Failed;
    QByteArray bytes;  // the content, when Read
    QString refusal;   // empty when Read; else the sentence naming the file and why
};

// The file at path read whole through openForReading and readAtMost. Refusals: "“name” does not
// exist.", notAFileMessage, tooLargeMessage (a regular file claiming more than limit is refused
// before a byte is read), "“name” cannot be read: reason.".
WholeFile readWhole(const QString &path, qint64 limit);

} // namespace FileCheck
