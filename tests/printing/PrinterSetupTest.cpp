#include "PrintTestSupport.h"

#include "src/printing/Printing.h"

#include "platform/print/PageContext.h"
#include "platform/print/PrinterSetup.h"

#include <QTemporaryDir>

using namespace PrintGlobals;

TEST(PrinterSetupTest, SetupStringRoundTripsAndUnknownStringsGiveTheDefault)
{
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
    Printing::chooseHeadFoot(*doc);
    EXPECT_EQ(gPrintHeadFoot[0]->s[0], QStringLiteral("default header"));
    EXPECT_TRUE(gPrintHeadFoot[0]->line);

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
                                   {"Two", QStringLiteral("inserted<insert One>")}});
    GlobalsModule::gPrinterSettings = PrinterSetup().SetupString();
    GlobalsModule::gPrintPreview = true;
    doc->topicsList->setListIndex(0);
    TestResponder responder;
    responder.onWindow([](Window &window) { dynamic_cast<PrintDialog &>(window).closeButtonK_Action(); });
    Printing::menuPrintSection(*doc);
    // Sections inserting each other end by the output join's rule: the cycle is cut, not followed.
    EXPECT_TRUE(gTheText.startsWith(cr(QStringLiteral("<C>Title|<N>a\tb cdinserted")))) << gTheText.toStdString();
    EXPECT_FALSE(gTheText.contains(QStringLiteral("<insert"), Qt::CaseInsensitive));
    EXPECT_FALSE(gTheText.contains(QStringLiteral("<link"), Qt::CaseInsensitive));
    EXPECT_LE(gTheText.count(QStringLiteral("inserted")), 2);
    EXPECT_TRUE(gTheText.endsWith(QChar(13)));
    EXPECT_EQ(gTheStyledText->Text() + QChar(13), gTheText);
}
