#include "PrintTestSupport.h"

#include "src/document/myEditClass.h"
#include "src/printing/Printing.h"
#include "src/printing/PrintingGlobals.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/progressWindow.h"

#include "platform/files/ReplacingFile.h"
#include "platform/graphics/Picture.h"
#include "platform/print/PrinterSetup.h"
#include "platform/testing/Growth.h"
#include "platform/testing/ProseNovel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/ScrollBar.h"

#include "tests/support/PeakMemory.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <malloc.h>

using namespace GlobalsModule;
using namespace PrintGlobals;

namespace {

QString key(int code)
{
    return QString(QChar(code));
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pdfPages(const QString &path)
{
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    for (const QString &line : info.split(u'\n')) {
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

QString pdfPageText(const QString &path, int page)
{
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), path,
                QStringLiteral("-")})
        .simplified();
}

// Lets events run until the window's layout has ended, at most a minute.
void waitForLayout(PrintDialog &w)
{
    QElapsedTimer waited;
    waited.start();
    while (w.layingOut() && waited.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// n sections of 1,500 words of the prose novel each, named "Part 1".."Part n", its paragraphs
// taken on from `next` (so that each call's prose is new) and ended by the print's "|".
struct ProseParts {
    QList<QPair<QString, QString>> sections;
    QStringList names;
};
ProseParts proseParts(int n, qsizetype &next)
{
    const QStringList &paragraphs = proseParagraphs();
    ProseParts parts;
    for (int s = 1; s <= n; ++s) {
        QString text;
        for (int words = 0; words < 1500;) {
            const QString &paragraph = paragraphs[next++ % paragraphs.size()];
            text += paragraph + QLatin1Char('|');
            words += int(paragraph.count(QLatin1Char(' '))) + 1;
        }
        parts.sections.append({QStringLiteral("Part %1").arg(s), text});
        parts.names.append(QStringLiteral("Part %1").arg(s));
    }
    return parts;
}

} // namespace

class PrintRunTest : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        gPrinterSettings = PrinterSetup().SetupString(); // US Letter, 612 x 792
        Screen::Geometry screen;
        screen.Width = 1280;
        screen.Height = 800;
        screen.AvailableWidth = 1280;
        screen.AvailableHeight = 778;
        Screen::setTestScreens(QList<Screen::Geometry>{screen});
    }

    void TearDown() override
    {
        Keyboard::setTestModifiers(std::nullopt);
        PrintTest::TearDown();
    }

    // Sections of those names and texts ("|" a line end), printed with margins of 72, single
    // spacing and the footer "Page #p of ##".
    docWindow *printableDocument(const QList<QPair<QString, QString>> &sections, bool newPagePerSection = false)
    {
        QList<QPair<QString, QString>> texts;
        for (const auto &s : sections)
            texts.append({s.first, cr(s.second)});
        docWindow *doc = documentWith(texts);
        docPrintingClass settings;
        settings.leftMargin = settings.rightMargin = settings.topMargin = settings.bottomMargin = 72;
        settings.lineSpacing = 1;
        settings.sectionsNewPage = newPagePerSection;
        settings.useHeader = false;
        settings.useFooter = true;
        doc->docPrint = settings;
        doc->docHeadFoot[0] = pSnippetClass();
        doc->docHeadFoot[1] = headFoot(QStringLiteral("Page #p of ##"), 10, 0);
        return doc;
    }

    // Print All of those sections to the PDF file `pdf`, every section chosen, and close.
    void printAllToPdf(const QList<QPair<QString, QString>> &sections, const QStringList &names, const QString &pdf)
    {
        docWindow *doc = printableDocument(sections);
        TestResponder responder;
        chooseSections(responder, names);
        responder.choosePrinter(1, 100000, 1, pdf);
        Printing::menuPrintAllSections(*doc);
        doc->dontSave = true;
        doc->Close();
    }

    // Print Preview of those sections, every section chosen, closed once its first page shows or,
    // with whole, once its last page is laid out; the pages it had laid out by then.
    int previewPages(const QList<QPair<QString, QString>> &sections, const QStringList &names, bool whole)
    {
        docWindow *doc = printableDocument(sections);
        TestResponder responder;
        chooseSections(responder, names);
        int pages = 0;
        responder.onWindow([&](Window &window) {
            auto &w = dynamic_cast<PrintDialog &>(window);
            if (whole)
                waitForLayout(w);
            pages = w.totalPages;
            w.closeButtonK_Action();
        });
        Printing::menuPrintAllSections(*doc);
        doc->dontSave = true;
        doc->Close();
        return pages;
    }

    QTemporaryDir folder;
};

TEST_F(PrintRunTest, PreviewWindowFitsTheScreenAndStepsPagesByButtonsAndKeys)
{
    docWindow *doc = printableDocument({{"One", "first|<N>second|<N>third"}});
    gPrintPreview = true;
    TestResponder responder;
    chooseSections(responder, {QStringLiteral("One")});
    bool shown = false;
    responder.onWindow([&](Window &window) {
        shown = true;
        auto &w = dynamic_cast<PrintDialog &>(window);
        EXPECT_EQ(w.Title(), QStringLiteral("Print Preview"));
        // 612 + 14 fits the screen; 792 + 46 does not: 778 - 80.
        EXPECT_EQ(w.Width(), 626);
        EXPECT_EQ(w.Height(), 698);
        EXPECT_EQ(w.Left(), 327);
        EXPECT_EQ(w.Top(), 56);
        EXPECT_EQ(w.horzScrollBar->Maximum(), 6);
        EXPECT_EQ(w.horzScrollBar->LineStep(), 1);
        EXPECT_EQ(w.horzScrollBar->PageStep(), 3);
        EXPECT_EQ(w.vertScrollBar->Maximum(), 146);
        EXPECT_EQ(w.vertScrollBar->LineStep(), 14);
        EXPECT_EQ(w.vertScrollBar->PageStep(), 73);

        ASSERT_EQ(w.totalPages, 3);
        EXPECT_EQ(w.LabelPage->Text(), QStringLiteral("Page 1 of 3"));
        EXPECT_EQ(w.p->Width(), 612);
        EXPECT_EQ(w.p->Depth(), 16);

        EXPECT_TRUE(w.navCanvas_MouseDown(2, 5, 5));
        EXPECT_TRUE(w.pressed);
        w.navCanvas_MouseUp(2, -40, -40); // released off the button: still acts
        EXPECT_FALSE(w.pressed);
        EXPECT_EQ(w.currentPage, 2);
        EXPECT_EQ(w.LabelPage->Text(), QStringLiteral("Page 2 of 3"));

        w.Event_KeyDown(key(29));
        EXPECT_EQ(w.currentPage, 3);
        EXPECT_TRUE(w.Event_KeyDown(key(29)));
        EXPECT_EQ(w.currentPage, 3);
        EXPECT_EQ(w.LabelPage->Text(), QStringLiteral("Page 3 of 3"));

        Keyboard::setTestModifiers(Keyboard::Option);
        w.Event_KeyDown(key(28)); // ten back, floored at 1
        EXPECT_EQ(w.currentPage, 1);
        Keyboard::setTestModifiers(std::nullopt);

        w.navCanvas_MouseUp(3, 0, 0);
        EXPECT_EQ(w.currentPage, 3);
        w.navCanvas_MouseUp(1, 0, 0);
        EXPECT_EQ(w.currentPage, 2);
        w.navCanvas_MouseUp(0, 0, 0);
        EXPECT_EQ(w.currentPage, 1);
        w.navCanvas_MouseUp(1, 0, 0);
        EXPECT_EQ(w.currentPage, 1);

        w.Event_KeyDown(key(31));
        EXPECT_EQ(w.vertScrollBar->Value(), 14);
        w.Event_KeyDown(key(30));
        w.Event_KeyDown(key(30));
        EXPECT_EQ(w.vertScrollBar->Value(), 0);
        EXPECT_FALSE(w.Event_KeyDown(QStringLiteral("a")));
        EXPECT_EQ(w.currentPage, 1);

        w.closeButtonK_Action();
    });
    Printing::menuPrintAllSections(*doc);
    EXPECT_TRUE(shown);
    EXPECT_EQ(PrintDialog::openInstance(), nullptr);
}

