// Counting a document of 1,000,000 words, beside wc on the same text.
//
//   bench_counting      prints each figure, then wc's time and the ratios
//
// CountAllKinds takes characters, paragraphs, words and sentences in one pass (what the
// statistics count for a selection and a section's record); CountWords is the word count alone
// through countEm; QuickWords the old six-characters-a-word estimate; InfoLine the info line's
// counts, the statistics window's. wc counts lines, words and bytes of the
// same text written as UTF-8 with line feeds, read from a file each round.

#include "bench/BenchSupport.h"
#include "bench/PeerTiming.h"

#include "src/statistics/Statistics.h"

#include <QProcess>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kWords = kNovelWords;

const char *const kVocabulary[] = {"the", "writer", "keeps", "one", "long", "work", "in", "a", "document",
                                   "divided", "into", "named", "sections", "of", "text", "with", "its",
                                   "style", "runs", "and", "notes", "beside", "it", "-", "well"};

// Prose-like text: words and blanks, a stop (sometimes "?", "!" or "...") about every twelve
// words, a return every hundred, an empty line every thousand.
const QString &documentText()
{
    static const QString text = [] {
        QString t;
        t.reserve(kWords * 7);
        unsigned seed = 2654435761u;
        for (int w = 0; w < kWords; ++w) {
            seed = seed * 1103515245u + 12345u;
            t += QLatin1String(kVocabulary[(seed >> 16) % std::size(kVocabulary)]);
            if ((seed >> 8) % 12 == 0)
                t += QLatin1String((seed >> 4) % 5 == 0 ? "..." : (seed >> 4) % 7 == 0 ? "?" : ".");
            if ((w + 1) % 1000 == 0)
                t += QString(2, QChar(13));
            else
                t += (w + 1) % 100 == 0 ? QChar(13) : QChar(' ');
        }
        return t;
    }();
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

void Wc(benchmark::State &state)
{
    const QString wc = toolOrSkip(state, QStringLiteral("wc"));
    if (wc.isEmpty())
        return;
    const QString input = inBenchFolder(QStringLiteral("document.txt"));
    writeLfText(input, documentText());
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
        const double all = timeStartingWith("CountAllKinds");
        const double words = timeStartingWith("CountWords");
        const double quick = timeStartingWith("QuickWords");
        const double infoLine = timeStartingWith("InfoLine");
        const double wc = timeStartingWith("Wc");
        std::printf("\nCounting %d words (%d words, %d paragraphs, %d sentences counted):\n", kWords, lastCounts.words,
                    lastCounts.paragraphs, lastCounts.sentences);
        std::printf("all kinds in one pass: %.2f ms; countEm \"W\": %.2f ms; countEm \"QW\": %.2f ms; the info "
                    "line's counts: %.2f ms\n",
                    all, words, quick, infoLine);
        if (wc > 0)
            std::printf("wc (%s): %.2f ms; ratio all kinds / wc: %.2f, \"W\" / wc: %.2f\n",
                        wcOutput.toLocal8Bit().constData(), wc, all / wc, words / wc);
        else
            std::printf("wc: not timed\n");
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
