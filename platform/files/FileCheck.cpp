#include "platform/files/FileCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <sys/stat.h>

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

} // namespace FileCheck
