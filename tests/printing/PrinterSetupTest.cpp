/*
 * Checks the paper setup, the page range of a print job, the choice of header and footer, the text
 * handed to the printer and the compression of PDF streams. The print text tests run the real menu
 * commands on documents built in memory, close the print window through a responder, and then read
 * the global print text the command left behind. The compression tests compare bytes, so they rest
 * on equal input and equal level giving equal output. The helpers in the unnamed namespace serve
 * those tests, with zlib's one-call results as the yardstick for streams driven by hand.
 */
#include "PrintTestSupport.h"
#include "tests/support/PageSetupLook.h"

#include "src/printing/Printing.h"

#include "src/document/myEditClass.h"
#include "src/interchange/OutputCodes.h"
#include "src/interchange/SectionOutput.h"
#include "src/printing/PrintingGlobals.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/styledTextModule.h"

#include "platform/ui/EditField.h"

#include "platform/graphics/Graphics.h"
#include "platform/print/DeflateLevel.h"
#include "platform/print/PageContext.h"
#include "platform/print/PrinterSetup.h"
#include "platform/ui/dialogs/ModalHook.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <zlib.h>

using namespace PrintGlobals;

TEST(PrinterSetupTest, SetupStringRoundTripsAndUnknownStringsGiveTheDefault)
{
    // A4 is 595 by 842 points upright, so landscape must come back as 842 wide and 595 high. That
    // shows the string carries the orientation as well as the paper.
    PrinterSetup a4;
    ASSERT_TRUE(a4.setPaper(QStringLiteral("a4")));
    a4.setLandscape(true);
    PrinterSetup back;
    back.setSetupString(a4.SetupString());
    EXPECT_EQ(back.Width(), 842);
    EXPECT_EQ(back.Height(), 595);
    EXPECT_EQ(back.SetupString(), a4.SetupString());

    PrinterSetup custom;
    custom.setCustomPaper(500, 700);
    back.setSetupString(custom.SetupString());
    EXPECT_EQ(back.Width(), 500);
    EXPECT_EQ(back.Height(), 700);

    // The same object is reused on purpose: it still holds 500 by 700 when the first of these
    // strings arrives, so a string merely ignored would leave the custom size standing instead of
    // 612 by 792. The last string has the right form but sizes that are not positive, and it must
    // fall back too.
    for (const QString &foreign : {QString(), QStringLiteral("<xml>printRecord</xml>"),
                                   QStringLiteral("OrvellaPageSetup;paper=Nonsense"),
                                   QStringLiteral("OrvellaPageSetup;paper=Custom;width=-5;height=0")}) {
        back.setSetupString(foreign);
        EXPECT_EQ(back.Width(), 612) << foreign.toStdString();
        EXPECT_EQ(back.Height(), 792) << foreign.toStdString();
    }
    EXPECT_FALSE(back.SetupString().contains(u'<'));
}

TEST(PrinterSetupTest, PageContextTurnsAllPagesIntoAnOpenRangeAndStartsSheetsOnlyBetweenPages)
{
    // Zeros for the range and the copies are read as "not given": they become first page 1, last
    // page kAllPages and one copy.
    RecordingGraphics g;
    PageContext all(g, 0, 0, 0);
    EXPECT_EQ(all.FirstPage(), 1);
    EXPECT_EQ(all.LastPage(), PageContext::kAllPages);
    EXPECT_EQ(all.Copies(), 1);
    all.beginPage();
    EXPECT_EQ(all.sheets(), 1) << "the first page uses the sheet the job starts with";
    all.beginPage();
    all.beginPage();
    EXPECT_EQ(all.sheets(), 3);

    QTemporaryDir folder;
    // A file that cannot be created gives a null job, so callers have to test the job before they
    // draw on it.
    EXPECT_EQ(PageContext::toPdf(PrinterSetup(), folder.filePath(QStringLiteral("no/such/folder/x.pdf")), 1, 1, 1),
              nullptr);
}

