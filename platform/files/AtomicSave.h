#pragma once

#include "platform/files/FolderItem.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// Saving a file's whole content so that nobody ever sees it half-written: the one way the
// application saves files. A native file is replaced through a ReplacingFile (a temporary file
// beside it, every write checked, synced to disk, renamed over the file, its folder synced); a
// member of a virtual volume is replaced whole inside its volume, which writes its own file the
// same way. On any failure the file keeps its old content and no temporary file stays behind.
// Both return the error text, empty on success.
namespace AtomicSave {

// bytes as the file's new content. fileType (a file-type name or a Mac type) gives a new volume
// member its codes, as FolderItem::CreateBinaryFile does.
QString write(const FolderItem &file, const QByteArray &bytes, const QString &fileType = {});

// A copy of source's bytes as target's new content (target may exist: it is replaced, keeping its
// permissions; a new target gets source's). A copy cut short, by a full disk or a read error,
// leaves target as it was.
QString copy(const FolderItem &source, const FolderItem &target);

// One file of a set replaced together.
struct Replacement {
    FolderItem file;
    QByteArray bytes;
};

// The files of the set replaced together: every one is written beside its target first, and they
// are put in place only when all are written (and on disk, when one of them replaces a file); on
// any failure before that none is replaced and no temporary file stays. Only native files take part (any other fails the set
// before anything is written). step, when given, runs before each file is written. The error text
// names the file that failed ("\u201Cname\u201D: reason"), empty on success.
QString writeAll(const QList<Replacement> &files, const std::function<void(const FolderItem &)> &step = {});

} // namespace AtomicSave
