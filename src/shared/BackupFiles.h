#pragma once

#include "platform/files/FolderItem.h"

#include <QString>
#include <QStringList>

// Numbered backup files: "<stem> <nnn>.ovx" in the backup folder, the stem being the document's
// name without any ".ovx" (any case) cut to 24 characters, nnn at least three digits.
namespace GlobalsModule {

// The backup of that number in the folder (it need not exist); none for no folder.
FolderItem returnBackupFileFolderitem(const FolderItem &folder, const QString &name, int n);

// The item the next backup goes to: the first free number up to gMaxAutoBackup, else the oldest
// backup. A backup never takes the document's own file (the folder's child of that name) nor any
// path in avoid (the files of the open documents), also not when reached through a symlink or
// another spelling of the folder, nor a name that is a symbolic link or anything but a regular
// file: such numbers are passed over. None when the folder is missing
// or no folder, or when every number is passed over.
FolderItem returnBackupFile(const FolderItem &folder, const QString &name,
                            const QStringList &avoid = {});

// The first backup name in the folder that is passed over because it is a symbolic link, empty
// when none is: what to name when no backup could be written.
QString linkedBackupName(const FolderItem &folder, const QString &name);

// The existing backup with the oldest modification date (strictly before now; the lowest number
// on equal dates), number 1 when none qualifies; numbers whose path is the document's own file
// or in avoid are passed over. None when the folder is missing or no folder.
FolderItem returnOldestBackupFile(const FolderItem &folder, const QString &name,
                                  const QStringList &avoid = {});

// Copies the document's file to the backup atomically (AtomicSave::copy). False, with the old
// backup left as it was, when the copy fails, also when a full disk cuts it short; why then
// receives the reason ("No space left on device").
bool writeBackupCopy(const FolderItem &document, const FolderItem &backup, QString *why = nullptr);

} // namespace GlobalsModule
