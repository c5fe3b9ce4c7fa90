// Reading an RTF file of 250,000 and of 1 million words of the corpus's real prose (a header with
// font, colour and style tables, the novel's paragraphs, a bold and an italic run with an escaped
// character every hundred words: platform/testing/ProseRtf.h) into styled text, beside
// `unrtf --text` and LibreOffice's text conversion of the same file where they are installed. Our figures are milliseconds per read
// with the peak memory; the peers' are one run each (the median of three), with the ratio
// ours / peer. The growth table shows 4n/n (about 4 when linear).
//
//   bench_rtf_reader

#include "GrowthReport.h"
#include "PeerTiming.h"

#include "bench/BenchProse.h"
#include "platform/testing/ProseRtf.h"

#include "src/interchange/rtf/RtfParser.h"
#include "src/interchange/rtf/RtfStyledTarget.h"

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

QByteArray makeRtf(int words)
{
    requireProse();
    QByteArray rtf = proseRtfHeader();
    rtf.reserve(qsizetype(words) * 7);
    forProseRtfParagraphs([words](int word, qint64) { return word < words; },
                          [&rtf](const QByteArray &paragraph) { rtf += paragraph; });
    return rtf + "}";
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
    std::vector<double> reads;
    for (int i = 0; i < 3; ++i) {
        timer.start();
        QFile in(file);
        in.open(QIODevice::ReadOnly);
        RtfParser parser;
        RtfStyledTarget target;
        RtfInput input(in.readAll());
        parser.Parse(input, target);
        reads.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    const double ours = medianOf(reads);
    std::printf("\n1-million-word RTF (%lld bytes), file to styled text: %.1f ms (median of 3), peak %.1f MiB\n",
                static_cast<long long>(rtfOf(1000000).size()), ours, report.peakStartingWith("BM_ReadRtf/1000000"));
    const struct {
        const char *label;
        QString program;
        QStringList arguments;
    } peers[] = {
        {"unrtf --text", QStringLiteral("unrtf"), {QStringLiteral("--text"), file}},
        {"soffice --convert-to txt", QStringLiteral("soffice"),
         {QStringLiteral("--headless"), "-env:UserInstallation=file://" + dir.path() + QStringLiteral("/lo"),
          QStringLiteral("--convert-to"), QStringLiteral("txt"), QStringLiteral("--outdir"), dir.path(), file}},
    };
    for (const auto &peer : peers) {
        const double ms = report.peerTime("", peer.program, [&] { return peer.arguments; });
        if (ms < 0)
            std::printf("%-26s %s; skipped\n", peer.label, ms == KeepTimes::kNotInstalled ? "not installed" : "failed");
        else
            std::printf("%-26s %.1f ms, ours / %s %.3f\n", peer.label, ms, peer.label, ours / ms);
    }
    return 0;
}
