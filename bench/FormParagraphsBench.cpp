// Form Paragraphs on a hard-wrapped text of 100,000 words (and of 25,000, for the growth) in a
// shown document window, beside fmt joining the same lines in the same run; and Indent on a
// section of 500 KB (and 125 KB). The text is lines of 10 words ended by CR, paragraphs of 8
// lines followed by a blank line, in 2,000 style runs. Figures are milliseconds per command,
// from the command to its end, the section refilled before each run.
//
//   bench_form_paragraphs

#include "bench/BenchDocument.h"
#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
#include "bench/PeerTiming.h"
#include "bench/StyledProse.h"

#include "src/editing/Editing.h"
#include "src/spelling_core/EFSpellingClass.h"

#include <QProcess>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

constexpr int kRuns = 2000;

QString hardWrapped(int words)
{
    const QStringList vocabulary = QString("when the lines of a long draft are wrapped by hand each one ends in a return "
                                           "that the writer wants gone")
                                       .split(' ');
    QString text;
    for (int w = 0; w < words; ++w) {
        text += vocabulary[w % vocabulary.size()];
        if ((w + 1) % 80 == 0)
            text += QStringLiteral("\r\r");
        else if ((w + 1) % 10 == 0)
            text += QChar(13);
        else
            text += QChar(' ');
    }
    return text;
}

// Lines of 60 characters ended by CR, to about `characters`.
QString lines(int characters)
{
    QString text;
    while (text.size() < characters)
        text += QStringLiteral("a line of prose that the writer indents, sixty characters.\r");
    return text;
}

docWindow *document()
{
    static docWindow *w = [] {
        TextClass record;
        record.name = QStringLiteral("Draft");
        return benchDocument({record}, true);
    }();
    return w;
}

const StyledText &styled(const QString &key, const QString &text)
{
    static std::map<QString, StyledText> made;
    auto found = made.find(key);
    if (found == made.end())
        found = made.emplace(key, inVariedRuns(text, kRuns, 5)).first;
    return found->second;
}

void run(benchmark::State &state, const StyledText &section, const QString &kind)
{
    docWindow *w = document();
    for (auto _ : state) {
        state.PauseTiming();
        w->wpText->setStyledText(section);
        w->wpText->setSelStart(0);
        w->wpText->setSelLength(0);
        QApplication::processEvents();
        state.ResumeTiming();
        Editing::conversionFunctions(*w, kind);
    }
    state.counters["KB"] = double(section.Length()) / 1000;
}

void FormParagraphs(benchmark::State &state)
{
    const int words = int(state.range(0));
    run(state, styled(QStringLiteral("w%1").arg(words), hardWrapped(words)), QStringLiteral("form paragraphs"));
}
BENCHMARK(FormParagraphs)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void Indent(benchmark::State &state)
{
    const int characters = int(state.range(0));
    run(state, styled(QStringLiteral("c%1").arg(characters), lines(characters)), QStringLiteral("indent"));
}
BENCHMARK(Indent)->Arg(125000)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(3);

// fmt joining the lines of each paragraph of the same 100,000 words (blank lines kept).
void FmtPeer(benchmark::State &state)
{
    const QString fmt = toolOrSkip(state, QStringLiteral("fmt"));
    if (fmt.isEmpty())
        return;
    const QString input = inBenchFolder(QStringLiteral("wrapped.txt"));
    writeLfText(input, hardWrapped(100000));
    const QString output = inBenchFolder(QStringLiteral("formed.txt"));
    for (auto _ : state) {
        QProcess process;
        process.setStandardOutputFile(output);
        process.start(fmt, {QStringLiteral("-w"), QStringLiteral("2500"), input});
        process.waitForFinished(-1);
    }
}
BENCHMARK(FmtPeer)->Unit(benchmark::kMillisecond)->Iterations(3);

class Comparison : public KeepTimes {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double small = timeStartingWith("FormParagraphs/25000");
        const double ours = timeStartingWith("FormParagraphs/100000");
        const double fmt = timeStartingWith("FmtPeer");
        std::printf("\nForm Paragraphs on 100,000 hard-wrapped words: %.1f ms (aim under 1000 ms); growth at 4x %.2f\n",
                    ours, small > 0 ? ours / small : 0.0);
        if (fmt > 0)
            std::printf("fmt on the same lines: %.1f ms; ratio %.2f\n", fmt, ours / fmt);
        else
            std::printf("fmt: not timed\n");
        const double indentSmall = timeStartingWith("Indent/125000");
        const double indent = timeStartingWith("Indent/500000");
        std::printf("Indent on 500 KB: %.1f ms (aim under 100 ms); growth at 4x %.2f\n", indent,
                    indentSmall > 0 ? indent / indentSmall : 0.0);
    }
};

} // namespace

int main(int argc, char **argv)
{
    Comparison reporter;
    return runBenchmarksInApp(argc, argv, &reporter);
}
