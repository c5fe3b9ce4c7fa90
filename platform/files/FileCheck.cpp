#include "platform/files/FileCheck.h"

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
    const QByteArray native = QFile::encodeName(path);
    return !native.isEmpty() && ::stat(native.constData(), &info) == 0;
}

QString quoted(const QString &path)
{
    return QStringLiteral("\u201c%1\u201d").arg(QFileInfo(path).fileName());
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
        return QStringLiteral("%1 does not exist.").arg(quoted(path));
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("%1 is not a regular file.").arg(quoted(path));
    if (limit >= 0 && static_cast<qint64>(info.st_size) > limit) {
        const QLocale c = QLocale::c();
        return QStringLiteral("%1 is too large to read (%2; at most %3).")
            .arg(quoted(path), c.formattedDataSize(info.st_size, 1, QLocale::DataSizeTraditionalFormat),
                 c.formattedDataSize(limit, 0, QLocale::DataSizeTraditionalFormat));
    }
    return QString();
}

QString notWritableReason(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty() || ::access(native.constData(), W_OK) == 0)
        return QString();
    const int cause = errno;
    return cause == EACCES || cause == EPERM || cause == ENOENT ? QString() : QString::fromLocal8Bit(std::strerror(cause));
}

std::unique_ptr<QFile> openForReading(const QString &path, int *err, bool *notAFile)
{
    *err = 0;
    *notAFile = false;
    const QByteArray native = QFile::encodeName(path);
    const int fd = native.isEmpty() ? -1 : ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *err = native.isEmpty() ? ENOENT : errno;
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        *notAFile = true;
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    auto file = std::make_unique<QFile>();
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

bool readAtMost(QIODevice &in, qint64 limit, QByteArray *bytes, bool *tooLarge)
{
    constexpr qint64 kChunk = 1 << 20;
    bytes->clear();
    if (tooLarge)
        *tooLarge = false;
    QByteArray read;
    const qint64 claimed = in.isSequential() ? 0 : in.size() - in.pos();
    if (claimed > 0 && claimed <= limit)
        read.reserve(claimed);
    for (;;) {
        const qint64 before = read.size();
        const qint64 want = std::min(kChunk, limit + 1 - before);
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

} // namespace FileCheck