// The page has the focus from the start, so Space unticks nothing; Page Down and Page Up, End and
// Home turn the pages; Escape closes the preview.
TEST_F(PrintRunTest, ThePreviewsKeysTurnPagesAndEscapeCloses)
{
    docWindow *doc = printableDocument({{"One", "first|<N>second|<N>third"}});
    gPrintPreview = true;
    TestResponder responder;
    chooseSections(responder, {QStringLiteral("One")});
    bool closed = false;
    responder.onWindow([&](Window &window) {
        auto &w = dynamic_cast<PrintDialog &>(window);
        // The pages after the first are laid out between events once the window shows.
        waitForLayout(w);
        ASSERT_EQ(w.totalPages, 3);
        // The window takes the keyboard when it is shown; the page is where its focus goes.
        QWidget *focus = w.qtWidget()->focusWidget();
        ASSERT_EQ(focus, w.Preview->qtWidget());
        auto press = [focus](Qt::Key k, const QString &text = QString()) {
            QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier, text);
            QApplication::sendEvent(focus, &event);
        };
        const bool header = w.CheckHeader->Value();
        const bool footer = w.CheckFooter->Value();
        press(Qt::Key_Space, QStringLiteral(" "));
        EXPECT_EQ(w.CheckHeader->Value(), header);
        EXPECT_EQ(w.CheckFooter->Value(), footer);
        press(Qt::Key_PageDown);
        EXPECT_EQ(w.currentPage, 2);
        press(Qt::Key_End);
        EXPECT_EQ(w.currentPage, 3);
        EXPECT_EQ(w.LabelPage->Text(), QStringLiteral("Page 3 of 3"));
        press(Qt::Key_PageUp);
        EXPECT_EQ(w.currentPage, 2);
        press(Qt::Key_Home);
        EXPECT_EQ(w.currentPage, 1);
        WindowRef<PrintDialog> open(&w);
        press(Qt::Key_Escape);
        closed = !open.isOpen() || w.isClosed();
        if (!closed)
            w.closeButtonK_Action();
    });
    Printing::menuPrintAllSections(*doc);
    EXPECT_TRUE(closed);
    EXPECT_EQ(PrintDialog::openInstance(), nullptr);
}

