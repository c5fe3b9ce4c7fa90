// Typing in a shown document window whose section is a whole novel (1,000,000 or 4,000,000 words,
// a paragraph every 120 words, about 17,000 style runs), with every subsystem's handlers registered
// as in the application. The clock moves two seconds between keys, so every key takes the typing undo
// snapshot, as the key after a pause does. The figure is milliseconds per key, from the key press
// to the end of the repaint that follows; keys type and rub out a letter in turn in the middle of
// the section.
//
// CaretClickArrowAndKey: a click, an arrow key and the first key after a click in a section of
// about 1M and 6.9M characters.
//
// LongParagraphDocumentKeys: keys in a section that is one paragraph of 4M, 12.5M and 50M
// characters of prose in one style run: keys of a typing run, the key taking the undo snapshot,
// the key after a click; peak_mb is the process's peak memory so far.
//
// FirstKeyAfterSectionSwitch and FirstKeyAfterFind: the first key after the novel's 1M-word
// section is chosen in the section list, and after Find Again selected a word in it.
//
//   bench_typing

#include "bench/BenchDocument.h"
#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
#include "bench/PeerTiming.h"
#include "bench/StyledProse.h"

#include "src/appshell/Subsystems.h"
#include "src/findmarks/Findmarks.h"
#include "src/shared/FindState.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/core/Ticks.h"
#include "platform/testing/KeyPress.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 17000;

QList<TextClass> novelSection(int words)
{
    return {sectionRecord(QStringLiteral("Novel"), inVariedRuns(proseNovelText(words), kRuns, 7))};
}

void TypingKeyWithSnapshot(benchmark::State &state)
{
    docWindow *w = benchDocument(novelSection(int(state.range(0))), true);
    w->wpText->setSelStart(int(w->wpText->Text().size() / 2));
    w->wpText->SetFocus();
    QApplication::processEvents();
    QWidget *target = w->wpText->qtWidget();
    TickClock &clock = TickClock::instance();
    clock.set(clock.ticks());
    const qsizetype length = w->wpText->Text().size();
    bool type = true;
    int snapshots = 0;
    int typed = 0;
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        clock.advance(2 * TickClock::TicksPerSecond);
        const int before = w->typingTime;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        pressKey(target, type ? Qt::Key_X : Qt::Key_Backspace, type ? QStringLiteral("x") : QStringLiteral("\b"));
        QApplication::processEvents();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        snapshots += w->typingTime != before;
        typed += w->wpText->Text().size() == length + (type ? 1 : 0);
        type = !type;
        state.ResumeTiming();
    }
    clock.resume();
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["worst_ms"] = ms.back();
    }
    state.counters["runs"] = w->wpText->StyledText().StyleRunCount();
    if (snapshots != int(state.iterations()))
        state.SkipWithError("a key did not take the undo snapshot");
    if (typed != int(state.iterations()))
        state.SkipWithError("a key did not reach the text");
    w->dontSave = true;
    w->Close();
    QApplication::processEvents();
}

BENCHMARK(TypingKeyWithSnapshot)->Arg(kNovelWords)->Arg(4 * kNovelWords)->Unit(benchmark::kMillisecond);

