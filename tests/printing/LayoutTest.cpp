/*
 * Lays out styled text into pages and checks positions and breaks against exact numbers.
 * setPrintText supplies the runs, engine makes a layout for a column size, buildDoc cuts the text
 * into pages, lines and runs, and the drawing calls send them to g, which records them. The
 * arithmetic rests on left and top margins of 72 and on g's ten points a character, whatever the
 * font size. Spacing, size change, header and footer are globals, so a test sets them before it
 * lays out or draws. In most strings '|' stands for a carriage return.
 */
#include "PrintTestSupport.h"

#include "src/printing/PrintingGlobals.h"
#include "src/shared/TextHelpers.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/PreferenceValues.h"

#include "platform/print/PageContext.h"
#include "platform/testing/Growth.h"

using namespace GlobalsModule;
using namespace PrintGlobals;

TEST_F(PrintTest, LineHeightIsTallestSizeTimesSpacingWithTheFractionDropped)
{
    struct Case {
        double spacing;
        QList<int> sizes;
        int advance;
    };
    // Fractions are cut, not rounded: 11 * 1.5 = 16.5 gives 16. With sizes 12 and 18 only the 18
    // counts, 18 * 2 = 36, and a line without runs does not move y.
    const QList<Case> cases = {
        {1.5, {12}, 18}, {1.5, {11}, 16}, {2, {12, 18}, 36}, {1, {10, 24}, 24}, {1, {}, 0},
        {0, {10}, 12},   {-3, {10}, 12},  // spacing 0 or less prints as 1.2
    };
    for (const Case &c : cases) {
        gTheLeading = c.spacing;
        auto w = engine();
        w->addPage();
        w->addLine();
        for (int size : c.sizes)
            w->addSnippet(false, Color(), false, QStringLiteral("Geneva"), size, false, QStringLiteral("ab"));
        w->y = 100;
        g.clearCalls();
        w->drawLine(g, 1, 1);
        EXPECT_EQ(w->y, 100 + c.advance) << c.spacing;
        for (const auto &call : g.callsNamed(QStringLiteral("DrawString")))
            EXPECT_EQ(call.args[1], 100 + c.advance) << "every run stands on the line's baseline";
        EXPECT_EQ(w->x, 72 + 20 * int(c.sizes.size()));
    }
}

TEST_F(PrintTest, StyleBankHoldsEveryRunWithTheSizeChangeAndIsRebuiltWhole)
{
    gAutoReduce = -2;
    setPrintText({run(QStringLiteral("ab"), QStringLiteral("Geneva"), 12, true, Color(255, 0, 0)),
                  run(QStringLiteral("cde"), QStringLiteral("Times"), 14)});
    auto w = engine();
    w->buildStyleBank2();
    // Entry 0 is a filler; the runs count from 1. gAutoReduce is added to the size, so -2 turns 12
    // and 14 into 10 and 12, and the second run starts at character 2, after the two of the first.
    EXPECT_EQ(w->STSize, (QList<int>{0, 10, 12}));
    EXPECT_EQ(w->STStartChar, (QList<int>{0, 0, 2}));
    EXPECT_EQ(w->STFont.mid(1), (QList<QString>{"Geneva", "Times"}));
    EXPECT_EQ(w->STBold.mid(1), (QList<bool>{true, false}));
    EXPECT_EQ(w->STColor[1], Color(255, 0, 0));

    gAutoReduce = 3;
    setPrintText({run(QStringLiteral("xyz"), QStringLiteral("Geneva"), 12)});
    w->buildStyleBank2();
    EXPECT_EQ(w->STSize, (QList<int>{0, 15}));
    EXPECT_EQ(w->STFont.size(), 2) << "no entries beyond the new run count";

    gTheStyledText.reset();
    TestResponder responder;
    // The answer is queued before the call, because the message appears while buildStyleBank2 is
    // running.
    responder.press(QStringLiteral("OK"));
    w->buildStyleBank2();
    EXPECT_EQ(responder.messages(), QStringList{QStringLiteral("Can't preview.")});
    EXPECT_EQ(w->STSize, (QList<int>{0, 15})) << "the bank is left as it was";
}

