#include "platform/files/ReplacingFile.h"

#include "platform/files/FolderNames.h"
#include "platform/files/NativeName.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<qint64> nextFailureAfter{-1};
std::atomic<int> nextCreateFailure{0};
std::atomic<int> synced{0};
std::atomic<qint64> syncedBytes{0};
std::atomic<qint64> nextShortWrite{-1};

// The names this process's writers hold: no tidying here removes or completes them.
QMutex liveMutex;
QSet<QString> &liveNames()
{
    static QSet<QString> live;
    return live;
}

bool isHeldHere(const QString &path)
{
    const QMutexLocker lock(&liveMutex);
    return liveNames().contains(path);
}

QString errnoText(int e)
{
    return QString::fromLocal8Bit(std::strerror(e));
}

QByteArray fsPath(const QString &path)
{
    return NativeName::encode(path);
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

// The hidden temporary file's name for target, without its writer's part: "." and the first 40
// characters of the target's name.
QString temporaryStem(const QString &target)
{
    return QLatin1Char('.') + target.mid(target.lastIndexOf(QLatin1Char('/')) + 1).left(40);
}

bool allOf(QStringView text, int (*test)(int))
{
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [test](QChar c) { return c.unicode() < 128 && test(c.unicode()); });
}

// A temporary file's name taken apart: the stem, then "." and the writer's process id, then "."
// and eight hexadecimal digits, then ".tmp". Names of earlier versions have no process id.
struct TemporaryName {
    QString stem; // empty when the name is no temporary file's
    qint64 pid = 0; // 0: not known
};

TemporaryName parseTemporary(const QString &name)
{
    if (name.size() < 14 || !name.startsWith(QLatin1Char('.')) || !name.endsWith(QLatin1String(".tmp")))
        return {};
    const qsizetype dot = name.size() - 13;
    if (name[dot] != QLatin1Char('.') || !allOf(QStringView(name).mid(dot + 1, 8), isxdigit))
        return {};
    const QString front = name.left(dot);
    const qsizetype pidDot = front.lastIndexOf(QLatin1Char('.'));
    if (pidDot > 0 && allOf(QStringView(front).mid(pidDot + 1), isdigit)) {
        bool ok = false;
        const qint64 pid = front.mid(pidDot + 1).toLongLong(&ok);
        if (ok && pid > 0)
            return {front.left(pidDot), pid};
    }
    return {front, 0};
}

// True when the writer of the temporary file at path has ended without its commit: its process
// is gone, or it is this process and no writer here holds the file. A file of an earlier version
// names no writer and counts as left behind.
bool leftBehind(const QString &path, qint64 pid)
{
    if (pid == qint64(::getpid()))
        return !isHeldHere(path);
    if (pid > 0 && pid <= qint64(INT_MAX))
        return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
    return pid == 0;
}

// Removes the temporaries of the targets in folder, other than keep, that their writers left
// behind; another writer's file in use is left alone.
void removeStaleTemporaries(const QString &folder, const QStringList &targets, const QString &keep)
{
    QSet<QString> stems;
    QStringList names;
    for (const QString &target : targets) {
        const QString stem = temporaryStem(target);
        if (!stems.contains(stem))
            names += FolderNames::startingWith(folder, stem + QLatin1Char('.'));
        stems.insert(stem);
    }
    for (const QString &name : names) {
        const TemporaryName parsed = parseTemporary(name);
        if (parsed.stem.isEmpty() || !stems.contains(parsed.stem))
            continue;
        const QString path = folder + (folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + name;
        if (path != keep && leftBehind(path, parsed.pid))
            ::unlink(fsPath(path).constData());
    }
}

} // namespace

std::unique_ptr<ReplacingFile> ReplacingFile::create(const QString &targetPath, QIODevice::OpenMode mode, int *err,
                                                     bool throughLink)
{
    QString target = targetPath;
    struct stat st {};
    const bool link = ::lstat(fsPath(target).constData(), &st) == 0 && S_ISLNK(st.st_mode);
    if (link && throughLink) {
        const QString resolved = NativeName::canonical(target);
        if (!resolved.isEmpty())
            target = resolved;
    }
    // A link replaced itself hands the new file nothing of the file it leads to.
    const bool replacing = !(link && !throughLink) && ::stat(fsPath(target).constData(), &st) == 0;
    if (replacing && S_ISDIR(st.st_mode)) {
        *err = EISDIR;
        return nullptr;
    }

    // Found now rather than by the rename at the end, after all the writing.
    if (NativeName::encode(target.mid(target.lastIndexOf(QLatin1Char('/')) + 1)).size() > NAME_MAX) {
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
            + QStringLiteral(".%1.%2.tmp").arg(qint64(::getpid())).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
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
        holdName(temporary);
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
    releaseName(temporary_);
}

void ReplacingFile::holdName(const QString &path)
{
    const QMutexLocker lock(&liveMutex);
    liveNames().insert(path);
}

void ReplacingFile::releaseName(const QString &path)
{
    const QMutexLocker lock(&liveMutex);
    liveNames().remove(path);
}

bool ReplacingFile::isHeld(const QString &path)
{
    return isHeldHere(path);
}

bool ReplacingFile::isAbandonedTemporary(const QString &path)
{
    const TemporaryName parsed = parseTemporary(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
    return !parsed.stem.isEmpty() && leftBehind(path, parsed.pid);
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

qint64 ReplacingFile::syncedBytesSoFar()
{
    return syncedBytes;
}

void ReplacingFile::shortenNextWrite(qint64 bytes)
{
    nextShortWrite = bytes < 0 ? -1 : bytes;
}

qint64 ReplacingFile::writeData(const char *data, qint64 length)
{
    if (writeFailed_)
        return -1;
    offered_ += length;
    qint64 allowed = length;
    const qint64 room = underSeam_ ? nextFailureAfter.load() : -1;
    if (room >= 0)
        allowed = std::min(length, room);
    if (const qint64 shortened = nextShortWrite.exchange(-1); shortened >= 0 && shortened < allowed) {
        // As a disk or a stream may: fewer bytes taken, and no error said.
        errno = 0;
        const qint64 n = shortened > 0 ? QFile::writeData(data, shortened) : 0;
        stored_ += std::max<qint64>(n, 0);
        return n;
    }
    // A short write (a full disk, the file size limit) reports no error of its own: writing the
    // rest either completes or fails with the system's reason, which is kept.
    qint64 written = 0;
    while (written < allowed) {
        errno = 0;
        const qint64 n = QFile::writeData(data + written, allowed - written);
        if (n > 0) {
            written += n;
            stored_ += n;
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
    // A write that took fewer bytes than it was given, without an error, or a file shorter than
    // what was taken: the new content is not whole, whatever the caller made of the write.
    if (ok && stored_ != offered_) {
        ok = false;
        why = QStringLiteral("only %1 of %2 bytes were written").arg(stored_).arg(offered_);
    }
    struct stat st {};
    if (ok && !(openMode() & QIODevice::ReadOnly) && ::fstat(handle(), &st) == 0 && qint64(st.st_size) != stored_) {
        ok = false;
        why = QStringLiteral("only %1 of %2 bytes were written").arg(qint64(st.st_size)).arg(stored_);
    }
    // A file system that cannot sync says so with EINVAL or ENOSYS: that is no failed write.
    if (ok && sync) {
        synced_ = true;
        if (::fsync(handle()) == 0) {
            ++synced;
            syncedBytes += stored_;
        }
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