// Ctrl+plus and Ctrl+minus (and Ctrl with the wheel) zoom the page; Ctrl+0 fits the whole page.
TEST_F(PrintRunTest, ThePreviewZoomsByKeysAndTheWheelWithCtrl)
{
    docWindow *doc = printableDocument({{"One", "first|<N>second"}});
    gPrintPreview = true;
    TestResponder responder;
    chooseSections(responder, {QStringLiteral("One")});
    bool shown = false;
    responder.onWindow([&](Window &window) {
        shown = true;
        auto &w = dynamic_cast<PrintDialog &>(window);
        QWidget *focus = w.qtWidget()->focusWidget();
        ASSERT_EQ(focus, w.Preview->qtWidget());
        auto press = [focus](Qt::Key k, const QString &text) {
            QKeyEvent down(QEvent::KeyPress, k, Qt::ControlModifier, text);
            QApplication::sendEvent(focus, &down);
            QKeyEvent up(QEvent::KeyRelease, k, Qt::ControlModifier, text);
            QApplication::sendEvent(focus, &up);
        };
        auto wheel = [focus](int notches) {
            const QPointF at(20, 20);
            QWheelEvent event(at, focus->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                              Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(focus, &event);
        };
        // The sheet's overhang beyond the page area, at the size the preview shows it.
        auto overhang = [&w] {
            return QPoint(w.horzScrollBar->Maximum(), w.vertScrollBar->Maximum());
        };
        const int sheetWidth = w.p->Width(), sheetHeight = w.p->Height();
        const QPoint atFullSize = overhang();
        EXPECT_EQ(atFullSize, QPoint(std::max(0, sheetWidth - w.Preview->Width()),
                                     std::max(0, sheetHeight - w.Preview->Height())));
        press(Qt::Key_Plus, QStringLiteral("+"));
        EXPECT_GT(w.zoom(), 1.0);
        EXPECT_EQ(overhang().x(), int(std::lround(sheetWidth * w.zoom())) - w.Preview->Width());
        press(Qt::Key_Equal, QStringLiteral("="));
        const double twiceIn = w.zoom();
        EXPECT_GT(twiceIn, 1.3);
        press(Qt::Key_Minus, QStringLiteral("-"));
        press(Qt::Key_Minus, QStringLiteral("-"));
        EXPECT_DOUBLE_EQ(w.zoom(), 1.0);
        EXPECT_EQ(overhang(), atFullSize);
        // Fit: the whole sheet in the page area, nothing left to scroll.
        press(Qt::Key_0, QStringLiteral("0"));
        EXPECT_LT(w.zoom(), 1.0);
        EXPECT_EQ(overhang(), QPoint(0, 0));
        EXPECT_LE(std::lround(sheetHeight * w.zoom()), w.Preview->Height());
        EXPECT_LE(std::lround(sheetWidth * w.zoom()), w.Preview->Width());
        const double fitted = w.zoom();
        wheel(1); // away from the user: in
        EXPECT_GT(w.zoom(), fitted);
        wheel(-1);
        EXPECT_DOUBLE_EQ(w.zoom(), fitted);
        // The keys without Ctrl do not zoom.
        QKeyEvent plain(QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"));
        QApplication::sendEvent(focus, &plain);
        EXPECT_DOUBLE_EQ(w.zoom(), fitted);
        w.closeButtonK_Action();
    });
    Printing::menuPrintAllSections(*doc);
    EXPECT_TRUE(shown);
}

TEST_F(PrintRunTest, PreviewShowsTheDocumentsOwnHeadFootAndSettings)
{
    docWindow *doc = printableDocument({{"One", "text"}});
    doc->docPrint->useFooter = false;
    gUseFooter = true;
    gPrintPreview = true;
    TestResponder responder;
    chooseSections(responder, {QStringLiteral("One")});
    responder.onWindow([&](Window &window) {
        auto &w = dynamic_cast<PrintDialog &>(window);
        EXPECT_FALSE(w.CheckFooter->Value()) << "the document's footer setting, loaded by the command";
        EXPECT_EQ(gPrintHeadFoot[1]->s[0], QStringLiteral("Page #p of ##"));
        w.closeButtonK_Action();
    });
    Printing::menuPrintAllSections(*doc);
    EXPECT_FALSE(gUseFooter);
}

TEST_F(PrintRunTest, PageSetupIsAskedOnceAndItsCancelEndsTheRun)
{
    docWindow *doc = printableDocument({{"One", "text"}});
    gPrinterSettings.clear();
    gPrintPreview = true;
    doc->topicsList->setListIndex(0);
    {
        TestResponder responder;
        responder.cancel();
        Printing::menuPrintSection(*doc);
        ASSERT_EQ(responder.shown().size(), 1);
        EXPECT_EQ(responder.shown()[0].kind, ModalRequest::Kind::PageSetup);
        EXPECT_TRUE(gPrinterSettings.isEmpty());
    }
    {
        TestResponder responder;
        responder.confirmPageSetup(QStringLiteral("OrvellaPageSetup;paper=A4;orientation=landscape"));
        responder.onWindow([](Window &window) {
            auto &w = dynamic_cast<PrintDialog &>(window);
            EXPECT_EQ(w.p->Width(), 842);
            EXPECT_EQ(w.pageWidth, 842 - 144);
            EXPECT_EQ(w.defaultSection, QStringLiteral("One"));
            EXPECT_EQ(w.sectionNames, QStringList{QStringLiteral("One")}) << "the window prints that one section";
            w.closeButtonK_Action();
        });
        Printing::menuPrintSection(*doc);
        EXPECT_TRUE(gPrinterSettings.contains(QStringLiteral("A4")));
    }
}

TEST_F(PrintRunTest, RunsThatCannotBeLaidOutStopWithAMessage)
{
    docWindow *doc = printableDocument({{"One", "text"}});
    gPrintPreview = true;
    {
        TestResponder responder;
        Picture::failNextCreation();
        chooseSections(responder, {QStringLiteral("One")});
        responder.press(QStringLiteral("OK"));
        Printing::menuPrintAllSections(*doc);
        EXPECT_EQ(responder.messages().last(), QStringLiteral("Sorry, there's not enough memory to create a preview."));
        EXPECT_EQ(beepCount(), 1);
        EXPECT_EQ(PrintDialog::openInstance(), nullptr) << "no preview is shown";
    }
    for (bool preview : {true, false}) {
        gPrintPreview = preview;
        doc->docPrint->leftMargin = 300;
        doc->docPrint->rightMargin = 312; // nothing left of 612
        TestResponder responder;
        chooseSections(responder, {QStringLiteral("One")});
        responder.press(QStringLiteral("OK"));
        Printing::menuPrintAllSections(*doc);
        EXPECT_EQ(responder.messages().last(), QStringLiteral("The margins leave no room to print."));
        EXPECT_EQ(PrintDialog::openInstance(), nullptr);
    }
}

// A printed line never begins with a closing mark or stop, nor ends with an opening mark: the
// break goes before the word the mark belongs to.
TEST_F(PrintRunTest, PrintedLinesKeepTheirMarksWithTheirWords)
{
    // Dialogue of every length, so that the right edge of some lines falls on each kind of mark.
    QString text;
    const QStringList words = {"said", "quietly", "the", "morning", "window", "a", "light", "Anna", "over", "it"};
    for (int i = 0; i < 600; ++i) {
        text += QStringLiteral("\u201C");
        for (int k = 0; k <= i % 7; ++k)
            text += (k ? QStringLiteral(" ") : QString()) + words[(i * 7 + k * 3) % words.size()];
        text += QStringLiteral(".,!?").at(i % 4) + QStringLiteral("\u201D ") + words[i % words.size()];
        text += QStringLiteral(" (") + words[(i + 4) % words.size()] + QString::fromLatin1(i % 3 ? "). " : "), ");
    }
    QStringList wrong;
    int lineCount = 0;
    for (const int margin : {72, 80, 91, 103}) {
        docWindow *doc = printableDocument({{"One", text}});
        doc->docPrint->leftMargin = doc->docPrint->rightMargin = margin;
        gPrintPreview = false;
        const QString pdf = folder.filePath(QStringLiteral("marks.pdf"));
        TestResponder responder;
        chooseSections(responder, {"One"});
        responder.choosePrinter(1, 9999, 1, pdf);
        Printing::menuPrintAllSections(*doc);
        const QStringList lines = ::run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})
                                      .split(u'\n', Qt::SkipEmptyParts);
        lineCount += int(lines.size());
        const QString closing = QStringLiteral("\u201D.,!?)");
        const QString opening = QStringLiteral("\u201C(");
        for (const QString &raw : lines) {
            const QString line = raw.trimmed();
            if (!line.isEmpty() && (closing.contains(line.front()) || opening.contains(line.back())))
                wrong.append(line);
        }
        doc->dontSave = true;
        doc->Close();
    }
    ASSERT_GT(lineCount, 400);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " lines, such as: " << wrong.mid(0, 5).join(" | ").toStdString();
}

