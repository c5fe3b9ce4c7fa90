// The book exports on a novel of 1,000,000 words of the corpus's real prose in 500 sections with
// about 17,000 style runs,
// each through its menu road with every section chosen: Export as EPUB, as Word Document (DOCX)
// and as OpenDocument Text (ODT), also at four times the novel for the growth, and the DOCX and
// ODT in the standard manuscript format. The header names each section ("#s") and the footer
// counts the pages, so that each section has a header of its own. And the same on the corpus's
// real novel at 1,000,000 words, in the application's default font with its italics, through the
// menu road: EPUB, DOCX and ODT, and the DOCX and ODT in the standard manuscript format. Beside them, in the
// same run: pandoc making an EPUB of our own one-page HTML export of the novel, and LibreOffice
// converting our RTF export of it to DOCX and to ODT; a peer not installed is skipped with a
// message. The dialogs are answered as the user would: the range dialog by Check All and OK, the
// export dialog by Export, the save dialog by a file in the bench folder.
//
//   bench_book_export

#include "bench/BenchDocument.h"
#include "bench/ExportNovel.h"
#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
#include "bench/GrowthReport.h"
#include "bench/PeerTiming.h"
#include "bench/ProseNovel.h"
#include "bench/StyledProse.h"

#include "src/appshell/App.h"
#include "src/appshell/Subsystems.h"
#include "src/htmlexport/HTMLExportWindow.h"
#include "src/htmlexport/HtmlExport.h"
#include "src/interchange/Interchange.h"
#include "src/interchange/ManuscriptDialog.h"
#include "src/interchange/RangeDialog.h"
#include "src/shared/ResourceText.h"
#include "src/storage/FileTypes.h"

#include "platform/ui/CheckBox.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/dialogs/ModalHook.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <tuple>

