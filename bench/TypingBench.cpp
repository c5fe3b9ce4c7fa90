// Typing in a shown document window whose section is a whole novel (1,000,000 or 4,000,000 words,
// a paragraph every 120 words, about 17,000 style runs), with every subsystem's handlers registered
// as in the application. The clock moves two seconds between keys, so every key takes the typing undo
// snapshot, as the key after a pause does. The figure is milliseconds per key, from the key press
// to the end of the repaint that follows; keys type and rub out a letter in turn in the middle of
// the section.
//
//   bench_typing

#include "bench/BenchDocument.h"
#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
#include "bench/StyledProse.h"

#include "src/appshell/Subsystems.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/core/Ticks.h"
#include "platform/testing/KeyPress.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

constexpr int kRuns = 17000;

QList<TextClass> novelSection(int words)
{
    const QStringList vocabulary =
        QStringLiteral("the writer keeps one long work in a document of named sections with styled text").split(QChar(32));
    int word = 0;
    const QString text = cycledWords(vocabulary, word, words, 120);
    return {sectionRecord(QStringLiteral("Novel"), inVariedRuns(text, kRuns, 7))};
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

} // namespace

int main(int argc, char **argv)
{
    offscreenUnlessSet();
    QApplication app(argc, argv);
    registerSubsystems();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
