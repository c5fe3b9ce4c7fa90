#pragma once

#include "platform/core/Dictionary.h"
#include "platform/core/TextEncoding.h"
#include "platform/files/FolderItem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Whole-text-file reading and writing, folder listing by name ending, recursive deletion, and
// small text helpers. Missing files and folders are no errors here: they give empty results.
// Positions are 1-based, 0 for not found; comparisons ignore case.
namespace FileUtils {

// Outcome of the last writeText: 0 and "" after a success, -1 and
// "Unknown Exception. File not saved." after a failure.
inline int lastError = 0;
inline QString lastErrorMessage;
// Names of the installed fonts; none until the first fontAvailable.
inline std::shared_ptr<CaseInsensitiveDictionary<bool>> fontTable;

// The whole file in the encoding (UTF-8 when none is given) with every line end turned into CR;
// "" when the file is missing or cannot be opened. A symlink is read through.
QString readText(const FolderItem &file, std::optional<TextEncoding> encoding = std::nullopt);

// Writes the text, its line ends turned into LF (unixLineEnds) or CR, in the encoding (UTF-8
// when none is given), atomically (AtomicSave::write; a virtual volume's member is replaced in
// its volume), so a failed write leaves the old file whole. Returns whether it succeeded;
// lastError and lastErrorMessage tell the same.
bool writeText(const FolderItem &file, const QString &text,
               std::optional<TextEncoding> encoding = std::nullopt, bool unixLineEnds = false);

// The lines of the file read as UTF-8 (an existing empty file gives one empty line); none when
// the file is missing.
std::optional<QStringList> getLines(const FolderItem &file);

// The first line as stored, up to its first CR or LF; "" when the file is missing, a folder or
// cannot be opened.
QString getFirstLine(const FolderItem &file);

// The items of a folder in the folder's order, admitted by the filter: name endings separated by
// blanks, and the token "#folder#" that admits every folder; an empty filter admits everything.
// With visibleOnly, invisible items are left out. None when folder is missing or no folder.
std::optional<QList<FolderItem>> contents(const FolderItem &folder, const QString &filter,
                                          bool visibleOnly);

// Whether the name ends with one of the blank-separated endings (an empty ending matches all).
bool matchesExtension(const QString &name, const QString &endings);

// Deletes the item and, for a folder, everything in it, files before sub-folders. A symlink is
// deleted itself, never followed. What cannot be deleted stays; nothing is reported.
void deleteFolder(const FolderItem &item);

bool contains(const QString &text, const QString &part);
void inc(int &value);
// text repeated count times; "" for a count below 1.
QString pad(const QString &text, int count);

// The text between opening and closing, searched from position start (1-based); with inclusive
// both delimiters are part of the result. "" when either is not found.
QString returnMiddle(int start, const QString &text, const QString &opening, const QString &closing,
                     bool inclusive);

// The double-quoted value right after key and "=" in the text; "" when there is none.
QString returnDirective(const QString &text, const QString &key);

// The executable's name without ".debug", "debug" and ".exe".
QString returnAppName();

// Whether a font of that name (blanks around it ignored, case ignored) is installed.
bool fontAvailable(const QString &name);
void initFontTable();

} // namespace FileUtils
