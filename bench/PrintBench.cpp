// Printing a novel of 1,000,000 words in 500 sections with about 17,000 style runs (bold and
// italic spans in prose), through the menu road as a user would: Print Preview of every section
// (the range dialog ticks them all, the preview is closed once its last page is laid out) and
// Print to a PDF file (the
// printer dialog names the file), on US Letter with one-inch margins and the footer
// "Page #p of ##". The layout alone (the preview's page building) is timed as well; the
// preview's first_page_ms counter is the time from the command to its first page shown, and
// whole_ms to its last page laid out (the preview lays its pages out between events once its
// first is shown); first_whole_ms is whole_ms of the process's first preview alone, which comes
// after_open_ms after the document was opened (its window shown and the open road's end, which
// has the layout's threads set up the text's fonts in the background: open_end_ms), with keys
// typed meanwhile (the longest: key_max_preparing_ms, beside key_max_ms before the open's end);
// threads_ready counts the threads that had their fonts by the command. The print to PDF is timed a second time with the footer "Page #p", which shows
// no page count. Beside them
// LibreOffice turns the same text, written as RTF, into a PDF when installed; the ratio ours /
// LibreOffice is printed.
//
//   bench_print

#include "bench/BenchDocument.h"
#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
#include "bench/PeerTiming.h"
#include "bench/StyledProse.h"

#include "src/appshell/Subsystems.h"
#include "src/document/docWindow.h"
#include "src/printing/PrintingGlobals.h"
#include "src/shared/DialogHandOver.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/document/records/PrintGlobals.h"
#include "src/interchange/RTFexporter.h"
#include "src/interchange/RangeDialog.h"
#include "src/printing/LineBreaker.h"
#include "src/printing/PrintDialog.h"
#include "src/printing/Printing.h"

#include "platform/files/AtomicSave.h"
#include "platform/files/FolderItem.h"
#include "platform/graphics/Picture.h"
#include "platform/print/PrinterSetup.h"
#include "platform/testing/KeyPress.h"
#include "platform/ui/dialogs/ModalHook.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

using namespace GlobalsModule;
using namespace PrintGlobals;

namespace {

const QList<TextClass> &novel()
{
    static const QList<TextClass> sections =
        novelSections(QStringLiteral("the writer keeps one long work in a document divided into named sections "
                                     "of text with its style runs and notes beside it, caf\u00E9 and na\u00EFve"));
    return sections;
}

docWindow *printableNovel(const QString &footerText = QStringLiteral("Page #p of ##"))
{
    docWindow *w = benchDocument(novel(), true);
    docPrintingClass settings;
    settings.leftMargin = settings.rightMargin = settings.topMargin = settings.bottomMargin = 72;
    settings.lineSpacing = 1.2;
    settings.useFooter = true;
    w->docPrint = settings;
    w->docHeadFoot[0] = pSnippetClass();
    pSnippetClass footer;
    footer.s[0] = footerText;
    footer.fontName[0] = QStringLiteral("Geneva");
    footer.fontSize[0] = 10;
    w->docHeadFoot[1] = footer;
    gPrinterSettings = PrinterSetup().SetupString();
    return w;
}

void closeDocument(docWindow *w)
{
    w->dontSave = true;
    w->Close();
    QApplication::processEvents();
}

// The time from the command to the preview's first page shown, and to its last page laid out, of
// the last preview (ms).
QElapsedTimer gSinceCommand;
double gFirstPageShownMs = 0;
double gLaidOutMs = 0;

// Every section ticked in the range dialog; the preview, shown, lets events run until its last
// page is laid out, notes its page count and is closed.
void answerDialogs(int &pages)
{
    ModalHook::setWindowHandler([&pages](Window &window) {
        if (auto *dialog = dynamic_cast<RangeDialog *>(&window)) {
            dialog->checkAll();
            dialog->OKButton_Action();
            return true;
        }
        if (auto *preview = dynamic_cast<PrintDialog *>(&window)) {
            if (gSinceCommand.isValid())
                gFirstPageShownMs = double(gSinceCommand.nsecsElapsed()) / 1e6;
            while (preview->layingOut())
                QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
            if (gSinceCommand.isValid())
                gLaidOutMs = double(gSinceCommand.nsecsElapsed()) / 1e6;
            pages = preview->totalPages;
            preview->closeButtonK_Action();
            return true;
        }
        return false;
    });
}

// The longest key (ms) of keys typed (an x, then Backspace) into the document's text for ms
// milliseconds, events running between them as they do while a user types.
double longestKeyWhileTyping(docWindow &w, int ms)
{
    QWidget *target = w.wpText->qtWidget();
    double longest = 0;
    QElapsedTimer since;
    since.start();
    for (bool type = true; since.elapsed() < ms; type = !type) {
        QElapsedTimer key;
        key.start();
        pressKey(target, type ? Qt::Key_X : Qt::Key_Backspace, type ? QStringLiteral("x") : QStringLiteral("\b"));
        QApplication::processEvents();
        longest = std::max(longest, double(key.nsecsElapsed()) / 1e6);
        QApplication::processEvents(QEventLoop::AllEvents, 40);
    }
    return longest;
}

// The pause between the document's open and the Print Preview command of the process's first
// preview (ms): a user's way from the window shown to the menu, typing meanwhile.
// BENCH_PREVIEW_AFTER_MS sets another (0: the command at once).
int previewAfterMs()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("BENCH_PREVIEW_AFTER_MS", &ok);
    return ok ? std::max(0, ms) : 1000;
}

