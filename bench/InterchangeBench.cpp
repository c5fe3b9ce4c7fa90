// RTF export and Palm DOC writing and reading of a 1-million-word document of 500 sections of the
// corpus's real prose (about 2,000 words each, its paragraphs, in 10 style runs, each led by
// characters RTF escapes), beside the peer tools found on the machine: pandoc and LibreOffice
// making RTF of the same text, txt2pdbdoc writing (compressed and not) and decoding Palm DOC.
// Missing peers are skipped with a note. Each of our figures is milliseconds per operation with
// the peak memory; the peers' are one run each (the median of three), and the ratio ours / peer
// is printed after them.
//
//   bench_interchange

#include "bench/BenchMain.h"
#include "bench/BenchProse.h"
#include "bench/BenchSupport.h"
#include "bench/PeerTiming.h"
#include "bench/StyledProse.h"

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

// The joined output buffer: a divider before each section, as a text export makes it.
const StyledText &document()
{
    static const StyledText doc = [] {
        const QStringList texts = proseSectionTexts(kSections, kWordsPerSection, [](int) {
            return QStringLiteral("caf\u00E9 na\u00EFve {braces} back\\slash ");
        });
        StyledText s;
        for (int section = 0; section < kSections; ++section) {
            StyleRun divider;
            divider.Font = QStringLiteral("Geneva");
            divider.Size = 14;
            divider.Bold = true;
            divider.Text = QStringLiteral("\r\rSection: Chapter %1\r\r").arg(section + 1);
            s.AppendStyleRun(divider);
            appendRunsOf(s, texts[section], kRunsPerSection, [](int r, const QString &piece) {
                StyleRun run;
                run.Font = r % 3 == 0 ? QStringLiteral("Times") : QStringLiteral("Palatino");
                run.Size = 12;
                run.Italic = r % 2 == 1;
                run.TextColor = Color(r * 20, 0, 0);
                run.Text = piece;
                return run;
            });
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

// The peer `tool` timed on `arguments` beside our benchmark `ours`.
void comparePeer(const KeepTimes &keeper, const char *what, const char *ours, const QString &tool,
                 const QStringList &arguments)
{
    keeper.printBeside(ours, std::string(ours) + "/", what, keeper.peerTime("", tool, [&] { return arguments; }));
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
    comparePeer(keeper, "pandoc (markdown to RTF)", "RTFExport", QStringLiteral("pandoc"),
                {"-f", "markdown", "-t", "rtf", "-s", txt, "-o", inBenchFolder("pandoc.rtf")});
    comparePeer(keeper, "LibreOffice (text to RTF)", "RTFExport", QStringLiteral("soffice"),
                {"--headless", "-env:UserInstallation=file://" + inBenchFolder("lo"), "--convert-to", "rtf", "--outdir",
                 inBenchFolder("lo-out"), txt});
    comparePeer(keeper, "txt2pdbdoc, uncompressed (-c)", "PalmDOCWrite", QStringLiteral("txt2pdbdoc"),
                {"-c", "Bench", txt, inBenchFolder("t2p-plain.pdb")});
    comparePeer(keeper, "txt2pdbdoc, compressed", "PalmDOCWrite", QStringLiteral("txt2pdbdoc"),
                {"Bench", txt, inBenchFolder("t2p.pdb")});
    comparePeer(keeper, "txt2pdbdoc -d (decompress)", "PalmDOCReadCompressed", QStringLiteral("txt2pdbdoc"),
                {"-d", inBenchFolder("theirs-compressed.pdb"), inBenchFolder("t2p-out.txt")});
    benchmark::Shutdown();
    return 0;
}