// The PDF file is titled with the document's name, its ending left out, on either road: drawn in
// parts or by the job itself.
TEST_F(PrintRunTest, ThePdfIsTitledWithTheDocumentsName)
{
    for (const bool footerCounts : {false, true}) {
        SCOPED_TRACE(footerCounts);
        docWindow *doc = printableDocument({{"One", "first|<N>second"}});
        doc->setTitle(QStringLiteral("River Year.ovx"));
        if (!footerCounts)
            doc->docHeadFoot[1] = headFoot(QStringLiteral("Page #p"), 10, 0);
        gPrintPreview = false;
        const QString pdf = folder.filePath(QStringLiteral("titled.pdf"));
        TestResponder responder;
        chooseSections(responder, {"One"});
        responder.choosePrinter(1, 9999, 1, pdf);
        Printing::menuPrintAllSections(*doc);
        QString title;
        const QString info = ::run(QStringLiteral("pdfinfo"), {pdf});
        for (const QString &line : info.split(u'\n'))
            if (line.startsWith(QLatin1String("Title:")))
                title = line.mid(6).trimmed();
        EXPECT_EQ(title, "River Year") << info.toStdString();
        doc->dontSave = true;
        doc->Close();
    }
}

// The header's centre part never runs into its left or right part, however long the section's
// name: the words of the printed header line stand apart.
TEST_F(PrintRunTest, TheHeadersCentrePartKeepsClearOfItsNeighbours)
{
    for (const QString &name : {QStringLiteral("A Rather Long Chapter Name That Goes On"),
                                QStringLiteral("An Extraordinarily Long Chapter Name That Would Fill The Whole "
                                               "Header Line Twice Over If It Were Let")}) {
        SCOPED_TRACE(name.toStdString());
        docWindow *doc = printableDocument({{name, "Some text."}});
        doc->docPrint->useHeader = true;
        doc->docHeadFoot[0] = headFoot(QStringLiteral("An Orvella Document\tSection: #s\tWednesday 30 December 2026"), 12, 0);
        gPrintPreview = false;
        const QString pdf = folder.filePath(QStringLiteral("header.pdf"));
        TestResponder responder;
        chooseSections(responder, {name});
        responder.choosePrinter(1, 1, 1, pdf);
        Printing::menuPrintAllSections(*doc);
        // Each word of the header line (above the top margin of 72) as its left and right edge.
        const QString boxes = ::run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        static const QRegularExpression word(
            QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)</word>"));
        QList<std::pair<double, double>> header;
        QStringList words;
        for (auto m = word.globalMatch(boxes); m.hasNext();) {
            const auto w = m.next();
            if (w.captured(2).toDouble() < 72) {
                header.append({w.captured(1).toDouble(), w.captured(3).toDouble()});
                words << w.captured(4);
            }
        }
        ASSERT_GE(header.size(), 6) << words.join(" ").toStdString();
        std::sort(header.begin(), header.end());
        for (qsizetype i = 1; i < header.size(); ++i)
            EXPECT_LE(header[i - 1].second, header[i].first) << words.join(" ").toStdString();
        EXPECT_TRUE(words.join(" ").contains("Wednesday 30 December 2026")) << words.join(" ").toStdString();
        doc->dontSave = true;
        doc->Close();
    }
}

TEST_F(PrintRunTest, FivePagesPrintedToPdfWithARangeAndTwoCopies)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils not installed";
    docWindow *doc = printableDocument(
        {{"S1", "Text of S1"}, {"S2", "Text of S2"}, {"S3", "Text of S3"}, {"S4", "Text of S4"}, {"S5", "Text of S5"}},
        true);
    gPrintPreview = false;
    const QString pdf = folder.filePath(QStringLiteral("range.pdf"));
    TestResponder responder;
    chooseSections(responder, {"S1", "S2", "S3", "S4", "S5"});
    responder.choosePrinter(2, 3, 2, pdf);
    Printing::menuPrintAllSections(*doc);
    EXPECT_EQ(PrintDialog::openInstance(), nullptr) << "the print window is closed after printing";

    ASSERT_EQ(pdfPages(pdf), 4) << "two copies of pages 2 and 3, no blank first sheet";
    const QStringList expected = {"Text of S2", "Text of S3", "Text of S2", "Text of S3"};
    for (int sheet = 1; sheet <= 4; ++sheet) {
        const QString text = pdfPageText(pdf, sheet);
        const int page = sheet % 2 == 1 ? 2 : 3;
        EXPECT_TRUE(text.contains(expected[sheet - 1])) << sheet << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of 5").arg(page))) << sheet << ": " << text.toStdString();
    }
}

// A PDF printed to a new name is an export that can be printed again: it is not waited for on the
// disk. One printed over an older file is, before it takes that file's name.
TEST_F(PrintRunTest, APdfReplacingAFileIsSyncedAndANewOneIsNot)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils not installed";
    gPrintPreview = false;
    const QString pdf = folder.filePath(QStringLiteral("synced.pdf"));
    auto print = [&](docWindow *doc) {
        TestResponder responder;
        chooseSections(responder, {"S1", "S2"});
        responder.choosePrinter(1, 2, 1, pdf);
        Printing::menuPrintAllSections(*doc);
    };
    const int before = ReplacingFile::syncedSoFar();
    print(printableDocument({{"S1", "The opening text"}, {"S2", "The second text"}}, true));
    EXPECT_TRUE(pdfPageText(pdf, 1).contains(QStringLiteral("The opening text")));
    EXPECT_EQ(ReplacingFile::syncedSoFar(), before);

    print(printableDocument({{"S1", "A new opening text"}, {"S2", "The second text"}}, true));
    EXPECT_TRUE(pdfPageText(pdf, 1).contains(QStringLiteral("A new opening text")));
    EXPECT_EQ(ReplacingFile::syncedSoFar(), before + 1);
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("synced*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("synced.pdf")});
}

TEST_F(PrintRunTest, WordsAfterTabsArePrinted)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        GTEST_SKIP() << "poppler-utils not installed";
    }
    docWindow *doc = printableDocument({{"Tabs", "Name\tAge\tTown|Ann\t42\tLeeds|\tindented line|"
                                                 "a\t\tb\tc|last\tword"}});
    gPrintPreview = false;
    const QString pdf = folder.filePath(QStringLiteral("tabs.pdf"));
    TestResponder responder;
    chooseSections(responder, {QStringLiteral("Tabs")});
    responder.choosePrinter(1, 1, 1, pdf);
    Printing::menuPrintAllSections(*doc);
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString layout = QString::fromUtf8(pdftotext.readAllStandardOutput());
    const QStringList lines = layout.split(u'\n');
    // Each printed line holds all its words, in order.
    const QList<QStringList> expected = {{"Name", "Age", "Town"}, {"Ann", "42", "Leeds"}, {"indented", "line"},
                                         {"a", "b", "c"}, {"last", "word"}};
    for (const QStringList &words : expected) {
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const QString &l) {
            return l.simplified().startsWith(words.first() + u' ') || l.simplified() == words.first();
        });
        ASSERT_NE(line, lines.end()) << words.first().toStdString() << "\n" << layout.toStdString();
        EXPECT_EQ(line->simplified(), words.join(u' ')) << layout.toStdString();
    }
}