// A click on the shown lines (press and release on the text area's viewport), an arrow key, and
// the first key typed after a click, each timed to the end of its repaint, in a section holding
// the first words of the novel (about 1M characters) or all of it (about 6.9M). The info line is
// drawn after each, as in the application.
void CaretClickArrowAndKey(benchmark::State &state)
{
    docWindow *w = benchDocument(novelSection(int(state.range(0))), true);
    w->wpText->SetFocus();
    QApplication::processEvents();
    QWidget *edit = w->wpText->qtWidget();
    QWidget *viewport = static_cast<QAbstractScrollArea *>(edit)->viewport();
    const qsizetype length = w->wpText->Text().size();
    auto timed = [](Timings &t, auto &&event) {
        const auto start = std::chrono::steady_clock::now();
        event();
        QApplication::processEvents();
        t.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    };
    auto click = [&](int i) {
        const QPoint at(20 + (i * 37) % std::max(1, viewport->width() - 40), 10 + (i * 53) % std::max(1, viewport->height() - 20));
        QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &release);
    };
    // The section's first count, which showing it makes in the application, is not one of these.
    click(0);
    QApplication::processEvents();
    Timings clicks, arrows, keys;
    int i = 0;
    for (auto _ : state) {
        ++i;
        timed(clicks, [&] { click(i); });
        timed(arrows, [&] { pressKey(edit, i % 2 ? Qt::Key_Right : Qt::Key_Down); });
        timed(clicks, [&] { click(i + 7); });
        timed(keys, [&] { pressKey(edit, Qt::Key_X, QStringLiteral("x")); });
        state.PauseTiming();
        pressKey(edit, Qt::Key_Backspace, QStringLiteral("\b"));
        QApplication::processEvents();
        state.ResumeTiming();
    }
    clicks.report(state, "click");
    arrows.report(state, "arrow");
    keys.report(state, "key_after_click");
    state.counters["characters"] = double(length);
    if (w->wpText->Text().size() != length)
        state.SkipWithError("the keys did not leave the text as it was");
    w->dontSave = true;
    w->Close();
    QApplication::processEvents();
}

// Words of the novel's vocabulary for about 1M and 6.9M characters.
BENCHMARK(CaretClickArrowAndKey)->Arg(187500)->Arg(1300000)->Iterations(60)->Unit(benchmark::kMillisecond);

// A section that is one paragraph of n characters in one style run, typed in through the shown
// document window, keys sent as key events and each timed to the end of its repaint:
// - key: keys of a typing run (the clock still, so they join the run's snapshot);
// - snapshot: the first key after a pause, which takes the typing undo snapshot;
// - after_click: the first key after a click placed the caret elsewhere in the shown lines.
// Each turn types a letter and rubs it out, so the text ends as it began.
void LongParagraphDocumentKeys(benchmark::State &state)
{
    const int length = int(state.range(0));
    QString text = proseLongParagraph(length);
    StyledText styled;
    StyleRun run;
    run.Text = text;
    styled.AppendStyleRun(run);
    text = QString();
    docWindow *w = benchDocument({sectionRecord(QStringLiteral("Paragraph"), styled)}, true);
    styled = StyledText();
    w->wpText->setSelStart(length / 2);
    w->wpText->SetFocus();
    QApplication::processEvents();
    QWidget *edit = w->wpText->qtWidget();
    QWidget *viewport = static_cast<QAbstractScrollArea *>(edit)->viewport();
    TickClock &clock = TickClock::instance();
    clock.set(clock.ticks());
    auto timed = [](Timings &t, auto &&event) {
        const auto start = std::chrono::steady_clock::now();
        event();
        QApplication::processEvents();
        t.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    };
    auto type = [&](bool letter) {
        pressKey(edit, letter ? Qt::Key_X : Qt::Key_Backspace, letter ? QStringLiteral("x") : QStringLiteral("\b"));
    };
    Timings keys, snapshots, afterClick;
    int snapshotsTaken = 0;
    int turn = 0;
    for (auto _ : state) {
        ++turn;
        clock.advance(2 * TickClock::TicksPerSecond);
        const int before = w->typingTime;
        timed(snapshots, [&] { type(true); });
        snapshotsTaken += w->typingTime != before;
        for (int k = 0; k < 10; ++k)
            timed(keys, [&] { type(k % 2 != 0); });
        type(false);
        QApplication::processEvents();
        const QPoint at(40 + 37 * (turn % 12), 30 + 45 * (turn % 15));
        QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &release);
        QApplication::processEvents();
        timed(afterClick, [&] { type(true); });
        type(false);
        QApplication::processEvents();
    }
    clock.resume();
    keys.report(state, "key");
    snapshots.report(state, "snapshot");
    afterClick.report(state, "after_click");
    state.counters["peak_mb"] = double(statusKb("VmHWM:")) / 1024;
    if (snapshotsTaken != int(state.iterations()))
        state.SkipWithError("a key after a pause did not take the undo snapshot");
    if (w->wpText->Text().size() != length)
        state.SkipWithError("the keys did not leave the text as it was");
    w->dontSave = true;
    w->Close();
    QApplication::processEvents();
}

