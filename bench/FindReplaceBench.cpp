// Replace All of a common word across a document of 1,000,000 words of the corpus's real prose in
// 500 sections in 80 style runs each, the one-pass
// way over every section's stored styled text (the find dialog's Replace All over all sections),
// beside sed doing the same replacement on the document's plain text. Both replace "the", letter
// case ignored, by "THE", so every round finds the same occurrences.
//
//   bench_find_replace            prints each figure, then sed's time and the ratio
//
// The shown section is reloaded once at the end of each round, as the command does.
//
// Then a regular-expression Replace All the same way, beside sed -E with the same pattern: the
// pattern takes "the" and the word after it, letter case ignored, and puts them back with the
// "e" in capitals, so every round finds the same matches.
//
// Last, a plain pattern through the find dialog's Replace All over the novel of 1,000,000 words
// of the same prose in 500 sections in the benchmarks' varied runs, beside sed -E on the novel's
// plain text: "whose" with letter case ignored, put back as "WHOSE".

#include "bench/BenchDocument.h"
#include "bench/BenchProse.h"
#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
#include "bench/PeerTiming.h"

#include "src/findmarks/FindGlobals.h"
#include "src/findmarks/FindReplaceModule.h"
#include "src/findmarks/Findmarks.h"
#include "src/shared/FindState.h"
#include "src/shared/progressWindow.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QRegularExpression>

#include <cstdio>
#include <string>