TEST_F(PrintTest, WidthsGainTwoPercentInBoldOrItalicWithTheFractionDropped)
{
    // At seven points a character the gain is lost: 49 * 1.02 = 49.98 becomes 49. At ten points,
    // 100 * 1.02 = 102 keeps it. The style is read from the graphics object, so it must be set
    // before measuring.
    RecordingGraphics seven(100, 100, 7);
    seven.setBold(true);
    EXPECT_EQ(PrintDialog::myStringWidth(seven, QStringLiteral("1234567")), 49); // 49.98
    EXPECT_EQ(PrintDialog::myStringWidth(g, QString()), 0);
    g.setItalic(true);
    EXPECT_EQ(PrintDialog::myStringWidth(g, QStringLiteral("1234567890")), 102);
    g.setItalic(false);
    EXPECT_EQ(PrintDialog::myStringWidth(g, QStringLiteral("1234567890")), 100);
}

TEST_F(PrintTest, CentringCodeCentresTheLineOnItsOtherTextAndIsPutBack)
{
    struct Case {
        int pageWidth;
        QStringList runs;
        QList<double> xs; // where each run is drawn
        QString firstAfter;
    };
    // In the fifth row the second run keeps its code as text, so the line has two plus five
    // characters: 72 + (100 - 70) / 2 = 87, and the second run starts 20 further on.
    const QList<Case> cases = {
        {100, {"<c>Title"}, {97}, "<C>Title"},              // 72 + (100 - 50) / 2
        {45, {"<C>Title"}, {70}, "<C>Title"},               // 5 too wide: 2 left of the margin
        {101, {"<C>", "abcde"}, {97, 97}, "<C>"},           // a run of the code alone adds nothing
        {100, {"ab", "<C>cd"}, {102, 122}, "ab"},          // a later run's code centres the line
        {100, {"<C>ab", "<C>cd"}, {87, 107}, "<C>ab"},     // the second code is text
        {100, {"x<C>ab"}, {72}, "x<C>ab"},                  // only at a run's start
    };
    for (const Case &c : cases) {
        auto w = engine(c.pageWidth);
        w->addPage();
        w->addLine();
        for (const QString &text : c.runs)
            w->addSnippet(false, Color(), false, QStringLiteral("Geneva"), 12, false, text);
        g.clearCalls();
        w->y = 72;
        w->drawLine(g, 1, 1);
        const auto drawn = g.callsNamed(QStringLiteral("DrawString"));
        ASSERT_EQ(drawn.size(), c.xs.size()) << c.runs.join(",").toStdString();
        for (int i = 0; i < drawn.size(); ++i)
            EXPECT_EQ(drawn[i].args[0], c.xs[i]) << c.runs.join(",").toStdString() << " run " << i;
        // The code is taken out for measuring and drawing and then put back in capitals, whichever
        // case it had, so a line drawn again is centred again.
        EXPECT_EQ(w->pages[1]->lines[1]->s[1], c.firstAfter);
    }
}

TEST_F(PrintTest, NthFieldFastTakesFieldsFromTheFront)
{
    // The text is passed by reference and shortened: a call takes the front field together with
    // its delimiter. An empty field at the front returns an empty string just as an exhausted text
    // does, so the result alone does not tell the end.
    QString text = cr(QStringLiteral("one|two|"));
    EXPECT_EQ(PrintDialog::nthFieldFast(text, QString(QChar(13))), QStringLiteral("one"));
    EXPECT_EQ(text, cr(QStringLiteral("two|")));
    EXPECT_EQ(PrintDialog::nthFieldFast(text, QString(QChar(13))), QStringLiteral("two"));
    EXPECT_EQ(text, QString());
    EXPECT_EQ(PrintDialog::nthFieldFast(text, QString(QChar(13))), QString());
    QString single = QStringLiteral("whole");
    EXPECT_EQ(PrintDialog::nthFieldFast(single, QString(QChar(13))), QStringLiteral("whole"));
    // A caller that loops until the text is empty would not finish on a last field without a
    // delimiter.
    EXPECT_EQ(single, QStringLiteral("whole")) << "no delimiter: the text is left as it is";
    QString leading = cr(QStringLiteral("|rest"));
    EXPECT_EQ(PrintDialog::nthFieldFast(leading, QString(QChar(13))), QString());
    EXPECT_EQ(leading, QStringLiteral("rest"));
}

