// The list-box loop at 1x and 4x: from a list of n rows with the middle row selected, remove the
// rows below it one by one from the end, reading ListIndex after each removal. About 4 as the
// ratio 4x/1x means each call costs the same whatever the list's length; about 16, that each
// searches the list.

#include "platform/ui/ListBox.h"
#include "platform/ui/Window.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kRows = 10000;

class ListWindow : public Window {
public:
    ListWindow()
    {
        applyLayout({.Title = "Bench", .Width = 300, .Height = 300, .Visible = false});
        list = add<ListBox>({.Name = "list", .Left = 0, .Top = 0, .Width = 300, .Height = 300});
        open();
    }
    ListBox *list = nullptr;
};

void ListBoxRemoveLoop(benchmark::State &state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<ListWindow>();
        for (int i = 0; i < n; ++i)
            w->list->AddRow(QString::number(i));
        w->list->setListIndex(n / 2);
        state.ResumeTiming();
        qint64 sum = 0;
        while (w->list->ListCount() > n / 2 + 1) {
            w->list->RemoveRow(w->list->ListCount() - 1);
            sum += w->list->ListIndex();
        }
        benchmark::DoNotOptimize(sum);
        state.PauseTiming(); // the window's teardown is not measured
        w.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(ListBoxRemoveLoop)->Arg(kRows)->Arg(4 * kRows)->Unit(benchmark::kMillisecond)->Iterations(5);

class TimeKeeper : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TimeKeeper keeper;
    benchmark::RunSpecifiedBenchmarks(&keeper);
    const double one = keeper.times["ListBoxRemoveLoop/" + std::to_string(kRows) + "/iterations:5"];
    const double four = keeper.times["ListBoxRemoveLoop/" + std::to_string(4 * kRows) + "/iterations:5"];
    if (one > 0)
        std::printf("\nListBox remove + ListIndex: 1x %.3f ms, 4x %.3f ms, 4x/1x %.2f\n", one, four, four / one);
    benchmark::Shutdown();
    return 0;
}
