/*
 * Paints and prints single text lines onto a recording graphics object and checks the calls it
 * recorded, so positions, colours and order are compared as numbers without a screen. Each test
 * puts a short text into a fixture, fetches a line and passes it the buffer, an origin and two
 * switches. The expected numbers follow from the recorder's metrics of 7 pixels a character, rows
 * 12 high and a baseline 9 below the row's top. Calls pile up in the recorder, so it is cleared
 * before each new painting is compared.
 */
#include "SyntaxSupport.h"

#include "src/code_editor_engine/text/CharSelection.h"
#include "src/code_editor_engine/util/EditFieldGlobals.h"

#include "platform/carbon/SystemColors.h"
#include "platform/graphics/Picture.h"
#include "platform/testing/RecordingGraphics.h"

namespace {
// Gives text@x,y for each string drawn, in call order, so comparing lists also checks the order of
// painting.
QStringList drawn(const RecordingGraphics &g)
{
    QStringList out;
    for (const auto &c : g.callsNamed(QStringLiteral("DrawString")))
        out << QStringLiteral("%1@%2,%3").arg(c.text).arg(c.args[0]).arg(c.args[1]);
    return out;
}
} // namespace

TEST(LinePainting, WordsMarksAndLeadingWhitespace)
{
    LinesFixture f;
    f.setText(QStringLiteral("\tab c\n"));
    auto line = f.lines.getLine(0);
    RecordingGraphics g(200, 100, 7, 12, 9);
    line->Paint(f.buffer, g, 10, 20, kBlue, false, true);
    // Not highlighted: the passed colour; a tab takes the width of its expansion (4 spaces).
    EXPECT_EQ(drawn(g), (QStringList{QStringLiteral("ab@38,20"), QStringLiteral("c@59,20")}));
    EXPECT_EQ(g.callsNamed(QStringLiteral("DrawString"))[0].color, kBlue);
    // Tab 28, "ab" 14, space 7 and "c" 7 make 56; the line end adds nothing.
    EXPECT_EQ(line->TotalWidth(), 28 + 14 + 7 + 7);

    g.clearCalls();
    line->Paint(f.buffer, g, 10, 20, kBlue, true, true);
    // The marks sit where their characters begin: tab at 10, space at 38 + 14 = 52, line end at 59
    // + 7 = 66. The words stay where they were without marks.
    EXPECT_EQ(drawn(g), (QStringList{QStringLiteral("\u279D@10,20"), QStringLiteral("ab@38,20"), QStringLiteral("\u00B7@52,20"),
                                     QStringLiteral("c@59,20"), QStringLiteral("\u00B6@66,20")}));
    EXPECT_EQ(g.callsNamed(QStringLiteral("DrawString"))[0].color, EditFieldGlobals::DarkerColor(HighlightColor(), 50));

    g.clearCalls();
    line->Paint(f.buffer, g, 10, 20, kBlue, false, false);
    EXPECT_EQ(drawn(g).front(), QStringLiteral("ab@10,20"));
    // With the last switch off the leading tab is skipped in the width as well, leaving 28.
    EXPECT_EQ(line->TotalWidth(), 14 + 7 + 7);

    // Outside the drawing area nothing is drawn, and the width is still kept.
    g.clearCalls();
    // The previous call left a width of 28, so the 56 below shows that it is measured anew even
    // when nothing is drawn.
    line->Paint(f.buffer, g, 10, -5, kBlue, false, true);
    EXPECT_TRUE(drawn(g).isEmpty());
    EXPECT_EQ(line->TotalWidth(), 56);
}

TEST(LinePainting, FoldedLineTrailAndWordBackgrounds)
{
    LinesFixture f;
    HighlightDefinition d;
    d.addContext(delimitedContext(QStringLiteral("c"), QStringLiteral("/\\*"), QStringLiteral("\\*/"), kGrey, kRed));
    f.setText(QStringLiteral("x /* y */\n"));
    auto line = f.lines.getLine(0);
    line->Highlight(&d, f.buffer, nullptr, Color());
    line->folded = true;
    RecordingGraphics g(300, 100, 7, 12, 9);
    line->Paint(f.buffer, g, 0, 20, kBlue, false, true);
    const auto pictures = g.callsNamed(QStringLiteral("DrawPicture"));
    ASSERT_EQ(pictures.size(), 1);
    const auto trail = EditFieldGlobals::BlockFoldedTrailImage();
    // Nine characters end at 63, and the picture starts 3 pixels after them.
    EXPECT_EQ(pictures[0].args[0], 9 * 7 + 3);
    // The row's top is 20 - 9 = 11; the picture is centred in the 12 pixels below it, one pixel
    // lower, and the fraction is cut off.
    EXPECT_EQ(pictures[0].args[1], int(20 - 9 + (12 - trail->Height()) / 2.0 + 1));
    std::vector<std::shared_ptr<CharSelection>> ranges;
    line->AppendHighlightedWords(ranges, 4);
    ASSERT_EQ(ranges.size(), 5u); // "/*", " ", "y", " ", "*/": the comment's white space too
    EXPECT_EQ(ranges[0]->offset, 2);
    // The line number is the one passed in, not the line's index 0 in the table.
    EXPECT_EQ(ranges[0]->StartLine, 4);
    EXPECT_EQ(ranges[0]->SelectionColor, kRed);
}

TEST(LinePrinting, RowsWithAWordAndATabWiderThanTheRow)
{
    LinesFixture f;
    f.setText(QStringLiteral("abcdefghij k\tz\n\n"));
    auto line = f.lines.getLine(0);
    RecordingGraphics g(400, 400, 7, 12, 9);
    // 30 pixels hold 4 characters (28 < 30); the 10-letter word goes across three rows.
    EXPECT_EQ(line->PrinterPaint(f.buffer, g, 0, 10, 30, kBlue, false, true), 5);
    // After "ij" (14) and a space (7), "k" starts at 21 and ends at 28. The 28 pixel tab no longer
    // fits, so it takes the row at 46 and "z" starts the row at 58.
    EXPECT_EQ(drawn(g), (QStringList{QStringLiteral("abcd@0,10"), QStringLiteral("efgh@0,22"), QStringLiteral("ij@0,34"),
                                     QStringLiteral("k@21,34"), QStringLiteral("z@0,58")}));
    // The screen's words are left alone.
    EXPECT_EQ(line->words.front().length(), 10);
    g.clearCalls();
    EXPECT_EQ(line->PrinterPaint(f.buffer, g, 0, 10, 30, kBlue, false, false), 1);
    EXPECT_EQ(drawn(g), QStringList{QStringLiteral("abcd@0,10")});
    // A row narrower than one character still takes one character per row.
    g.clearCalls();
    EXPECT_EQ(line->PrinterPaint(f.buffer, g, 0, 10, 3, kBlue, false, true), 14);
    // All 14 characters get a row, but the space and the tab draw no string.
    EXPECT_EQ(drawn(g).size(), 12);
    // A tab wider than the row stands alone on its row.
    LinesFixture t;
    t.setText(QStringLiteral("a\tb"));
    g.clearCalls();
    EXPECT_EQ(t.lines.getLine(0)->PrinterPaint(t.buffer, g, 0, 10, 20, kBlue, false, true), 3);
    EXPECT_EQ(drawn(g), (QStringList{QStringLiteral("a@0,10"), QStringLiteral("b@0,34")}));
    // An empty line still takes up one row.
    EXPECT_EQ(f.lines.getLine(1)->PrinterPaint(f.buffer, g, 0, 10, 30, kBlue, false, true), 1);
}
