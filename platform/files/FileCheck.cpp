/*
 * Tells what kind of file a path names, words the reasons for refusing it, and reads a file whole
 * within a limit. The quick checks look at the path with stat, while readWhole opens the file
 * first and judges the open descriptor, so that what was checked is what is read. openForReading
 * reports through *err and *notAFile, which readWhole turns into an Outcome and a sentence. Both
 * routes share the message functions, so an obstacle is worded alike in either.
 */
#include "platform/files/FileCheck.h"

#include "platform/files/NativeName.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileCheck {

namespace {

bool statOf(const QString &path, struct stat &info)
{
    const QByteArray native = NativeName::encode(path);
    // A path that encodes to nothing counts as missing.
    return !native.isEmpty() && ::stat(native.constData(), &info) == 0;
}

QString quoted(const QString &path)
{
    return QStringLiteral("\u201c%1\u201d").arg(NativeName::display(QFileInfo(path).fileName()));
}

QString missingMessage(const QString &path)
{
    return QStringLiteral("%1 does not exist.").arg(quoted(path));
}

} // namespace

Kind kindOf(const QString &path)
{
    struct stat info {};
    if (!statOf(path, info))
        return Kind::Missing;
    return S_ISREG(info.st_mode) ? Kind::Regular : Kind::Other;
}

QString refusal(const QString &path, qint64 limit)
{
    struct stat info {};
    if (!statOf(path, info))
        return missingMessage(path);
    if (!S_ISREG(info.st_mode))
        return notAFileMessage(path);
    // A file of exactly limit bytes passes; a negative limit turns the check off.
    if (limit >= 0 && static_cast<qint64>(info.st_size) > limit)
        return tooLargeMessage(path, info.st_size, limit);
    return QString();
}

QString notWritableReason(const QString &path)
{
    const QByteArray native = NativeName::encode(path);
    if (native.isEmpty() || ::access(native.constData(), W_OK) == 0)
        return QString();
    // Kept at once, because later calls may change errno.
    const int cause = errno;
    return cause == EACCES || cause == EPERM || cause == ENOENT ? QString() : QString::fromLocal8Bit(std::strerror(cause));
}

std::unique_ptr<QFile> openForReading(const QString &path, int *err, bool *notAFile)
{
    *err = 0;
    *notAFile = false;
    const QByteArray native = NativeName::encode(path);
    // O_NONBLOCK lets the open of a FIFO return at once; it is taken off again below, when the
    // file has proved to be a regular one.
    const int fd = native.isEmpty() ? -1 : ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *err = native.isEmpty() ? ENOENT : errno;
        // A socket refuses every open (ENXIO); it is no file either.
        struct stat info {};
        *notAFile = !native.isEmpty() && ::stat(native.constData(), &info) == 0 && !S_ISREG(info.st_mode);
        return nullptr;
    }
    struct stat info {};
    // Asked of the descriptor, not the path, so that a file swapped in after the open cannot pass
    // for the one checked. *err stays 0 here, so callers look at *notAFile first.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        *notAFile = true;
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    auto file = std::make_unique<QFile>();
    // With AutoCloseHandle the QFile owns fd once open succeeds; until then it must be closed by
    // hand.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        *err = EIO;
        return nullptr;
    }
    return file;
}

QString notAFileMessage(const QString &path)
{
    return QStringLiteral("%1 cannot be opened: it is not a file (a pipe, a device or a socket).").arg(quoted(path));
}

bool isPipeDeviceOrSocket(const QString &path)
{
    struct stat info {};
    return statOf(path, info) && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

QString notAFileToWriteMessage(const QString &path)
{
    return QStringLiteral("%1 cannot be written: it is not a file (a pipe, a device or a socket).").arg(quoted(path));
}

bool readAtMost(QIODevice &in, qint64 limit, QByteArray *bytes, bool *tooLarge)
{
    constexpr qint64 kChunk = 1 << 20;
    bytes->clear();
    if (tooLarge)
        *tooLarge = false;
    QByteArray read;
    const qint64 claimed = in.isSequential() ? 0 : in.size() - in.pos();
    // The claimed size only saves reallocations, and is used only within the limit, so that a
    // false claim cannot ask for huge memory.
    if (claimed > 0 && claimed <= limit)
        read.reserve(claimed);
    for (;;) {
        const qint64 before = read.size();
        // One byte more than limit is asked for, which is how an excess shows. With limit 10, the
        // first read asks for 11: getting 11 means too large, while 10 followed by a read of 0 is
        // a full success.
        const qint64 want = std::min(kChunk, limit + 1 - before);
        // Doubling keeps the total copying in proportion to the size read, however small the
        // pieces.
        if (read.capacity() < before + want)
            read.reserve(std::max(2 * read.capacity(), before + want));
        read.resize(before + want);
        const qint64 n = in.read(read.data() + before, want);
        if (n < 0) {
            bytes->clear();
            return false;
        }
        read.resize(before + n);
        if (read.size() > limit) {
            if (tooLarge)
                *tooLarge = true;
            return false;
        }
        if (n == 0)
            break;
    }
    *bytes = std::move(read);
    return true;
}

QString tooLargeMessage(const QString &path, qint64 size, qint64 limit)
{
    const QLocale c = QLocale::c();
    return QStringLiteral("%1 is too large to read (%2; at most %3).")
        .arg(quoted(path), c.formattedDataSize(size, 1, QLocale::DataSizeTraditionalFormat),
             c.formattedDataSize(limit, 0, QLocale::DataSizeTraditionalFormat));
}

WholeFile readWhole(const QString &path, qint64 limit)
{
    WholeFile whole;
    int err = 0;
    bool notAFile = false;
    const std::unique_ptr<QFile> in = openForReading(path, &err, &notAFile);
    // Comes before the test of in, which is null in this case too.
    if (notAFile) {
        whole.outcome = Outcome::NotAFile;
        whole.refusal = notAFileMessage(path);
        return whole;
    }
    if (!in) {
        whole.outcome = err == ENOENT ? Outcome::Missing : Outcome::Failed;
        whole.refusal = err == ENOENT ? missingMessage(path)
                                      : QStringLiteral("%1 cannot be read: %2.").arg(quoted(path), QString::fromLocal8Bit(std::strerror(err)));
        return whole;
    }
    const qint64 claimed = in->size();
    // readAtMost can still set tooLarge later, for a file that grew after its size was taken.
    bool tooLarge = claimed > limit;
    if (!tooLarge && readAtMost(*in, limit, &whole.bytes, &tooLarge)) {
        whole.outcome = Outcome::Read;
        return whole;
    }
    whole.bytes.clear();
    whole.outcome = tooLarge ? Outcome::TooLarge : Outcome::Failed;
    // A file that grew while being read may have claimed less than limit; limit + 1 is then the
    // least it is known to hold.
    whole.refusal = tooLarge ? tooLargeMessage(path, std::max(claimed, limit + 1), limit)
                             : QStringLiteral("%1 cannot be read: %2.").arg(quoted(path), in->errorString());
    return whole;
}

} // namespace FileCheck
