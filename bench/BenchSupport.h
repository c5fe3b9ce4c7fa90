#pragma once

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

// What the benchmark programs share: their scratch folder and the text files handed to peer tools.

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

// Times of one kind of step, reported as the median and the worst.
struct Timings {
    std::vector<double> ms;
    void report(benchmark::State &state, const char *name)
    {
        std::sort(ms.begin(), ms.end());
        if (ms.empty())
            return;
        state.counters[std::string(name) + "_median_ms"] = ms[ms.size() / 2];
        state.counters[std::string(name) + "_worst_ms"] = ms.back();
    }
};
