#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

// The bytes this process has read so far through read() and its kin, all threads together, from
// files, pipes and devices alike (Linux's /proc/self/io "rchar"); -1 where that is not available.
// What a stretch of a test read is the difference of two readings: work, not time, so a busy
// machine cannot change it.
inline qint64 bytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}
