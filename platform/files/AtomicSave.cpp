#include "platform/files/AtomicSave.h"

#include "platform/files/BinaryStream.h"
#include "platform/files/ReplacingFile.h"

#include <QFile>

#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AtomicSave {

namespace {

constexpr qint64 kChunk = 1 << 16;

QString describe(int code)
{
    switch (code) {
    case FolderItem::DiskFull: return QStringLiteral("The disk is full");
    case FolderItem::AccessDenied: return QStringLiteral("The file is locked or may not be written");
    case FolderItem::FileNotFound: return QStringLiteral("The file or its folder does not exist");
    case FolderItem::InvalidOperation: return QStringLiteral("The item cannot be written as a file");
    case FolderItem::BadName: return QStringLiteral("The name cannot be used for a file");
    default: return QStringLiteral("The file could not be written");
    }
}

// A native file that is missing or a regular file is replaced through a ReplacingFile. Others (a
// volume member, a device or pipe, which a rename would replace) are written through a stream.
bool replacedBeside(const FolderItem &file)
{
    if (file.IsVirtual())
        return false;
    struct stat st {};
    return ::stat(QFile::encodeName(file.NativePath()).constData(), &st) != 0 || S_ISREG(st.st_mode);
}

// The new content's destination, opened; the error text on failure.
QString openReplacement(const FolderItem &file, std::unique_ptr<ReplacingFile> *out)
{
    if (file.Exists() && file.Directory())
        return describe(FolderItem::InvalidOperation);
    if (file.Exists() && file.Locked())
        return describe(FolderItem::AccessDenied);
    int err = 0;
    *out = ReplacingFile::create(file.NativePath(), QIODevice::WriteOnly, &err);
    return *out ? QString() : QString::fromLocal8Bit(std::strerror(err));
}

QString writeThroughStream(const FolderItem &file, const QByteArray &bytes, const QString &fileType)
{
    FolderItem item = file;
    auto out = item.CreateBinaryFile(fileType);
    if (!out)
        return describe(item.LastErrorCode());
    out->Write(bytes);
    out->Close();
    return out->WriteError() ? describe(FolderItem::IOError) : QString();
}

QString finish(ReplacingFile &file)
{
    return file.commit() ? QString() : file.errorString();
}

} // namespace

QString write(const FolderItem &file, const QByteArray &bytes, const QString &fileType, Sync sync)
{
    if (!file)
        return QStringLiteral("There is no file to save to");
    if (!replacedBeside(file))
        return writeThroughStream(file, bytes, fileType);
    const bool replacing = file.Exists();
    std::unique_ptr<ReplacingFile> out;
    if (QString error = openReplacement(file, &out); !error.isEmpty())
        return error;
    if (out->write(bytes) != bytes.size()) {
        const QString error = out->errorString();
        out->discard();
        return error;
    }
    // Closed without a sync, the commit only renames (a failure here is the commit's to report).
    if (sync == Sync::WhenReplacing && !replacing)
        out->finishWriting(false);
    return finish(*out);
}

QString copy(const FolderItem &source, const FolderItem &target)
{
    if (!source || !target)
        return QStringLiteral("There is no file to copy");
    if (!source.Exists() || source.Directory())
        return describe(source.Exists() ? FolderItem::InvalidOperation : FolderItem::FileNotFound);
    if (source == target)
        return QString();
    if (source.IsVirtual() || !replacedBeside(target)) {
        FolderItem from = source;
        auto in = from.OpenAsBinaryFile(false);
        if (!in)
            return describe(from.LastErrorCode());
        const QByteArray bytes = in->Read(in->Length());
        in->Close();
        return write(target, bytes);
    }
    QFile in(source.NativePath());
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    const bool fresh = !target.Exists();
    std::unique_ptr<ReplacingFile> out;
    if (QString error = openReplacement(target, &out); !error.isEmpty())
        return error;
    // A new copy is as private as its source (a replaced one keeps the target's permissions).
    struct stat st {};
    if (fresh && ::fstat(in.handle(), &st) == 0)
        ::fchmod(out->handle(), st.st_mode & 0777);
    for (;;) {
        const QByteArray chunk = in.read(kChunk);
        if (in.error() != QFileDevice::NoError) {
            const QString error = in.errorString();
            out->discard();
            return error;
        }
        if (chunk.isEmpty())
            break;
        if (out->write(chunk) != chunk.size()) {
            const QString error = out->errorString();
            out->discard();
            return error;
        }
    }
    return finish(*out);
}

QString writeAll(const QList<Replacement> &files, const std::function<void(const FolderItem &)> &step)
{
    auto named = [](const FolderItem &file, const QString &why) {
        return QStringLiteral("\u201C") + file.Name() + QStringLiteral("\u201D: ") + why;
    };
    for (const Replacement &r : files) {
        if (!r.file)
            return QStringLiteral("There is no file to save to");
        if (!replacedBeside(r.file))
            return named(r.file, describe(FolderItem::InvalidOperation));
    }
    // Written and closed, not yet synced: one sync of the file system below serves them all, and
    // only when a file already there is replaced (a set of new files loses nothing old).
    std::vector<std::unique_ptr<ReplacingFile>> written;
    written.reserve(size_t(files.size()));
    bool replacing = false;
    for (const Replacement &r : files) {
        if (step)
            step(r.file);
        replacing = replacing || r.file.Exists();
        std::unique_ptr<ReplacingFile> out;
        if (QString error = openReplacement(r.file, &out); !error.isEmpty())
            return named(r.file, error);
        if (out->write(r.bytes) != r.bytes.size() || !out->finishWriting(false)) {
            const QString error = out->errorString();
            out->discard();
            return named(r.file, error);
        }
        written.push_back(std::move(out));
    }
    QStringList targets;
    QString syncedFolder;
    for (const auto &out : written) {
        targets.append(out->targetPath());
        const QString folder = out->targetPath().left(out->targetPath().lastIndexOf(QLatin1Char('/')) + 1);
        if (!replacing || folder == syncedFolder)
            continue;
        syncedFolder = folder;
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            const int synced = ::syncfs(fd);
            const int cause = errno;
            ::close(fd);
            if (synced != 0)
                return named(GetFolderItem(out->targetPath()), QString::fromLocal8Bit(std::strerror(cause)));
        }
    }
    for (const auto &out : written) {
        if (!out->commit(false))
            return named(GetFolderItem(out->targetPath()), out->errorString());
    }
    ReplacingFile::tidyFolders(targets);
    return QString();
}

} // namespace AtomicSave