TEST_F(PrintRunTest, PrintFromThePreviewPrintsEachCopyInPageOrder)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        GTEST_SKIP() << "poppler-utils not installed";
    }
    docWindow *doc = printableDocument({{"One", "alpha|<N>beta|<N>gamma"}});
    gPrintPreview = true;
    const QString pdf = folder.filePath(QStringLiteral("preview.pdf"));
    TestResponder responder;
    chooseSections(responder, {QStringLiteral("One")});
    responder.onWindow([&](Window &window) {
        auto &w = dynamic_cast<PrintDialog &>(window);
        w.printButton_Action();
        EXPECT_EQ(w.currentPage, 1) << "printing leaves the page shown";
        EXPECT_EQ(w.LabelPage->Text(), QStringLiteral("Page 3 of 3"));
        w.closeButtonK_Action();
    });
    responder.choosePrinter(0, 20, 2, pdf); // clamped to 1..3
    Printing::menuPrintAllSections(*doc);

    ASSERT_EQ(pdfPages(pdf), 6);
    const QStringList order = {"alpha", "beta", "gamma", "alpha", "beta", "gamma"};
    for (int sheet = 1; sheet <= 6; ++sheet)
        EXPECT_TRUE(pdfPageText(pdf, sheet).contains(order[sheet - 1])) << sheet;
}

// The preview shows no progress window: its own page count grows, and its Close button stops the
// layout (the tests below).
TEST_F(PrintRunTest, CancelInTheProgressWindowStopsThePrint)
{
    QString text;
    for (int i = 0; i < 1500; ++i)
        text += QStringLiteral("Line %1 of a text long enough to show progress.|").arg(i);
    docWindow *doc = printableDocument({{"Long", text}});
    const QString pdf = folder.filePath(QStringLiteral("cancelled.pdf"));
    gPrintPreview = false;
    TestResponder responder;
    chooseSections(responder, {QStringLiteral("Long")});
    responder.choosePrinter(1, 0, 1, pdf);
    // Cancel is pressed once the layout's progress has reached page 3.
    int pressedAt = 0;
    QTimer cancel;
    cancel.setInterval(0);
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        if (pressedAt || !progressWindow::running())
            return;
        progressWindow &progress = progressWindow::get();
        if (progress.Title().startsWith(QLatin1String("Building")) && progress.ProgressBar1->Value() >= 3) {
            pressedAt = progress.ProgressBar1->Value();
            progress.PushButton1_Action();
        }
    });
    cancel.start();
    Printing::menuPrintAllSections(*doc);
    cancel.stop();
    ASSERT_GE(pressedAt, 3);
    EXPECT_EQ(PrintDialog::openInstance(), nullptr);
    EXPECT_FALSE(progressWindow::running());
    EXPECT_FALSE(QFileInfo::exists(pdf)) << "a stopped print leaves no file";
}

namespace {

// A PDF file of older content in here, which a print that fails or is stopped must keep.
QString olderPdfIn(const QTemporaryDir &here)
{
    const QString pdf = here.filePath(QStringLiteral("kept.pdf"));
    QFile older(pdf);
    EXPECT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("an older file");
    return pdf;
}

// The older PDF file holds what it held, and nothing else is left beside it.
void expectOlderPdfAlone(const QTemporaryDir &here, const std::string &name)
{
    QFile kept(here.filePath(QStringLiteral("kept.pdf")));
    EXPECT_TRUE(kept.open(QIODevice::ReadOnly)) << name;
    EXPECT_EQ(kept.readAll(), QByteArray("an older file")) << name;
    EXPECT_EQ(QDir(here.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kept.pdf")})
        << name;
}

} // namespace

// Cancel while the laid-out pages are drawn (on threads of their own, into parts of the file)
// stops the print as it does during the layout: no page is written, the file the printer dialog
// named keeps what it held, and nothing else is left in its folder; for a footer that shows the
// page count and for one that does not.
TEST_F(PrintRunTest, CancelWhileThePagesAreDrawnLeavesTheFileAsItWas)
{
    QString text;
    for (int i = 0; i < 24000; ++i)
        text += QStringLiteral("Line %1 of a text long enough to take a while to draw.|").arg(i);
    for (const QString &footer : {QStringLiteral("Page #p of ##"), QStringLiteral("Page #p")}) {
        docWindow *doc = printableDocument({{"Long", text}});
        doc->docHeadFoot[1] = headFoot(footer, 10, 0);
        QTemporaryDir here;
        const QString pdf = olderPdfIn(here);
        gPrintPreview = false;
        TestResponder responder;
        chooseSections(responder, {QStringLiteral("Long")});
        responder.choosePrinter(1, 0, 1, pdf);
        // Cancel is pressed once the layout is done and the drawing has begun: when the progress
        // starts again from the beginning.
        bool pressed = false;
        int reached = 0;
        QTimer cancel;
        cancel.setInterval(0);
        QObject::connect(&cancel, &QTimer::timeout, [&] {
            if (pressed || !progressWindow::running())
                return;
            progressWindow &progress = progressWindow::get();
            if (!progress.Title().startsWith(QLatin1String("Building")))
                return;
            const int value = progress.ProgressBar1->Value();
            if (value < reached) {
                pressed = true;
                progress.PushButton1_Action();
            }
            reached = value;
        });
        cancel.start();
        Printing::menuPrintAllSections(*doc);
        cancel.stop();
        const std::string name = footer.toStdString();
        ASSERT_TRUE(pressed) << name;
        EXPECT_EQ(PrintDialog::openInstance(), nullptr) << name;
        EXPECT_FALSE(progressWindow::running()) << name;
        expectOlderPdfAlone(here, name);
    }
}

// A PDF file that cannot be written (the disk is full) is said so, and the file the printer
// dialog named keeps what it held, nothing else left in its folder.
TEST_F(PrintRunTest, APdfThatCannotBeWrittenIsSaidSoAndTheFileIsKept)
{
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += QStringLiteral("Line %1 of a text of many pages.|").arg(i);
    docWindow *doc = printableDocument({{"Long", text}});
    QTemporaryDir here;
    const QString pdf = olderPdfIn(here);
    gPrintPreview = false;
    TestResponder responder;
    chooseSections(responder, {QStringLiteral("Long")});
    responder.choosePrinter(1, 0, 1, pdf);
    responder.press(QStringLiteral("OK"));
    ReplacingFile::failNextAfter(20000);
    Printing::menuPrintAllSections(*doc);
    ReplacingFile::failNextAfter(-1);
    ASSERT_FALSE(responder.messages().isEmpty());
    const QString said = responder.messages().back();
    EXPECT_TRUE(said.startsWith(QLatin1String("The PDF file could not be written."))) << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("No space left on device"))) << said.toStdString();
    EXPECT_EQ(PrintDialog::openInstance(), nullptr);
    expectOlderPdfAlone(here, "");
}