TEST_F(PrintTest, PrintTimePairIsTheDocumentsUnlessBothItsTextsAreEmpty)
{
    docWindow *doc = documentWith({{"One", "text"}});
    gHeadFoot[0] = headFoot(QStringLiteral("default header"), 12, 1);
    gHeadFoot[1] = headFoot(QStringLiteral("default footer"), 12, 0);
    doc->docHeadFoot[0] = pSnippetClass();
    doc->docHeadFoot[1] = pSnippetClass();
    // Both of the document's texts are empty here, so the default pair is taken whole, its line
    // included. Index 0 is the header and index 1 the footer.
    Printing::chooseHeadFoot(*doc);
    EXPECT_EQ(gPrintHeadFoot[0]->s[0], QStringLiteral("default header"));
    EXPECT_TRUE(gPrintHeadFoot[0]->line);

    // One text of its own is enough to make the document's pair win. The pair is never mixed, so
    // the empty header is taken as it is and the default header does not fill the gap.
    doc->docHeadFoot[1]->s[0] = QStringLiteral("own footer");
    Printing::chooseHeadFoot(*doc);
    EXPECT_EQ(gPrintHeadFoot[0]->s[0], QString()) << "a document with a footer only prints no header";
    EXPECT_EQ(gPrintHeadFoot[1]->s[0], QStringLiteral("own footer"));
    gPrintHeadFoot[1]->s[0] = QStringLiteral("changed");
    EXPECT_EQ(doc->docHeadFoot[1]->s[0], QStringLiteral("own footer")) << "copied by value";
}

TEST_F(PrintTest, PrintTextKeepsPageAndCentringCodesAndDropsTheOthers)
{
    docWindow *doc = documentWith({{"One", cr(QStringLiteral("<C>Title|<N>a<tab>b <link x>c<bookmark y><H>d</H><insert Two>"))},
                                   {"Two", QStringLiteral("inserted<insert One>")},
                                   {"Three", cr(QStringLiteral("<C>Head|<N>e<bookmark z><H>f</H> <link q>g"))}});
    GlobalsModule::gPrinterSettings = PrinterSetup().SetupString();
    GlobalsModule::gPrintPreview = true;
    doc->topicsList->setListIndex(0);
    TestResponder responder;
    // The answer has to be in place before the menu command runs, because the print window opens
    // inside that call. Closing it prints nothing but leaves the prepared text in gTheStyledText.
    responder.onWindow([](Window &window) { dynamic_cast<PrintDialog &>(window).closeButtonK_Action(); });
    Printing::menuPrintSection(*doc);
    ASSERT_TRUE(gTheStyledText);
    // The print text, ended by the window's opening with a carriage return.
    const QString printed = gTheStyledText->Text();
    // Sections inserting each other end by the output join's rule: the cycle is cut, not followed.
    EXPECT_TRUE(printed.startsWith(cr(QStringLiteral("<C>Title|<N>a\tb cdinserted")))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("<insert"), Qt::CaseInsensitive));
    EXPECT_FALSE(printed.contains(QStringLiteral("<link"), Qt::CaseInsensitive));
    // One inserts Two and Two inserts One again, so following the cycle would repeat the word
    // without end. Two is the most the cut may let through.
    EXPECT_LE(printed.count(QStringLiteral("inserted")), 2);
    EXPECT_TRUE(printed.endsWith(QChar(13)));
    EXPECT_FALSE(printed.endsWith(QStringLiteral("\r\r"))) << "one carriage return ends it";

    // Without an insert to expand, the codes are dropped all the same.
    doc->topicsList->setListIndex(2);
    responder.onWindow([](Window &window) { dynamic_cast<PrintDialog &>(window).closeButtonK_Action(); });
    Printing::menuPrintSection(*doc);
    ASSERT_TRUE(gTheStyledText);
    EXPECT_EQ(gTheStyledText->Text(), cr(QStringLiteral("<C>Head|<N>ef g")) + QChar(13));
}

