// Converting a large classic document: 100 sections of 50 KB of the corpus's real prose, each with
// 1,000 style runs and a few control codes, beside the fonttools listing of the same fork (types,
// names, data lengths), and the deepest nesting of the shared progress window seen during the
// conversion.

#include "bench/BenchMain.h"
#include "bench/BenchProse.h"
#include "bench/BenchSupport.h"
#include "bench/PeerTiming.h"
#include "tests/platform_files/ForkWriter.h"

#include "src/document/docWindow.h"
#include "src/document/records/PrintGlobals.h"
#include "src/legacy_import/classic/ClassicConversion.h"
#include "src/shared/GlobalsModule.h"
#include "src/shared/progressWindow.h"

#include "platform/core/TextEncoding.h"
#include "platform/files/FolderItem.h"
#include "platform/text/StyleScrap.h"

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kSections = 100;
// 51,200 bytes a section, so the 100 sections hold 5,120,000 bytes of text.
constexpr int kSectionBytes = 50 * 1024;
constexpr int kRuns = 1000;

// Raised by the progress hook in Convert and printed by main after the benchmarks have run.
int deepestProgress = 0;

QString documentPath() { return inBenchFolder(QStringLiteral("Large.oart")); }

// The fork's bytes, written once as the document's AppleDouble sidecar.
const QByteArray &largeFork()
{
    static const QByteArray fork = [] {
        QList<ForkWriter::Res> resources;
        for (int s = 1; s <= kSections; ++s) {
            // The corpus novel's paragraphs, each section where the one before ended.
            QByteArray text = Encodings::MacRoman.encode(proseTextOf(kSectionBytes, qsizetype(s - 1) * 50));
            // MacRoman uses one byte for each character, so the cut cannot split one.
            text.truncate(kSectionBytes);
            // Overwrites the bytes at 12,800, 25,600 and 38,400 with codes 1, 2 and 27. Nothing is
            // inserted, so the length and the run offsets stay as they are.
            for (int k = 1; k <= 3; ++k)
                text[k * kSectionBytes / 4] = char(k == 3 ? 27 : k); // codes 1, 2 and 27
            StyledText styled;
            // The runs are cut from the decoded bytes, not from the original prose, so they match
            // the TEXT resource character for character, control codes included.
            const QString decoded = Encodings::MacRoman.decode(text);
            const int step = kSectionBytes / kRuns;
            for (int r = 0; r < kRuns; ++r) {
                StyleRun run;
                // With 51,200 characters the step is 51. The last run takes all that remains,
                // 51,200 - 999 * 51 = 251 characters, so no text is left without a style.
                run.Text = decoded.mid(r * step, r + 1 == kRuns ? -1 : step);
                run.Bold = r % 2;
                run.Size = 10 + r % 5;
                styled.AppendStyleRun(run);
            }
            const QByteArray name = "Section " + QByteArray::number(s);
            // The text and its styles are paired by the same resource number, 128 for the first
            // section up to 227 for the hundredth.
            resources.append({"TEXT", qint16(127 + s), name, text});
            resources.append({"styl", qint16(127 + s), name, StyleScrap::write(styled)});
        }
        resources.append({"WPOS", 128, "Window Position", "10\t10\t800\t600\t200\t0"});
        return ForkWriter::buildFork(resources);
    }();
    return fork;
}

void writeDocument()
{
    // Creates the document itself as an empty file, closed again at once. Its content is all in
    // the sidecar, whose name must be the document's with "._" in front. Large.rsrc holds the bare
    // fork for the fontTools listing.
    QFile(documentPath()).open(QIODevice::WriteOnly);
    QFile sidecar(inBenchFolder(QStringLiteral("._Large.oart")));
    sidecar.open(QIODevice::WriteOnly);
    sidecar.write(ForkWriter::buildAppleDouble(largeFork(), ForkWriter::finderInfo("Oart", "OVRT")));
    QFile rsrc(inBenchFolder(QStringLiteral("Large.rsrc")));
    rsrc.open(QIODevice::WriteOnly);
    rsrc.write(largeFork());
}

void Convert(benchmark::State &state)
{
    // Done before the loop, so building and writing the fork is not timed. The listing in main
    // reads the Large.rsrc written here, so it has to come after this benchmark.
    writeDocument();
    ClassicConversion::Hooks hooks;
    hooks.progressShown = [](const QString &, int) {
        deepestProgress = std::max(deepestProgress, progressWindow::get().depth());
    };
    for (auto _ : state) {
        docWindow *doc = ClassicConversion::convertOldOV(GetFolderItem(documentPath()), hooks);
        state.PauseTiming();
        // The list has one entry more than there are sections, 101 here, because sections count
        // from 1.
        if (!doc || doc->theText.size() != kSections + 1)
            state.SkipWithError("the conversion failed");
        if (doc) {
            doc->dontSave = true;
            doc->Close();
        }
        // No event loop runs here, so objects given to deleteLater would stay in memory through
        // the later iterations. This frees them now, while timing is paused.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(Convert)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    offscreenUnlessSet();
    QApplication app(argc, argv);
    GlobalsModule::setLaunchValues();
    PrintGlobals::setLaunchValues();
    benchmark::Initialize(&argc, argv);
    KeepTimes times;
    benchmark::RunSpecifiedBenchmarks(&times);
    benchmark::Shutdown();
    // Matches by prefix, since the reported name also carries the iteration count.
    const double ours = times.timeStartingWith("Convert");
    const double listing = timeTool(QStringLiteral("/usr/bin/python3"),
                                    {QStringLiteral("-c"),
                                     QStringLiteral("import sys\nfrom fontTools.misc.macRes import ResourceReader\n"
                                                    "r = ResourceReader(sys.argv[1])\n"
                                                    "for t in r.keys():\n"
                                                    "    for res in r[t]: print(t, res.name, len(res.data))\n"),
                                     inBenchFolder(QStringLiteral("Large.rsrc"))});
    std::printf("\nfork %.1f MB; conversion %.1f ms; deepest progress nesting %d\n", largeFork().size() / 1e6,
                ours, deepestProgress);
    // A negative time means the listing could not be run; the program still ends normally, without
    // a ratio.
    if (listing < 0)
        std::printf("fontTools listing: not available (python3-fonttools)\n");
    else
        std::printf("fontTools listing of the same fork: %.1f ms; conversion / listing %.1fx\n", listing,
                    ours / listing);
    return 0;
}