namespace {

// A long text of real prose: twelve sections of the corpus novel's paragraphs in turn, some
// 6,000 words each.
QList<QPair<QString, QString>> longSections()
{
    QList<QPair<QString, QString>> sections;
    const QList<ProseSection> parts = proseNovel(12 * 6000, 6000);
    for (qsizetype s = 0; s < parts.size() && s < 12; ++s) {
        QString text = parts[s].text;
        text.replace(QChar(13), QLatin1Char('|'));
        sections.append({QStringLiteral("Part %1").arg(s + 1), text});
    }
    return sections;
}

// The preview's layout between events held once it has laid out `pages` pages while this stands,
// so that a test sees it under way however fast it goes.
struct LayoutHeldAt {
    explicit LayoutHeldAt(int pages) { PrintDialog::holdLayoutAt(pages); }
    ~LayoutHeldAt() { PrintDialog::holdLayoutAt(0); }
    LayoutHeldAt(const LayoutHeldAt &) = delete;
    LayoutHeldAt &operator=(const LayoutHeldAt &) = delete;
};

QStringList partNames()
{
    QStringList names;
    for (int s = 1; s <= 12; ++s)
        names.append(QStringLiteral("Part %1").arg(s));
    return names;
}

// Every page of the window's model: its section, then each line's runs with their styles.
QStringList pagesOf(const PrintDialog &w)
{
    QStringList out;
    for (int n = 1; n <= w.totalPages; ++n) {
        QStringList lines{w.sectionList[n]};
        const pLineClass &page = *w.pages[n];
        for (int i = 1; i <= page.lineCount(); ++i) {
            const pSnippetClass &line = *page.lines[i];
            QStringList runs;
            for (int k = 1; k <= line.runCount(); ++k)
                runs.append(QStringLiteral("%1/%2/%3%4:%5")
                                .arg(line.fontName[k])
                                .arg(line.fontSize[k])
                                .arg(line.fontBold[k] ? u'b' : u'-')
                                .arg(line.fontItalic[k] ? u'i' : u'-')
                                .arg(line.s[k]));
            lines.append(runs.join(u'+'));
        }
        out.append(lines.join(u'\n'));
    }
    return out;
}

} // namespace

// The preview of a long text shows its first page while the rest is still laid out between events,
// its count of pages growing ("Page 1 of 3…") until it reaches the whole; the pages are then those
// of a layout run through at once, and the page shown has been drawn again with the final count
// in its footer ("Page #p of ##").
TEST_F(PrintRunTest, ThePreviewShowsItsFirstPageWhileTheRestIsLaidOut)
{
    const QList<QPair<QString, QString>> sections = longSections();
    ASSERT_EQ(sections.size(), 12) << "the prose corpus is missing";
    docWindow *doc = printableDocument(sections);
    gPrintPreview = true;
    TestResponder responder;
    chooseSections(responder, partNames());
    bool shown = false;
    const LayoutHeldAt held(2);
    responder.onWindow([&](Window &window) {
        shown = true;
        auto &w = dynamic_cast<PrintDialog &>(window);
        ASSERT_TRUE(w.layingOut()) << "the whole text was laid out before the window showed";
        const int atFirst = w.totalPages;
        EXPECT_GE(atFirst, 1);
        EXPECT_EQ(w.currentPage, 1);
        EXPECT_EQ(w.LabelPage->Text(), QStringLiteral("Page 1 of %1\u2026").arg(atFirst));
        const QImage firstShown = w.p->image().copy();

        PrintDialog::holdLayoutAt(0);
        waitForLayout(w);
        ASSERT_FALSE(w.layingOut());
        EXPECT_GT(w.totalPages, atFirst + 20) << "the count grew after the window showed";
        EXPECT_EQ(w.LabelPage->Text(), QStringLiteral("Page 1 of %1").arg(w.totalPages));
        EXPECT_NE(w.p->image(), firstShown) << "page 1 drawn again once its footer's count was known";
        const QImage laidOut = w.p->image().copy();
        w.CheckFooter_Action(); // draws the page shown again, as it stands
        EXPECT_EQ(w.p->image(), laidOut);

        // The same print text of the same sections laid out at once.
        PrintDialog whole(partNames());
        whole.leftMargin = whole.rightMargin = whole.topMargin = whole.bottomMargin = 72;
        whole.pageWidth = w.pageWidth;
        whole.pageHeight = w.pageHeight;
        whole.defaultSection = QStringLiteral("Part 1");
        Picture picture(612, 792);
        whole.buildDoc(*picture.Graphics());
        EXPECT_EQ(whole.totalPages, w.totalPages);
        EXPECT_EQ(pagesOf(w), pagesOf(whole));
        w.closeButtonK_Action();
    });
    Printing::menuPrintAllSections(*doc);
    EXPECT_TRUE(shown);
    EXPECT_EQ(PrintDialog::openInstance(), nullptr);
}

// The preview of a long text shows as soon as its first page is laid out: the window waits for
// nothing more, however fast the pages after it would follow (as they do in a second preview,
// whose line breaks are all kept from the first).
TEST_F(PrintRunTest, ALongTextsPreviewShowsAtItsFirstPage)
{
    const QList<QPair<QString, QString>> sections = longSections();
    ASSERT_EQ(sections.size(), 12) << "the prose corpus is missing";
    docWindow *doc = printableDocument(sections);
    gPrintPreview = true;
    for (int preview = 1; preview <= 2; ++preview) {
        TestResponder responder;
        chooseSections(responder, partNames());
        int atFirst = 0;
        int laidOut = 0;
        responder.onWindow([&](Window &window) {
            auto &w = dynamic_cast<PrintDialog &>(window);
            atFirst = w.totalPages;
            EXPECT_TRUE(w.layingOut());
            EXPECT_EQ(w.LabelPage->Text(), QStringLiteral("Page 1 of %1\u2026").arg(atFirst));
            waitForLayout(w);
            laidOut = w.totalPages;
            w.closeButtonK_Action();
        });
        Printing::menuPrintAllSections(*doc);
        EXPECT_GE(atFirst, 1) << "preview " << preview;
        EXPECT_LE(atFirst, 2) << "pages laid out before the window showed, preview " << preview;
        EXPECT_GT(laidOut, 100) << "preview " << preview;
    }
}

