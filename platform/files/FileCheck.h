#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <memory>

// A look at a file before it is opened for reading. open() on a FIFO blocks until a writer comes,
// and a device or a sparse file of gigabytes reads without end, so every file the application
// reads from folders the user (or another program) can fill is checked here first: by its kind
// through stat(), which opens nothing, and by its size against a limit that fits what it holds.
namespace FileCheck {

// Limits for the kinds of file the application reads whole.
constexpr qint64 kDictionaryLimit = 64LL * 1024 * 1024;
// Preferences hold the glossary items too: a million of them take about 54 MB.
constexpr qint64 kPreferencesLimit = 256LL * 1024 * 1024;
constexpr qint64 kGlossaryLimit = 16LL * 1024 * 1024;
constexpr qint64 kScriptLimit = 64LL * 1024 * 1024;

enum class Kind { Missing, Regular, Other };

// What the path names, symbolic links followed; Other for a folder, FIFO, socket or device.
Kind kindOf(const QString &path);

// Why the file must not be read whole: empty for a regular file no larger than limit (limit < 0:
// any size). The text names the file: "“name” is not a regular file." or "“name” is too large to
// read (2.0 GB; at most 64 MB)."; a missing file gives "“name” does not exist.".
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

// The rest of in, read to its end but never more than limit bytes: the bound is the count of
// bytes actually read, not the size the file claims (0 for a device, anything for a file that
// grows). False, *bytes empty, when there is more than limit or a read fails (*tooLarge tells
// which, when given).
bool readAtMost(QIODevice &in, qint64 limit, QByteArray *bytes, bool *tooLarge = nullptr);

} // namespace FileCheck
