#pragma once

#include "platform/files/FolderItem.h"

#include <QString>

// The script file format: which files are scripts, their description, names for copies and for
// hidden scripts.
namespace ScriptFiles {

// The first line of every script.
inline const QString kHeader = QStringLiteral("// OVScript API=\"1.0\"");
inline const QString kLibraryName = QStringLiteral("library.ovs");
inline const QString kUnusedFolder = QStringLiteral("Unused Scripts");

// What the palette reads of a script: at most this many bytes from its start, enough for every
// header and description while a huge file costs no more than a small one.
constexpr qint64 kHeaderBytes = 4096;
constexpr qint64 kDescriptionBytes = 64 * 1024;

// The first lines of a script file, read from at most bytes of its start and decoded as the
// editor decodes a whole script, every line end turned into CR; the line cut by the limit is left
// out. Empty for a missing file, a folder and anything else that is no regular file (a FIFO, a
// socket, a device), which is never waited on nor read.
QString firstLines(const FolderItem &file, qint64 bytes);
// The first of those lines.
QString firstLine(const FolderItem &file);
// The whole text of a script from its bytes (FileCheck::readWhole's, at most kScriptLimit),
// decoded as firstLines decodes a script's start.
QString scriptText(const QByteArray &bytes);

// A first line that holds "// OVScript" (any case) and the API directive with exactly "1.0".
bool passesHeaderTest(const QString &firstLine);
// The comment lines ("//" or "'" at the first character) at the top of a script's text, joined
// with the line end; the whole text when every line is one.
QString returnFirstCommentLines(const QString &text);
// Whether the file is the library script (its name, any letter case).
bool isLibrary(const FolderItem &file);
// A free item for a copy of file in its folder: the name without ".ovs", then 1, 2, ... and
// ".ovs".
FolderItem returnUniqueFile(const FolderItem &file);
// The item under which file goes into folder: its own name when free, else the first free
// "<stem> <n>.ovs" (n from 2), so no hidden script is ever overwritten.
FolderItem freeItemIn(const FolderItem &folder, const QString &name);

} // namespace ScriptFiles
