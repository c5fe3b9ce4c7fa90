// The export commands on a novel of 1,000,000 words of the corpus's real prose in 500 sections
// with about 17,000 style runs,
// each through its menu road with every section chosen: Export as RTF, Export as HTML in one page
// (also of 125 sections, for the growth), Export as Palm DOC (on the corpus's prose novel, with its
// peak memory) and Copy Sections; RTF and Palm DOC also at four times the novel, Palm DOC also over
// an earlier export, and Export as HTML one file per section on 2,500 and 10,000 short sections.
// Beside them, on the same plain text in the same run: pandoc making RTF and a standalone HTML
// page, and txt2pdbdoc writing a Palm DOC; a peer not installed is skipped with a
// message. The dialogs are answered as the user would: the range dialog by Check All and OK, the
// HTML options window by "one file" (or one file per section) and Export, the save dialog by a
// file in the bench folder, messages by OK.
//
//   bench_export_commands

#include "bench/BenchDocument.h"
#include "bench/ExportNovel.h"
#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
#include "bench/PeerTiming.h"
#include "bench/StyledProse.h"

#include "src/appshell/App.h"
#include "src/appshell/Subsystems.h"
#include "src/document/records/HTMLPrefsClass.h"
#include "src/htmlexport/HTMLExportWindow.h"
#include "src/htmlexport/HtmlExport.h"
#include "src/interchange/Interchange.h"
#include "src/interchange/RangeDialog.h"
#include "src/sections/Sections.h"
#include "src/shared/AppState.h"
#include "src/shared/ResourceText.h"
#include "src/storage/FileTypes.h"

#include "platform/ui/PopupMenu.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/dialogs/ModalHook.h"

#include <QDir>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

const QList<TextClass> &novel() { return exportNovel(); }

docWindow *novelOf(int sections) { return exportNovelOf(sections); }

// The novel of real prose, in the same number of sections and runs.
const QList<TextClass> &proseNovel()
{
    static const QList<TextClass> sections = novelSectionsOfProse();
    return sections;
}

// `sections` sections of 1,000,000 / 10,000 words in all: the prose novel's words in turn in short
// sections.
docWindow *shortSectionsOf(int sections)
{
    static QList<TextClass> pieces;
    if (pieces.size() < sections) {
        static const QStringList words = proseNovelText(kNovelWords).split(QChar(32));
        int word = 0;
        for (int i = int(pieces.size()); i < sections; ++i) {
            const QString text = cycledWords(words, word, kNovelSections * kNovelWordsPerSection / 10000, 50);
            pieces.append(sectionRecord(QStringLiteral("Part %1").arg(i + 1), inVariedRuns(text, 2, 7)));
        }
    }
    docWindow *w = benchDocument(pieces.mid(0, sections), true);
    w->HTMLPrefs = newDocumentHTMLPrefs();
    return w;
}

// The HTML options for one file per section, or all in one file.
bool gOneFilePerSection = false;

void closeDocument(docWindow *w) { closeBenchDocument(w); }

// Every section ticked in the range dialog; the HTML options in one file; the save dialog answered
// with `file`; every message confirmed.
void answerDialogs(const QString &file)
{
    ModalHook::setWindowHandler([](Window &window) {
        if (auto *range = dynamic_cast<RangeDialog *>(&window)) {
            range->checkAll();
            range->OKButton_Action();
            return true;
        }
        if (auto *options = dynamic_cast<HTMLExportWindow *>(&window)) {
            if (gOneFilePerSection) {
                options->separateRadio->setValue(true);
                options->templatePopup->setListIndex(-1); // the built-in template
            } else {
                options->onefileRadio->setValue(true);
            }
            options->okButton_Action();
            return true;
        }
        return false;
    });
    ModalHook::setRequestHandler([file](ModalRequest &request) {
        if (request.kind == ModalRequest::Kind::SaveFile)
            request.path = file;
        else
            request.pressed = QStringLiteral("OK");
        return true;
    });
}

void noAnswers()
{
    ModalHook::setWindowHandler({});
    ModalHook::setRequestHandler({});
}

// The command on a document of `sections` sections, into a new file or, with overEarlier, over
// the one the run before wrote; fails the benchmark when it writes no file.
void exportCommand(benchmark::State &state, void (*command)(docWindow &), const QString &file, int sections,
                   bool overEarlier = false, const QList<TextClass> &source = novel())
{
    docWindow *w = exportNovelOf(sections, source);
    const QString path = inBenchFolder(file);
    answerDialogs(path);
    // The peak resident memory from here on, above what the document holds.
    restartPeakResident();
    const long before = statusKb("VmRSS:");
    timeExport(state, *w, command, path, overEarlier);
    state.counters["peak_mb"] = double(statusKb("VmHWM:") - before) / 1024;
    noAnswers();
    closeDocument(w);
}

