// RTF export and Palm DOC writing and reading of a 1-million-word document of 500 sections
// (2,000 words each, in 10 style runs, a paragraph every 100 words), beside the peer tools found
// on the machine: pandoc and LibreOffice making RTF of the same text, txt2pdbdoc writing
// (compressed and not) and decoding Palm DOC. Missing peers are skipped with a note. Each of our
// figures is milliseconds per operation; the peers' are one run each (the best of three), and the
// ratio peer / ours is printed after them.
//
//   bench_interchange

#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
#include "bench/PeerTiming.h"

#include "src/interchange/DOCModule.h"
#include "src/interchange/OutputCodes.h"
#include "src/interchange/RTFexporter.h"

#include "platform/files/AtomicSave.h"
#include "platform/files/FolderItem.h"
#include "platform/ui/EditField.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kSections = kNovelSections;
constexpr int kWordsPerSection = kNovelWordsPerSection;
constexpr int kRunsPerSection = 10;
constexpr int kWordsPerParagraph = 100;

// The joined output buffer: a divider before each section, as a text export makes it.
const StyledText &document()
{
    static const StyledText doc = [] {
        const QStringList words = QStringLiteral("the quick brown fox jumps over a lazy dog while writers keep "
                                                 "their long work in sections caf\u00E9 na\u00EFve {braces} back\\slash")
                                      .split(u' ');
        StyledText s;
        int word = 0;
        for (int section = 0; section < kSections; ++section) {
            StyleRun divider;
            divider.Font = QStringLiteral("Geneva");
            divider.Size = 14;
            divider.Bold = true;
            divider.Text = QStringLiteral("\r\rSection: Chapter %1\r\r").arg(section + 1);
            s.AppendStyleRun(divider);
            for (int r = 0; r < kRunsPerSection; ++r) {
                StyleRun run;
                run.Font = r % 3 == 0 ? QStringLiteral("Times") : QStringLiteral("Palatino");
                run.Size = 12;
                run.Italic = r % 2 == 1;
                run.TextColor = Color(r * 20, 0, 0);
                run.Text = cycledWords(words, word, kWordsPerSection / kRunsPerSection, kWordsPerParagraph);
                s.AppendStyleRun(run);
            }
        }
        return s;
    }();
    return doc;
}

const QString &plainText()
{
    static const QString text = document().Text();
    return text;
}

// The plain text with LF line ends, for the peers.
const QString &peerTextFile()
{
    static const QString path = [] {
        const QString p = inBenchFolder(QStringLiteral("peer.txt"));
        writeLfText(p, plainText(), true);
        return p;
    }();
    return path;
}

void RTFExport(benchmark::State &state)
{
    const StyledText &doc = document();
    const FolderItem file = GetFolderItem(inBenchFolder(QStringLiteral("ours.rtf")));
    for (auto _ : state) {
        const QString rtf = RTFexporter::convertToRTF(plainText(), doc, true);
        if (!AtomicSave::write(file, rtf.toLatin1(), QStringLiteral("exportRTF")).isEmpty())
            state.SkipWithError("write failed");
    }
}
BENCHMARK(RTFExport)->Unit(benchmark::kMillisecond)->Iterations(5);

// The whole road of the export's buffer: the joined text put into a hidden edit field as the
// document window's buffer, read back as text and runs, written as RTF.
void RTFExportThroughBuffer(benchmark::State &state)
{
    EditField buffer;
    const FolderItem file = GetFolderItem(inBenchFolder(QStringLiteral("ours-buffer.rtf")));
    for (auto _ : state) {
        buffer.setStyledText(document());
        const QString rtf = RTFexporter::convertToRTF(buffer.Text(), buffer.StyledText(), true);
        if (!AtomicSave::write(file, rtf.toLatin1(), QStringLiteral("exportRTF")).isEmpty())
            state.SkipWithError("write failed");
    }
}
BENCHMARK(RTFExportThroughBuffer)->Unit(benchmark::kMillisecond)->Iterations(3);

