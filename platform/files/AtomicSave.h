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

// When write waits for the disk. A file that replaces another is always on disk before it takes
// the name, so that a system crash leaves either the old content or the new.
// WhenReplacing spares that wait for a file made anew, where nothing old can be lost: while the
// system runs its name still only ever shows the whole content, but a system crash in the
// seconds after may leave it missing, empty or cut short. For files whose content is held
// elsewhere and can be made again (an export of a document); never for the document itself.
enum class Sync { Always, WhenReplacing };

// bytes as the file's new content. fileType (a file-type name or a Mac type) gives a new volume
// member its codes, as FolderItem::CreateBinaryFile does.
QString write(const FolderItem &file, const QByteArray &bytes, const QString &fileType = {}, Sync sync = Sync::Always);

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
// any failure before that none is replaced and no temporary file stays. Only native files take
// part (any other fails the set before anything is written). step, when given, runs before each
// file is written. The error text names the file that failed ("\u201Cname\u201D: reason"), empty
// on success.
// The renames are one step: a journal listing them is on disk before the first, so that a writer
// killed among them leaves a set that completeInterrupted (run by the next writeAll into the
// folder, and by completeRecorded at the next launch) puts in place whole; until then no file of
// the set has been lost, old or new. A rename that fails midway (a name that became a folder, a
// disk error) puts the files renamed before it back to their old content: the set stays whole
// and old.
QString writeAll(const QList<Replacement> &files, const std::function<void(const FolderItem &)> &step = {});

// Completes the sets in folder whose writers ended among their renames (killed, or a rename that
// failed): every file of such a set takes its new content, or its old one where its writer was
// putting the set back. A set whose writer still runs (it holds a lock on its journal) is left.
// The journals are found by their names' start (see FolderNames), not by reading every name.
void completeInterrupted(const QString &folder);

// The folder where writeAll records, from before its journal stands until it is gone, which
// folder its set is replaced in: a record left there names a folder that may hold an interrupted
// set. Made when first needed. Empty (the default): nothing is recorded.
void setRecordFolder(const QString &folder);
// Completes the sets the records of writers that have ended name (completeInterrupted on each
// folder) and removes those records: what a launch runs, so that a set interrupted by a kill is
// whole before anyone looks at its folder, not only at the next write there.
void completeRecorded();

} // namespace AtomicSave
