// The section-wide commands on a novel of 1,000,000 words in 500 sections with about 17,000 style
// runs and a bookmark in every section, each through its menu road: Merge Sections of 200 (and of
// 50, for the growth) sections, Clear All Bookmarks, and Find of a word that is nowhere, beside
// grep -c looking for it in the same plain text. The dialogs are answered as the user would: the
// section range dialog by ticking the sections, the "not found" message by OK.
//
//   bench_section_commands

#include "bench/BenchDocument.h"
#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
#include "bench/PeerTiming.h"
#include "bench/StyledProse.h"

#include "src/appshell/Subsystems.h"
#include "src/findmarks/Findmarks.h"
#include "src/interchange/RangeDialog.h"
#include "src/sections/Sections.h"
#include "src/shared/FindState.h"

#include "platform/ui/dialogs/ModalHook.h"

#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const QList<TextClass> &novel()
{
    static const QList<TextClass> sections =
        novelSectionsOfProse([](int section) { return QStringLiteral("<bookmark mark %1> ").arg(section); });
    return sections;
}

docWindow *freshNovel()
{
    docWindow *w = benchDocument(novel(), true);
    w->topicsList->setListIndex(0);
    return w;
}

void closeDocument(docWindow *w)
{
    w->dontSave = true;
    w->Close();
    QApplication::processEvents();
}

// The range dialog ticks sections first .. first + count - 1 (1-based) and is confirmed.
void answerRangeDialog(int first, int count)
{
    ModalHook::setWindowHandler([first, count](Window &window) {
        auto *dialog = dynamic_cast<RangeDialog *>(&window);
        if (!dialog)
            return false;
        for (int r = first - 1; r < first - 1 + count; ++r)
            dialog->ListBox1->setListIndex(r); // a click toggles the row's mark
        dialog->OKButton_Action();
        return true;
    });
}

void merge(benchmark::State &state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        docWindow *w = freshNovel();
        w->theSectionRange.clear();
        answerRangeDialog(101, count);
        state.ResumeTiming();
        Sections::menuMergeSections(*w);
        state.PauseTiming();
        if (w->topicsList->ListCount() != kNovelSections - count + 1)
            state.SkipWithError("the merge did not remove the sections");
        closeDocument(w);
        state.ResumeTiming();
    }
    ModalHook::setWindowHandler({});
}
BENCHMARK(merge)->Name("MergeSections")->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(3);

void ClearAllBookmarks(benchmark::State &state)
{
    docWindow *w = freshNovel();
    for (auto _ : state) {
        state.PauseTiming();
        w->topicsList->setListIndex(-1);
        for (int i = 1; i < w->theText.size(); ++i)
            w->theText[i] = novel()[i - 1];
        w->topicsList->setListIndex(0);
        state.ResumeTiming();
        Findmarks::clearAllBookmarks(*w);
    }
    if (w->theText[kNovelSections].text.contains(QStringLiteral("<bookmark ")))
        state.SkipWithError("bookmarks left");
    closeDocument(w);
}
BENCHMARK(ClearAllBookmarks)->Unit(benchmark::kMillisecond)->Iterations(5);

const QString kNowhere = QStringLiteral("zqxjv");

void FindNowhere(benchmark::State &state)
{
    docWindow *w = freshNovel();
    ModalHook::setRequestHandler([](ModalRequest &request) {
        request.pressed = QStringLiteral("OK");
        return true;
    });
    GlobalsModule::gFindQuery.shownSectionOnly = false;
    GlobalsModule::gFindQuery.caseSensitive = false;
    for (auto _ : state) {
        GlobalsModule::gFindQuery.find = kNowhere;
        Findmarks::FindIt(*w, GlobalsModule::gFindQuery);
    }
    ModalHook::setRequestHandler({});
    closeDocument(w);
}
BENCHMARK(FindNowhere)->Unit(benchmark::kMillisecond)->Iterations(5);

// grep -c -i's arguments (it ends with 1 when it finds nothing) for the same plain text, one line per paragraph, the sections one after
// the other, written once.
QStringList grepArguments()
{
    const QString input = inBenchFolder(QStringLiteral("novel.txt"));
    if (!QFile::exists(input)) {
        QString text;
        for (const TextClass &section : novel())
            text += section.text + QChar(13);
        writeLfText(input, text);
    }
    return {QStringLiteral("-c"), QStringLiteral("-i"), kNowhere, input};
}

void GrepNowhere(benchmark::State &state)
{
    const QString grep = toolOrSkip(state, QStringLiteral("grep"));
    if (grep.isEmpty())
        return;
    const QStringList arguments = grepArguments();
    for (auto _ : state) {
        QProcess process;
        process.start(grep, arguments);
        process.waitForFinished(-1);
    }
}
BENCHMARK(GrepNowhere)->Unit(benchmark::kMillisecond)->Iterations(5);

class Comparison : public KeepTimes {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double merge50 = timeStartingWith("MergeSections/50");
        const double merge200 = timeStartingWith("MergeSections/200");
        std::printf("\nMerge Sections, 200 of %d sections: %.1f ms, peak %.1f MiB (aim under 500 ms); 50: %.1f ms, "
                    "growth at 4x %.2f\n",
                    kNovelSections, merge200, peakStartingWith("MergeSections/200"), merge50,
                    merge50 > 0 ? merge200 / merge50 : 0.0);
        std::printf("Clear All Bookmarks, %d sections with a bookmark each: %.1f ms, peak %.1f MiB (aim under 200 ms)\n",
                    kNovelSections, timeStartingWith("ClearAllBookmarks"), peakStartingWith("ClearAllBookmarks"));
        printBeside("Find of a word that is nowhere", "FindNowhere", "grep -c",
                    peerTime("GrepNowhere", QStringLiteral("grep"), grepArguments, 1), "under 200 ms");
    }
};

} // namespace

int main(int argc, char **argv)
{
    // The section list's change event loads sections only once the subsystems are registered.
    registerSubsystems();
    Comparison reporter;
    return runBenchmarksInApp(argc, argv, &reporter);
}