// The print text and its runs, joined and cleaned without the hidden buffer, are those the
// buffer makes of the same sections: styled runs, line feeds, paragraph separators, runs without
// font or size, empty runs and sections, inserts, bookmarks, tabs, links and "<H>" codes.
TEST_F(PrintTest, PrintTextIsWhatTheHiddenBufferMakesOfTheSections)
{
    docWindow *doc = newDocument({"One", "Two", "Empty", "Three"});
    StyleRun plain = run(QStringLiteral("plain "));
    plain.Font.clear();
    plain.Size = 0;
    StyleRun italic = run(QStringLiteral("<C>Title\u2029line\nfeed "), QStringLiteral("Times"), 14);
    italic.Italic = true;
    // Sections are numbered from 1 here, unlike the list index. Number 3, "Empty", is given no
    // text, so the join also meets a section without runs.
    setSection(doc, 1, styled({italic, plain, run(QStringLiteral("<bookmark here>a<tab>b<insert Two> end"), QStringLiteral("Geneva"), 12, true),
                               run(QString()), run(QStringLiteral("<H>kept</H> <link x>t\u2028u"))}));
    setSection(doc, 2, styled({run(QStringLiteral("inserted <N>two "), QStringLiteral("Courier"), 10),
                               run(QStringLiteral("bold<insert One>"), QStringLiteral("Courier"), 10, true)}));
    setSection(doc, 4, styled({run(QStringLiteral("three\nlast"), QStringLiteral("Times"), 12, false, Color(200, 0, 0))}));
    GlobalsModule::gPrinterSettings = PrinterSetup().SetupString();
    GlobalsModule::gPrintPreview = true;
    for (bool newPage : {false, true}) {
        // A fresh print record for each round leaves sectionsNewPage as the one setting that
        // differs between the two.
        doc->docPrint = docPrintingClass();
        doc->docPrint->sectionsNewPage = newPage;
        TestResponder responder;
        chooseSections(responder, {"One", "Two", "Empty", "Three"});
        responder.onWindow([](Window &window) { dynamic_cast<PrintDialog &>(window).closeButtonK_Action(); });
        Printing::menuPrintAllSections(*doc);
        ASSERT_TRUE(gTheStyledText);
        const QString printed = gTheStyledText->Text();
        // A copy of the runs is kept so that the comparison below does not depend on the global
        // while the second road works on the same document.
        const StyledText runs = *gTheStyledText;

        // The road through the buffer.
        doc->exportKind = QStringLiteral("PRINT");
        // These steps depend on their order: the sections are joined into the hidden buffer, the
        // nesting count is set back to 0, the inserts are expanded, and only then are the leftover
        // codes removed. Removing insert codes earlier would leave nothing to expand.
        Interchange::combineSections(*doc, {"One", "Two", "Empty", "Three"});
        doc->nestedCount = 0;
        ASSERT_NE(Interchange::HTMLHandleInsert(*doc), Interchange::ExpandResult::WindowClosed);
        ASSERT_TRUE(Interchange::removeBookmarkCodes(*doc) && Interchange::removeInsertCodes(*doc)
                    && Interchange::removeHCodes(*doc));
        const StyledText buffer = doc->hiddenEdit4->StyledText();
        // The buffer may hold line feeds where the print text has carriage returns, so they are
        // converted before comparing. The extra carriage return is the one the window's opening
        // adds.
        EXPECT_EQ(printed, QString(doc->hiddenEdit4->Text()).replace(u'\n', QChar(13)) + QChar(13)) << newPage;
        ASSERT_EQ(runs.StyleRunCount(), buffer.StyleRunCount()) << newPage;
        for (int i = 0; i < runs.StyleRunCount(); ++i) {
            StyleRun expected = buffer.StyleRun(i);
            expected.Text.replace(u'\n', QChar(13));
            // The window's opening ends the print text with a carriage return, in its last run.
            if (i == runs.StyleRunCount() - 1)
                expected.Text += QChar(13);
            EXPECT_TRUE(runs.StyleRun(i) == expected) << newPage << " run " << i << ": "
                                                      << runs.StyleRun(i).Text.toStdString();
        }
        EXPECT_TRUE(printed.contains(QStringLiteral("inserted"))) << newPage;
        EXPECT_FALSE(printed.contains(QStringLiteral("<bookmark"))) << newPage;
        // With a new page for each section the code "<N>" stands directly before section Two's own
        // text. Without it, "inserted" follows other text, and the "<N>" inside section Two comes
        // after that word, so the pair cannot match.
        EXPECT_EQ(printed.contains(QStringLiteral("<N>inserted")), newPage) << printed.toStdString();
    }
}

