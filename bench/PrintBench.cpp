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
// After those, the user's road, each round in a fresh process of this program started as the
// program entry starts the application: its launch run whole (preferences, dictionaries, the
// support folder), the novel, saved as a document file, named on its command line as the desktop
// opens a file (which has the fonts set up in the background once its window shows), then after a
// pause File > Print Preview chosen from the menu (its range dialog answered by Check All and OK;
// the preview shown and its first page painted, then its last page laid out) and chosen again, or
// File > Print All chosen to a PDF file right after the open and 1 s after it. The first launch,
// which installs the support folder, and LibreOffice's first run, which sets its profile up, are
// left out. Beside them LibreOffice turns the novel's RTF into a PDF, each run timed; every row
// gives the median and the worst of its rounds (BENCH_ROUNDS, 5 unless set; 0 leaves the road
// out) and the ratio to LibreOffice's median, with the machine's load before and after, and the
// median of the rounds' peak memory (the process's peak resident set). The same road is taken
// again with a novel of the same size and form whose words are drawn from the system's word
// list (/usr/share/dict/words, every word some ten times: the word caches' worst case), its rows
// beside the prose novel's (the ratio high vocabulary / prose).
//
//   bench_print
//   bench_print --save-novel 16 /tmp/Novel16.ovx   (the document of one row alone, to run a round on)

#include "bench/BenchDocument.h"
#include "bench/BenchMain.h"
#include "bench/BenchSupport.h"
#include "bench/PeerTiming.h"
#include "bench/StyledProse.h"

#include "src/appshell/App.h"
#include "src/appshell/ProgramSetUp.h"
#include "src/scripting/scriptModule.h"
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
#include "src/storage/FileTypes.h"
#include "src/storage/fileModule.h"

#include "platform/files/AtomicSave.h"
#include "platform/files/FolderItem.h"
#include "platform/graphics/Picture.h"
#include "platform/print/PrinterSetup.h"
#include "platform/system/Desktop.h"
#include "platform/testing/KeyPress.h"
#include "platform/ui/dialogs/ModalHook.h"
#include "platform/ui/menus/Menus.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

using namespace GlobalsModule;
using namespace PrintGlobals;

