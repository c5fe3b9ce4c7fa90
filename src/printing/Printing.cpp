#include "src/printing/Printing.h"

#include "src/document/docWindow.h"
#include "src/document/myEditClass.h"
#include "src/document/records/PrintGlobals.h"
#include "src/document_settings/DocumentSettings.h"
#include "src/interchange/ExportNames.h"
#include "src/interchange/OutputCodes.h"
#include "src/interchange/SectionOutput.h"
#include "src/printing/CutsAhead.h"
#include "src/printing/PrintDialog.h"
#include "src/printing/PrintingGlobals.h"
#include "src/printing/WordsAhead.h"
#include "src/sections/Sections.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/progressWindow.h"

#include "platform/graphics/FontTable.h"
#include "platform/print/PageContext.h"
#include "platform/print/PrinterSetup.h"
#include "platform/ui/EditField.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Timer.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <map>
#include <memory>

using namespace GlobalsModule;
using namespace PrintGlobals;

namespace Printing {

namespace {

// Texts longer than this in all (every section, chosen or not) show "Processing...".
constexpr qint64 kProcessingAbove = 100000;

bool headFootTextEmpty(const HeadFootPair &pair, int which)
{
    return !pair[which] || pair[which]->s.isEmpty() || pair[which]->s[0].isEmpty();
}

// The printed document's own settings: margins, spacing, size change, new page per section,
// header and footer use.
void loadPrintSettings(const docWindow &doc)
{
    if (doc.docPrint)
        docPrintToPrintSettings(*doc.docPrint);
}

// Line feeds become carriage returns, the only line end printing knows (one for one, so the
// style runs keep their ranges).
QString crOnly(QString text)
{
    return text.replace(QLatin1Char('\n'), QChar(13));
}

// The expansion and removals printing needs on text, in the runs the hidden buffer holds; "<N>"
// and "<C>" stay. False when the window closed.
bool prepareCodes(docWindow &doc, const Interchange::SectionSnapshot &sections, StyledText &text)
{
    constexpr int kRemovals = Interchange::BookmarkCodes | Interchange::InsertCodes | Interchange::HCodes;
    doc.nestedCount = 0;
    const std::optional<Interchange::CodesFound> found =
        Interchange::expandInBufferForm(doc, sections, text, *doc.hiddenEdit4, kRemovals);
    return found && Interchange::removeOutputCodes(doc, text, kRemovals, *found);
}

void takePrintText(const StyledText &styled)
{
    // Text without line feeds is taken as it is (its runs shared, a novel's megabytes not copied).
    bool lineFeeds = false;
    for (int i = 0; i < styled.StyleRunCount() && !lineFeeds; ++i)
        lineFeeds = styled.StyleRun(i).Text.contains(QLatin1Char('\n'));
    if (!lineFeeds) {
        gTheStyledText = styled;
        return;
    }
    StyledText normalised;
    for (int i = 0; i < styled.StyleRunCount(); ++i) {
        StyleRun run = styled.StyleRun(i);
        run.Text = crOnly(run.Text);
        normalised.AppendStyleRun(run);
    }
    gTheStyledText = normalised;
}

// The words of each open document measured ahead, until it closes (or the application ends).
std::map<const docWindow *, std::unique_ptr<WordsAhead>> &wordsAhead()
{
    static auto *all = [] {
        auto *documents = new std::map<const docWindow *, std::unique_ptr<WordsAhead>>;
        // A thread measuring while the framework takes its fonts down would break it.
        qAddPostRoutine([] { wordsAhead().clear(); });
        return documents;
    }();
    return *all;
}

void closePrintWindow()
{
    if (PrintDialog *w = PrintDialog::openInstance())
        w->Close();
}

// The last step of both commands: the printer set-up, then the print window for the sections
// printed (their names in order). What is printed is named for the document.
void openPrintWindow(const docWindow &doc, const QStringList &sectionNames)
{
    printer = std::make_shared<PrinterSetup>();
    printer->setDocumentName(ExportNames::documentBaseName(doc.Title()));
    if (!gPrinterSettings.isEmpty()) {
        printer->setSetupString(gPrinterSettings);
    } else {
        if (!PageSetupDialog(*printer))
            return;
        gPrinterSettings = printer->SetupString();
    }
    PrintDialog &window = PrintDialog::get(sectionNames);
    if (gPrintPreview) {
        if (PrintDialog::openInstance() == &window)
            window.ShowModal();
        return;
    }
    if (PrintDialog::openInstance() == &window)
        window.Hide();
}

} // namespace

void chooseHeadFoot(const docWindow &doc)
{
    if (headFootTextEmpty(doc.docHeadFoot, 0) && headFootTextEmpty(doc.docHeadFoot, 1))
        DocumentSettings::copyHeadFootPair(gPrintHeadFoot, gHeadFoot);
    else
        DocumentSettings::copyHeadFootPair(gPrintHeadFoot, doc.docHeadFoot);
}

int threadsSetUpAhead()
{
    // Each thread's fonts take about 2.7 MB for a novel's two dozen styles (every thread maps the
    // font files again): six threads keep the novel, launched and shown, under 90 MB; the others
    // set their fonts up when the layout comes.
    constexpr int kThreadsSetUpAhead = 6;
    return std::min(lineBreakThreads(), kThreadsSetUpAhead);
}

void prepareFor(const docWindow &doc)
{
    // The styles of the runs as the layout sets them (its size change included), each once.
    QSet<QString> seen;
    QList<CutsAhead::Style> styles;
    QList<WordsAhead::Run> runs;
    for (const TextClass &section : doc.theText) {
        if (!section.sText)
            continue;
        const StyledText &text = *section.sText;
        for (int r = 0; r < text.StyleRunCount(); ++r) {
            const StyleRun &run = text.StyleRun(r);
            const CutsAhead::Style style{run.Font, clampToInt(double(run.Size) + gAutoReduce), run.Bold, run.Italic,
                                         run.Underline};
            runs.append({style, run.Text});
            const QString key = style.key();
            if (seen.contains(key))
                continue;
            seen.insert(key);
            styles.append(style);
            // The desktop's own fonts are asked for on this thread only.
            FontTable::family(style.font);
        }
    }
    prepareLineBreaks(styles, threadsSetUpAhead());
    // A font at a time while the user interface has nothing else to do, so that a key never
    // waits for more than one. Never destroyed: it stops itself once the fonts are ready.
    static Timer *allowing = [] {
        auto *timer = new Timer;
        timer->setPeriod(2);
        timer->onAction = [timer] {
            // A tick that comes late followed other work (a key, a paint), which may go on: the
            // next font waits for a tick on time.
            static QElapsedTimer sinceTick;
            const bool onTime = sinceTick.isValid() && sinceTick.elapsed() <= 2 * timer->Period();
            sinceTick.restart();
            if (onTime && !allowLineBreakFont())
                timer->setMode(Timer::ModeOff);
        };
        return timer;
    }();
    allowing->setMode(Timer::ModeMultiple);
    wordsAhead()[&doc] = std::make_unique<WordsAhead>(runs, threadsMeasuringAhead());
}

void forget(const docWindow &doc)
{
    wordsAhead().erase(&doc);
}

int threadsMeasuringAhead()
{
    // A third of the cores beside the interface thread's: a novel's words take them about a second.
    // More do not go faster: they wait for each other in the framework's fonts.
    return std::max(1, threadsBesideCaller() / 3);
}

void menuPageSetup()
{
    PrinterSetup setup;
    if (!gPrinterSettings.isEmpty())
        setup.setSetupString(gPrinterSettings);
    if (PageSetupDialog(setup))
        gPrinterSettings = setup.SetupString();
}

void printOneSection(docWindow &doc, int index)
{
    if (index < 1 || index >= doc.theText.size())
        return;
    const TextClass &section = doc.theText[index];
    const Interchange::SectionSnapshot sections(doc);
    StyledText text = section.sText ? Interchange::inBufferForm(*section.sText, *doc.hiddenEdit4)
                                    : Interchange::plainInBufferForm(section.text, *doc.hiddenEdit4);
    if (!prepareCodes(doc, sections, text))
        return;
    takePrintText(text);
    openPrintWindow(doc, {section.name});
}

void menuPrintSection(docWindow &doc)
{
    const int row = doc.topicsList->ListIndex();
    if (row < 0)
        return;
    Sections::storeShownSection(doc);
    loadPrintSettings(doc);
    chooseHeadFoot(doc);
    printOneSection(doc, row + 1);
    if (!gPrintPreview)
        closePrintWindow();
}

void menuPrintAllSections(docWindow &doc)
{
    Sections::storeShownSection(doc);
    loadPrintSettings(doc);
    chooseHeadFoot(doc);
    const QStringList names = Interchange::chooseSections(doc, QStringLiteral("Print Sections"));
    if (names.isEmpty())
        return;
    doc.exportKind = QStringLiteral("PRINT");
    const Interchange::SectionSnapshot sections(doc);
    StyledText text = Interchange::combinedInBufferForm(doc, sections, names, *doc.hiddenEdit4);
    const bool processing = Interchange::returnTotalBytes(doc) > kProcessingAbove;
    if (processing)
        progressWindow::get().startProgress(QStringLiteral("Processing..."), QString(), 0);
    const bool ready = prepareCodes(doc, sections, text);
    if (ready)
        takePrintText(text);
    if (processing)
        progressWindow::get().stopProgress();
    if (!ready)
        return;
    openPrintWindow(doc, names);
    if (!gPrintPreview)
        closePrintWindow();
}

} // namespace Printing