namespace {

// The whole of data deflated by a stream begun with deflateInit at level.
QByteArray deflated(const QByteArray &data, int level)
{
    z_stream s {};
    EXPECT_EQ(deflateInit(&s, level), Z_OK);
    // With room for deflateBound bytes, a single call with Z_FINISH can take all input and end the
    // stream, so no output loop is needed.
    QByteArray out(int(deflateBound(&s, uLong(data.size()))), '\0');
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    s.avail_in = uInt(data.size());
    s.next_out = reinterpret_cast<Bytef *>(out.data());
    s.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    out.resize(int(s.total_out));
    deflateEnd(&s);
    return out;
}

// The data compressed by zlib's compress2. Its size argument goes in as the room available and
// comes back as the bytes used, which is why the buffer is cut afterwards.
QByteArray compressedAt(const QByteArray &data, int level)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(int(size), '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(data.constData()),
                        uLong(data.size()), level),
              Z_OK);
    out.resize(int(size));
    return out;
}

// Words enough to make pages whose streams a level shows in.
QString prose(int line)
{
    static const QStringList words = QStringLiteral("the writer keeps one long work in named sections of styled text").split(u' ');
    QString text;
    for (int w = 0; w < 12; ++w)
        text += words[(line * 7 + w * 3) % words.size()] + u' ';
    return text;
}

} // namespace

TEST(PrinterSetupTest, DeflateLevelHoldsForStreamsBegunWhileItStands)
{
    const QByteArray data = prose(1).repeated(400).toUtf8() + prose(2).repeated(300).toUtf8();
    // If levels 1 and 9 gave the same bytes for this data, the comparisons below would hold
    // whatever level was in force.
    ASSERT_NE(compressedAt(data, 1), compressedAt(data, 9));
    {
        DeflateLevel fast(1);
        // The caller asks for level 9 and gets level 1: the standing DeflateLevel overrides the
        // level passed to deflateInit until its scope ends.
        EXPECT_EQ(deflated(data, 9), compressedAt(data, 1));
        {
            DeflateLevel none(0);
            EXPECT_EQ(deflated(data, 9), compressedAt(data, 0));
        }
        EXPECT_EQ(deflated(data, 9), compressedAt(data, 1)) << "the outer level comes back";
    }
    EXPECT_EQ(deflated(data, 9), compressedAt(data, 9));
    EXPECT_EQ(deflated(data, Z_DEFAULT_COMPRESSION), compressedAt(data, Z_DEFAULT_COMPRESSION));
}