BENCHMARK(LongParagraphDocumentKeys)->Arg(4000000)->Arg(12500000)->Arg(50000000)->Iterations(6)->Unit(benchmark::kMillisecond);

// The first key typed after the novel's 1M-word section is chosen in the section list (coming
// from a short section), timed from the key event to the end of its repaint; the caret stands
// where the section was left. switch_median_ms / switch_worst_ms time the choice itself.
void FirstKeyAfterSectionSwitch(benchmark::State &state)
{
    QList<TextClass> sections = novelSection(int(state.range(0)));
    sections.append(sectionRecord(QStringLiteral("Notes"), inVariedRuns(QStringLiteral("a few notes"), 1, 7)));
    docWindow *w = benchDocument(sections, true);
    w->wpText->setSelStart(int(w->wpText->Text().size() / 2));
    w->wpText->SetFocus();
    QApplication::processEvents();
    const qsizetype length = w->wpText->Text().size();
    auto timed = [](Timings &t, auto &&event) {
        const auto start = std::chrono::steady_clock::now();
        event();
        QApplication::processEvents();
        t.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    };
    Timings switches, keys;
    for (auto _ : state) {
        w->topicsList->setListIndex(1);
        QApplication::processEvents();
        timed(switches, [&] { w->topicsList->setListIndex(0); });
        QWidget *edit = w->wpText->qtWidget();
        timed(keys, [&] { pressKey(edit, Qt::Key_X, QStringLiteral("x")); });
        pressKey(edit, Qt::Key_Backspace, QStringLiteral("\b"));
        QApplication::processEvents();
    }
    switches.report(state, "switch");
    keys.report(state, "first_key");
    if (w->wpText->Text().size() != length)
        state.SkipWithError("the keys did not leave the text as it was");
    w->dontSave = true;
    w->Close();
    QApplication::processEvents();
}

BENCHMARK(FirstKeyAfterSectionSwitch)->Arg(kNovelWords)->Iterations(8)->Unit(benchmark::kMillisecond);

// The first key typed after Find Again selected the next "writer" in the novel's 1M-word section
// (typing over the found word), timed to the end of its repaint; the word is typed back after it.
// find_median_ms / find_worst_ms time the Find Again itself.
void FirstKeyAfterFind(benchmark::State &state)
{
    docWindow *w = benchDocument(novelSection(int(state.range(0))), true);
    w->wpText->setSelStart(int(w->wpText->Text().size() / 2));
    w->wpText->SetFocus();
    QApplication::processEvents();
    GlobalsModule::gFindQuery.find = QStringLiteral("writer");
    GlobalsModule::gFindQuery.replace.clear();
    GlobalsModule::gFindPressed = QStringLiteral("Find");
    GlobalsModule::gFindQuery.shownSectionOnly = true;
    GlobalsModule::gFindQuery.regex = false;
    const qsizetype length = w->wpText->Text().size();
    auto timed = [](Timings &t, auto &&event) {
        const auto start = std::chrono::steady_clock::now();
        event();
        QApplication::processEvents();
        t.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    };
    Timings finds, keys;
    int found = 0;
    QWidget *edit = w->wpText->qtWidget();
    for (auto _ : state) {
        timed(finds, [&] { Findmarks::findAgain(*w); });
        found += w->wpText->SelText() == GlobalsModule::gFindQuery.find;
        timed(keys, [&] { pressKey(edit, Qt::Key_X, QStringLiteral("x")); });
        state.PauseTiming();
        pressKey(edit, Qt::Key_Backspace, QStringLiteral("\b"));
        for (const QChar c : GlobalsModule::gFindQuery.find)
            pressKey(edit, Qt::Key_A + (c.unicode() - 'a'), QString(c));
        QApplication::processEvents();
        state.ResumeTiming();
    }
    finds.report(state, "find");
    keys.report(state, "first_key");
    if (found != int(state.iterations()))
        state.SkipWithError("Find Again did not select the word");
    if (w->wpText->Text().size() != length)
        state.SkipWithError("the keys did not leave the text as it was");
    w->dontSave = true;
    w->Close();
    QApplication::processEvents();
}

BENCHMARK(FirstKeyAfterFind)->Arg(kNovelWords)->Iterations(20)->Unit(benchmark::kMillisecond);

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
