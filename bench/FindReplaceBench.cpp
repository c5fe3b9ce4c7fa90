// Replace All of a common word across a document of 1,000,000 words in 500 sections, the one-pass
// way over every section's stored styled text (the find dialog's Replace All over all sections),
// beside sed doing the same replacement on the document's plain text. Both replace "the", letter
// case ignored, by "THE", so every round finds the same occurrences.
//
//   bench_find_replace            prints each figure, then sed's time and the ratio
//
// The shown section is reloaded once at the end of each round, as the command does.

#include "src/document/docWindow.h"
#include "src/findmarks/FindReplaceModule.h"
#include "src/findmarks/Findmarks.h"
#include "src/shared/GlobalsModule.h"
#include "src/shared/progressWindow.h"

#include "platform/ui/ListBox.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kSections = 500;
constexpr int kWords = 1000000;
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
        GlobalsModule::setLaunchValues();
        auto *doc = newWindow<docWindow>();
        for (int i = 0; i < kSections; ++i) {
            TextClass record;
            record.name = QStringLiteral("Section %1").arg(i + 1);
            record.sText = sectionText(i, kWords / kSections);
            record.text = record.sText->Text();
            doc->theText.append(record);
            doc->topicsList->AddRow(record.name);
        }
        doc->theStylesheet.append(newNormalStyle());
        doc->topicsList->setListIndex(0);
        QApplication::processEvents();
        return doc;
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

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// sed on the same plain text, one line per paragraph, the sections one after the other.
void SedPlainText(benchmark::State &state)
{
    const QString sed = QStandardPaths::findExecutable(QStringLiteral("sed"));
    if (sed.isEmpty()) {
        state.SkipWithError("sed is not installed");
        return;
    }
    const QString input = folder().path() + QStringLiteral("/plain.txt");
    const QString output = folder().path() + QStringLiteral("/replaced.txt");
    {
        docWindow *w = document();
        QFile file(input);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        for (int i = 1; i < w->theText.size(); ++i) {
            QString text = w->theText[i].text;
            text.replace(QChar(13), QChar(10));
            file.write(text.toUtf8());
            file.write("\n");
        }
    }
    for (auto _ : state) {
        QProcess process;
        process.setStandardOutputFile(output);
        process.start(sed, {QStringLiteral("s/the/THE/gI"), input});
        process.waitForFinished(-1);
    }
}
BENCHMARK(SedPlainText)->Unit(benchmark::kMillisecond)->Iterations(5);

class Comparison : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double ours = find("ReplaceAllSections");
        const double sed = find("SedPlainText");
        std::printf("\nReplace All over %d sections, %d words: %.1f ms (%d occurrences)\n", kSections, kWords, ours,
                    replacedLastRound);
        const double engine = find("FastFindReplaceOnly");
        std::printf("the style-keeping replace alone: %.1f ms\n", engine);
        if (sed > 0)
            std::printf("sed on the plain text: %.1f ms; ratio Replace All / sed: %.2f, replace alone / sed: %.2f\n",
                        sed, ours / sed, engine / sed);
        else
            std::printf("sed: not timed\n");
    }

private:
    double find(const std::string &prefix) const
    {
        for (const auto &[name, time] : times_) {
            if (name.rfind(prefix, 0) == 0)
                return time;
        }
        return 0;
    }
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Comparison reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