// Room for ten characters on an empty line of a 100-point column.
TEST_F(PrintTest, WrapTextBreaksAtTheLastBreakCharacterBeforeTheEdge)
{
    struct Case {
        int pageWidth;
        int used; // points already on the line
        QString text;
        QString line;
    };
    // Room is the column width less what is used, at ten points a character. In the first row ten
    // characters reach "hello worl", and the last blank before the edge is the sixth, so the line
    // ends there. With 50 used, five characters would fit, but the line gets just its line end and
    // the whole word waits.
    const QList<Case> cases = {
        {100, 0, "hello world again", "hello |"},
        {100, 0, "abcdefghijklmnop", "abcdefghi|"},          // cut before the letter at the edge
        {100, 0, "aaaa bbbbb. next", "aaaa bbbbb. |"},       // closing punctuation and blank stay
        {100, 0, "aaaa bbbbb) -x", "aaaa bbbbb) -|"},
        {100, 0, "aaa bbbbbbbbbbbb", "aaa |"},               // the word moves to the next line
        {100, 50, "abcdefgh", "|"},                          // too short to cut mid-line
        {100, 0, "a\tbcdefghijklm", "a\tbcdefgh|"},          // a tab is no break character
        // On an empty line at least one character is placed, however little room there is.
        {50, 0, "abcdefgh", "abcd|"},
        {0, 0, "abc", "a|"},
        {5, 0, "x", "x|"},
    };
    for (const Case &c : cases) {
        auto w = engine(c.pageWidth);
        w->x = w->leftMargin + c.used;
        EXPECT_EQ(w->wrapText(g, c.text), cr(c.line)) << c.text.toStdString();
    }
}

TEST_F(PrintTest, LayoutBreaksPagesAtPageCodesAndFollowsSectionMarks)
{
    sectionNames = {QStringLiteral("Alpha"), QStringLiteral("Beta")};
    const QString mark(QChar(0));
    // A NUL mark moves on to the next section name. A page code counts at the start of a
    // paragraph, in either case, and is removed; the paragraph holding nothing but the code leaves
    // an empty line at the top of page 3. In the second run the code follows the mark and still
    // starts page 4.
    setPrintText({run(mark + QStringLiteral("one|<N>two|<n>|four a<N>b").replace(u'|', QChar(13))),
                  run(QString(QChar(13)) + mark + QStringLiteral("<N>"), QStringLiteral("Geneva"), 20),
                  run(QStringLiteral("last"))});
    auto w = engine(200);
    w->defaultSection = QStringLiteral("Alpha");
    w->buildDoc(g);
    ASSERT_EQ(w->totalPages, 4);
    EXPECT_EQ(pageLines(*w, 1), (QStringList{"one", ""}));
    EXPECT_EQ(pageLines(*w, 2), (QStringList{"two", ""}));
    EXPECT_EQ(pageLines(*w, 3), (QStringList{"", "four a<N>b", ""})) << "a code mid-paragraph is text";
    EXPECT_EQ(pageLines(*w, 4), (QStringList{"last", ""}));
    EXPECT_EQ(w->sectionList.mid(1), (QList<QString>{"Alpha", "Alpha", "Alpha", "Beta"}));
    EXPECT_EQ(w->pages[4]->lines[1]->fontSize[1], 20) << "the divider's empty run starts the page";
    EXPECT_EQ(w->currentPage, 1);
    EXPECT_EQ(w->LabelPage->Text(), QStringLiteral("Page 1 of 4"));
}