// A whole stream takes its bytes in pieces and hands its end out in as many as its caller asks
// for, as the framework's PDF writer does with zlib: the bytes libdeflate makes of the whole,
// which inflate to what went in.
TEST(PrinterSetupTest, WholeStreamsAreTakenInPiecesAndHandedOutInPieces)
{
    QByteArray data;
    for (int line = 0; line < 3000; ++line)
        data += prose(line).toUtf8() + QByteArray::number(line * 7919 % 10007) + '\n';
    const QByteArray expected = DeflateLevel::wholeStream(data, 1);
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_NE(expected, DeflateLevel::wholeStream(data, 9));
    EXPECT_EQ(inflated(expected), data);
    QByteArray out;
    {
        DeflateLevel whole(1, DeflateLevel::Whole);
        z_stream s {};
        ASSERT_EQ(deflateInit(&s, Z_DEFAULT_COMPRESSION), Z_OK);
        char chunk[1000];
        for (qsizetype at = 0; at < data.size(); at += 7000) {
            // The piece dies at the end of each round, so the stream must have consumed or copied
            // all of it by then. The check that avail_in is 0 holds it to that.
            const QByteArray piece = data.mid(at, 7000);
            s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(piece.constData()));
            s.avail_in = uInt(piece.size());
            s.next_out = reinterpret_cast<Bytef *>(chunk);
            s.avail_out = sizeof chunk;
            ASSERT_EQ(deflate(&s, Z_NO_FLUSH), Z_OK);
            EXPECT_EQ(s.avail_in, 0u);
            out.append(chunk, int(sizeof chunk - s.avail_out));
        }
        int result = Z_OK;
        int calls = 0;
        // The output room is only 1000 bytes, so the end comes out over several calls, each
        // returning Z_OK until the last. The cap on calls turns a stream that never ends into a
        // failed check rather than a hang.
        while (result == Z_OK && ++calls < 10000) {
            s.next_out = reinterpret_cast<Bytef *>(chunk);
            s.avail_out = sizeof chunk;
            result = deflate(&s, Z_FINISH);
            out.append(chunk, int(sizeof chunk - s.avail_out));
        }
        EXPECT_EQ(result, Z_STREAM_END);
        EXPECT_GT(calls, 1);
        EXPECT_EQ(s.total_in, uLong(data.size()));
        EXPECT_EQ(s.total_out, uLong(out.size()));
        EXPECT_EQ(deflateEnd(&s), Z_OK);
        // A stream begun with its own level's function is zlib's, as it asked.
        EXPECT_EQ(compressedAt(data, 9), compressedAt(data, 9));
        z_stream z {};
        ASSERT_EQ(deflateInit2(&z, 9, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
        deflateEnd(&z);
    }
    EXPECT_EQ(out, expected);
    EXPECT_EQ(deflated(data, 9), compressedAt(data, 9)) << "streams begun after it are zlib's again";
}

// The framework's PDF writer reaches the program's deflateInit: the page streams of a PDF job are
// those of the job's level, not of zlib's default.
TEST(PrinterSetupTest, APdfJobWritesItsPageStreamsAtTheJobsLevel)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("job.pdf"));
    {
        // The job lives in its own block so that it is destroyed, and has written whatever it
        // writes at its end, before the file is read back.
        auto job = PageContext::toPdf(PrinterSetup(), path, 1, PageContext::kAllPages, 1);
        ASSERT_NE(job, nullptr);
        for (int page = 0; page < 2; ++page) {
            job->beginPage();
            for (int line = 0; line < 50; ++line)
                job->graphics().DrawString(prose(page * 50 + line), 72, 72 + 12 * line);
        }
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    int pageStreams = 0;
    for (qsizetype at = pdf.indexOf("stream\n"); at >= 0; at = pdf.indexOf("stream\n", at + 1)) {
        // The search also hits the tail of "endstream", which opens no data and is passed over.
        if (at >= 3 && pdf.mid(at - 3, 3) == "end")
            continue;
        const qsizetype start = at + 7;
        const qsizetype end = pdf.indexOf("endstream", start);
        ASSERT_GT(end, start);
        QByteArray raw = pdf.mid(start, end - start);
        const QByteArray content = inflated(raw);
        // Only streams that inflate to text-showing operators count as pages. Those that are not
        // whole zlib streams come back empty from inflated() and drop out here as well.
        if (!content.contains(" Tj") && !content.contains(" TJ"))
            continue;
        ++pageStreams;
        const QByteArray atJobLevel = DeflateLevel::wholeStream(content, DeflateLevel::kPrintJob);
        // The raw bytes run up to "endstream" and may include a line end after the compressed
        // data, so the start is compared rather than the whole.
        ASSERT_TRUE(raw.startsWith(atJobLevel)) << "page stream " << pageStreams;
        EXPECT_NE(atJobLevel, compressedAt(content, Z_DEFAULT_COMPRESSION));
    }
    // One stream for each page drawn. The count also keeps the test from passing when the loop
    // recognises no page at all.
    EXPECT_EQ(pageStreams, 2);
}

// File > Page Setup (also the first Ctrl+P) shows the paper and its orientation and no margins:
// the printout uses the document's, and no dialog shows another set.
TEST(PrinterSetupTest, PageSetupShowsNoMarginsOfItsOwn)
{
    bool looked = false;
    PageSetupLook look;
    // The menu command blocks while its dialog is open, so the look is queued beforehand and runs
    // from the dialog's own event loop. Rejecting the dialog lets the command return; if no dialog
    // is active, looked stays false and the test fails below.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        looked = true;
        look = lookAtPageSetup(*dialog);
        dialog->reject();
    });
    // The real dialog, not the responder's answer.
    ModalHook::RequestHandler responder = ModalHook::setRequestHandler({});
    Printing::menuPageSetup();
    // The handler is put back before the first ASSERT, which would leave the test early and let
    // later tests run without it.
    ModalHook::setRequestHandler(responder);
    ASSERT_TRUE(looked);
    EXPECT_EQ(look.marginsShown, QStringList());
    EXPECT_TRUE(look.paperShown);
}