void PrintPreview(benchmark::State &state)
{
    docWindow *w = printableNovel();
    // The end of the open road, which has the print layout's threads set up the text's fonts
    // in the background, timed; keys typed before it and while the threads set up.
    const double keyBefore = longestKeyWhileTyping(*w, 300);
    QElapsedTimer opening;
    opening.start();
    Printing::prepareFor(*w);
    const double prepareMs = double(opening.nsecsElapsed()) / 1e6;
    const int pause = previewAfterMs();
    const double keyWhilePreparing = pause > 0 ? longestKeyWhileTyping(*w, pause) : 0;
    const int preparedThreads = lineBreakThreadsPrepared();
    int pages = 0;
    answerDialogs(pages);
    double firstPageShown = 0;
    double laidOut = 0;
    // The process's first preview, after the document's open and the pause.
    double firstPreviewLaidOut = 0;
    for (auto _ : state) {
        gPrintPreview = true;
        gSinceCommand.start();
        Printing::menuPrintAllSections(*w);
        firstPageShown += gFirstPageShownMs;
        laidOut += gLaidOutMs;
        if (firstPreviewLaidOut == 0)
            firstPreviewLaidOut = gLaidOutMs;
    }
    gSinceCommand.invalidate();
    ModalHook::setWindowHandler({});
    if (pages < 100)
        state.SkipWithError("the preview was not laid out");
    state.counters["pages"] = pages;
    state.counters["first_page_ms"] = firstPageShown / double(state.iterations());
    state.counters["whole_ms"] = laidOut / double(state.iterations());
    state.counters["first_whole_ms"] = firstPreviewLaidOut;
    state.counters["after_open_ms"] = pause;
    state.counters["threads_ready"] = preparedThreads;
    state.counters["open_end_ms"] = prepareMs;
    state.counters["key_max_ms"] = keyBefore;
    state.counters["key_max_preparing_ms"] = keyWhilePreparing;
    closeDocument(w);
}
BENCHMARK(PrintPreview)->Unit(benchmark::kMillisecond)->Iterations(3);