TEST_F(PrintTest, PageIsFullOnceTheBaselineIsTwelvePointsFromTheBottom)
{
    // 50 high: full at y >= 72 + 50 - 12 = 110, after the fourth 10-point line.
    setPrintText({run(QStringLiteral("p1|p2|p3|p4|p5|p6|p7|p8|p9").replace(u'|', QChar(13)), QStringLiteral("Geneva"), 10)});
    auto w = engine(200, 50);
    w->buildDoc(g);
    // The check for a full page comes after a line is placed, so the fourth line stays and p5
    // opens the next page: nine paragraphs split 4, 4 and 1.
    ASSERT_EQ(w->totalPages, 3);
    EXPECT_EQ(pageLines(*w, 1), (QStringList{"p1", "p2", "p3", "p4", ""}));
    EXPECT_EQ(pageLines(*w, 2), (QStringList{"p5", "p6", "p7", "p8", ""}));
    EXPECT_EQ(pageLines(*w, 3), (QStringList{"p9", ""}));

    // A wrapped paragraph fills pages the same way: every cut line is tested.
    setPrintText({run(QStringLiteral("aaaa bbbb cccc dddd eeee ffff"), QStringLiteral("Geneva"), 10)});
    auto wrapped = engine(60, 50);
    wrapped->buildDoc(g);
    ASSERT_EQ(wrapped->totalPages, 2);
    EXPECT_EQ(pageLines(*wrapped, 1), (QStringList{"aaaa |", "bbbb |", "cccc |", "dddd |", ""}));
    EXPECT_EQ(pageLines(*wrapped, 2), (QStringList{"eeee |", "ffff", ""}));
}