// While the pages are laid out the page buttons and keys step through those laid out so far (End
// and Last go to the last of them), the page shown stays as the count grows, and Escape closes the
// preview at once: the layout stops, nothing draws into the page afterwards, and a second preview
// runs as the first.
TEST_F(PrintRunTest, PagingAndEscapeWorkWhileThePreviewIsLaidOut)
{
    const QList<QPair<QString, QString>> sections = longSections();
    ASSERT_EQ(sections.size(), 12) << "the prose corpus is missing";
    docWindow *doc = printableDocument(sections);
    gPrintPreview = true;
    int finalCount = 0;
    for (int round = 0; round < 2; ++round) {
        TestResponder responder;
        chooseSections(responder, partNames());
        std::shared_ptr<Picture> page;
        QImage atClose;
        // Three pages laid out, then the layout waits until the test lets it go on.
        const LayoutHeldAt held(3);
        responder.onWindow([&](Window &window) {
            auto &w = dynamic_cast<PrintDialog &>(window);
            ASSERT_TRUE(w.layingOut());
            QWidget *focus = w.qtWidget()->focusWidget();
            ASSERT_EQ(focus, w.Preview->qtWidget());
            auto press = [focus](Qt::Key k) {
                QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier);
                QApplication::sendEvent(focus, &event);
            };
            if (round == 1) {
                PrintDialog::holdLayoutAt(0);
                waitForLayout(w);
                finalCount = w.totalPages;
                w.closeButtonK_Action();
                return;
            }
            // Some pages laid out, not all.
            QElapsedTimer waited;
            waited.start();
            while (w.layingOut() && w.totalPages < 3 && waited.elapsed() < 30000)
                QApplication::processEvents(QEventLoop::AllEvents, 5);
            ASSERT_TRUE(w.layingOut());
            press(Qt::Key_PageDown);
            EXPECT_EQ(w.currentPage, 2);
            EXPECT_TRUE(w.LabelPage->Text().startsWith(QStringLiteral("Page 2 of ")));
            EXPECT_TRUE(w.LabelPage->Text().endsWith(QStringLiteral("\u2026")));
            press(Qt::Key_End);
            const int last = w.currentPage;
            EXPECT_GE(last, 3);
            EXPECT_LE(last, w.totalPages);
            w.navCanvas_MouseUp(2, 0, 0); // Next, at the last page laid out: there it waits
            EXPECT_LE(w.currentPage, w.totalPages);
            press(Qt::Key_Home);
            EXPECT_EQ(w.currentPage, 1);
            w.navCanvas_MouseUp(2, 0, 0);
            EXPECT_EQ(w.currentPage, 2);
            // The layout goes on meanwhile, and the page shown stays.
            const int counted = w.totalPages;
            PrintDialog::holdLayoutAt(counted + 5);
            waited.restart();
            while (w.layingOut() && w.totalPages < counted + 5 && waited.elapsed() < 30000)
                QApplication::processEvents(QEventLoop::AllEvents, 5);
            ASSERT_TRUE(w.layingOut()) << "the layout ended too soon to test";
            EXPECT_GE(w.totalPages, counted + 5);
            EXPECT_EQ(w.currentPage, 2);
            w.navCanvas_MouseUp(3, 0, 0); // Last: the last page laid out now
            EXPECT_GE(w.currentPage, counted + 4);

            page = w.p;
            WindowRef<PrintDialog> open(&w);
            press(Qt::Key_Escape);
            EXPECT_TRUE(!open.isOpen() || w.isClosed());
            if (open.isOpen()) {
                EXPECT_FALSE(w.layingOut());
            }
            atClose = page->image().copy();
        });
        Printing::menuPrintAllSections(*doc);
        EXPECT_EQ(PrintDialog::openInstance(), nullptr) << round;
        if (round == 0) {
            ASSERT_TRUE(page);
            QElapsedTimer later;
            later.start();
            while (later.elapsed() < 300)
                QApplication::processEvents(QEventLoop::AllEvents, 20);
            EXPECT_EQ(page->image(), atClose) << "drawn into after the preview closed";
        }
    }
    EXPECT_GT(finalCount, 40);
}

// Print in the preview while its pages are still laid out prints them all: the layout is finished
// first, and the count shown is the whole.
TEST_F(PrintRunTest, PrintDuringThePreviewsLayoutPrintsEveryPage)
{
    const QList<QPair<QString, QString>> sections = longSections();
    ASSERT_EQ(sections.size(), 12) << "the prose corpus is missing";
    docWindow *doc = printableDocument(sections);
    gPrintPreview = true;
    const QString pdf = folder.filePath(QStringLiteral("during.pdf"));
    TestResponder responder;
    chooseSections(responder, partNames());
    int pages = 0;
    // The layout waits after two pages: Print goes past the hold.
    const LayoutHeldAt held(2);
    responder.onWindow([&](Window &window) {
        auto &w = dynamic_cast<PrintDialog &>(window);
        ASSERT_TRUE(w.layingOut());
        w.printButton_Action();
        EXPECT_FALSE(w.layingOut());
        pages = w.totalPages;
        EXPECT_EQ(w.LabelPage->Text(), QStringLiteral("Page %1 of %1").arg(pages));
        w.closeButtonK_Action();
    });
    responder.choosePrinter(1, 100000, 1, pdf);
    Printing::menuPrintAllSections(*doc);
    ASSERT_GT(pages, 40);
    EXPECT_EQ(pdfPages(pdf), pages);
    EXPECT_TRUE(pdfPageText(pdf, pages).contains(QStringLiteral("Page %1 of %1").arg(pages)));
}