namespace {

constexpr int kSections = kNovelSections;
constexpr int kWords = kNovelWords;
constexpr int kWordsPerRun = 25; // 80 style runs a section

// The prose in runs of kWordsPerRun words, the font every third run and bold every other.
StyledText sectionText(const QString &text)
{
    StyledText styled;
    const QStringList words = text.split(QChar(' '));
    for (qsizetype w = 0, r = 0; w < words.size(); w += kWordsPerRun, ++r) {
        StyleRun run;
        run.Text = words.mid(w, kWordsPerRun).join(QChar(' '));
        if (w + kWordsPerRun < words.size())
            run.Text += QChar(' ');
        run.Font = r % 3 ? QStringLiteral("Times") : QStringLiteral("Geneva");
        run.Size = 12;
        run.Bold = r % 2;
        styled.AppendStyleRun(run);
    }
    return styled;
}

docWindow *document()
{
    static docWindow *w = [] {
        const QStringList texts = proseSectionTexts(kSections, kWords / kSections);
        QList<TextClass> sections;
        for (int i = 0; i < kSections; ++i)
            sections.append(sectionRecord(QStringLiteral("Section %1").arg(i + 1), sectionText(texts[i])));
        return benchDocument(sections);
    }();
    return w;
}

int replacedLastRound = 0;

// The find dialog's Replace All over every section, letter case ignored, without its question.
void replaceAllSections(docWindow &w, const QString &find, const QString &replacement, bool regex)
{
    GlobalsModule::gFindQuery.find = find;
    GlobalsModule::gFindQuery.replace = replacement;
    GlobalsModule::gFindQuery.shownSectionOnly = false;
    GlobalsModule::gFindPressed = QStringLiteral("Replace All");
    GlobalsModule::gFindFast = true;
    GlobalsModule::gReplaceAll = true;
    GlobalsModule::gFindQuery.caseSensitive = false;
    GlobalsModule::gFindQuery.regex = regex;
    Findmarks::FindAndReplaceIt(w, GlobalsModule::gFindQuery, Findmarks::Report::Quietly);
    GlobalsModule::gFindQuery.regex = false;
}

// The document's plain text in the bench folder, one line per paragraph, the sections one after
// the other; the file's path.
QString plainTextFile(const QString &name)
{
    const QString path = inBenchFolder(name);
    docWindow *w = document();
    QString text;
    for (int i = 1; i < w->theText.size(); ++i)
        text += w->theText[i].text + QChar(10);
    writeLfText(path, text);
    return path;
}

void ReplaceAllSections(benchmark::State &state)
{
    docWindow *w = document();
    for (auto _ : state)
        replaceAllSections(*w, QStringLiteral("the"), QStringLiteral("THE"), false);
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
    GlobalsModule::gFindQuery.caseSensitive = false;
    for (auto _ : state) {
        for (int i = 1; i < w->theText.size(); ++i) {
            StyledText copy = *w->theText[i].sText;
            benchmark::DoNotOptimize(
                FindReplaceModule::fastFindReplace(copy, QStringLiteral("the"), QStringLiteral("THE"), false));
        }
    }
}
BENCHMARK(FastFindReplaceOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

QStringList sedPlainArguments() { return {QStringLiteral("s/the/THE/gI"), plainTextFile(QStringLiteral("plain.txt"))}; }

// sed on the same plain text, one line per paragraph, the sections one after the other.
void SedPlainText(benchmark::State &state)
{
    const QString sed = toolOrSkip(state, QStringLiteral("sed"));
    if (sed.isEmpty())
        return;
    const QStringList arguments = sedPlainArguments();
    const QString output = inBenchFolder(QStringLiteral("replaced.txt"));
    for (auto _ : state)
        runToolInto(sed, arguments, output);
}
BENCHMARK(SedPlainText)->Unit(benchmark::kMillisecond)->Iterations(5);

const QString kPattern = QStringLiteral("(th)e ([a-z]+)");
int regexReplacedLastRound = 0;

void RegexReplaceAllSections(benchmark::State &state)
{
    docWindow *w = document();
    for (auto _ : state)
        replaceAllSections(*w, kPattern, QStringLiteral("$1E $2"), true);
    int count = 0;
    const QRegularExpression replaced(QStringLiteral("th(E) [a-z]"), QRegularExpression::CaseInsensitiveOption);
    for (int i = 1; i < w->theText.size(); ++i) {
        for (auto it = replaced.globalMatch(w->theText[i].text); it.hasNext();)
            count += it.next().captured(1) == QLatin1String("E") ? 1 : 0;
    }
    regexReplacedLastRound = count;
    state.counters["matches"] = count;
}
BENCHMARK(RegexReplaceAllSections)->Unit(benchmark::kMillisecond)->Iterations(5);

QStringList sedRegexArguments()
{
    return {QStringLiteral("-E"), QStringLiteral("s/") + kPattern + QStringLiteral("/\\1E \\2/gI"),
            plainTextFile(QStringLiteral("regex-plain.txt"))};
}

void SedRegexPlainText(benchmark::State &state)
{
    const QString sed = toolOrSkip(state, QStringLiteral("sed"));
    if (sed.isEmpty())
        return;
    const QStringList arguments = sedRegexArguments();
    const QString output = inBenchFolder(QStringLiteral("regex-replaced.txt"));
    for (auto _ : state)
        runToolInto(sed, arguments, output);
}
BENCHMARK(SedRegexPlainText)->Unit(benchmark::kMillisecond)->Iterations(5);

docWindow *novelDocument()
{
    static docWindow *w = benchDocument(novelSectionsOfProse());
    return w;
}

const QString kNovelPattern = QStringLiteral("whose");
int novelReplacedLastRound = 0;

void NovelPlainPatternReplaceAll(benchmark::State &state)
{
    docWindow *w = novelDocument();
    for (auto _ : state)
        replaceAllSections(*w, kNovelPattern, QStringLiteral("WHOSE"), true);
    int count = 0;
    for (int i = 1; i < w->theText.size(); ++i)
        count += int(w->theText[i].text.count(QStringLiteral("WHOSE")));
    novelReplacedLastRound = count;
    state.counters["matches"] = count;
}
BENCHMARK(NovelPlainPatternReplaceAll)->Unit(benchmark::kMillisecond)->Iterations(5);

// sed -E's arguments for the novel's plain text, one line per paragraph, written once.
QStringList sedNovelArguments()
{
    const QString path = inBenchFolder(QStringLiteral("novel.txt"));
    if (!QFile::exists(path)) {
        QString text;
        docWindow *w = novelDocument();
        for (int i = 1; i < w->theText.size(); ++i)
            text += QString(w->theText[i].text).replace(QChar(13), QChar(10)) + QChar(10);
        writeLfText(path, text);
    }
    return {QStringLiteral("-E"), QStringLiteral("s/") + kNovelPattern + QStringLiteral("/WHOSE/gI"), path};
}

void SedNovel(benchmark::State &state)
{
    const QString sed = toolOrSkip(state, QStringLiteral("sed"));
    if (sed.isEmpty())
        return;
    const QString output = inBenchFolder(QStringLiteral("novel-replaced.txt"));
    for (auto _ : state)
        runToolInto(sed, sedNovelArguments(), output);
}
BENCHMARK(SedNovel)->Unit(benchmark::kMillisecond)->Iterations(5);

class Comparison : public KeepTimes {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const QString sed = QStringLiteral("sed");
        std::printf("\nReplace All over %d sections, %d words (%d occurrences), medians:\n", kSections, kWords,
                    replacedLastRound);
        const double sedPlain = peerTime("SedPlainText", sed, sedPlainArguments);
        printBeside("Replace All", "ReplaceAllSections", "sed", sedPlain);
        printBeside("the style-keeping replace alone", "FastFindReplaceOnly", "sed", sedPlain);
        std::printf("\nregular-expression Replace All of /%s/ (%d matches):\n", qPrintable(kPattern),
                    regexReplacedLastRound);
        printBeside("Replace All", "RegexReplaceAllSections", "sed -E", peerTime("SedRegexPlainText", sed, sedRegexArguments));
        std::printf("\nthe novel in the benchmarks' runs, %d words: regular-expression Replace All of /%s/ (%d matches):\n",
                    kNovelWords, qPrintable(kNovelPattern), novelReplacedLastRound);
        printBeside("Replace All", "NovelPlainPatternReplaceAll", "sed -E", peerTime("SedNovel", sed, sedNovelArguments));
    }
};

} // namespace

int main(int argc, char **argv)
{
    Comparison reporter;
    return runBenchmarksInApp(argc, argv, &reporter);
}