TEST_F(PrintTest, HeaderAndFooterReplacePrintVariablesAndStandInTheMargins)
{
    // Tabs part the text into left, centre and right; a fourth part is dropped, as the footer
    // shows. Right parts end at the margin: "Page 3 of 12" is 120 wide and starts at 540 - 120 =
    // 420. The last argument sets the pen width of the rule.
    gPrintHeadFoot[0] = headFoot(QStringLiteral("#d at #T\t#p of ##\t#S"), 12, 1);
    gPrintHeadFoot[1] = headFoot(QStringLiteral("left\t\tPage #P of ##\tnot drawn"), 10, 2);
    auto w = engine(468, 648);
    // Set by hand because buildDoc, which counts the pages, is not run here.
    w->totalPages = 12;
    w->defaultSection = QStringLiteral("Intro");
    w->drawHeader(g, 3);
    EXPECT_EQ(w->y, 42);
    w->drawFooter(g, 3);
    EXPECT_EQ(w->y, 761);
    EXPECT_EQ(w->x, 72);

    const QString date = returnDateOrTime(1);
    const QString time = returnDateOrTime(4); // field 3 of "1,2,4,3"
    ASSERT_TRUE(date.contains(QStringLiteral("2026"))) << date.toStdString();
    const QString firstPart = date + QStringLiteral(" at ") + time;
    // The centre part has the space from 434 to 478, which is 44 points, so four characters fit,
    // the ellipsis among them.
    const QStringList expected = {
        QStringLiteral("DrawString 72 42 0 0 \"%1\" #000000").arg(firstPart),
        // Kept clear of the long left part (it ends at 422) and of the right one (from 490), 12
        // points each side: moved right of its centred place and cut short.
        QStringLiteral("DrawString 434 42 0 0 \"3 o\u2026\" #000000"),
        QStringLiteral("DrawString 490 42 0 0 \"Intro\" #000000"),     // ends at 540
        QStringLiteral("DrawLine 72 45 540 45 #000000"),
        QStringLiteral("DrawString 72 761 0 0 \"left\" #000000"),
        QStringLiteral("DrawString 420 761 0 0 \"Page 3 of 12\" #000000"),
        QStringLiteral("DrawLine 72 747 540 747 #000000"),
    };
    EXPECT_EQ(g.log().join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    const auto lines = g.callsNamed(QStringLiteral("DrawLine"));
    EXPECT_EQ(lines[1].penWidth, 2);
    EXPECT_EQ(g.PenWidth(), 1) << "the pen is put back";
}

TEST_F(PrintTest, NumberSignBeforeAPageNumberStaysAndSectionNamesAreReplacedOnce)
{
    gPrintHeadFoot[0] = headFoot(QStringLiteral("##p|#s"), 12, 0);
    auto w = engine(468, 648);
    w->totalPages = 9;
    w->defaultSection = QStringLiteral("Part #S");
    w->drawHeader(g, 4);
    // The first sign stays because '#p' is replaced inside '##p', which is not taken as the total.
    // The '#s' becomes "Part #S", and the '#S' in that is replaced one time more but not again.
    EXPECT_EQ(g.callsNamed(QStringLiteral("DrawString"))[0].text, QStringLiteral("#4|Part Part #S"));
}

TEST_F(PrintTest, HostileInputsStillFinishAndPlaceTextOnEveryLine)
{
    const QString text = QStringLiteral("abcdefghij klmnopqrst uvwxyz");
    // A column no wider than nothing: one character a line.
    setPrintText({run(text)});
    auto narrow = engine(0, 648);
    narrow->buildDoc(g);
    QStringList all;
    for (int n = 1; n <= narrow->totalPages; ++n)
        all += pageLines(*narrow, n);
    ASSERT_GE(all.size(), 2);
    // The last two lines are left out, because the end of the text carries no line end.
    for (int i = 0; i + 2 < all.size(); ++i)
        EXPECT_GE(all[i].size(), 2) << "line " << i << " holds a character and its line end";
    EXPECT_EQ(all.join(QString()).remove(u'|'), text);

    // A huge size: every line fills a page.
    gAutoReduce = 1000000000;
    // The text set above is still in force. Its three words need three lines at this width, so at
    // least three pages; the upper bound catches paging that runs away.
    auto huge = engine(100, 648);
    huge->buildDoc(g);
    EXPECT_GE(huge->totalPages, 3);
    EXPECT_LE(huge->totalPages, 10);

    // Spacing 0 prints as 1.2.
    gAutoReduce = 0;
    gTheLeading = 0;
    setPrintText({run(QStringLiteral("a|b|c").replace(u'|', QChar(13)), QStringLiteral("Geneva"), 10)});
    auto spaced = engine(100, 648);
    spaced->buildDoc(g);
    g.clearCalls();
    spaced->displayPage(g, 1);
    const auto drawn = g.callsNamed(QStringLiteral("DrawString"));
    ASSERT_GE(drawn.size(), 3);
    EXPECT_EQ(drawn[0].args[1], 84);
    EXPECT_EQ(drawn[1].args[1], 96);
}

TEST_F(PrintTest, LayoutTimeGrowsLinearlyWithTheText)
{
    // A paragraph has 48 characters before its line end and the column holds 20, so the measured
    // work includes wrapping as well as splitting into paragraphs.
    const double ratio = growthRatioBelow(
        8.0,
        [&](int n) {
            QString text;
            for (int i = 0; i < n; ++i)
                text += QStringLiteral("Some words to wrap over a line or two of print. ") + QChar(13);
            setPrintText({run(text)});
            auto w = engine(200, 648);
            w->buildDoc(g);
        },
        100, 3);
    EXPECT_LT(ratio, 8.0);
}

TEST_F(PrintTest, DirectPrintingDrawsOnlyTheRangeWithoutABlankFirstSheet)
{
    gPrintPreview = false;
    sectionNames = {QStringLiteral("Only")};
    gPrintHeadFoot[1] = headFoot(QStringLiteral("Page #p of ##"), 10, 0);
    setPrintText({run(QStringLiteral("one|<N>two|<N>three|<N>four|<N>five").replace(u'|', QChar(13)))});
    auto w = engine(200, 648);
    PageContext context(g, 2, 3, 1);
    // The footer shows the total, which is not known until the whole text is laid out. Hence two
    // passes: the first, with false, counts the pages, and the second draws pages 2 and 3 of the
    // five.
    ASSERT_TRUE(w->needTwoLoops());
    w->printDoc(context, false);
    EXPECT_EQ(w->totalPages, 5);
    EXPECT_TRUE(g.callsNamed(QStringLiteral("DrawString")).isEmpty()) << "the counting pass draws nothing";
    w->printDoc(context, true);
    QStringList drawn;
    for (const auto &call : g.callsNamed(QStringLiteral("DrawString")))
        drawn.append(call.text);
    EXPECT_EQ(drawn, (QStringList{"two", "Page 2 of 5", "three", "Page 3 of 5"}));
    EXPECT_EQ(context.sheets(), 2) << "a sheet is started only before the second page drawn";

    gUseFooter = false;
    // With the footer off nothing here asks for the total any more, so one pass is enough.
    EXPECT_FALSE(w->needTwoLoops());
}
