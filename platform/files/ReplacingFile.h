#pragma once

#include <QFile>
#include <QString>

#include <memory>

// The new content of a native file, written beside it: the bytes go to a hidden temporary file
// in the target's folder, and commit() flushes that file to disk and renames it over the target
// in one step. Temporary names carry the writer's process id, and a writer removes only the
// temporaries whose writers have ended, so that two writers of one file never break each other.
// Until then the target keeps its old content, and a failure anywhere (disk full, a
// write error, the rename) leaves it so. Released without a commit, the temporary file is
// removed. A symlink target is replaced where it points, so the link stays; an existing target's
// permissions go to the new file.
class ReplacingFile : public QFile {
public:
    // The temporary file opened in mode (WriteOnly or ReadWrite); nullptr with *err the errno
    // when it cannot be made. With throughLink false a target that is a symbolic link is itself
    // replaced (the link goes, the file it leads to stays as it is).
    static std::unique_ptr<ReplacingFile> create(const QString &target, QIODevice::OpenMode mode, int *err,
                                                 bool throughLink = true);
    ~ReplacingFile() override;

    // Flushes and syncs the bytes, then renames them over the target and syncs its folder. False,
    // the target as it was and the temporary file gone, when any step fails (or a write failed
    // before); errorString() then tells why (the system's text, "No space left on device" on a
    // full disk). Closes the device. After a successful commit, the temporary files an earlier
    // writer of the same target left behind (killed before its commit) are removed.
    bool commit();
    // Closes the device and removes the temporary file; the target stays as it was.
    void discard();

    // The first of two steps for files that are replaced together: flushes the bytes (synced to
    // disk when sync is set) and closes the device, keeping the temporary file; the target stays
    // as it was. False, the temporary file gone, when a write failed (errorString() tells why).
    // A commit() after it only renames, and syncs the folder only when sync was set (a rename
    // made lasting before the bytes are would leave an empty file after a system crash);
    // with tidy false that commit neither syncs the folder nor looks for earlier writers'
    // temporaries, which tidyFolders then does once for the set.
    bool finishWriting(bool sync);
    bool commit(bool tidy);
    // Removes the temporaries that writers of these targets left behind (killed before their
    // commit), reading each folder once, and syncs those folders.
    static void tidyFolders(const QStringList &targets);

    const QString &targetPath() const { return target_; }
    const QString &temporaryPath() const { return temporary_; }

    // Test seam: the disk has room for this many more bytes. The ReplacingFiles created from now
    // on take them in turn (a safety copy, then the file itself), until a write finds no room and
    // fails as on a full disk; after that failure the disk has room again. A negative count
    // switches it off.
    static void failNextAfter(qint64 bytes);
    // Test seam: the next create fails with this errno (EROFS as on a read-only file system), as
    // the system would refuse the temporary file. Once only; 0 switches it off.
    static void failNextCreate(int err);
    // Test seam: how many temporary files have been synced to disk so far, and the bytes they held.
    static int syncedSoFar();
    static qint64 syncedBytesSoFar();
    // Test seam: the next write of any ReplacingFile takes only this many bytes and returns that
    // count without an error, as a disk or a stream may. Once only; a negative count switches it off.
    static void shortenNextWrite(qint64 bytes);

    // A name a writer of this process uses now (its temporary file, a set's journal), held from
    // holdName to releaseName: while it is held, nothing here takes it for one left behind.
    static void holdName(const QString &path);
    static void releaseName(const QString &path);
    static bool isHeld(const QString &path);

    // True when path names a temporary file of a writer that ended before its commit (its process
    // is gone, or it is this process and no ReplacingFile here holds it); another writer's file in
    // use is never abandoned.
    static bool isAbandonedTemporary(const QString &path);

protected:
    qint64 writeData(const char *data, qint64 length) override;

private:
    ReplacingFile(QString target, QString temporary) : target_(std::move(target)), temporary_(std::move(temporary)) {}

    QString target_;
    QString temporary_;
    bool finished_ = false;
    bool written_ = false; // finishWriting() succeeded: the temporary file is whole and closed
    bool synced_ = false;  // and synced to disk (or on a file system that cannot sync)
    bool writeFailed_ = false;
    qint64 offered_ = 0; // bytes handed to writeData
    qint64 stored_ = 0;  // bytes it wrote; a commit needs all of them
    QString failure_; // why the first failed write failed
    bool underSeam_ = false; // made while failNextAfter's room was counted
};
