// Counting a document of 1,000,000 words of the corpus's real prose, beside wc on the same text.
//
//   bench_counting      prints each figure, then wc's time and the ratios
//
// CountAllKinds takes characters, paragraphs, words and sentences in one pass (what the
// statistics count for a selection and a section's record); CountWords is the word count alone
// through countEm; QuickWords the old six-characters-a-word estimate; InfoLine the info line's
// counts, the statistics window's. wc counts lines, words and bytes of the
// same text written as UTF-8 with line feeds, read from a file each round.

#include "bench/BenchProse.h"
#include "bench/BenchSupport.h"
#include "bench/PeerTiming.h"

#include "src/statistics/Statistics.h"

#include <QFileInfo>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kWords = kNovelWords;

// The corpus novel's paragraphs in turn to 1,000,000 words, each ended by a return.
const QString &documentText()
{
    static const QString text = proseNovelText(kWords);
    return text;
}

Statistics::TextCounts lastCounts;

void CountAllKinds(benchmark::State &state)
{
    const QString &text = documentText();
    for (auto _ : state) {
        lastCounts = Statistics::countAll(text);
        benchmark::DoNotOptimize(lastCounts);
    }
    state.counters["words"] = lastCounts.words;
    state.counters["MB_utf16"] = double(text.size()) * 2 / 1e6;
}
BENCHMARK(CountAllKinds)->Unit(benchmark::kMillisecond);

void CountWords(benchmark::State &state)
{
    const QString &text = documentText();
    for (auto _ : state)
        benchmark::DoNotOptimize(Statistics::countEm(QStringLiteral("W"), text));
}
BENCHMARK(CountWords)->Unit(benchmark::kMillisecond);

void QuickWords(benchmark::State &state)
{
    const QString &text = documentText();
    for (auto _ : state)
        benchmark::DoNotOptimize(Statistics::countEm(QStringLiteral("QW"), text));
}
BENCHMARK(QuickWords)->Unit(benchmark::kMillisecond);

// The info line's counts of the whole text and of a selection of one paragraph, as drawn after a
// pause in typing.
void InfoLine(benchmark::State &state)
{
    const QString &text = documentText();
    const QStringView selection = QStringView(text).left(600);
    for (auto _ : state)
        benchmark::DoNotOptimize(Statistics::countsInfo(text, selection));
}
BENCHMARK(InfoLine)->Unit(benchmark::kMillisecond);

QString wcOutput;

// The same text written as UTF-8 with line feeds, once.
QString wcInput()
{
    const QString input = inBenchFolder(QStringLiteral("document.txt"));
    if (!QFileInfo::exists(input))
        writeLfText(input, documentText());
    return input;
}

void Wc(benchmark::State &state)
{
    const QString wc = toolOrSkip(state, QStringLiteral("wc"));
    if (wc.isEmpty())
        return;
    const QString input = wcInput();
    for (auto _ : state) {
        QProcess process;
        process.start(wc, {input});
        process.waitForFinished(-1);
        wcOutput = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
}
BENCHMARK(Wc)->Unit(benchmark::kMillisecond);

class Comparison : public KeepTimes {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double wc = peerTime("Wc", QStringLiteral("wc"), [] { return QStringList{wcInput()}; });
        std::printf("\nCounting %d words (%d words, %d paragraphs, %d sentences counted)%s%s:\n", kWords,
                    lastCounts.words, lastCounts.paragraphs, lastCounts.sentences, wcOutput.isEmpty() ? "" : "; wc: ",
                    wcOutput.toLocal8Bit().constData());
        printBeside("all kinds in one pass", "CountAllKinds", "wc", wc);
        printBeside("countEm \"W\"", "CountWords", "wc", wc);
        printBeside("countEm \"QW\"", "QuickWords", "wc", wc);
        printBeside("the info line's counts", "InfoLine", "wc", wc);
    }
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    Comparison reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