void ExportRTF(benchmark::State &state)
{
    exportCommand(state, Interchange::menuExportRTF, "novel.rtf", int(state.range(0)));
}
// The median of seven runs of each size: the growth is then the work's, not a burst of load's.
BENCHMARK(ExportRTF)->Arg(kNovelSections)->Arg(4 * kNovelSections)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

void ExportHTMLOnePage(benchmark::State &state)
{
    exportCommand(state, HtmlExport::menuExportHTML, "novel.html", int(state.range(0)));
}
BENCHMARK(ExportHTMLOnePage)->Arg(kNovelSections / 4)->Arg(kNovelSections)->Unit(benchmark::kMillisecond)->Iterations(3);

// The peak memory of the Palm DOC export of the novel, in MB above the open document.
double gPalmDOCPeakMb = 0;

void ExportPalmDOC(benchmark::State &state)
{
    exportCommand(state, Interchange::menuExportPalmDOC, "novel.pdb", int(state.range(0)), false, proseNovel());
    if (state.range(0) == kNovelSections)
        gPalmDOCPeakMb = std::max(gPalmDOCPeakMb, state.counters["peak_mb"].value);
}
BENCHMARK(ExportPalmDOC)->Arg(kNovelSections)->Arg(4 * kNovelSections)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

// Over the file of an earlier export, which stays whole until the new one is on disk.
void ExportPalmDOCOverEarlier(benchmark::State &state)
{
    exportCommand(state, Interchange::menuExportPalmDOC, "earlier.pdb", kNovelSections, true, proseNovel());
}
BENCHMARK(ExportPalmDOCOverEarlier)->Unit(benchmark::kMillisecond)->Iterations(5);

// One file per section with the built-in template, into a new folder each time.
void ExportHTMLPerSection(benchmark::State &state)
{
    const int sections = int(state.range(0));
    docWindow *w = shortSectionsOf(sections);
    gOneFilePerSection = true;
    int run = 0;
    QString folder;
    for (auto _ : state) {
        state.PauseTiming();
        if (!folder.isEmpty())
            QDir(folder).removeRecursively();
        folder = inBenchFolder(QStringLiteral("pages%1").arg(++run));
        QDir().mkpath(folder);
        answerDialogs(folder + QStringLiteral("/site.html"));
        w->theSectionRange.clear();
        state.ResumeTiming();
        HtmlExport::menuExportHTML(*w);
    }
    gOneFilePerSection = false;
    noAnswers();
    const qsizetype pages = QDir(folder).entryList(QDir::Files).size();
    if (pages != sections)
        state.SkipWithError("not every page was written");
    state.counters["pages"] = double(pages);
    QDir(folder).removeRecursively();
    closeDocument(w);
}
BENCHMARK(ExportHTMLPerSection)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

void CopySections(benchmark::State &state)
{
    docWindow *w = novelOf(kNovelSections);
    answerDialogs(QString());
    for (auto _ : state) {
        state.PauseTiming();
        w->theSectionRange.clear();
        GlobalsModule::gLastCopyText.clear();
        state.ResumeTiming();
        Sections::copySections(*w);
    }
    noAnswers();
    if (GlobalsModule::gLastCopyText.size() < kNovelSections * kNovelWordsPerSection)
        state.SkipWithError("the clipboard did not get the sections");
    closeDocument(w);
}
BENCHMARK(CopySections)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same text for the peers: one line per paragraph, the sections one after the other; of the
// export novel, or of the prose novel in prose.txt.
QString plainNovel(const QList<TextClass> &source = novel(), const QString &name = QStringLiteral("novel.txt"))
{
    const QString input = inBenchFolder(name);
    if (!QFileInfo::exists(input)) {
        QString text;
        for (const TextClass &section : source)
            text += section.name + QChar(13) + QChar(13) + section.text + QChar(13) + QChar(13);
        writeLfText(input, text, true);
    }
    return input;
}

QStringList pandocRTFArguments()
{
    return {"-f", "markdown", "-t", "rtf", "-s", plainNovel(), "-o", inBenchFolder("pandoc.rtf")};
}

void PandocRTF(benchmark::State &state) { peer(state, QStringLiteral("pandoc"), pandocRTFArguments()); }
BENCHMARK(PandocRTF)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

QStringList pandocHTMLArguments()
{
    return {"-f", "markdown", "-t", "html", "-s", "--metadata", "title=Novel", plainNovel(), "-o",
            inBenchFolder("pandoc.html")};
}

void PandocHTML(benchmark::State &state) { peer(state, QStringLiteral("pandoc"), pandocHTMLArguments()); }
BENCHMARK(PandocHTML)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

QStringList palmDOCPeerArguments()
{
    return {"-c", "Novel", plainNovel(proseNovel(), QStringLiteral("prose.txt")), inBenchFolder("t2p.pdb")};
}

void Txt2pdbdoc(benchmark::State &state) { peer(state, QStringLiteral("txt2pdbdoc"), palmDOCPeerArguments()); }
BENCHMARK(Txt2pdbdoc)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

