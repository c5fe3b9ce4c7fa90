// Replace All of a common word across a document of 1,000,000 words in 500 sections, the one-pass
// way over every section's stored styled text (the find dialog's Replace All over all sections),
// beside sed doing the same replacement on the document's plain text. Both replace "the", letter
// case ignored, by "THE", so every round finds the same occurrences.
//
//   bench_find_replace            prints each figure, then sed's time and the ratio
//
// The shown section is reloaded once at the end of each round, as the command does.

#include "bench/BenchDocument.h"
#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
#include "bench/PeerTiming.h"

#include "src/findmarks/FindReplaceModule.h"
#include "src/findmarks/Findmarks.h"
#include "src/shared/FindState.h"
#include "src/shared/progressWindow.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kSections = kNovelSections;
constexpr int kWords = kNovelWords;
constexpr int kWordsPerRun = 25; // 80 style runs a section

const char *const kVocabulary[] = {"the", "writer", "keeps", "one", "long", "work", "in", "a", "document",
                                   "divided", "into", "The", "named", "sections", "of", "text", "with", "its",
                                   "style", "runs", "and", "THE", "notes", "beside", "it"};

// Words drawn from the vocabulary in a fixed order; "the" in some letter case about one word in
// eight. A return ends every hundredth word.
StyledText sectionText(int section, int words)
{
    StyledText styled;
    QString text;
    unsigned seed = 2654435761u * unsigned(section + 1);
    for (int w = 0; w < words; ++w) {
        seed = seed * 1103515245u + 12345u;
        text += QString::fromLatin1(kVocabulary[(seed >> 16) % std::size(kVocabulary)]);
        text += (w + 1) % 100 == 0 ? QChar(13) : QChar(' ');
        if ((w + 1) % kWordsPerRun == 0 || w + 1 == words) {
            StyleRun run;
            run.Text = text;
            run.Font = (w / kWordsPerRun) % 3 ? QStringLiteral("Times") : QStringLiteral("Geneva");
            run.Size = 12;
            run.Bold = (w / kWordsPerRun) % 2;
            styled.AppendStyleRun(run);
            text.clear();
        }
    }
    return styled;
}

docWindow *document()
{
    static docWindow *w = [] {
        QList<TextClass> sections;
        for (int i = 0; i < kSections; ++i)
            sections.append(sectionRecord(QStringLiteral("Section %1").arg(i + 1), sectionText(i, kWords / kSections)));
        return benchDocument(sections);
    }();
    return w;
}

int replacedLastRound = 0;

void ReplaceAllSections(benchmark::State &state)
{
    docWindow *w = document();
    for (auto _ : state) {
        GlobalsModule::gFind = QStringLiteral("the");
        GlobalsModule::gReplace = QStringLiteral("THE");
        GlobalsModule::gFindLimit = false;
        GlobalsModule::gFindPressed = QStringLiteral("Replace All");
        GlobalsModule::gFindFast = true;
        GlobalsModule::gReplaceAll = true;
        GlobalsModule::gCaseSensitive = false;
        Findmarks::FindAndReplaceIt(*w, false);
    }
    int count = 0;
    for (int i = 1; i < w->theText.size(); ++i)
        count += int(w->theText[i].text.count(QStringLiteral("THE")));
    replacedLastRound = count;
    state.counters["occurrences"] = count;
}
BENCHMARK(ReplaceAllSections)->Unit(benchmark::kMillisecond)->Iterations(5);

// The style-keeping replace alone, over every section's styled text, without the progress window.
void FastFindReplaceOnly(benchmark::State &state)
{
    docWindow *w = document();
    GlobalsModule::gCaseSensitive = false;
    for (auto _ : state) {
        for (int i = 1; i < w->theText.size(); ++i) {
            StyledText copy = *w->theText[i].sText;
            benchmark::DoNotOptimize(
                FindReplaceModule::fastFindReplace(copy, QStringLiteral("the"), QStringLiteral("THE"), false));
        }
    }
}
BENCHMARK(FastFindReplaceOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

// sed on the same plain text, one line per paragraph, the sections one after the other.
void SedPlainText(benchmark::State &state)
{
    const QString sed = toolOrSkip(state, QStringLiteral("sed"));
    if (sed.isEmpty())
        return;
    const QString input = inBenchFolder(QStringLiteral("plain.txt"));
    const QString output = inBenchFolder(QStringLiteral("replaced.txt"));
    {
        docWindow *w = document();
        QString text;
        for (int i = 1; i < w->theText.size(); ++i)
            text += w->theText[i].text + QChar(10);
        writeLfText(input, text);
    }
    for (auto _ : state)
        runToolInto(sed, {QStringLiteral("s/the/THE/gI"), input}, output);
}
BENCHMARK(SedPlainText)->Unit(benchmark::kMillisecond)->Iterations(5);

class Comparison : public KeepTimes {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double ours = timeStartingWith("ReplaceAllSections");
        const double sed = timeStartingWith("SedPlainText");
        std::printf("\nReplace All over %d sections, %d words: %.1f ms (%d occurrences)\n", kSections, kWords, ours,
                    replacedLastRound);
        const double engine = timeStartingWith("FastFindReplaceOnly");
        std::printf("the style-keeping replace alone: %.1f ms\n", engine);
        if (sed > 0)
            std::printf("sed on the plain text: %.1f ms; ratio Replace All / sed: %.2f, replace alone / sed: %.2f\n",
                        sed, ours / sed, engine / sed);
        else
            std::printf("sed: not timed\n");
    }
};

} // namespace

int main(int argc, char **argv)
{
    Comparison reporter;
    return runBenchmarksInApp(argc, argv, &reporter);
}
