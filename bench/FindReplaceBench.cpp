// Replace All of a common word across a document of 1,000,000 words in 500 sections, the one-pass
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
// Last, a plain pattern through the find dialog's Replace All over a real novel of 1,000,000
// words (the corpus's Jack Sheppard, its paragraphs in order repeated to that length, in sections
// of about 2,000 words), beside sed -E on the novel's plain text: "whose" with letter case
// ignored, put back as "WHOSE".

#include "bench/BenchDocument.h"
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

// sed on the same plain text, one line per paragraph, the sections one after the other.
void SedPlainText(benchmark::State &state)
{
    const QString sed = toolOrSkip(state, QStringLiteral("sed"));
    if (sed.isEmpty())
        return;
    const QString input = plainTextFile(QStringLiteral("plain.txt"));
    const QString output = inBenchFolder(QStringLiteral("replaced.txt"));
    for (auto _ : state)
        runToolInto(sed, {QStringLiteral("s/the/THE/gI"), input}, output);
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

void SedRegexPlainText(benchmark::State &state)
{
    const QString sed = toolOrSkip(state, QStringLiteral("sed"));
    if (sed.isEmpty())
        return;
    const QString input = plainTextFile(QStringLiteral("regex-plain.txt"));
    const QString output = inBenchFolder(QStringLiteral("regex-replaced.txt"));
    for (auto _ : state)
        runToolInto(sed, {QStringLiteral("-E"), QStringLiteral("s/") + kPattern + QStringLiteral("/\\1E \\2/gI"), input},
                    output);
}
BENCHMARK(SedRegexPlainText)->Unit(benchmark::kMillisecond)->Iterations(5);

// The novel's paragraphs, between the corpus file's "*** START" and "*** END" lines, each on one
// line; empty when the corpus is missing.
QStringList novelParagraphs()
{
    QFile file(QStringLiteral(ORVELLA_CORPUS "/prose/jack-sheppard.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString all = QString::fromLatin1(file.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const qsizetype start = all.indexOf(QLatin1Char('\n'), all.indexOf(QStringLiteral("*** START")));
    const qsizetype end = all.indexOf(QStringLiteral("*** END"));
    QStringList paragraphs;
    for (const QString &block : all.mid(start + 1, end - start - 1).split(QStringLiteral("\n\n"))) {
        const QString paragraph = block.simplified();
        if (!paragraph.isEmpty())
            paragraphs.append(paragraph);
    }
    return paragraphs;
}

constexpr int kNovelWordsTotal = 1'000'000;
constexpr int kWordsPerNovelSection = 2000;

docWindow *novelDocument()
{
    static docWindow *w = [] {
        const QStringList paragraphs = novelParagraphs();
        QList<TextClass> sections;
        if (paragraphs.isEmpty())
            return static_cast<docWindow *>(nullptr);
        QString text;
        int words = 0;
        int inSection = 0;
        for (qsizetype p = 0; words < kNovelWordsTotal; p = (p + 1) % paragraphs.size()) {
            const QString &paragraph = paragraphs[p];
            const int count = int(paragraph.count(QLatin1Char(' '))) + 1;
            text += paragraph + QChar(13);
            words += count;
            inSection += count;
            if (inSection >= kWordsPerNovelSection || words >= kNovelWordsTotal) {
                text.chop(1);
                sections.append(sectionRecord(QStringLiteral("Section %1").arg(sections.size() + 1),
                                              inVariedRuns(text, kNovelRunsPerSection, 7)));
                text.clear();
                inSection = 0;
            }
        }
        return benchDocument(sections);
    }();
    return w;
}

const QString kNovelPattern = QStringLiteral("whose");
int novelReplacedLastRound = 0;

void NovelPlainPatternReplaceAll(benchmark::State &state)
{
    docWindow *w = novelDocument();
    if (!w) {
        state.SkipWithError("the corpus novel is missing");
        return;
    }
    for (auto _ : state)
        replaceAllSections(*w, kNovelPattern, QStringLiteral("WHOSE"), true);
    int count = 0;
    for (int i = 1; i < w->theText.size(); ++i)
        count += int(w->theText[i].text.count(QStringLiteral("WHOSE")));
    novelReplacedLastRound = count;
    state.counters["matches"] = count;
}
BENCHMARK(NovelPlainPatternReplaceAll)->Unit(benchmark::kMillisecond)->Iterations(5);

void SedNovel(benchmark::State &state)
{
    const QString sed = toolOrSkip(state, QStringLiteral("sed"));
    if (sed.isEmpty() || !novelDocument())
        return;
    const QString path = inBenchFolder(QStringLiteral("novel.txt"));
    QString text;
    docWindow *w = novelDocument();
    for (int i = 1; i < w->theText.size(); ++i)
        text += QString(w->theText[i].text).replace(QChar(13), QChar(10)) + QChar(10);
    writeLfText(path, text);
    const QString output = inBenchFolder(QStringLiteral("novel-replaced.txt"));
    for (auto _ : state)
        runToolInto(sed, {QStringLiteral("-E"), QStringLiteral("s/") + kNovelPattern + QStringLiteral("/WHOSE/gI"), path},
                    output);
}
BENCHMARK(SedNovel)->Unit(benchmark::kMillisecond)->Iterations(5);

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
        const double regex = timeStartingWith("RegexReplaceAllSections");
        const double sedRegex = timeStartingWith("SedRegexPlainText");
        std::printf("\nregular-expression Replace All of /%s/: %.1f ms (%d matches)\n", qPrintable(kPattern), regex,
                    regexReplacedLastRound);
        if (sedRegex > 0)
            std::printf("sed -E on the plain text: %.1f ms; ratio Replace All / sed -E: %.2f\n", sedRegex,
                        regex / sedRegex);
        else
            std::printf("sed -E: not timed\n");
        const double novel = timeStartingWith("NovelPlainPatternReplaceAll");
        const double sedNovel = timeStartingWith("SedNovel");
        std::printf("\nthe novel, %d words: regular-expression Replace All of /%s/: %.1f ms (%d matches)\n",
                    kNovelWordsTotal, qPrintable(kNovelPattern), novel, novelReplacedLastRound);
        if (sedNovel > 0)
            std::printf("sed -E on the novel's plain text: %.1f ms; ratio Replace All / sed -E: %.2f\n", sedNovel,
                        novel / sedNovel);
        else
            std::printf("sed -E on the novel: not timed\n");
    }
};

} // namespace

int main(int argc, char **argv)
{
    Comparison reporter;
    return runBenchmarksInApp(argc, argv, &reporter);
}
