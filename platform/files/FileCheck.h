#pragma once

#include <QString>
#include <QtGlobal>

// A look at a file before it is opened for reading. open() on a FIFO blocks until a writer comes,
// and a device or a sparse file of gigabytes reads without end, so every file the application
// reads from folders the user (or another program) can fill is checked here first: by its kind
// through stat(), which opens nothing, and by its size against a limit that fits what it holds.
namespace FileCheck {

// Limits for the kinds of file the application reads whole.
constexpr qint64 kDictionaryLimit = 64LL * 1024 * 1024;
constexpr qint64 kPreferencesLimit = 16LL * 1024 * 1024;
constexpr qint64 kGlossaryLimit = 16LL * 1024 * 1024;
constexpr qint64 kScriptLimit = 64LL * 1024 * 1024;

enum class Kind { Missing, Regular, Other };

// What the path names, symbolic links followed; Other for a folder, FIFO, socket or device.
Kind kindOf(const QString &path);

// Why the file must not be read whole: empty for a regular file no larger than limit (limit < 0:
// any size). The text names the file: "“name” is not a regular file." or "“name” is too large to
// read (2.0 GB; at most 64 MB)."; a missing file gives "“name” does not exist.".
QString refusal(const QString &path, qint64 limit);

} // namespace FileCheck
