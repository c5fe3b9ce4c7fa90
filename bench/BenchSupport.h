#pragma once

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

// What the benchmark programs share: their scratch folder, the text files handed to peer tools
// and the peak memory beside each time.

// The novel-sized document most benchmarks work on.
constexpr int kNovelSections = 500;
constexpr int kNovelWords = 1000000;
constexpr int kNovelWordsPerSection = kNovelWords / kNovelSections;

// One scratch folder for the whole run, removed at exit.
inline QTemporaryDir &benchFolder()
{
    static QTemporaryDir dir;
    return dir;
}

inline QString inBenchFolder(const QString &name) { return benchFolder().path() + QStringLiteral("/") + name; }

// `text` written to `path` with its CR line ends made LF, as a command-line tool reads text.
inline void writeLfText(const QString &path, QString text, bool latin1 = false)
{
    text.replace(QChar(13), QChar(10));
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(latin1 ? text.toLatin1() : text.toUtf8());
}

// The tool's path, or empty after marking the benchmark skipped when it is not installed.
inline QString toolOrSkip(benchmark::State &state, const QString &tool)
{
    const QString exe = QStandardPaths::findExecutable(tool);
    if (exe.isEmpty()) {
        const std::string message = (tool + QStringLiteral(" is not installed")).toStdString();
        state.SkipWithError(message.c_str()); // copied by the state
    }
    return exe;
}

// The benchmark's loop timing the tool on `arguments`, each run waited for; skipped when the tool
// is not installed, marked failed when a run fails.
inline void peer(benchmark::State &state, const QString &tool, const QStringList &arguments)
{
    const QString exe = toolOrSkip(state, tool);
    if (exe.isEmpty())
        return;
    for (auto _ : state) {
        QProcess process;
        process.start(exe, arguments);
        if (!process.waitForFinished(-1) || process.exitCode() != 0)
            state.SkipWithError("the peer failed");
    }
}

// Runs the tool at `exe` on `arguments` with its standard output going to the file `output`, and
// waits for it to end.
inline void runToolInto(const QString &exe, const QStringList &arguments, const QString &output)
{
    QProcess process;
    process.setStandardOutputFile(output);
    process.start(exe, arguments);
    process.waitForFinished(-1);
}

// `count` words taken in turn from `words`, `word` counting across calls: each word followed by
// a blank, or by a CR where it ends a paragraph of `perParagraph` words.
inline QString cycledWords(const QStringList &words, int &word, int count, int perParagraph)
{
    QString text;
    for (int w = 0; w < count; ++w, ++word) {
        text += words[word % words.size()];
        text += (word + 1) % perParagraph == 0 ? QChar(13) : QChar(32);
    }
    return text;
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

// This process's peak resident set (VmHWM) in MiB since it started or since the last
// restartPeakResident(); 0 when the system does not tell.
inline double peakResidentMiB()
{
    return std::max(0L, statusKb("VmHWM:")) / 1024.0;
}

// Starts the peak resident set anew from what is resident now, so that the next benchmark's
// peak is its own and not an earlier one's (the kernel's clear_refs, "5").
inline void restartPeakResident()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The console report with each benchmark's peak memory beside its time: the counter peak_MiB,
// the process's peak resident set while the benchmark ran (what it had made before stays
// resident and counts, as it would for a user), which peakStartingWith() gives afterwards.
class PeakMemoryConsole : public benchmark::ConsoleReporter {
public:
    bool ReportContext(const Context &context) override
    {
        restartPeakResident();
        return ConsoleReporter::ReportContext(context);
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        const bool timed = std::any_of(runs.cbegin(), runs.cend(), [](const Run &run) {
            return run.run_type == Run::RT_Iteration;
        });
        if (!timed) {
            // The aggregates of the repetitions reported a moment ago: their peak beside them.
            std::vector<Run> shown = runs;
            for (Run &run : shown)
                run.counters["peak_MiB"] = benchmark::Counter(lastPeak_);
            ConsoleReporter::ReportRuns(shown);
            return;
        }
        const double peak = peakResidentMiB();
        lastPeak_ = peak;
        std::vector<Run> shown = runs;
        for (Run &run : shown) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            run.counters["peak_MiB"] = benchmark::Counter(peak);
            peaks[run.benchmark_name()] = peak;
        }
        ConsoleReporter::ReportRuns(shown);
        restartPeakResident();
    }

    // The peak memory (MiB) of the first benchmark whose name starts with `prefix`; 0 when none ran.
    double peakStartingWith(const std::string &prefix) const
    {
        for (const auto &[name, peak] : peaks) {
            if (name.rfind(prefix, 0) == 0)
                return peak;
        }
        return 0;
    }

    std::map<std::string, double> peaks;

private:
    double lastPeak_ = 0;
};

// The median of `values` (the mean of the middle two when their number is even); 0 when empty.
inline double medianOf(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Times of one kind of step, reported as the median and the worst.
struct Timings {
    std::vector<double> ms;
    void report(benchmark::State &state, const char *name)
    {
        std::sort(ms.begin(), ms.end());
        if (ms.empty())
            return;
        state.counters[std::string(name) + "_median_ms"] = medianOf(ms);
        state.counters[std::string(name) + "_worst_ms"] = ms.back();
    }
};
