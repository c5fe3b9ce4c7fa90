// Reading an RTF file of 250,000 and of 1 million words (a header with font, colour and style
// tables, paragraphs of 100 words, a bold or italic run and an escaped character in each) into
// styled text, beside `unrtf --text` and LibreOffice's text conversion of the same file where
// they are installed. Our figures are milliseconds per read; the peers' are one run each (the
// best of three), with the ratio peer / ours. The growth table shows 4n/n (about 4 when linear).
//
//   bench_rtf_reader

#include "GrowthReport.h"
#include "PeerTiming.h"

#include "src/interchange/rtf/RtfParser.h"
#include "src/interchange/rtf/RtfStyledTarget.h"

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QByteArray makeRtf(int words)
{
    static const char *const vocabulary[] = {"the", "quick", "brown", "fox", "jumps", "over", "a",
                                             "lazy", "dog", "while", "writers", "keep", "their",
                                             "long", "work", "in", "sections"};
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0"
                     "{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}{\\f1\\fswiss\\fcharset0 Arial;}}"
                     "{\\colortbl;\\red0\\green0\\blue0;\\red200\\green0\\blue0;}"
                     "{\\stylesheet{\\s0\\f0\\fs24 Normal;}{\\s1\\sbasedon0\\b\\fs32 Heading 1;}}"
                     "{\\*\\generator Bench;}{\\info{\\title Bench}}\n";
    rtf.reserve(words * 7);
    for (int w = 0; w < words; ++w) {
        if (w % 100 == 0)
            rtf += w == 0 ? "\\pard\\plain\\s0\\f0\\fs24 " : "\\par\n\\pard\\plain\\s0\\f0\\fs24 ";
        if (w % 100 == 40)
            rtf += "{\\b ";
        if (w % 100 == 70)
            rtf += "{\\i\\cf2 caf\\'e9} ";
        rtf += vocabulary[w % 17];
        if (w % 100 == 45)
            rtf += "}";
        rtf += ' ';
    }
    return rtf + "\\par}";
}

const QByteArray &rtfOf(int words)
{
    static std::map<int, QByteArray> made;
    auto it = made.find(words);
    if (it == made.end())
        it = made.emplace(words, makeRtf(words)).first;
    return it->second;
}

void BM_ReadRtf(benchmark::State &state)
{
    const QByteArray &rtf = rtfOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        RtfParser parser;
        RtfStyledTarget target;
        RtfInput input(rtf);
        parser.Parse(input, target);
        benchmark::DoNotOptimize(target.styledText().Length());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * rtf.size());
}
BENCHMARK(BM_ReadRtf)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // the font database needs one
    benchmark::Initialize(&argc, argv);
    GrowthReport report;
    benchmark::RunSpecifiedBenchmarks(&report);

    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/million.rtf");
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        out.write(rtfOf(1000000));
    }
    QElapsedTimer timer;
    double ours = -1;
    for (int i = 0; i < 3; ++i) {
        timer.start();
        QFile in(file);
        in.open(QIODevice::ReadOnly);
        RtfParser parser;
        RtfStyledTarget target;
        RtfInput input(in.readAll());
        parser.Parse(input, target);
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        ours = ours < 0 ? ms : std::min(ours, ms);
    }
    std::printf("\n1-million-word RTF (%lld bytes), file to styled text: %.1f ms\n",
                static_cast<long long>(rtfOf(1000000).size()), ours);
    const struct {
        const char *label;
        QString program;
        QStringList arguments;
    } peers[] = {
        {"unrtf --text", QStringLiteral("unrtf"), {QStringLiteral("--text"), file}},
        {"soffice --convert-to txt", QStringLiteral("soffice"),
         {QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("txt"),
          QStringLiteral("--outdir"), dir.path(), file}},
    };
    for (const auto &peer : peers) {
        const double ms = timeTool(peer.program, peer.arguments);
        if (ms < 0)
            std::printf("%-26s not installed (or failed); skipped\n", peer.label);
        else
            std::printf("%-26s %.1f ms, %.1fx ours\n", peer.label, ms, ms / ours);
    }
    return 0;
}