namespace {

// The export dialog's manuscript tick as the next export answers it.
bool gManuscript = false;

// Every section ticked, the export dialog confirmed, the HTML export in one page, the save dialog
// answered with `file`, a replace question by Replace and any other message by OK.
void answerDialogs(const QString &file)
{
    ModalHook::setWindowHandler([](Window &window) {
        if (auto *range = dynamic_cast<RangeDialog *>(&window)) {
            range->checkAll();
            range->OKButton_Action();
            return true;
        }
        if (auto *details = dynamic_cast<ManuscriptDialog *>(&window)) {
            details->manuscriptCheck->setValue(gManuscript);
            details->exportButton_Action();
            return true;
        }
        if (auto *options = dynamic_cast<HTMLExportWindow *>(&window)) {
            options->onefileRadio->setValue(true);
            options->okButton_Action();
            return true;
        }
        return false;
    });
    ModalHook::setRequestHandler([file](ModalRequest &request) {
        if (request.kind == ModalRequest::Kind::SaveFile)
            request.path = file;
        else
            request.pressed = request.actionCaption == QLatin1String("Replace") ? request.actionCaption : QStringLiteral("OK");
        return true;
    });
}

void noAnswers()
{
    ModalHook::setWindowHandler({});
    ModalHook::setRequestHandler({});
}

// The header names each section and the footer counts the pages, as a new document's do.
void withCodes(docWindow &w)
{
    pSnippetClass header;
    header.s = {QStringLiteral("An Orvella Document\tSection: #s\t#d at #t")};
    w.docHeadFoot[0] = header;
    header.s = {QStringLiteral("\t\tPage #p of ##")};
    w.docHeadFoot[1] = header;
}

void exportCommand(benchmark::State &state, void (*command)(docWindow &), const QString &file)
{
    docWindow *w = exportNovelOf(int(state.range(0)));
    withCodes(*w);
    const QString path = inBenchFolder(file);
    answerDialogs(path);
    timeExport(state, *w, command, path);
    noAnswers();
    closeBenchDocument(w);
}

void ExportEPUB(benchmark::State &state) { exportCommand(state, Interchange::menuExportEPUB, "novel.epub"); }
BENCHMARK(ExportEPUB)->Arg(kNovelSections)->Arg(4 * kNovelSections)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void ExportDOCX(benchmark::State &state) { exportCommand(state, Interchange::menuExportDOCX, "novel.docx"); }
BENCHMARK(ExportDOCX)->Arg(kNovelSections)->Arg(4 * kNovelSections)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void ExportODT(benchmark::State &state) { exportCommand(state, Interchange::menuExportODT, "novel.odt"); }
BENCHMARK(ExportODT)->Arg(kNovelSections)->Arg(4 * kNovelSections)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// The corpus's novel as a shown document, the header naming each section and the footer
// counting the pages.
docWindow *proseNovel()
{
    static const QList<TextClass> sections =
        proseNovelSections();
    docWindow *w = benchDocument(sections, true);
    w->HTMLPrefs = newDocumentHTMLPrefs();
    return w;
}

void proseCommand(benchmark::State &state, void (*command)(docWindow &), const QString &file, bool manuscript)
{
    docWindow *w = proseNovel();
    if (w->theText.size() < 2) {
        state.SkipWithError("no corpus beside the project");
        closeBenchDocument(w);
        return;
    }
    withCodes(*w);
    gManuscript = manuscript;
    const QString path = inBenchFolder(file);
    answerDialogs(path);
    timeExport(state, *w, command, path);
    noAnswers();
    gManuscript = false;
    closeBenchDocument(w);
}

void ProseEPUB(benchmark::State &state) { proseCommand(state, Interchange::menuExportEPUB, "prose.epub", false); }
BENCHMARK(ProseEPUB)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
void ProseDOCX(benchmark::State &state) { proseCommand(state, Interchange::menuExportDOCX, "prose.docx", false); }
BENCHMARK(ProseDOCX)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
void ProseODT(benchmark::State &state) { proseCommand(state, Interchange::menuExportODT, "prose.odt", false); }
BENCHMARK(ProseODT)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
void ProseDOCXManuscript(benchmark::State &state) { proseCommand(state, Interchange::menuExportDOCX, "prose-ms.docx", true); }
BENCHMARK(ProseDOCXManuscript)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
void ProseODTManuscript(benchmark::State &state) { proseCommand(state, Interchange::menuExportODT, "prose-ms.odt", true); }
BENCHMARK(ProseODTManuscript)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// Our own export of the novel, made once, as the peers' input.
QString ourExport(void (*command)(docWindow &), const QString &name)
{
    const QString path = inBenchFolder(name);
    if (!QFileInfo::exists(path)) {
        docWindow *w = exportNovelOf(kNovelSections);
        answerDialogs(path);
        command(*w);
        noAnswers();
        closeBenchDocument(w);
    }
    return path;
}

QStringList pandocArguments()
{
    return {"-f", "html", "-t", "epub", ourExport(HtmlExport::menuExportHTML, QStringLiteral("novel.html")), "-o",
            inBenchFolder("pandoc.epub")};
}

void PandocEPUB(benchmark::State &state) { peer(state, QStringLiteral("pandoc"), pandocArguments()); }
BENCHMARK(PandocEPUB)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// LibreOffice converting our RTF export of the novel, with a profile of its own.
QStringList sofficeArguments(const char *to)
{
    const QString rtf = ourExport(Interchange::menuExportRTF, QStringLiteral("novel.rtf"));
    return {"--headless", "-env:UserInstallation=file://" + inBenchFolder("lo-profile"), "--convert-to", to,
            "--outdir", inBenchFolder("lo-out"), rtf};
}

void SofficeDOCX(benchmark::State &state) { peer(state, QStringLiteral("soffice"), sofficeArguments("docx")); }
BENCHMARK(SofficeDOCX)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void SofficeODT(benchmark::State &state) { peer(state, QStringLiteral("soffice"), sofficeArguments("odt")); }
BENCHMARK(SofficeODT)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

class Comparison : public GrowthReport {
public:
    void Finalize() override
    {
        GrowthReport::Finalize();
        std::printf("\nOn %d sections, 1,000,000 words, %d style runs (medians):\n", kNovelSections,
                    kNovelSections * kNovelRunsPerSection);
        const std::string novel = "/" + std::to_string(kNovelSections) + "/";
        const std::string fourNovels = "/" + std::to_string(4 * kNovelSections) + "/";
        const auto pandoc = [this] { return peerTime("PandocEPUB", QStringLiteral("pandoc"), pandocArguments); };
        const auto docx = [this] {
            return peerTime("SofficeDOCX", QStringLiteral("soffice"), [] { return sofficeArguments("docx"); });
        };
        const auto odt = [this] {
            return peerTime("SofficeODT", QStringLiteral("soffice"), [] { return sofficeArguments("odt"); });
        };
        printBeside("Export as EPUB", "ExportEPUB" + novel, "pandoc -f html -t epub", pandoc,
                    "at most 1000 ms, ours / pandoc at most 0.05");
        printGrowth("Export as EPUB", "ExportEPUB" + novel, "ExportEPUB" + fourNovels);
        printBeside("Export as Word Document (DOCX)", "ExportDOCX" + novel, "soffice --convert-to docx", docx,
                    "at most 1000 ms, ours / soffice at most 0.05");
        printGrowth("Export as DOCX", "ExportDOCX" + novel, "ExportDOCX" + fourNovels);
        printBeside("Export as OpenDocument Text (ODT)", "ExportODT" + novel, "soffice --convert-to odt", odt,
                    "at most 1000 ms, ours / soffice at most 0.05");
        printGrowth("Export as ODT", "ExportODT" + novel, "ExportODT" + fourNovels);
        std::printf("\nOn the corpus's novel at 1,000,000 words in the default font, a header of its own per "
                    "section (medians; the peers as above, on the same words in the runs above):\n");
        const std::tuple<const char *, const char *, std::function<double()>> rows[] = {
            {"ProseEPUB", "pandoc", pandoc}, {"ProseDOCX", "soffice", docx}, {"ProseODT", "soffice", odt},
            {"ProseDOCXManuscript", "soffice", docx}, {"ProseODTManuscript", "soffice", odt}};
        for (const auto &[name, peerName, theirs] : rows)
            printBeside(name, std::string(name) + "/", peerName, theirs, "at most 1000 ms");
    }
};

} // namespace

int main(int argc, char **argv)
{
    offscreenUnlessSet();
    QApplication app(argc, argv);
    registerSubsystems();
    App::readHTMLSpecialChars(ResourceText::text(300));
    FileTypes::_Initialize();
    benchmark::Initialize(&argc, argv);
    Comparison reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
