#include "platform/files/ReplacingFile.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<qint64> nextFailureAfter{-1};
std::atomic<int> nextCreateFailure{0};
std::atomic<int> synced{0};

QString errnoText(int e)
{
    return QString::fromLocal8Bit(std::strerror(e));
}

QByteArray fsPath(const QString &path)
{
    return QFile::encodeName(path);
}

QString folderOf(const QString &path)
{
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// Makes the rename itself durable; file systems that cannot sync a folder are no failure.
void syncFolder(const QString &folder)
{
    const int fd = ::open(fsPath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The hidden temporary file's name for target, without its random part: "." and the first 40
// characters of the target's name.
QString temporaryStem(const QString &target)
{
    return QLatin1Char('.') + target.mid(target.lastIndexOf(QLatin1Char('/')) + 1).left(40);
}

// The stem of the temporary file name when name is one ("." and eight hexadecimal digits, then
// ".tmp" after it); empty otherwise.
QString stemOfTemporary(const QString &name)
{
    if (name.size() < 14 || !name.startsWith(QLatin1Char('.')) || !name.endsWith(QLatin1String(".tmp")))
        return QString();
    const qsizetype dot = name.size() - 13;
    if (name[dot] != QLatin1Char('.'))
        return QString();
    const QString middle = name.mid(dot + 1, 8);
    if (!std::all_of(middle.begin(), middle.end(), [](QChar c) { return isxdigit(c.unicode()) && c.unicode() < 128; }))
        return QString();
    return name.left(dot);
}

// Removes the temporaries of the targets in folder, other than keep. They belong to writers that
// ended before their commit.
void removeStaleTemporaries(const QString &folder, const QStringList &targets, const QString &keep)
{
    QSet<QString> stems;
    for (const QString &target : targets)
        stems.insert(temporaryStem(target));
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString stem = stemOfTemporary(name);
        if (stem.isEmpty() || !stems.contains(stem))
            continue;
        const QString path = dir.filePath(name);
        if (path != keep)
            ::unlink(fsPath(path).constData());
    }
}

} // namespace

std::unique_ptr<ReplacingFile> ReplacingFile::create(const QString &targetPath, QIODevice::OpenMode mode, int *err)
{
    QString target = targetPath;
    struct stat st {};
    if (::lstat(fsPath(target).constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        const QString resolved = QFileInfo(target).canonicalFilePath();
        if (!resolved.isEmpty())
            target = resolved;
    }
    const bool replacing = ::stat(fsPath(target).constData(), &st) == 0;
    if (replacing && S_ISDIR(st.st_mode)) {
        *err = EISDIR;
        return nullptr;
    }

    // Found now rather than by the rename at the end, after all the writing.
    if (QFile::encodeName(target.mid(target.lastIndexOf(QLatin1Char('/')) + 1)).size() > NAME_MAX) {
        *err = ENAMETOOLONG;
        return nullptr;
    }
    if (const int refused = nextCreateFailure.exchange(0)) {
        *err = refused;
        return nullptr;
    }
    const QString folder = folderOf(target);
    // Short enough that the longest file name still leaves room for the suffix.
    const QString stem = temporaryStem(target);
    const int access = (mode & QIODevice::ReadOnly) ? O_RDWR : O_WRONLY;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString temporary = folder + (folder == QLatin1String("/") ? QString() : QStringLiteral("/")) + stem
            + QStringLiteral(".%1.tmp").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        // 0666 so that the umask decides a new file's permissions as it would for any file.
        const int fd = ::open(fsPath(temporary).constData(), access | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            *err = errno;
            return nullptr;
        }
        if (replacing)
            ::fchmod(fd, st.st_mode & 07777);
        std::unique_ptr<ReplacingFile> file(new ReplacingFile(target, temporary));
        file->underSeam_ = nextFailureAfter >= 0;
        if (!file->open(fd, mode, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            ::unlink(fsPath(temporary).constData());
            file->finished_ = true;
            *err = EIO;
            return nullptr;
        }
        *err = 0;
        return file;
    }
    *err = EEXIST;
    return nullptr;
}

ReplacingFile::~ReplacingFile()
{
    discard();
}

void ReplacingFile::failNextAfter(qint64 bytes)
{
    nextFailureAfter = bytes < 0 ? -1 : bytes;
}

void ReplacingFile::failNextCreate(int err)
{
    nextCreateFailure = err;
}

int ReplacingFile::syncedSoFar()
{
    return synced;
}

qint64 ReplacingFile::writeData(const char *data, qint64 length)
{
    if (writeFailed_)
        return -1;
    qint64 allowed = length;
    const qint64 room = underSeam_ ? nextFailureAfter.load() : -1;
    if (room >= 0)
        allowed = std::min(length, room);
    // A short write (a full disk, the file size limit) reports no error of its own: writing the
    // rest either completes or fails with the system's reason, which is kept.
    qint64 written = 0;
    while (written < allowed) {
        errno = 0;
        const qint64 n = QFile::writeData(data + written, allowed - written);
        if (n > 0) {
            written += n;
            continue;
        }
        const int cause = errno;
        writeFailed_ = true;
        failure_ = error() != QFileDevice::NoError ? errorString() : errnoText(cause != 0 ? cause : EIO);
        setErrorString(failure_);
        return written > 0 ? written : -1;
    }
    if (room >= 0) {
        nextFailureAfter = room - written;
        if (written < length) {
            nextFailureAfter = -1;
            writeFailed_ = true;
            failure_ = errnoText(ENOSPC);
            setErrorString(failure_);
            return written > 0 ? written : -1;
        }
    }
    return written;
}

bool ReplacingFile::finishWriting(bool sync)
{
    if (finished_ || written_)
        return written_;
    QString why;
    bool ok = isOpen() && !writeFailed_ && error() == QFileDevice::NoError;
    if (!ok)
        why = failure_.isEmpty() ? errorString() : failure_;
    if (ok && !flush()) {
        ok = false;
        why = failure_.isEmpty() ? errorString() : failure_;
    }
    // A file system that cannot sync says so with EINVAL or ENOSYS: that is no failed write.
    if (ok && sync) {
        synced_ = true;
        if (::fsync(handle()) == 0)
            ++synced;
        else if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
            ok = false;
            why = errnoText(errno);
        }
    }
    QFile::close();
    if (ok && error() != QFileDevice::NoError) {
        ok = false;
        why = errorString();
    }
    if (!ok) {
        ::unlink(fsPath(temporary_).constData());
        setErrorString(why.isEmpty() ? errnoText(EIO) : why);
        finished_ = true;
        return false;
    }
    written_ = true;
    return true;
}

bool ReplacingFile::commit()
{
    return commit(true);
}

bool ReplacingFile::commit(bool tidy)
{
    if (finished_)
        return false;
    if (!finishWriting(true))
        return false;
    if (::rename(fsPath(temporary_).constData(), fsPath(target_).constData()) != 0) {
        const QString why = errnoText(errno);
        ::unlink(fsPath(temporary_).constData());
        setErrorString(why);
        finished_ = true;
        return false;
    }
    if (tidy) {
        if (synced_)
            syncFolder(folderOf(target_));
        removeStaleTemporaries(folderOf(target_), {target_}, temporary_);
    }
    finished_ = true;
    return true;
}

void ReplacingFile::tidyFolders(const QStringList &targets)
{
    QMap<QString, QStringList> byFolder;
    for (const QString &target : targets)
        byFolder[folderOf(target)].append(target);
    for (auto it = byFolder.cbegin(); it != byFolder.cend(); ++it) {
        syncFolder(it.key());
        removeStaleTemporaries(it.key(), it.value(), QString());
    }
}

void ReplacingFile::discard()
{
    if (finished_)
        return;
    if (!written_)
        QFile::close();
    ::unlink(fsPath(temporary_).constData());
    finished_ = true;
}
