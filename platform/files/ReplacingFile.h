#pragma once

#include <QFile>
#include <QString>

#include <memory>

// The new content of a native file, written beside it: the bytes go to a hidden temporary file
// in the target's folder, and commit() flushes that file to disk and renames it over the target
// in one step. Until then the target keeps its old content, and a failure anywhere (disk full, a
// write error, the rename) leaves it so. Released without a commit, the temporary file is
// removed. A symlink target is replaced where it points, so the link stays; an existing target's
// permissions go to the new file.
class ReplacingFile : public QFile {
public:
    // The temporary file opened in mode (WriteOnly or ReadWrite); nullptr with *err the errno
    // when it cannot be made.
    static std::unique_ptr<ReplacingFile> create(const QString &target, QIODevice::OpenMode mode, int *err);
    ~ReplacingFile() override;

    // Flushes and syncs the bytes, then renames them over the target and syncs its folder. False,
    // the target as it was and the temporary file gone, when any step fails. Closes the device.
    bool commit();
    // Closes the device and removes the temporary file; the target stays as it was.
    void discard();

    const QString &targetPath() const { return target_; }
    const QString &temporaryPath() const { return temporary_; }

private:
    ReplacingFile(QString target, QString temporary) : target_(std::move(target)), temporary_(std::move(temporary)) {}

    QString target_;
    QString temporary_;
    bool finished_ = false;
};