namespace {

const QList<TextClass> &novel()
{
    static const QList<TextClass> sections =
        novelSectionsOfProse();
    return sections;
}

// The words of the system's word list in an order of their own (each word of letters alone once),
// or empty when there is none.
QString dictionaryVocabulary()
{
    QFile file(QStringLiteral("/usr/share/dict/words"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList words;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QString word = QString::fromUtf8(line).trimmed();
        if (!word.isEmpty() && std::all_of(word.cbegin(), word.cend(), [](QChar c) { return c.isLetter(); }))
            words.append(word);
    }
    // A fixed shuffle: neighbours in the list share their starts, neighbours in a text do not.
    std::uint64_t state = 0x2545F4914F6CDD1DULL;
    for (qsizetype i = words.size() - 1; i > 0; --i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        words.swapItemsAt(i, qsizetype(state % std::uint64_t(i + 1)));
    }
    return words.join(QChar(32));
}

// The novel of the same size and form of words drawn from the word list; empty without one.
const QList<TextClass> &highVocabularyNovel()
{
    static const QList<TextClass> sections = [] {
        const QString vocabulary = dictionaryVocabulary();
        return vocabulary.isEmpty() ? QList<TextClass>() : novelSections(vocabulary);
    }();
    return sections;
}

// The peak resident set of this process so far (KiB), as the kernel keeps it.
qint64 peakResidentKiB()
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

docWindow *printableNovel(const QString &footerText = QStringLiteral("Page #p of ##"),
                          const QList<TextClass> &sections = novel())
{
    docWindow *w = benchDocument(sections, true);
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
            // Shown, and its first page painted, as the modal run would show it.
            preview->Show();
            QApplication::processEvents();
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

// The CPU time of every thread of this process so far (ms).
double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The preview's page building alone, on the print text the command prepared.
void PreviewLayout(benchmark::State &state)
{
    docWindow *w = printableNovel();
    int pages = 0;
    answerDialogs(pages);
    gPrintPreview = true;
    Printing::menuPrintAllSections(*w);
    ModalHook::setWindowHandler({});
    const std::optional<StyledText> text = gTheStyledText;
    auto picture = NewPicture(612, 792, 16);
    double cpuMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PrintDialog layout;
        layout.leftMargin = layout.topMargin = layout.rightMargin = layout.bottomMargin = 72;
        layout.pageWidth = 612 - 144;
        layout.pageHeight = 792 - 144;
        if (qEnvironmentVariableIsSet("BENCH_LAYOUT_THREADS"))
            layout.layoutThreads = qEnvironmentVariableIntValue("BENCH_LAYOUT_THREADS");
        gTheStyledText = text;
        const double cpuBefore = processCpuMs();
        state.ResumeTiming();
        layout.buildDoc(*picture->Graphics());
        state.PauseTiming();
        cpuMs += processCpuMs() - cpuBefore;
        state.ResumeTiming();
        pages = layout.totalPages;
    }
    state.counters["pages"] = pages;
    // The work of every thread of the process, which a busy machine does not inflate as it
    // inflates the time.
    state.counters["cpu_all_threads_ms"] = cpuMs / double(state.iterations());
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
    // BENCH_KEEP_PDF names a folder the PDF is copied to (named after the benchmark), to be
    // compared with another build's.
    if (const QString keep = qEnvironmentVariable("BENCH_KEEP_PDF"); !keep.isEmpty()) {
        const QString copy = keep + QLatin1Char('/') + (footerText.contains(QStringLiteral("##")) ? QStringLiteral("PrintToPdf.pdf")
                                                                                         : QStringLiteral("PrintToPdfNoPageCount.pdf"));
        QFile::remove(copy);
        QFile::copy(pdfPath(), copy);
    }
    // The process's peak so far: the benchmarks before this one count as well.
    state.counters["peak_so_far_mib"] = double(peakResidentKiB()) / 1024;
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

// ---- The user's road ----

// Lets events run for ms milliseconds, as they run while the user reads; those already waiting
// run in any case, as they run before a click on the menu reaches the application.
void letEventsRun(int ms)
{
    QElapsedTimer since;
    since.start();
    do
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    while (since.elapsed() < ms);
}

// The round's command once the launch has run and the document is open: for "preview" the first
// page shown, the whole laid out, the whole of the second preview (ms) and the page count; for
// "print" the print's time (ms) and the file's bytes; then the process's peak memory (KiB).
// Printed on one line; then the process ends.
void runRound(const QString &kind)
{
    int pages = 0;
    answerDialogs(pages);
    if (kind == QLatin1String("preview")) {
        gSinceCommand.start();
        Menus::choose(QStringLiteral("FilePrintPreview"));
        const double firstPage = gFirstPageShownMs;
        const double firstWhole = gLaidOutMs;
        letEventsRun(200);
        gSinceCommand.start();
        Menus::choose(QStringLiteral("FilePrintPreview"));
        std::printf("%.1f %.1f %.1f %d %lld\n", firstPage, firstWhole, gLaidOutMs, pages, peakResidentKiB());
    } else {
        // BENCH_KEEP_PDF names a folder where each document's print is kept, named after it.
        const QString keep = qEnvironmentVariable("BENCH_KEEP_PDF");
        const QString pdf = keep.isEmpty() ? inBenchFolder(QStringLiteral("road.pdf"))
                                           : keep + QStringLiteral("/")
                                                 + QFileInfo(QApplication::arguments().value(2)).completeBaseName()
                                                 + QStringLiteral(".pdf");
        ModalHook::setRequestHandler([pdf](ModalRequest &request) {
            if (request.kind != ModalRequest::Kind::Printer)
                return false;
            request.confirmed = true;
            request.path = pdf;
            return true;
        });
        QElapsedTimer printing;
        printing.start();
        Menus::choose(QStringLiteral("FilePrintAll"));
        const double ms = double(printing.nsecsElapsed()) / 1e6;
        std::printf("%.1f %lld %lld\n", ms, qint64(QFileInfo(pdf).size()), peakResidentKiB());
    }
    std::fflush(stdout);
    std::_Exit(0); // the figures are out; tearing the application down adds nothing to them
}

// One round in this fresh process, from the program entry on as it starts the application, the
// document named on the command line: once the launch has run and the document's window is
// shown, BENCH_ROUND_PAUSE_MS of events (the user's way to the menu), then the command of
// BENCH_ROUND_KIND from the menu.
int userRound()
{
    setUpProgram();

    App application;
    application.install();
    const QString kind = qEnvironmentVariable("BENCH_ROUND_KIND");
    const int pauseMs = qEnvironmentVariableIntValue("BENCH_ROUND_PAUSE_MS");
    auto *poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, qApp, [&application, poll, kind, pauseMs] {
        docWindow *doc = application.launched ? application.returnFrontDoc() : nullptr;
        if (!doc || !doc->Visible() || doc->theText.size() < 100)
            return;
        poll->stop();
        gPrinterSettings = PrinterSetup().SetupString();
        letEventsRun(pauseMs);
        runRound(kind);
    });
    poll->start(5);
    return application.Run();
}

// The machine's load over the last minute, as uptime gives it.
QString loadNow()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(u' ', 0, 0) : QStringLiteral("?");
}

// The figures of a round of this program in a fresh process (--user-round, the document on its
// command line); empty when it failed.
QList<double> roundFigures(const QString &kind, const QString &path, int pauseMs)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The single-instance socket lies in the temporary folder: none of another running copy.
    QDir().mkpath(inBenchFolder(QStringLiteral("tmp")));
    env.insert(QStringLiteral("TMPDIR"), inBenchFolder(QStringLiteral("tmp")));
    env.insert(QStringLiteral("HOME"), inBenchFolder(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), inBenchFolder(QStringLiteral("home/.config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), inBenchFolder(QStringLiteral("home/.local/share")));
    env.insert(QStringLiteral("BENCH_ROUND_KIND"), kind);
    env.insert(QStringLiteral("BENCH_ROUND_PAUSE_MS"), QString::number(pauseMs));
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QStringLiteral("/proc/self/exe"), {QStringLiteral("--user-round"), path});
    QList<double> figures;
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return figures;
    for (const QByteArray &field : child.readAllStandardOutput().trimmed().split(' '))
        figures.append(field.toDouble());
    return figures;
}

struct Row {
    const char *name;
    std::vector<double> ms;
    // Each round's peak memory (MiB).
    std::vector<double> peakMiB;
};

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double worst(const std::vector<double> &v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// The road's rows of one novel: the preview's three, the print's two.
struct RoadRows {
    Row firstPage{"Print Preview, first page shown (first after the open, 1 s after it)", {}, {}};
    Row firstWhole{"Print Preview, whole laid out (first after the open, 1 s after it)", {}, {}};
    Row laterWhole{"Print Preview, whole laid out (the second)", {}, {}};
    Row printAtOnce{"Print All to PDF, right after the open", {}, {}};
    Row printLater{"Print All to PDF, 1 s after the open", {}, {}};
    int pages = 0;
    QString loadBefore;
    QString loadAfter;

    std::array<const Row *, 5> all() const { return {&firstPage, &firstWhole, &laterWhole, &printAtOnce, &printLater}; }
};

// The novel's sections saved as the document file name, ready to print with the footer that
// shows the page count; an error when they could not be.
QString savePrintableNovel(const QList<TextClass> &sections, const QString &document)
{
    docWindow *w = printableNovel(QStringLiteral("Page #p of ##"), sections);
    const QString error = fileModule::saveTheDocumentXML(w, GetFolderItem(document), QString());
    closeDocument(w);
    return error.isEmpty() ? QString() : QStringLiteral("the novel could not be saved (%1)").arg(error);
}

// The road taken count times over on sections saved as the document file name; an error when it
// could not be.
QString takeRoad(const QList<TextClass> &sections, const QString &name, int count, RoadRows &rows)
{
    const QString document = inBenchFolder(name);
    if (const QString error = savePrintableNovel(sections, document); !error.isEmpty())
        return error;
    // The first launch of a new user installs the support folder (and opens the sample as well):
    // the rounds are the launches after it, as every later day starts.
    roundFigures(QStringLiteral("print"), document, 0);
    rows.loadBefore = loadNow();
    for (int r = 0; r < count; ++r) {
        const QList<double> preview = roundFigures(QStringLiteral("preview"), document, 1000);
        const QList<double> atOnce = roundFigures(QStringLiteral("print"), document, 0);
        const QList<double> later = roundFigures(QStringLiteral("print"), document, 1000);
        if (preview.size() != 5 || atOnce.size() != 3 || later.size() != 3 || atOnce[1] < 100000)
            return QStringLiteral("a round failed");
        const double previewPeak = preview[4] / 1024;
        for (auto [row, ms] : {std::pair{&rows.firstPage, preview[0]}, {&rows.firstWhole, preview[1]},
                               {&rows.laterWhole, preview[2]}}) {
            row->ms.push_back(ms);
            row->peakMiB.push_back(previewPeak);
        }
        rows.pages = int(preview[3]);
        rows.printAtOnce.ms.push_back(atOnce[0]);
        rows.printAtOnce.peakMiB.push_back(atOnce[2] / 1024);
        rows.printLater.ms.push_back(later[0]);
        rows.printLater.peakMiB.push_back(later[2] / 1024);
    }
    rows.loadAfter = loadNow();
    return {};
}

void printRow(const Row &row, double peerMedian, const char *peerName)
{
    if (row.ms.empty()) {
        std::printf("  %-72s skipped, not installed (or failed)\n", row.name);
        return;
    }
    std::printf("  %-72s median %8.1f ms, worst %8.1f ms", row.name, median(row.ms), worst(row.ms));
    if (!row.peakMiB.empty())
        std::printf(", peak memory median %6.1f MiB", median(row.peakMiB));
    if (peerMedian > 0)
        std::printf(", ratio ours / %s %.3f", peerName, median(row.ms) / peerMedian);
    std::printf("\n");
}

// Print All to PDF right after the open of prose novels 4 and 16 times as long (16 only with
// BENCH_HUGE=1: it takes minutes), count rounds each (the 16 times as long once), beside the
// 1M-word novel's row of the road: the time and the peak memory, and their ratios to that row's.
void printLongerNovels(int count, const RoadRows &prose)
{
    std::vector<int> sizes{4};
    if (qEnvironmentVariableIntValue("BENCH_HUGE") == 1)
        sizes.push_back(16);
    const double oneMs = median(prose.printAtOnce.ms);
    const double oneMiB = median(prose.printAtOnce.peakMiB);
    std::printf("\nPrint All to PDF right after the open of longer prose novels (the 1M-word row: %.1f ms, %.1f MiB):\n",
                oneMs, oneMiB);
    for (const int times : sizes) {
        const QString document = inBenchFolder(QStringLiteral("Novel%1.ovx").arg(times));
        if (const QString error = savePrintableNovel(novelSectionsOfProse({}, times), document); !error.isEmpty()) {
            std::printf("  %dM words: %s\n", times, qPrintable(error));
            continue;
        }
        const QString loadBefore = loadNow();
        const int rounds = times >= 16 ? 1 : count;
        Row row{"", {}, {}};
        for (int r = 0; r < rounds; ++r) {
            const QList<double> figures = roundFigures(QStringLiteral("print"), document, 0);
            if (figures.size() != 3 || figures[1] < 100000) {
                row.ms.clear();
                break;
            }
            row.ms.push_back(figures[0]);
            row.peakMiB.push_back(figures[2] / 1024);
        }
        QFile::remove(document);
        if (row.ms.empty()) {
            std::printf("  %dM words: a round failed\n", times);
            continue;
        }
        std::printf("  %2dM words, %d rounds, load %s before and %s after: median %9.1f ms, worst %9.1f ms, peak memory "
                    "median %7.1f MiB; ratio to 1M: time %.2f, memory %.2f\n",
                    times, rounds, qPrintable(loadBefore), qPrintable(loadNow()), median(row.ms), worst(row.ms),
                    median(row.peakMiB), oneMs > 0 ? median(row.ms) / oneMs : 0,
                    oneMiB > 0 ? median(row.peakMiB) / oneMiB : 0);
        std::fflush(stdout);
    }
}

// The user's road, rounds times over, beside LibreOffice's conversion of the novel's RTF; then
// the same road on the novel of high vocabulary.
void userRoad(const QString &rtfFile)
{
    bool set = false;
    const int rounds = qEnvironmentVariableIntValue("BENCH_ROUNDS", &set);
    const int count = set ? rounds : 5;
    if (count < 1)
        return;
    RoadRows prose;
    if (const QString error = takeRoad(novel(), QStringLiteral("Novel.ovx"), count, prose); !error.isEmpty()) {
        std::printf("\nuser's road: %s\n", qPrintable(error));
        return;
    }
    // LibreOffice in a profile of its own, so that another instance on the machine is not joined.
    Row peer{"LibreOffice rtf to pdf (soffice --headless --convert-to pdf)", {}, {}};
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    const QString profile = QStringLiteral("-env:UserInstallation=file://") + inBenchFolder(QStringLiteral("lo"));
    const QStringList conversion{profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                                 QStringLiteral("--outdir"), inBenchFolder(QStringLiteral("soffice")), rtfFile};
    // Its first run in a new profile sets the profile up: left out, as our first launch is.
    if (!soffice.isEmpty()) {
        QProcess setUp;
        setUp.start(soffice, conversion);
        setUp.waitForFinished(600000);
    }
    for (int r = 0; r < count && !soffice.isEmpty(); ++r) {
        QProcess p;
        QElapsedTimer t;
        t.start();
        p.start(soffice, conversion);
        if (!p.waitForFinished(600000) || p.exitCode() != 0) {
            peer.ms.clear();
            break;
        }
        peer.ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("\nThe user's road, %d rounds (%d pages), load %s before and %s after on %d cores:\n", count,
                prose.pages, qPrintable(prose.loadBefore), qPrintable(prose.loadAfter),
                int(std::thread::hardware_concurrency()));
    const double peerMedian = median(peer.ms);
    for (const Row *row : prose.all())
        printRow(*row, peerMedian, "LibreOffice");
    printRow(peer, 0, "");

    printLongerNovels(count, prose);

    RoadRows words;
    if (highVocabularyNovel().isEmpty()) {
        std::printf("\nThe road on the novel of high vocabulary: skipped, no /usr/share/dict/words\n");
        return;
    }
    if (const QString error = takeRoad(highVocabularyNovel(), QStringLiteral("Words.ovx"), count, words);
        !error.isEmpty()) {
        std::printf("\nThe road on the novel of high vocabulary: %s\n", qPrintable(error));
        return;
    }
    std::printf("\nThe same road on the novel of high vocabulary (words from /usr/share/dict/words), %d rounds (%d "
                "pages), load %s before and %s after:\n",
                count, words.pages, qPrintable(words.loadBefore), qPrintable(words.loadAfter));
    const std::array<const Row *, 5> proseRows = prose.all();
    const std::array<const Row *, 5> wordRows = words.all();
    for (size_t i = 0; i < wordRows.size(); ++i)
        printRow(*wordRows[i], median(proseRows[i]->ms), "prose");
}

} // namespace

int main(int argc, char **argv)
{
    offscreenUnlessSet();
    QApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--user-round") == 0) {
        QApplication::setQuitOnLastWindowClosed(false);
        return userRound();
    }
    registerSubsystems();
    // --save-novel N path: the prose novel N times as long saved as a document ready to print, for
    // rounds (--user-round) run by hand or under a memory profiler.
    if (argc == 4 && qstrcmp(argv[1], "--save-novel") == 0) {
        const QString error = savePrintableNovel(novelSectionsOfProse({}, std::max(1, std::atoi(argv[2]))),
                                                 QString::fromLocal8Bit(argv[3]));
        if (!error.isEmpty())
            std::printf("%s\n", qPrintable(error));
        return error.isEmpty() ? 0 : 1;
    }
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

    const double ours = keeper.timeStartingWith("PrintToPdf/");
    const double onePass = keeper.timeStartingWith("PrintToPdfNoPageCount");
    const QString peerFolder = inBenchFolder(QStringLiteral("soffice"));
    const double soffice = ours > 0 || onePass > 0
                               ? timeTool("soffice", {"--headless", "--convert-to", "pdf", "--outdir", peerFolder, rtfFile})
                               : 0;
    if (soffice < 0)
        std::printf("\nLibreOffice (soffice --headless --convert-to pdf): skipped, not installed (or failed)\n");
    else if (ours > 0)
        std::printf("\nLibreOffice rtf to pdf %.1f ms; PrintToPdf %.1f ms; ratio ours / LibreOffice %.2f\n", soffice,
                    ours, ours / soffice);
    if (soffice > 0 && onePass > 0)
        std::printf("LibreOffice rtf to pdf %.1f ms; PrintToPdfNoPageCount %.1f ms; ratio ours / LibreOffice %.2f\n",
                    soffice, onePass, onePass / soffice);
    userRoad(rtfFile);
    benchmark::Shutdown();
    return 0;
}
