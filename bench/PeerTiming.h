#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

// Timing a peer tool beside our benchmarks: the console report that also keeps each run's time,
// and the best of three runs of a tool.
class KeepTimes : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }

    // The time of the first benchmark whose name starts with `prefix`, in its unit; 0 when none ran.
    double timeStartingWith(const std::string &prefix) const
    {
        for (const auto &[name, time] : times) {
            if (name.rfind(prefix, 0) == 0)
                return time;
        }
        return 0;
    }

    std::map<std::string, double> times;
};

// The best of three runs of the tool, in ms; negative when it is not installed or fails.
inline double timeTool(const QString &tool, const QStringList &arguments)
{
    const QString exe = QStandardPaths::findExecutable(tool);
    if (exe.isEmpty())
        return -1;
    double best = -1;
    for (int i = 0; i < 3; ++i) {
        QProcess p;
        QElapsedTimer t;
        t.start();
        p.start(exe, arguments);
        if (!p.waitForFinished(600000) || p.exitCode() != 0)
            return -1;
        const double ms = double(t.nsecsElapsed()) / 1e6;
        best = best < 0 ? ms : std::min(best, ms);
    }
    return best;
}

// A figure of this process's /proc status in KB (VmRSS:, VmHWM: ...); -1 when not found.
inline long statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The peak resident memory of a peer tool, in KB, as GNU time reports it; negative when either
// is missing. Measured by a process of its own: a child spawned from this one would count this
// process's pages as its own peak.
inline long peerPeakKb(const QString &tool, const QStringList &arguments)
{
    const QString exe = QStandardPaths::findExecutable(tool);
    if (exe.isEmpty() || !QFileInfo::exists(QStringLiteral("/usr/bin/time")))
        return -1;
    QProcess p;
    p.start(QStringLiteral("/usr/bin/time"), QStringList{QStringLiteral("-f"), QStringLiteral("%M"), exe} + arguments);
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return -1;
    bool ok = false;
    const long kb = p.readAllStandardError().trimmed().split('\n').last().toLong(&ok);
    return ok ? kb : -1;
}
