#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

// The growth of this process's peak resident memory over a stretch of a test, in bytes: the peak is
// reset at construction (Linux's clear_refs); -1 where that is not available.
class PeakMemory {
public:
    PeakMemory()
    {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        available_ = reset.open(QIODevice::WriteOnly) && reset.write("5") == 1;
        base_ = field("VmRSS:");
    }
    qint64 growth() const { return available_ && base_ >= 0 ? field("VmHWM:") - base_ : -1; }

private:
    static qint64 field(const char *name)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith(name))
                return line.mid(qstrlen(name)).trimmed().split(' ').value(0).toLongLong() * 1024;
        }
        return -1;
    }
    bool available_ = false;
    qint64 base_ = -1;
};
