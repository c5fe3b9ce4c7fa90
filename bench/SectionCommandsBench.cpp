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

// grep -c -i on the same plain text, one line per paragraph, the sections one after the other.
void GrepNowhere(benchmark::State &state)
{
    const QString grep = toolOrSkip(state, QStringLiteral("grep"));
    if (grep.isEmpty())
        return;
    const QString input = inBenchFolder(QStringLiteral("novel.txt"));
    QString text;
    for (const TextClass &section : novel())
        text += section.text + QChar(13);
    writeLfText(input, text);
    for (auto _ : state) {
        QProcess process;
        process.start(grep, {QStringLiteral("-c"), QStringLiteral("-i"), kNowhere, input});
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
        std::printf("\nMerge Sections, 200 of %d sections: %.1f ms (aim under 500 ms); 50: %.1f ms, growth at 4x %.2f\n",
                    kNovelSections, merge200, merge50, merge50 > 0 ? merge200 / merge50 : 0.0);
        std::printf("Clear All Bookmarks, %d sections with a bookmark each: %.1f ms (aim under 200 ms)\n",
                    kNovelSections, timeStartingWith("ClearAllBookmarks"));
        const double find = timeStartingWith("FindNowhere");
        const double grep = timeStartingWith("GrepNowhere");
        std::printf("Find of a word that is nowhere: %.1f ms (aim under 200 ms)", find);
        if (grep > 0)
            std::printf("; grep -c: %.1f ms; ratio %.2f\n", grep, find / grep);
        else
            std::printf("; grep: not timed\n");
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