// The preview's page building alone, on the print text the command prepared.
void PreviewLayout(benchmark::State &state)
{
    docWindow *w = printableNovel();
    int pages = 0;
    answerDialogs(pages);
    gPrintPreview = true;
    Printing::menuPrintAllSections(*w);
    ModalHook::setWindowHandler({});
    const QString text = gTheText;
    auto picture = NewPicture(612, 792, 16);
    for (auto _ : state) {
        state.PauseTiming();
        PrintDialog layout;
        layout.leftMargin = layout.topMargin = layout.rightMargin = layout.bottomMargin = 72;
        layout.pageWidth = 612 - 144;
        layout.pageHeight = 792 - 144;
        gTheText = text;
        state.ResumeTiming();
        layout.buildDoc(*picture->Graphics());
        pages = layout.totalPages;
    }
    state.counters["pages"] = pages;
    closeDocument(w);
}
BENCHMARK(PreviewLayout)->Unit(benchmark::kMillisecond)->Iterations(3);

const QString &pdfPath()
{
    static const QString path = inBenchFolder(QStringLiteral("novel.pdf"));
    return path;
}

// Printed to the PDF file the printer dialog names, every section.
void printNovelToPdf(benchmark::State &state, const QString &footerText)
{
    docWindow *w = printableNovel(footerText);
    int pages = 0;
    answerDialogs(pages);
    ModalHook::setRequestHandler([](ModalRequest &request) {
        if (request.kind != ModalRequest::Kind::Printer)
            return false;
        request.confirmed = true;
        request.path = pdfPath();
        return true;
    });
    for (auto _ : state) {
        gPrintPreview = false;
        Printing::menuPrintAllSections(*w);
    }
    ModalHook::setRequestHandler({});
    ModalHook::setWindowHandler({});
    if (QFileInfo(pdfPath()).size() < 100000)
        state.SkipWithError("no PDF written");
    state.counters["bytes"] = double(QFileInfo(pdfPath()).size());
    closeDocument(w);
}

// The footer shows the page count: the whole text is laid out before the first page is drawn.
void PrintToPdf(benchmark::State &state)
{
    printNovelToPdf(state, QStringLiteral("Page #p of ##"));
}
BENCHMARK(PrintToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// No page count anywhere: the direct road, whose pages need not wait for the last to be laid out.
void PrintToPdfNoPageCount(benchmark::State &state)
{
    printNovelToPdf(state, QStringLiteral("Page #p"));
}
BENCHMARK(PrintToPdfNoPageCount)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    registerSubsystems();
    offscreenUnlessSet();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QString text;
    StyledText styles;
    for (const TextClass &s : novel()) {
        for (int r = 0; r < s.sText->StyleRunCount(); ++r)
            styles.AppendStyleRun(s.sText->StyleRun(r));
    }
    text = styles.Text();
    std::printf("document: %d sections, %d words, %lld characters, %d style runs\n", kNovelSections, kNovelWords,
                qint64(text.size()), styles.StyleRunCount());
    const QString rtfFile = inBenchFolder(QStringLiteral("novel.rtf"));
    AtomicSave::write(GetFolderItem(rtfFile), RTFexporter::convertToRTF(text, styles, true).toLatin1());

    KeepTimes keeper;
    benchmark::RunSpecifiedBenchmarks(&keeper);

    const QString peerFolder = inBenchFolder(QStringLiteral("soffice"));
    const double soffice = timeTool("soffice", {"--headless", "--convert-to", "pdf", "--outdir", peerFolder, rtfFile});
    const double ours = keeper.timeStartingWith("PrintToPdf/");
    const double onePass = keeper.timeStartingWith("PrintToPdfNoPageCount");
    if (soffice < 0)
        std::printf("\nLibreOffice (soffice --headless --convert-to pdf): skipped, not installed (or failed)\n");
    else if (ours > 0)
        std::printf("\nLibreOffice rtf to pdf %.1f ms; PrintToPdf %.1f ms; ratio ours / LibreOffice %.2f\n", soffice,
                    ours, ours / soffice);
    if (soffice > 0 && onePass > 0)
        std::printf("LibreOffice rtf to pdf %.1f ms; PrintToPdfNoPageCount %.1f ms; ratio ours / LibreOffice %.2f\n",
                    soffice, onePass, onePass / soffice);
    benchmark::Shutdown();
    return 0;
}
