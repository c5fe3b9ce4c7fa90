// The code editor engine's edit road at size: typing 256 K, 1 M and 4 M characters one at a time (the gap
// buffer alone, then with its line table), and 10,000 random edits of mixed line ends on a
// 20,000-line text. Typing is also timed at a quarter of the size: a ratio near 4 means typing
// stays linear overall.

#include "src/code_editor_engine/messages/MessageCenter.h"
#include "src/code_editor_engine/text/GapBuffer.h"
#include "src/code_editor_engine/text/LineManager.h"

#include "GrowthReport.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

// Takes the line table's messages the way the control will, so they are built and delivered.
class CountingReceiver : public MessageReceiver {
public:
    void receiveMessage(Message &m) override { count += m.Kind(); }
    long count = 0;
};

// Code-like text: lines of about 40 characters, LF line ends with an occasional CR LF.
std::u32string codeText(int characters)
{
    static const std::u32string line = U"    if (value > limit) { total += value; }";
    std::u32string t;
    t.reserve(size_t(characters));
    int n = 0;
    while (int(t.size()) < characters) {
        t += line.substr(0, size_t(20 + (n * 7) % 21));
        t += (n % 5 == 0) ? U"\r\n" : U"\n";
        ++n;
    }
    t.resize(size_t(characters));
    return t;
}

void TypeIntoBuffer(benchmark::State &state)
{
    const std::u32string text = codeText(int(state.range(0)));
    for (auto _ : state) {
        GapBuffer buffer;
        for (char32_t c : text)
            buffer.insert(buffer.Length(), std::u32string(1, c));
        benchmark::DoNotOptimize(buffer.Length());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void TypeIntoBufferAndLines(benchmark::State &state)
{
    const std::u32string text = codeText(int(state.range(0)));
    for (auto _ : state) {
        GapBuffer buffer;
        LineManager lines(buffer, 4);
        CountingReceiver field;
        MessageCenter::registerForMessage(field, lines);
        lines.setText(std::u32string());
        for (char32_t c : text) {
            const std::u32string one(1, c);
            const int at = buffer.Length();
            buffer.insert(at, one);
            lines.insert(at, one);
        }
        benchmark::DoNotOptimize(lines.Count());
        MessageCenter::unregisterReceiver(field);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void RandomEditsOn20000Lines(benchmark::State &state)
{
    static const std::u32string pieces[] = {U"x", U"yz", U" ", U"\t", U"\n", U"\r\n", U"\r", U"word\nline\r\n"};
    for (auto _ : state) {
        state.PauseTiming();
        GapBuffer buffer;
        LineManager lines(buffer, 4);
        CountingReceiver field;
        MessageCenter::registerForMessage(field, lines);
        std::u32string text;
        for (int i = 0; i < 20000; ++i)
            text += U"line " + std::u32string(size_t(i % 30), U'a') + (i % 3 ? U"\n" : U"\r\n");
        buffer.setText(text);
        lines.setText(text);
        std::mt19937 rng(7);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        state.ResumeTiming();

        for (int i = 0; i < 10000; ++i) {
            const int offset = pick(buffer.Length() + 1);
            switch (pick(3)) {
            case 0: {
                const int length = pick(4) == 0 ? pick(80) : 1;
                if (buffer.remove(offset, length))
                    lines.remove(offset, length);
                break;
            }
            case 1: {
                const std::u32string &t = pieces[pick(8)];
                buffer.replace(offset, 3, t);
                lines.replace(offset, 3, t);
                break;
            }
            default: {
                const std::u32string &t = pieces[pick(8)];
                buffer.insert(offset, t);
                lines.insert(offset, t);
                break;
            }
            }
        }
        benchmark::DoNotOptimize(lines.Count());
        MessageCenter::unregisterReceiver(field);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 10000);
}

} // namespace

BENCHMARK(TypeIntoBuffer)->Arg(1 << 18)->Arg(1 << 20)->Arg(1 << 22)->Unit(benchmark::kMillisecond);
BENCHMARK(TypeIntoBufferAndLines)->Arg(1 << 18)->Arg(1 << 20)->Arg(1 << 22)->Unit(benchmark::kMillisecond);
BENCHMARK(RandomEditsOn20000Lines)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    GrowthReport report;
    benchmark::RunSpecifiedBenchmarks(&report);
    benchmark::Shutdown();
    return 0;
}