void RTFWriterOnly(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(RTFexporter::convertToRTF(plainText(), document(), true));
}
BENCHMARK(RTFWriterOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

void CodeRemoval(benchmark::State &state)
{
    using namespace Interchange::codes;
    for (auto _ : state) {
        bool stopped = false;
        StyledText t = replaceFixedCode(document(), QStringLiteral("<N>"), QString(), {}, &stopped);
        t = removeClosedCodes(t, QStringLiteral("<bookmark "), {}, &stopped);
        t = replaceFixedCode(t, QStringLiteral("<tab>"), QStringLiteral("\t"), {}, &stopped);
        t = removeClosedCodes(t, QStringLiteral("<insert "), {}, &stopped);
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(CodeRemoval)->Unit(benchmark::kMillisecond)->Iterations(5);

void PalmDOCWrite(benchmark::State &state)
{
    const FolderItem file = GetFolderItem(inBenchFolder(QStringLiteral("ours.pdb")));
    for (auto _ : state) {
        if (!DOCModule::savePalmDOCFile(file, plainText()).isEmpty())
            state.SkipWithError("write failed");
    }
}
BENCHMARK(PalmDOCWrite)->Unit(benchmark::kMillisecond)->Iterations(5);

// Reading back a file txt2pdbdoc compressed: our decompression.
void PalmDOCReadCompressed(benchmark::State &state)
{
    const QString made = inBenchFolder(QStringLiteral("theirs-compressed.pdb"));
    if (!QFile::exists(made)) {
        state.SkipWithError("txt2pdbdoc is not installed: no compressed file to read");
        return;
    }
    const FolderItem file = GetFolderItem(made);
    for (auto _ : state)
        benchmark::DoNotOptimize(DOCModule::readDocFile(file));
}
BENCHMARK(PalmDOCReadCompressed)->Unit(benchmark::kMillisecond)->Iterations(5);

void comparePeer(const char *what, double peer, const char *ours, const KeepTimes &keeper)
{
    const auto it = keeper.times.find(std::string(ours) + "/iterations:5");
    if (peer < 0) {
        std::printf("%-44s skipped: the tool is not installed (or failed)\n", what);
        return;
    }
    if (it == keeper.times.end()) {
        std::printf("%-44s %10.1f ms\n", what, peer);
        return;
    }
    std::printf("%-44s %10.1f ms; %s %.1f ms; ratio %.1fx\n", what, peer, ours, it->second, peer / it->second);
}

} // namespace

int main(int argc, char **argv)
{
    offscreenUnlessSet();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("document: %d sections, %d words, %lld characters, %d style runs\n", kSections,
                kSections * kWordsPerSection, qint64(plainText().size()), document().StyleRunCount());
    const QString txt = peerTextFile();
    const bool haveTxt2pdbdoc = !QStandardPaths::findExecutable("txt2pdbdoc").isEmpty();
    if (haveTxt2pdbdoc) {
        QProcess p;
        p.start(QStandardPaths::findExecutable("txt2pdbdoc"),
                {"Bench", txt, inBenchFolder(QStringLiteral("theirs-compressed.pdb"))});
        p.waitForFinished(600000);
    }
    KeepTimes keeper;
    benchmark::RunSpecifiedBenchmarks(&keeper);

    std::printf("\npeers on the same text:\n");
    comparePeer("pandoc (markdown to RTF)",
                timeTool("pandoc", {"-f", "markdown", "-t", "rtf", "-s", txt, "-o", inBenchFolder("pandoc.rtf")}),
                "RTFExport", keeper);
    comparePeer("LibreOffice (text to RTF)",
                timeTool("soffice", {"--headless", "-env:UserInstallation=file://" + inBenchFolder("lo"), "--convert-to",
                                     "rtf", "--outdir", inBenchFolder("lo-out"), txt}),
                "RTFExport", keeper);
    comparePeer("txt2pdbdoc, uncompressed (-c)",
                timeTool("txt2pdbdoc", {"-c", "Bench", txt, inBenchFolder("t2p-plain.pdb")}), "PalmDOCWrite", keeper);
    comparePeer("txt2pdbdoc, compressed",
                timeTool("txt2pdbdoc", {"Bench", txt, inBenchFolder("t2p.pdb")}), "PalmDOCWrite", keeper);
    comparePeer("txt2pdbdoc -d (decompress)",
                timeTool("txt2pdbdoc", {"-d", inBenchFolder("theirs-compressed.pdb"), inBenchFolder("t2p-out.txt")}),
                "PalmDOCReadCompressed", keeper);
    benchmark::Shutdown();
    return 0;
}
