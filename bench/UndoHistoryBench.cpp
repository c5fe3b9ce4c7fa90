// Undo and Redo in the novel of 1,000,000 words made from the prose corpus (its paragraphs in
// order, repeated until the word count is reached, cut into 500 sections of about 2,000 words, in
// varied style runs), with every subsystem's handlers registered as in the application.
//
// TypingRunUndoRedo: a run of typing of 20 keys in the shown section, then Undo and Redo of it;
// the figures are the milliseconds of the Undo and of the Redo, each to the end of the repaint
// that follows.
//
// ReplaceAllUndoRedo: Replace All over every section ("the" by "THE", letter case ignored), then
// Undo and Redo of it; the figures are the milliseconds of the Replace All, the Undo and the Redo,
// and the bytes the step holds in the history.
//
//   bench_undo_history

#include "bench/BenchDocument.h"
#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
#include "bench/StyledProse.h"

#include "src/appshell/Subsystems.h"
#include "src/editing/Editing.h"
#include "src/findmarks/FindGlobals.h"
#include "src/findmarks/Findmarks.h"
#include "src/shared/FindState.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/core/Ticks.h"
#include "platform/testing/KeyPress.h"
#include "platform/testing/ProseNovel.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const QList<TextClass> &novel()
{
    static const QList<TextClass> sections = novelSectionsOfProse();
    return sections;
}

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void TypingRunUndoRedo(benchmark::State &state)
{
    if (novel().isEmpty()) {
        state.SkipWithError("no corpus");
        return;
    }
    docWindow *w = benchDocument(novel(), true);
    w->wpText->setSelStart(int(w->wpText->Text().size() / 2));
    w->wpText->SetFocus();
    QApplication::processEvents();
    QWidget *target = w->wpText->qtWidget();
    const QString original = w->wpText->Text();
    Timings undos, redos;
    bool right = true;
    for (auto _ : state) {
        state.PauseTiming();
        TickClock::instance().advance(2 * TickClock::TicksPerSecond);
        for (int i = 0; i < 20; ++i)
            pressKey(target, Qt::Key_A + i % 26, QString(QChar(u'a' + i % 26)));
        QApplication::processEvents();
        const QString typed = w->wpText->Text();
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        Editing::doUndo(*w);
        QApplication::processEvents();
        undos.ms.push_back(msSince(start));
        right = right && w->wpText->Text() == original;
        start = std::chrono::steady_clock::now();
        Editing::doRedo(*w);
        QApplication::processEvents();
        redos.ms.push_back(msSince(start));
        right = right && w->wpText->Text() == typed;
        state.PauseTiming();
        Editing::doUndo(*w); // the section as it was for the next round
        QApplication::processEvents();
        state.ResumeTiming();
    }
    undos.report(state, "undo");
    redos.report(state, "redo");
    state.counters["section_chars"] = double(original.size());
    if (!right)
        state.SkipWithError("Undo or Redo did not give the text back");
    w->dontSave = true;
    w->Close();
    QApplication::processEvents();
}
BENCHMARK(TypingRunUndoRedo)->Iterations(30)->Unit(benchmark::kMillisecond);

void ReplaceAllUndoRedo(benchmark::State &state)
{
    if (novel().isEmpty()) {
        state.SkipWithError("no corpus");
        return;
    }
    docWindow *w = benchDocument(novel(), true);
    QApplication::processEvents();
    FindQuery query{QStringLiteral("the"), QStringLiteral("THE")};
    query.shownSectionOnly = false;
    GlobalsModule::gFindPressed = QStringLiteral("Replace All");
    GlobalsModule::gFindFast = true;
    const QString last = w->theText.back().text;
    Timings replaces, undos, redos;
    qint64 stepBytes = 0;
    bool right = true;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        Findmarks::FindAndReplaceIt(*w, query, Findmarks::Report::Quietly);
        QApplication::processEvents();
        replaces.ms.push_back(msSince(start));
        stepBytes = w->history.lastStepBytes();
        const QString replaced = w->theText.back().text;
        start = std::chrono::steady_clock::now();
        Editing::doUndo(*w);
        QApplication::processEvents();
        undos.ms.push_back(msSince(start));
        right = right && w->theText.back().text == last && replaced != last;
        start = std::chrono::steady_clock::now();
        Editing::doRedo(*w);
        QApplication::processEvents();
        redos.ms.push_back(msSince(start));
        right = right && w->theText.back().text == replaced;
        state.PauseTiming();
        Editing::doUndo(*w);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    replaces.report(state, "replace_all");
    undos.report(state, "undo");
    redos.report(state, "redo");
    state.counters["step_bytes"] = double(stepBytes);
    if (!right)
        state.SkipWithError("Undo or Redo did not give the sections back");
    w->dontSave = true;
    w->Close();
    QApplication::processEvents();
}
BENCHMARK(ReplaceAllUndoRedo)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    offscreenUnlessSet();
    QApplication app(argc, argv);
    registerSubsystems();
    benchmark::Initialize(&argc, argv);
    PeakMemoryConsole console;
    benchmark::RunSpecifiedBenchmarks(&console);
    benchmark::Shutdown();
    return 0;
}