// The preview of a text four times as long, from the command to its last page laid out, costs
// about four times as much: no step of it grows faster than the text. Each run's text is new, so
// that no line break is taken from an earlier run.
TEST_F(PrintRunTest, ThePreviewOfAFourTimesLongerTextCostsAboutFourTimesAsMuch)
{
    gPrintPreview = true;
    int round = 0;
    int pages = 0;
    const double ratio = cpuGrowthRatioBelow(
        5.0,
        [&](int n) {
            ++round;
            QList<QPair<QString, QString>> sections;
            QStringList names;
            const QString sentence = QStringLiteral("Each page of the preview is laid out from the same print text "
                                                    "the printer gets, in the same lines and pages. ");
            for (int s = 1; s <= n; ++s) {
                QString text;
                for (int p = 0; p < 20; ++p)
                    text += sentence.repeated(10) + QStringLiteral("Paragraph %1 of part %2, run %3.|").arg(p).arg(s).arg(round);
                sections.append({QStringLiteral("Part %1").arg(s), text});
                names.append(QStringLiteral("Part %1").arg(s));
            }
            pages = previewPages(sections, names, true);
        },
        4, 3);
    EXPECT_LT(ratio, 5.0);
    EXPECT_GT(pages, 40) << "the longer text's preview was laid out";
}

// The same of a novel's prose (its words, their lengths and its paragraphs are a book's, which the
// word tables and the line breaks meet): four times the prose within 4.4 times the processor
// time of every thread. Each run's prose is new, so that no line break is taken from an earlier
// run.
TEST_F(PrintRunTest, APrintToPdfOfFourTimesTheProseCostsAboutFourTimesAsMuch)
{
    ASSERT_GT(proseParagraphs().size(), 1000) << "the prose corpus is missing";
    gPrintPreview = false;
    const QString pdf = folder.filePath(QStringLiteral("prose.pdf"));
    qsizetype next = 0;
    const double ratio = cpuGrowthRatioBelow(
        4.4,
        [&](int n) {
            const ProseParts parts = proseParts(n, next);
            printAllToPdf(parts.sections, parts.names, pdf);
        },
        3, 3);
    EXPECT_LT(ratio, 4.4);
    EXPECT_GT(pdfPages(pdf), 30) << "the longer prose was printed";
}

// The preview of four times the prose, from the command to its first page shown and to its last
// page laid out, costs about four times as much in the processor time of every thread: neither
// its first page nor the layout between events grows faster than the text. Each run's prose is
// new, so that no line break is taken from an earlier run.
TEST_F(PrintRunTest, ThePreviewOfFourTimesTheProseCostsAboutFourTimesAsMuch)
{
    ASSERT_GT(proseParagraphs().size(), 1000) << "the prose corpus is missing";
    gPrintPreview = true;
    qsizetype next = 0;
    for (const bool whole : {false, true}) {
        int pages = 0;
        const double ratio = cpuGrowthRatioBelow(
            4.4,
            [&](int n) {
                const ProseParts parts = proseParts(n, next);
                pages = previewPages(parts.sections, parts.names, whole);
            },
            3, 3);
        EXPECT_LT(ratio, 4.4) << (whole ? "the whole laid out" : "the first page shown");
        if (whole)
            EXPECT_GT(pages, 20) << "the longer prose was laid out";
        else
            EXPECT_GE(pages, 1) << "the first page was laid out";
    }
}

// A print to a PDF file lets each page go once it is drawn, and keeps the pages that wait to be
// drawn in little more memory than their text: four times the prose takes at its peak (from the
// command to the file written, after a print of the longer prose has set up the fonts, the threads
// and the words' tables) no more than a few bytes more for each character it adds to the print.
TEST_F(PrintRunTest, APrintToPdfOfFourTimesTheProseTakesLittleMoreMemoryThanItsText)
{
    ASSERT_GT(proseParagraphs().size(), 1000) << "the prose corpus is missing";
    gPrintPreview = false;
    const QString pdf = folder.filePath(QStringLiteral("memory.pdf"));
    struct Peak {
        qint64 growth = -1;
        qsizetype characters = 0;
        int pages = 0;
    };
    auto printPeak = [&](int sections) {
        QList<QPair<QString, QString>> texts;
        QStringList names;
        Peak peak;
        for (const ProseSection &part : proseNovel(sections * 6000, 6000)) {
            QString text = part.text;
            text.replace(QChar(13), QLatin1Char('|'));
            names.append(QStringLiteral("Part %1").arg(names.size() + 1));
            texts.append({names.last(), text});
            peak.characters += text.size();
        }
        docWindow *doc = printableDocument(texts);
        TestResponder responder;
        chooseSections(responder, names);
        responder.choosePrinter(1, 100000, 1, pdf);
        // What earlier work freed is handed back first, so that the print's own peak is measured.
        malloc_trim(0);
        const PeakMemory memory;
        Printing::menuPrintAllSections(*doc);
        peak.growth = memory.growth();
        doc->dontSave = true;
        doc->Close();
        peak.pages = pdfPages(pdf);
        return peak;
    };
    printPeak(32);
    const Peak once = printPeak(8);
    const Peak fourTimes = printPeak(32);
    ASSERT_GE(once.growth, 0) << "the peak memory cannot be read here";
    ASSERT_GT(once.pages, 50);
    EXPECT_GT(fourTimes.pages, 3 * once.pages) << "the longer prose was printed";
    // The print text itself takes two bytes a character; the pages' records and their shaped runs
    // held whole took some fifty.
    const double perCharacter =
        double(fourTimes.growth - once.growth) / double(fourTimes.characters - once.characters);
    EXPECT_LT(perCharacter, 24.0) << "peak growth " << once.growth / 1024 << " KiB once, " << fourTimes.growth / 1024
                                  << " KiB four times as long";
}

// A print to a PDF file of four times as many sections, from the command to the file written,
// costs about four times as much: the layout, the section names the footers and headers take, the
// drawing of the pages on their threads and the joining of the parts into the file all grow with
// the text alone. Each run's text is new, so that no line break is taken from an earlier run.
TEST_F(PrintRunTest, APrintToPdfOfFourTimesTheSectionsCostsAboutFourTimesAsMuch)
{
    gPrintPreview = false;
    const QString pdf = folder.filePath(QStringLiteral("growth.pdf"));
    int round = 0;
    const double ratio = cpuGrowthRatioBelow(
        5.0,
        [&](int n) {
            ++round;
            QList<QPair<QString, QString>> sections;
            QStringList names;
            for (int s = 1; s <= n; ++s) {
                sections.append({QStringLiteral("Part %1").arg(s),
                                 QStringLiteral("Each printed page is drawn from the lines the layout made, with its "
                                                "footer and its fonts: part %1 of run %2.|")
                                     .arg(s)
                                     .arg(round)});
                names.append(QStringLiteral("Part %1").arg(s));
            }
            printAllToPdf(sections, names, pdf);
        },
        1000, 3);
    EXPECT_LT(ratio, 5.0);
    EXPECT_GT(QFileInfo(pdf).size(), 20000) << "the longer text was printed";
}
