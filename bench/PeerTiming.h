#pragma once

#include "bench/BenchSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Timing a peer tool beside our benchmarks: the console report (with each benchmark's peak
// memory) that also keeps each benchmark's time, the median of its repetitions, and the median of
// three runs of a tool.
class KeepTimes : public PeakMemoryConsole {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        PeakMemoryConsole::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                std::vector<double> &kept = samples[run.benchmark_name()];
                kept.push_back(run.GetAdjustedRealTime());
                times[run.benchmark_name()] = medianOf(kept);
            }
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

    // The peer's time beside ours (ms): the median of its benchmark `peerBenchmark` when that
    // ran; when a filter left it out, the median of three runs of `tool` on `arguments()` timed
    // here, since an installed peer is compared whatever ran (timeTool, with highestSuccess).
    // kNotInstalled or kFailed when there is no time.
    double peerTime(const std::string &peerBenchmark, const QString &tool,
                    const std::function<QStringList()> &arguments, int highestSuccess = 0) const;

    // One row: what, our median and peak memory, the peer's time and the ratio ours / peer, the
    // aim when there is one. A peer without a time: peerTime()'s kNotInstalled or kFailed.
    void printBeside(const char *what, const std::string &ours, const char *peerName, double theirs,
                     const char *aim = nullptr) const
    {
        printBeside(what, ours, peerName, std::function<double()>([theirs] { return theirs; }), aim);
    }

    // The same with the peer timed by `theirs` only when ours ran.
    void printBeside(const char *what, const std::string &ours, const char *peerName,
                     const std::function<double()> &theirs, const char *aim = nullptr) const
    {
        const double mine = timeStartingWith(ours);
        std::printf("%s: ours %.1f ms, peak %.1f MiB", what, mine, peakStartingWith(ours));
        const double peer = mine > 0 ? theirs() : 0;
        if (mine <= 0)
            std::printf(" (did not run)");
        else if (peer > 0)
            std::printf("; %s %.1f ms; ours / %s %.3f", peerName, peer, peerName, mine / peer);
        else
            std::printf("; %s %s, not compared", peerName, peer == kNotInstalled ? "not installed" : "failed");
        if (aim)
            std::printf(" (aim: %s)", aim);
        std::printf("\n");
    }

    // Our time at four times the input and its growth over the input's (linear: about 4).
    void printGrowth(const char *what, const std::string &one, const std::string &four) const
    {
        const double small = timeStartingWith(one);
        const double large = timeStartingWith(four);
        std::printf("  %s at 4x the novel: %.1f ms, peak %.1f MiB, growth %.2f (aim: at most 4.4)\n", what, large,
                    peakStartingWith(four), small > 0 ? large / small : 0.0);
    }

    static constexpr double kNotInstalled = -1;
    static constexpr double kFailed = -2;

    // Each benchmark's time, the median of its repetitions (one run of Repetitions(n) each).
    std::map<std::string, double> times;
    std::map<std::string, std::vector<double>> samples;

private:
    // The peers timed here, by their command line: each is timed once however many rows show it.
    mutable std::map<QStringList, double> peersTimedHere_;
};

// The median of three runs of the tool, in ms; negative when it is not installed or fails (ends
// by a signal or with an exit code above highestSuccess: grep, for one, ends with 1 when it
// finds nothing).
inline double timeTool(const QString &tool, const QStringList &arguments, int highestSuccess = 0)
{
    const QString exe = QStandardPaths::findExecutable(tool);
    if (exe.isEmpty())
        return -1;
    std::vector<double> ms;
    for (int i = 0; i < 3; ++i) {
        QProcess p;
        QElapsedTimer t;
        t.start();
        p.start(exe, arguments);
        if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() > highestSuccess)
            return -1;
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return medianOf(ms);
}

inline double KeepTimes::peerTime(const std::string &peerBenchmark, const QString &tool,
                                  const std::function<QStringList()> &arguments, int highestSuccess) const
{
    const double kept = peerBenchmark.empty() ? 0 : timeStartingWith(peerBenchmark);
    if (kept > 0)
        return kept;
    if (QStandardPaths::findExecutable(tool).isEmpty())
        return kNotInstalled;
    const QStringList command = QStringList{tool} + arguments();
    const auto timed = peersTimedHere_.find(command);
    if (timed != peersTimedHere_.end())
        return timed->second;
    const double here = timeTool(tool, command.mid(1), highestSuccess);
    return peersTimedHere_[command] = here > 0 ? here : kFailed;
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
