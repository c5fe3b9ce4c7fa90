// Switching a shown document window between two sections of 1 MB of the corpus's real prose with
// 20,000 style runs each, the way a click in the section list does: the section subsystem answers the list's change as in the
// application. The figure is milliseconds per switch (store the section left, load the section
// chosen, and the repaint that follows); the parts below it show where the time goes.
//
//   bench_section_switch [--benchmark_filter=Switch]

#include "bench/BenchDocument.h"
#include "bench/BenchMain.h"
#include "bench/BenchProse.h"
#include "bench/StyledProse.h"

#include "src/appshell/Subsystems.h"
#include "src/document/DocumentCommands.h"
#include "src/sections/Sections.h"
#include "src/spelling_core/EFSpellingClass.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRuns = 20000;
constexpr int kCharacters = 1000000;

// kCharacters of the corpus novel's paragraphs from paragraph `from`, in kRuns runs of alternating
// fonts, sizes, bold and colour.
StyledText section(qsizetype from)
{
    return inVariedRuns(proseTextOf(kCharacters, from), kRuns);
}

docWindow *twoSectionDocument()
{
    static docWindow *w = [] {
        // Without them a click in the list changes the row and nothing else.
        registerSubsystems();
        QList<TextClass> sections;
        // The second section starts where the first ends, as the next chapter does.
        sections.append(sectionRecord(QStringLiteral("First"), section(0)));
        sections.append(sectionRecord(QStringLiteral("Second"), section(proseParagraphs().size() / 2)));
        return benchDocument(sections, true);
    }();
    return w;
}

void Switch(benchmark::State &state)
{
    docWindow *w = twoSectionDocument();
    int row = w->topicsList->ListIndex();
    for (auto _ : state) {
        row = 1 - row;
        w->topicsList->setListIndex(row);
        QApplication::processEvents();
    }
    state.counters["runs_shown"] = w->wpText->StyledText().StyleRunCount();
    state.counters["characters_shown"] = w->wpText->Text().size();
    if (w->wpText->Text().size() < kCharacters)
        state.SkipWithError("the switch did not load the section");
}
BENCHMARK(Switch)->Unit(benchmark::kMillisecond)->Iterations(20);

// The parts of one switch that are the text area's own work.
void ReadStyledText(benchmark::State &state)
{
    docWindow *w = twoSectionDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(w->wpText->StyledText());
}
BENCHMARK(ReadStyledText)->Unit(benchmark::kMillisecond)->Iterations(20);

void FillStyledText(benchmark::State &state)
{
    docWindow *w = twoSectionDocument();
    const StyledText content = *w->theText[2].sText;
    for (auto _ : state)
        w->wpText->setStyledText(content);
    w->topicsList->setListIndex(-1);
    w->topicsList->setListIndex(0);
}
BENCHMARK(FillStyledText)->Unit(benchmark::kMillisecond)->Iterations(20);

// Storing the shown section into its record: text, styled text, selection, scroll position.
void StoreShownSection(benchmark::State &state)
{
    docWindow *w = twoSectionDocument();
    for (auto _ : state)
        Sections::storeShownSection(*w);
}
BENCHMARK(StoreShownSection)->Unit(benchmark::kMillisecond)->Iterations(20);

// Emptying the text area that holds a section, then filling it, as a load does.
void EmptyAndFill(benchmark::State &state)
{
    docWindow *w = twoSectionDocument();
    const StyledText content = *w->theText[2].sText;
    for (auto _ : state) {
        w->wpText->setText(QString());
        w->wpText->setStyledText(content);
    }
}
BENCHMARK(EmptyAndFill)->Unit(benchmark::kMillisecond)->Iterations(20);

// The same, then placing the selection and the first visible line, which lays the text out.
void EmptyFillAndScroll(benchmark::State &state)
{
    docWindow *w = twoSectionDocument();
    const StyledText content = *w->theText[2].sText;
    for (auto _ : state) {
        w->wpText->setText(QString());
        w->wpText->setStyledText(content);
        w->wpText->setSelStart(0);
        w->wpText->setScrollPosition(w->wpText->LineNumAtCharPos(0));
    }
}
BENCHMARK(EmptyFillAndScroll)->Unit(benchmark::kMillisecond)->Iterations(20);

// Re-selecting the shown row with nothing edited: compared, nothing reloaded.
void Reselect(benchmark::State &state)
{
    docWindow *w = twoSectionDocument();
    for (auto _ : state)
        w->topicsList->setListIndex(w->topicsList->ListIndex());
}
BENCHMARK(Reselect)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv) { return runBenchmarksInApp(argc, argv); }