class Comparison : public KeepTimes {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nOn %d sections, 1,000,000 words, %d style runs (medians):\n", kNovelSections,
                    kNovelSections * kNovelRunsPerSection);
        const std::string novel = "/" + std::to_string(kNovelSections) + "/";
        const std::string fourNovels = "/" + std::to_string(4 * kNovelSections) + "/";
        const QString pandoc = QStringLiteral("pandoc");
        printBeside("Export as RTF", "ExportRTF" + novel, "pandoc",
                    [&] { return peerTime("PandocRTF", pandoc, pandocRTFArguments); },
                    "at least 50x faster than pandoc: ours / pandoc at most 0.02");
        printGrowth("Export as RTF", "ExportRTF" + novel, "ExportRTF" + fourNovels);
        const double small = timeStartingWith("ExportHTMLOnePage/" + std::to_string(kNovelSections / 4));
        const double large = timeStartingWith("ExportHTMLOnePage/" + std::to_string(kNovelSections));
        printBeside("Export as HTML, one page", "ExportHTMLOnePage/" + std::to_string(kNovelSections), "pandoc",
                    [&] { return peerTime("PandocHTML", pandoc, pandocHTMLArguments); },
                    "at least 50x faster than pandoc: ours / pandoc at most 0.02, linear");
        std::printf("  growth from %d to %d sections: %.2f (linear: about 4)\n", kNovelSections / 4, kNovelSections,
                    small > 0 ? large / small : 0.0);
        printBeside("Export as Palm DOC", "ExportPalmDOC" + novel, "txt2pdbdoc -c",
                    [this] { return peerTime("Txt2pdbdoc", QStringLiteral("txt2pdbdoc"), palmDOCPeerArguments); },
                    "within 1.5x txt2pdbdoc");
        spread("ExportPalmDOC" + novel, "Txt2pdbdoc", "txt2pdbdoc -c");
        std::printf("  peak memory: ours %.1f MB above the open document, txt2pdbdoc -c %.1f MB\n", gPalmDOCPeakMb,
                    peerPeakKb(QStringLiteral("txt2pdbdoc"), palmDOCPeerArguments()) / 1024.0);
        printGrowth("Export as Palm DOC", "ExportPalmDOC" + novel, "ExportPalmDOC" + fourNovels);
        std::printf("  Export as Palm DOC over an earlier export (waits for the disk): %.1f ms\n",
                    timeStartingWith("ExportPalmDOCOverEarlier"));
        const double quarter = timeStartingWith("ExportHTMLPerSection/2500/");
        const double full = timeStartingWith("ExportHTMLPerSection/10000/");
        std::printf("Export as HTML, one file per section: 2,500 sections %.1f ms, 10,000 sections %.1f ms, peak "
                    "%.1f MiB; growth %.2f (aim: linear, 10,000 sections under 3 s)\n",
                    quarter, full, peakStartingWith("ExportHTMLPerSection/10000/"), quarter > 0 ? full / quarter : 0.0);
        std::printf("Copy Sections of every section: %.1f ms, peak %.1f MiB (aim under 300 ms)\n",
                    timeStartingWith("CopySections"), peakStartingWith("CopySections"));
    }

private:
    // The median and the worst of every repetition of ours and of the peer, and their ratios.
    void spread(const std::string &ours, const std::string &peer, const char *peerName)
    {
        const std::vector<double> mine = repetitionsStartingWith(ours);
        const std::vector<double> theirs = repetitionsStartingWith(peer);
        if (mine.empty() || theirs.empty())
            return;
        std::printf("  median of %zu runs: ours %.1f ms, %s %.1f ms, ours / %s %.2f; worst: ours %.1f ms, %s %.1f ms, "
                    "ours / %s %.2f\n",
                    mine.size(), medianOf(mine), peerName, medianOf(theirs), peerName, medianOf(mine) / medianOf(theirs),
                    mine.back(), peerName, theirs.back(), peerName, mine.back() / theirs.back());
    }

    // The times of every repetition of the first benchmark whose name starts with prefix, sorted.
    std::vector<double> repetitionsStartingWith(const std::string &prefix) const
    {
        for (const auto &[name, times] : samples) {
            if (name.rfind(prefix, 0) == 0) {
                std::vector<double> sorted = times;
                std::sort(sorted.begin(), sorted.end());
                return sorted;
            }
        }
        return {};
    }
};

} // namespace

int main(int argc, char **argv)
{
    offscreenUnlessSet();
    QApplication app(argc, argv);
    // The section list's change event loads sections only once the subsystems are registered.
    registerSubsystems();
    App::readHTMLSpecialChars(ResourceText::text(300));
    FileTypes::_Initialize(); // the save dialogs' file types, as start-up registers them
    benchmark::Initialize(&argc, argv);
    Comparison reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
