// Form Paragraphs on a hard-wrapped text of 100,000 words (and of 25,000, for the growth) in a
// shown document window, beside fmt joining the same lines in the same run; and Indent on a
// section of 500 KB (and 125 KB). The text is the corpus's real prose, its paragraphs in lines of
// 10 words ended by CR, each paragraph followed by a blank line, in 2,000 style runs; Indent's
// the same prose in lines of about 60 characters. Figures are milliseconds per command,
// from the command to its end, the section refilled before each run.
//
//   bench_form_paragraphs

#include "bench/BenchDocument.h"
#include "bench/BenchMain.h"
#include "bench/BenchProse.h"
#include "bench/BenchSupport.h"
#include "bench/PeerTiming.h"
#include "bench/StyledProse.h"

#include "src/editing/Editing.h"
#include "src/spelling_core/EFSpellingClass.h"

#include <QProcess>

#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

constexpr int kRuns = 2000;

// The corpus novel's paragraphs in turn to `words` words, hard-wrapped as a draft typed with a
// return at each line's end: lines of 10 words ended by CR, a blank line after each paragraph.
QString hardWrapped(int words)
{
    requireProse();
    const QStringList &paragraphs = proseParagraphs();
    QString text;
    int w = 0;
    for (qsizetype p = 0; w < words; ++p) {
        int inParagraph = 0;
        for (const QString &word : paragraphs[p % paragraphs.size()].split(QChar(32), Qt::SkipEmptyParts)) {
            if (w == words)
                break;
            if (inParagraph > 0)
                text += inParagraph % 10 == 0 ? QChar(13) : QChar(32);
            text += word;
            ++inParagraph;
            ++w;
        }
        text += QStringLiteral("\r\r");
    }
    return text;
}

// The corpus novel's words in lines of about 60 characters ended by CR, to about `characters`.
QString lines(int characters)
{
    const QString prose = proseTextOf(characters).replace(QChar(13), QChar(32));
    QString text;
    text.reserve(characters + 64);
    qsizetype lineStart = 0;
    for (const QString &word : prose.split(QChar(32), Qt::SkipEmptyParts)) {
        if (text.size() > lineStart) {
            if (text.size() - lineStart + word.size() >= 60) {
                text += QChar(13);
                lineStart = text.size();
            } else {
                text += QChar(32);
            }
        }
        text += word;
    }
    return text + QChar(13);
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

QStringList fmtArguments()
{
    const QString input = inBenchFolder(QStringLiteral("wrapped.txt"));
    if (!QFile::exists(input))
        writeLfText(input, hardWrapped(100000));
    return {QStringLiteral("-w"), QStringLiteral("2500"), input};
}

// fmt joining the lines of each paragraph of the same 100,000 words (blank lines kept).
void FmtPeer(benchmark::State &state)
{
    const QString fmt = toolOrSkip(state, QStringLiteral("fmt"));
    if (fmt.isEmpty())
        return;
    const QStringList arguments = fmtArguments();
    const QString output = inBenchFolder(QStringLiteral("formed.txt"));
    for (auto _ : state) {
        QProcess process;
        process.setStandardOutputFile(output);
        process.start(fmt, arguments);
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
        std::printf("\n");
        printBeside("Form Paragraphs on 100,000 hard-wrapped words", "FormParagraphs/100000", "fmt",
                    peerTime("FmtPeer", QStringLiteral("fmt"), fmtArguments), "under 1000 ms");
        std::printf("  growth at 4x %.2f\n", small > 0 ? ours / small : 0.0);
        const double indentSmall = timeStartingWith("Indent/125000");
        const double indent = timeStartingWith("Indent/500000");
        std::printf("Indent on 500 KB: %.1f ms, peak %.1f MiB (aim under 100 ms); growth at 4x %.2f\n", indent,
                    peakStartingWith("Indent/500000"), indentSmall > 0 ? indent / indentSmall : 0.0);
    }
};

} // namespace

int main(int argc, char **argv)
{
    Comparison reporter;
    return runBenchmarksInApp(argc, argv, &reporter);
}
