// The code editor field on a 1 MB text: Replace All of a one-letter term with 10,000 hits from
// the find window (beside sed doing the same replacement on the same text), and typing ")" at the
// end of the text with its opening partner at the very start, so the partner search walks the
// whole text.
//
//   bench_code_editor_field       prints each figure, then sed's time and the ratio

#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
#include "bench/PeerTiming.h"

#include "src/code_editor_control/CodeEditField.h"
#include "src/code_editor_control/CodeEditFindWindow.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kSize = 1 << 20;
constexpr int kHits = 10000;

// kSize characters, lines of 64, with exactly kHits letters "a" spread evenly.
QString text()
{
    QString t;
    t.reserve(kSize);
    const char *filler = "bcdefg hijk";
    for (int i = 0; i < kSize; ++i) {
        if (i % 64 == 63)
            t += QChar(10);
        else if (i % (kSize / kHits) == 0 && i / (kSize / kHits) < kHits)
            t += QChar(u'a');
        else
            t += QChar::fromLatin1(filler[i % 11]);
    }
    return t;
}

int replacedLastRound = 0;

void ReplaceAllOneLetter(benchmark::State &state)
{
    const QString source = text();
    CodeEditField field;
    CodeEditField::setCurrentFocusedField(&field);
    FindWindow::lastSearchTerm = QStringLiteral("a");
    FindWindow::lastReplaceTerm = QStringLiteral("aa");
    FindWindow::lastIgnoreCaseValue = false;
    for (auto _ : state) {
        state.PauseTiming();
        field.setText(source);
        state.ResumeTiming();
        FindWindow::replaceAll();
    }
    replacedLastRound = field.TextLength() - kSize;
    state.counters["replaced"] = replacedLastRound;
    CodeEditField::setCurrentFocusedField(nullptr);
}
BENCHMARK(ReplaceAllOneLetter)->Unit(benchmark::kMillisecond)->Iterations(5);

// What typing ")" does to the text and the partner mark, undone after each round.
void TypeClosingParenAtTheEnd(benchmark::State &state)
{
    CodeEditField field;
    field.setText(QStringLiteral("(") + text());
    for (auto _ : state) {
        const int end = field.TextLength();
        field.Replace(end, 0, QStringLiteral(")"), -1);
        field.HighlightOpeningBlock(U')', end);
        benchmark::DoNotOptimize(field.blockBeginPosX);
        state.PauseTiming();
        field.Undo();
        state.ResumeTiming();
    }
}
BENCHMARK(TypeClosingParenAtTheEnd)->Unit(benchmark::kMillisecond)->Iterations(50);

void SedOneLetter(benchmark::State &state)
{
    const QString sed = toolOrSkip(state, QStringLiteral("sed"));
    if (sed.isEmpty())
        return;
    const QString input = inBenchFolder(QStringLiteral("field.txt"));
    const QString output = inBenchFolder(QStringLiteral("field-replaced.txt"));
    writeLfText(input, text());
    for (auto _ : state)
        runToolInto(sed, {QStringLiteral("s/a/aa/g"), input}, output);
}
BENCHMARK(SedOneLetter)->Unit(benchmark::kMillisecond)->Iterations(5);

class Comparison : public KeepTimes {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double ours = timeStartingWith("ReplaceAllOneLetter");
        const double sed = timeStartingWith("SedOneLetter");
        std::printf("\nReplace All of \"a\" by \"aa\" in %d characters: %.1f ms (%d replaced; aim under 200 ms)\n",
                    kSize, ours, replacedLastRound);
        std::printf("typing \")\" at the end with the partner at the start: %.2f ms (aim under 5 ms)\n",
                    timeStartingWith("TypeClosingParenAtTheEnd"));
        if (sed > 0)
            std::printf("sed on the same text: %.1f ms; ratio Replace All / sed: %.2f\n", sed, ours / sed);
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
