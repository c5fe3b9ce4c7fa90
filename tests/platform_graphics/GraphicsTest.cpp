/*
 * Draws on small pictures and reads the pixels back to pin down where each drawing call of
 * Graphics puts its ink. Most shape tests pair a count of coloured pixels with a check that
 * nothing outside a rectangle changed; together they prove exact cover. Text depends on the
 * installed fonts, so it is tested by relations instead: widths that grow, whole lines, or two
 * ways of drawing that must give the same image. The last tests take text through ShapedText,
 * shaped once, packed to bytes and back, or shaped many words at a time, and hold it to the result
 * of plain shaping and drawing.
 */
#include "platform/core/RuntimeException.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/ShapedText.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const Color kBlack(0, 0, 0);
const Color kWhite(255, 255, 255);
const Color kRed(255, 0, 0);
const Color kBlue(0, 0, 255);

// Pixels of the picture in that colour, within the rectangle.
int countColor(Picture &p, Color c, QRect area = QRect())
{
    // A default QRect is null and stands for the whole picture.
    if (area.isNull())
        area = QRect(0, 0, p.Width(), p.Height());
    int n = 0;
    // QRect's bottom and right are the last row and column inside it, hence <=: QRect(2, 3, 5, 4)
    // runs over x 2 to 6 and y 3 to 6, 20 pixels.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (p.Pixel(x, y) == c)
                ++n;
    return n;
}

// Counts blended edge pixels too, which countColor misses because it wants the exact colour.
int countNotWhite(Picture &p, QRect area = QRect())
{
    // Resolved here and not left to countColor, because a null rectangle has no width or height to
    // multiply.
    if (area.isNull())
        area = QRect(0, 0, p.Width(), p.Height());
    return area.width() * area.height() - countColor(p, kWhite, area);
}

// Everything outside the rectangle is still white.
bool onlyInside(Picture &p, const QRect &r)
{
    // Says nothing about the inside, which may be blank; callers check the ink there separately.
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x)
            if (!r.contains(x, y) && p.Pixel(x, y) != kWhite)
                return false;
    return true;
}

} // namespace

// The last pixel filled is (2 + 5 - 1, 3 + 4 - 1) = (6, 6), and (7, 6) is the first one outside; 5
// x 4 makes the 20.
TEST(Graphics, FillRectCoversExactlyItsPixels)
{
    auto p = NewPicture(20, 20, 32);
    ASSERT_TRUE(p);
    Graphics *g = p->Graphics();
    EXPECT_EQ(g->Width(), 20);
    EXPECT_EQ(g->Height(), 20);
    g->setForeColor(kRed);
    g->FillRect(2, 3, 5, 4);
    EXPECT_EQ(countColor(*p, kRed), 20);
    EXPECT_TRUE(onlyInside(*p, QRect(2, 3, 5, 4)));
    EXPECT_EQ(p->Pixel(2, 3), kRed);
    EXPECT_EQ(p->Pixel(6, 6), kRed);
    EXPECT_EQ(p->Pixel(7, 6), kWhite);
    g->ClearRect(0, 0, 20, 20);
    EXPECT_EQ(countNotWhite(*p), 0);
    // A context whose owner sets the clear colour erases to it, and so do its clips.
    g->setClearColor(kBlue);
    // The clip is made after the colour is set, and takes it over. It cuts the 20 x 20 erase down
    // to 2 x 2, so 4 pixels turn blue.
    g->Clip(0, 0, 2, 2)->ClearRect(0, 0, 20, 20);
    EXPECT_EQ(countColor(*p, kBlue), 4);
}

// The pen hangs below and to the right of each point of the path, so a straight line is as long as
// the distance between its ends plus the pen. From (1,5) to (8,5) with a 3 x 2 pen that is 7 + 3 =
// 10 wide and 2 high; from (3,2) to (3,12) with a 2 x 2 pen, 10 + 2 = 12 high.
TEST(Graphics, LinesUseThePenBelowAndRightOfThePath)
{
    struct Case {
        int x1, y1, x2, y2, penW, penH;
        QRect covered;  // for straight lines: exactly these pixels
    };
    const Case cases[] = {
        {1, 1, 10, 1, 1, 1, QRect(1, 1, 10, 1)},
        {10, 1, 1, 1, 1, 1, QRect(1, 1, 10, 1)},     // drawn backwards
        {3, 2, 3, 12, 1, 1, QRect(3, 2, 1, 11)},
        {3, 2, 3, 12, 2, 2, QRect(3, 2, 2, 12)},
        {1, 5, 8, 5, 3, 2, QRect(1, 5, 10, 2)},
        {4, 4, 4, 4, 1, 1, QRect(4, 4, 1, 1)},       // a point
    };
    for (const Case &c : cases) {
        auto p = NewPicture(20, 20, 32);
        Graphics *g = p->Graphics();
        g->setPenWidth(c.penW);
        g->setPenHeight(c.penH);
        g->DrawLine(c.x1, c.y1, c.x2, c.y2);
        // The right number of black pixels and none outside the rectangle: only the full rectangle
        // satisfies both. No colour was set, so this also fixes black as the default.
        EXPECT_EQ(countColor(*p, kBlack), c.covered.width() * c.covered.height())
            << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
        EXPECT_TRUE(onlyInside(*p, c.covered));
    }
}

TEST(Graphics, DiagonalLineAndZeroPen)
{
    auto p = NewPicture(20, 20, 32);
    Graphics *g = p->Graphics();
    g->DrawLine(0, 0, 15, 15);
    EXPECT_EQ(p->Pixel(0, 0), kBlack);
    EXPECT_EQ(p->Pixel(8, 8), kBlack);
    EXPECT_EQ(p->Pixel(15, 15), kBlack);
    EXPECT_EQ(p->Pixel(15, 0), kWhite);
    EXPECT_EQ(p->Pixel(0, 15), kWhite);
    // The points run from 0 to 15; the rectangle reaches 16 and so leaves one row and one column
    // to spare.
    EXPECT_TRUE(onlyInside(*p, QRect(0, 0, 17, 17)));

    auto q = NewPicture(20, 20, 32);
    // Only the width is set to 0. That alone must stop both the line and the frame, whatever the
    // pen's height.
    q->Graphics()->setPenWidth(0);
    q->Graphics()->DrawLine(0, 5, 19, 5);
    q->Graphics()->DrawRect(1, 1, 10, 10);
    EXPECT_EQ(countNotWhite(*q), 0);
}

TEST(Graphics, FramesLieInsideTheirRectangle)
{
    auto p = NewPicture(30, 30, 32);
    Graphics *g = p->Graphics();
    g->DrawRect(2, 2, 10, 8);
    // Two full rows of 10 and, between them, two sides of 8 - 2 = 6 pixels: 32 in all. The corners
    // are counted once.
    EXPECT_EQ(countColor(*p, kBlack), 2 * 10 + 2 * 6);
    EXPECT_TRUE(onlyInside(*p, QRect(2, 2, 10, 8)));
    EXPECT_EQ(p->Pixel(5, 5), kWhite);

    auto q = NewPicture(30, 30, 32);
    q->Graphics()->setPenWidth(2);
    q->Graphics()->setPenHeight(3);
    q->Graphics()->DrawRect(0, 0, 10, 10);
    // A pen 2 wide and 3 high leaves a hole of 10 - 2 * 2 = 6 by 10 - 2 * 3 = 4 pixels, which
    // starts at (2, 3).
    EXPECT_EQ(countColor(*q, kBlack), 100 - 6 * 4);
    EXPECT_EQ(q->Pixel(2, 3), kWhite);
    EXPECT_EQ(q->Pixel(1, 3), kBlack);
    EXPECT_EQ(q->Pixel(2, 2), kBlack);
}

TEST(Graphics, OvalsAndRoundRects)
{
    auto p = NewPicture(40, 40, 32);
    Graphics *g = p->Graphics();
    g->setForeColor(kBlue);
    g->FillOval(0, 0, 40, 40);
    EXPECT_EQ(p->Pixel(20, 20), kBlue);
    EXPECT_EQ(p->Pixel(0, 0), kWhite);   // corners stay clear
    EXPECT_EQ(p->Pixel(39, 39), kWhite);
    EXPECT_EQ(p->Pixel(20, 1), kBlue);
    const int filled = countColor(*p, kBlue);
    // A circle of diameter 40 has an area of about 1257 pixels; the 40 leaves room for edge pixels
    // that are not fully blue.
    EXPECT_NEAR(filled, 3.14159 * 20 * 20, 40);

    auto frame = NewPicture(40, 40, 32);
    frame->Graphics()->DrawOval(0, 0, 40, 40);
    EXPECT_EQ(frame->Pixel(20, 20), kWhite);  // hollow
    EXPECT_EQ(frame->Pixel(20, 0), kBlack);
    EXPECT_EQ(frame->Pixel(0, 20), kBlack);
    // The outline is about 3.14 * 40 = 126 pixels long, so fewer than 200 means a thin ring and
    // not a disc.
    EXPECT_LT(countColor(*frame, kBlack), 200);

    auto rr = NewPicture(40, 40, 32);
    rr->Graphics()->FillRoundRect(0, 0, 40, 20, 16, 16);
    EXPECT_EQ(rr->Pixel(0, 0), kWhite);      // rounded corner
    EXPECT_EQ(rr->Pixel(20, 0), kBlack);     // straight edge
    EXPECT_EQ(rr->Pixel(0, 10), kBlack);
    EXPECT_EQ(rr->Pixel(20, 25), kWhite);
    // Without this the black of the filled shape would remain, and the frame's hollow middle could
    // not be seen.
    rr->Graphics()->ClearRect(0, 0, 40, 40);
    rr->Graphics()->DrawRoundRect(0, 0, 40, 20, 8, 8);
    EXPECT_EQ(rr->Pixel(20, 10), kWhite);
    EXPECT_EQ(rr->Pixel(20, 0), kBlack);
    EXPECT_EQ(rr->Pixel(20, 19), kBlack);
    EXPECT_EQ(rr->Pixel(0, 0), kWhite);
}

// The numbers after element 0 are x and y in turn. The fill's slanted side is where x + y = 20:
// (2, 2) lies inside it, (15, 15) beyond it.
TEST(Graphics, PolygonsTakeOneBasedPointLists)
{
    // Element 0 is unused; (0,0) (20,0) (0,20): a right triangle.
    const QList<int> triangle = {999, 0, 0, 20, 0, 0, 20};
    auto p = NewPicture(30, 30, 32);
    p->Graphics()->FillPolygon(triangle);
    EXPECT_EQ(p->Pixel(2, 2), kBlack);
    EXPECT_EQ(p->Pixel(15, 15), kWhite);
    EXPECT_EQ(p->Pixel(25, 25), kWhite);

    auto q = NewPicture(30, 30, 32);
    // The list gives the top edge and the slanted one; the left edge, from (0, 20) back to (0, 0),
    // must be drawn without the first point being repeated.
    q->Graphics()->DrawPolygon(triangle);
    EXPECT_EQ(q->Pixel(10, 0), kBlack);   // top edge
    EXPECT_EQ(q->Pixel(0, 10), kBlack);   // left edge
    EXPECT_EQ(q->Pixel(10, 10), kBlack);  // the closing edge
    EXPECT_EQ(q->Pixel(4, 4), kWhite);

    auto none = NewPicture(10, 10, 32);
    none->Graphics()->FillPolygon({0, 1, 1, 5});  // fewer than three corners
    EXPECT_EQ(countNotWhite(*none), 0);
}

TEST(Graphics, TextIsDrawnAboveTheBaselineInForeColor)
{
    auto p = NewPicture(200, 40, 32);
    Graphics *g = p->Graphics();
    g->setTextFont(QStringLiteral("Geneva"));
    g->setTextSize(14);
    g->DrawString(QStringLiteral("Hello"), 10, 25);
    const int ascent = g->TextAscent();
    const int width = int(g->StringWidth(QStringLiteral("Hello")));
    // The box stands on the baseline, y = 25, and reaches up by the ascent: most of the ink of
    // "Hello" belongs there.
    EXPECT_GT(countNotWhite(*p, QRect(10, 25 - ascent, width + 1, ascent)), 20);
    // A pixel of slack at the left and the top and a little more at the right, for soft edges; the
    // height goes on below the baseline.
    EXPECT_TRUE(onlyInside(*p, QRect(9, 25 - ascent - 1, width + 3, ascent + g->TextHeight())));
    EXPECT_EQ(countNotWhite(*p, QRect(0, 0, 9, 40)), 0);

    auto red = NewPicture(100, 30, 32);
    red->Graphics()->setForeColor(kRed);
    red->Graphics()->setTextSize(20);
    red->Graphics()->DrawString(QStringLiteral("MMM"), 2, 22);
    int reddish = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x) {
            const Color c = red->Pixel(x, y);
            // Glyph edges blend with the white ground and come out pink. The limits accept the
            // solid strokes and leave those edges out, where a comparison with kRed would also
            // drop pixels that are only nearly red.
            if (c.Red > 200 && c.Green < 60 && c.Blue < 60)
                ++reddish;
        }
    EXPECT_GT(reddish, 20);
}

TEST(Graphics, StringWidthGrowsWithTextBoldAndSize)
{
    auto p = NewPicture(10, 10, 32);
    Graphics *g = p->Graphics();
    g->setTextFont(QStringLiteral("Geneva"));
    g->setTextSize(12);
    const double one = g->StringWidth(QStringLiteral("abc"));
    const double two = g->StringWidth(QStringLiteral("abcabc"));
    EXPECT_GT(one, 0);
    // Near and not equal, because the widths are sums of fractions.
    EXPECT_NEAR(two, 2 * one, 0.01);
    EXPECT_EQ(g->StringWidth(QString()), 0);
    // Line ends have no width.
    EXPECT_DOUBLE_EQ(g->StringWidth(QStringLiteral("abc\r")), one);
    g->setBold(true);
    EXPECT_GT(g->StringWidth(QStringLiteral("abc")), one);
    g->setBold(false);
    g->setTextSize(24);
    // Twice the size should give about twice the width; 1.8 allows for advances that do not scale
    // exactly.
    EXPECT_GT(g->StringWidth(QStringLiteral("abc")), 1.8 * one);
    const int bigHeight = g->TextHeight();
    g->setTextSize(12);
    EXPECT_LT(g->TextHeight(), bigHeight);
    EXPECT_GT(g->TextAscent(), 0);
    EXPECT_LT(g->TextAscent(), g->TextHeight());
    // 0 is the default size (12 for the classic names).
    const double at12 = g->StringWidth(QStringLiteral("abc"));
    // Size 12 was in force when at12 was measured, so equal widths mean that 0 stands for 12 with
    // this font.
    g->setTextSize(0);
    EXPECT_DOUBLE_EQ(g->StringWidth(QStringLiteral("abc")), at12);
}

TEST(Graphics, CaretPositionsPlaceEachCharacterWhereTheWholeTextDrawsIt)
{
    auto p = NewPicture(10, 10, 32);
    Graphics *g = p->Graphics();
    g->setTextFont(QStringLiteral("DejaVu Sans")); // a font with kerning pairs
    g->setTextSize(20);
    const QString text = QStringLiteral("AVAToWA\r\nLT");
    // Offsets into the text, not characters to measure: 7 is before the carriage return, 8 between
    // it and the line feed, and 9 before "L". These are at[3], at[4] and at[5]; 11 is the end of
    // the text.
    const QList<double> at = g->CaretPositions(text, {0, 1, 2, 7, 8, 9, 10, 11});
    ASSERT_EQ(at.size(), 8);
    EXPECT_EQ(at[0], 0);
    EXPECT_DOUBLE_EQ(at[7], g->StringWidth(text)); // the end: the whole width
    EXPECT_DOUBLE_EQ(at[3], at[4]);                // line breaks take no room
    EXPECT_DOUBLE_EQ(at[4], at[5]);
    for (int i = 1; i < at.size(); ++i)
        EXPECT_LE(at[i - 1], at[i]);
    // "AV" kerns tighter than its letters apart: the caret after "A" is not StringWidth("A") when
    // this font kerns; either way drawing from each position gives the pixels of the whole.
    auto whole = NewPicture(240, 40, 32);
    whole->Graphics()->setTextFont(QStringLiteral("DejaVu Sans"));
    whole->Graphics()->setTextSize(20);
    whole->Graphics()->DrawString(QStringLiteral("AVAT"), 4, 28);
    // Each letter is drawn by itself at the position found for it in the whole word. If a position
    // left out the kerning, the letters after it would shift and many pixels would differ.
    const QList<double> x = g->CaretPositions(QStringLiteral("AVAT"), {0, 1, 2, 3});
    auto pieces = NewPicture(240, 40, 32);
    pieces->Graphics()->setTextFont(QStringLiteral("DejaVu Sans"));
    pieces->Graphics()->setTextSize(20);
    for (int i = 0; i < 4; ++i)
        pieces->Graphics()->DrawString(QStringLiteral("AVAT").mid(i, 1), 4 + x[i], 28);
    int differ = 0;
    for (int y = 0; y < 40; ++y)
        for (int px = 0; px < 240; ++px)
            differ += whole->Pixel(px, y) == pieces->Pixel(px, y) ? 0 : 1;
    // 8 of 240 * 40 = 9600 pixels; a letter shifted by a whole pixel would change far more.
    EXPECT_LE(differ, 8) << "anti-aliased edges where glyphs overlap may differ a little";
    // Two blank pictures would match too, so there must be ink.
    EXPECT_GT(countNotWhite(*whole), 50);
    EXPECT_TRUE(g->CaretPositions(QString(), {0}) == QList<double>{0});

    // Marks, right-to-left letters and astral characters take the slower road: the same rules.
    const QString mixed = QStringLiteral("Ae\u0301V \u05D0\u05D1 \U0001F600x");
    QList<qsizetype> every;
    // Takes in the end of the text and the places inside a character, such as between the two
    // halves of the emoji: there must be an answer for each of them too.
    for (qsizetype i = 0; i <= mixed.size(); ++i)
        every << i;
    const QList<double> m = g->CaretPositions(mixed, every);
    ASSERT_EQ(m.size(), mixed.size() + 1);
    EXPECT_EQ(m[0], 0);
    EXPECT_DOUBLE_EQ(m.last(), g->StringWidth(mixed));
    EXPECT_GT(m[1], 0);
    EXPECT_GT(m[4], m[1]); // past "e" with its accent and "V"
    // Position 3 comes after the accent. Measured in "A", "e" and accent alone it is the same, so
    // what follows does not move it.
    EXPECT_DOUBLE_EQ(m[3], g->CaretPositions(mixed.left(3), {3})[0]); // the accent stays on its "e"
}

TEST(Graphics, WrappedTextMakesMoreLines)
{
    auto p = NewPicture(300, 200, 32);
    Graphics *g = p->Graphics();
    g->setTextFont(QStringLiteral("Geneva"));
    g->setTextSize(10);
    const QString text = QStringLiteral("the quick brown fox jumps over the lazy dog again");
    const int line = g->TextHeight();
    // A wrap width of 0 means no wrapping, and so one line, as with a width far larger than the
    // text.
    EXPECT_EQ(g->StringHeight(text, 0), line);
    EXPECT_EQ(g->StringHeight(text, 2000), line);
    const int narrow = g->StringHeight(text, 60);
    EXPECT_GE(narrow, 4 * line);
    // Heights are whole numbers of lines; the count of lines below relies on it.
    EXPECT_EQ(narrow % line, 0);
    EXPECT_LT(g->StringHeight(text, 150), narrow);
    // Carriage returns start lines, also in an otherwise short text.
    EXPECT_EQ(g->StringHeight(QStringLiteral("a\rb\rc"), 200), 3 * line);
    // Two returns in a row leave an empty line between them, and it takes its full height.
    EXPECT_EQ(g->StringHeight(QStringLiteral("a\r\rc"), 200), 3 * line);

    // The drawing follows the measure: no line wider than the wrap width, one line height apart.
    g->DrawString(text, 5, 20, 60);
    const int lines = narrow / line;
    // Columns 4 to 65, where the text may use 5 to 64: one pixel of slack on either side.
    EXPECT_TRUE(onlyInside(*p, QRect(4, 0, 62, 20 + lines * line)));
    // Looks at the band from each baseline up by the ascent. A line left out, or set at another
    // distance, could leave its band blank.
    for (int i = 0; i < lines; ++i)
        EXPECT_GT(countNotWhite(*p, QRect(5, 20 + i * line - g->TextAscent(), 61, g->TextAscent())), 0)
            << "line " << i;

    // Condensed: one line, shortened to the width.
    auto c = NewPicture(300, 60, 32);
    c->Graphics()->setTextSize(10);
    c->Graphics()->DrawString(text, 5, 20, 60, true);
    // The rectangle ends below the baseline by the height less the ascent, which is the room under
    // the first line, so a second line would show outside it.
    EXPECT_TRUE(onlyInside(*c, QRect(4, 0, 62, 20 + c->Graphics()->TextHeight() - c->Graphics()->TextAscent())));
}

TEST(Graphics, ClipKeepsDrawingInside)
{
    auto p = NewPicture(30, 30, 32);
    Graphics *g = p->Graphics();
    g->setForeColor(kRed);
    auto clipped = g->Clip(5, 5, 10, 10);
    EXPECT_EQ(clipped->Width(), 10);
    EXPECT_EQ(clipped->Height(), 10);
    EXPECT_EQ(clipped->ForeColor(), kRed);  // settings carried over
    // Far larger than the clip on every side, yet only its 10 x 10 pixels may change.
    clipped->FillRect(-100, -100, 500, 500);
    EXPECT_EQ(countColor(*p, kRed), 100);
    EXPECT_TRUE(onlyInside(*p, QRect(5, 5, 10, 10)));
    // Its origin is the clip's corner, and a clip of a clip stays within both.
    g->ClearRect(0, 0, 30, 30);
    // Set before the inner clip is made, which takes the colour over and so fills in blue.
    clipped->setForeColor(kBlue);
    clipped->FillRect(0, 0, 1, 1);
    EXPECT_EQ(p->Pixel(5, 5), kBlue);
    // From (8, 8) only 2 x 2 pixels of the outer clip's 10 x 10 are left, though the inner one
    // asks for 10 x 10. These 4 and the single pixel drawn before make the 5.
    auto inner = clipped->Clip(8, 8, 10, 10);
    inner->FillRect(0, 0, 10, 10);
    EXPECT_EQ(countColor(*p, kBlue), 1 + 4);
    // Reading uses the clip's own origin as drawing does: this is the picture's (5, 5), and the
    // inner clip's (0, 0) is the picture's (13, 13).
    EXPECT_EQ(clipped->Pixel(0, 0), kBlue);
    EXPECT_EQ(inner->Pixel(0, 0), kBlue);
    EXPECT_EQ(inner->Pixel(1, 1), kBlue);

    // A clip rectangle on the context itself, lifted again.
    auto q = NewPicture(20, 20, 32);
    // This limits the context itself, not a new one, so it holds for later drawing until it is
    // lifted.
    q->Graphics()->setClipRect(0, 0, 5, 20);
    q->Graphics()->FillRect(0, 0, 20, 20);
    EXPECT_TRUE(onlyInside(*q, QRect(0, 0, 5, 20)));
    q->Graphics()->clearClipRect();
    q->Graphics()->FillRect(10, 10, 1, 1);
    EXPECT_EQ(q->Pixel(10, 10), kBlack);
}

TEST(Graphics, PixelReadAndWrite)
{
    auto p = NewPicture(10, 10, 32);
    Graphics *g = p->Graphics();
    g->setPixel(3, 4, Color(10, 20, 30));
    EXPECT_EQ(g->Pixel(3, 4), Color(10, 20, 30));
    EXPECT_EQ(p->Pixel(3, 4), Color(10, 20, 30));
    EXPECT_EQ(countNotWhite(*p), 1);
    // Reading outside gives black and does not fail, so black alone does not tell a caller that
    // the place is inside.
    EXPECT_EQ(g->Pixel(-1, 0), kBlack);  // outside
    EXPECT_EQ(g->Pixel(10, 0), kBlack);
    g->setPixel(50, 50, kRed);           // outside: nothing
    EXPECT_EQ(countNotWhite(*p), 1);
    // Drawing after a direct pixel write still lands.
    p->setPixel(0, 0, kRed);
    g->FillRect(1, 0, 1, 1);
    EXPECT_EQ(p->Pixel(0, 0), kRed);
    EXPECT_EQ(p->Pixel(1, 0), kBlack);
}

TEST(Graphics, PaintsThroughABorrowedPainter)
{
    // A paint event: the caller's painter on an image, as a Canvas gives it.
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The block ends the contexts and then the painter, so that painting is over before the
        // image is read below.
        QPainter painter(&image);
        painter.translate(10, 5);  // the control's place in the window
        // The painter stays the caller's. The size is passed in because the control is smaller
        // than the image, and the painter's translation makes the image's (10, 5) this context's
        // (0, 0).
        Graphics g(&painter, 20, 20);
        EXPECT_EQ(g.Width(), 20);
        g.setForeColor(kRed);
        g.FillRect(0, 0, 4, 4);
        EXPECT_EQ(g.Pixel(1, 1), kRed);  // read back through the painter's device
        auto sub = g.Clip(0, 0, 2, 2);
        sub->setForeColor(kBlue);
        sub->FillRect(0, 0, 50, 50);
    }
    EXPECT_EQ(image.pixel(10, 5), qRgb(0, 0, 255));
    // This is (2, 2) in the context, just past the 2 x 2 clip, so the red remains; (14, 9) is (4,
    // 4), the first pixel beyond the red square.
    EXPECT_EQ(image.pixel(12, 7), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(14, 9), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(9, 5), qRgb(255, 255, 255));
}

TEST(Graphics, DrawPictureUnscaledScaledAndMasked)
{
    // Red with a blue quarter at the lower right: 12 red pixels and 4 blue ones, which the counts
    // below multiply.
    auto src = NewPicture(4, 4, 32);
    src->Graphics()->setForeColor(kRed);
    src->Graphics()->FillRect(0, 0, 4, 4);
    src->Graphics()->setForeColor(kBlue);
    src->Graphics()->FillRect(2, 2, 2, 2);

    auto p = NewPicture(20, 20, 32);
    p->Graphics()->DrawPicture(src, 1, 1);
    EXPECT_EQ(p->Pixel(1, 1), kRed);
    EXPECT_EQ(p->Pixel(4, 4), kBlue);
    EXPECT_EQ(countNotWhite(*p), 16);

    // Scaled: the 4x4 picture into 8x8, and a source rectangle (the blue quarter) stretched.
    auto s = NewPicture(20, 20, 32);
    // The target rectangle comes first, then the source's. Each pixel becomes 2 x 2, so 12 * 4 =
    // 48 are red and 4 * 4 = 16 blue; exact counts also mean that no colours are mixed at the
    // borders.
    s->Graphics()->DrawPicture(src, 0, 0, 8, 8, 0, 0, 4, 4);
    EXPECT_EQ(countColor(*s, kRed), 48);
    EXPECT_EQ(countColor(*s, kBlue), 16);
    s->Graphics()->ClearRect(0, 0, 20, 20);
    // Without a source size the source runs from (2, 2) to the picture's edge, the 2 x 2 blue
    // quarter; stretched to 6 x 3 it gives 18 pixels.
    s->Graphics()->DrawPicture(src, 10, 10, 6, 3, 2, 2);  // to the picture's edge
    EXPECT_EQ(countColor(*s, kBlue), 18);
    EXPECT_EQ(countColor(*s, kRed), 0);

    // Masked: black mask pixels show, white ones do not, grey blends.
    Picture *mask = src->Mask();
    ASSERT_TRUE(mask);
    mask->Graphics()->setForeColor(kWhite);
    mask->Graphics()->FillRect(0, 0, 2, 4);
    mask->Graphics()->setForeColor(Color(128, 128, 128));
    mask->Graphics()->FillRect(3, 0, 1, 1);
    auto m = NewPicture(20, 20, 32);
    m->Graphics()->DrawPicture(src, 0, 0);
    EXPECT_EQ(m->Pixel(0, 0), kWhite);
    EXPECT_EQ(m->Pixel(1, 3), kWhite);
    EXPECT_EQ(m->Pixel(2, 0), kRed);
    EXPECT_EQ(m->Pixel(3, 3), kBlue);
    // Red half covering white: both have full red, so that stays at 255, while green falls from
    // 255 to about 128. The 3 allows for rounding.
    const Color half = m->Pixel(3, 0);
    EXPECT_EQ(half.Red, 255);
    EXPECT_NEAR(half.Green, 128, 3);

    // Transparent: white pixels are not drawn.
    auto t = NewPicture(4, 4, 32);
    t->Graphics()->setForeColor(kBlue);
    t->Graphics()->FillRect(0, 0, 1, 1);
    // No mask this time: the picture's own white pixels, those other than (0, 0), let the red
    // below show.
    t->setTransparent(true);
    auto target = NewPicture(4, 4, 32);
    target->Graphics()->setForeColor(kRed);
    target->Graphics()->FillRect(0, 0, 4, 4);
    target->Graphics()->DrawPicture(t, 0, 0);
    EXPECT_EQ(target->Pixel(0, 0), kBlue);
    EXPECT_EQ(target->Pixel(1, 1), kRed);

    // The cast gives the null a picture's type. Drawing no picture is an error that is raised, not
    // a call that quietly draws nothing.
    EXPECT_THROW(p->Graphics()->DrawPicture(static_cast<const Picture *>(nullptr), 0, 0),
                 NilObjectException);
}

TEST(Graphics, AlertIconsDrawTheirColoursInTheirSquareOnly)
{
    // The icons are called through a pointer to the member function, so one loop serves the three.
    // The body is the colour that should fill much of the icon.
    struct Case { const char *name; void (Graphics::*draw)(int, int); Color body; };
    const Case cases[] = {
        {"caution", &Graphics::DrawCautionIcon, Color(255, 204, 0)},
        {"note", &Graphics::DrawNoteIcon, Color(40, 110, 220)},
        {"stop", &Graphics::DrawStopIcon, Color(210, 30, 30)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto p = NewPicture(64, 64, 32);
        Graphics *g = p->Graphics();
        // A colour that none of the icons has as its body, so a change left behind in the context
        // would be noticed.
        g->setForeColor(kBlue);
        (g->*c.draw)(10, 20);
        const QRect square(10, 20, Graphics::AlertIconSize, Graphics::AlertIconSize);
        EXPECT_TRUE(onlyInside(*p, square));
        EXPECT_GT(countColor(*p, c.body, square), 100);
        EXPECT_EQ(g->ForeColor(), kBlue); // the context's colour is left alone
        // A clip that cuts the square keeps the icon inside it.
        auto clipped = NewPicture(64, 64, 32);
        // The clip ends before x = 20 and the icon starts at x = 10, so 10 columns of it may show.
        std::unique_ptr<Graphics> inner = clipped->Graphics()->Clip(0, 0, 20, 64);
        (inner.get()->*c.draw)(10, 20);
        EXPECT_TRUE(onlyInside(*clipped, QRect(10, 20, 10, Graphics::AlertIconSize)));
    }
}

// Text shaped once measures as StringWidth does and draws as DrawString does, in every style and
// script; text other than the shaped one, or another style, is drawn as DrawString draws it.
TEST(Graphics, ShapedTextMeasuresAndDrawsAsTheStringDoes)
{
    const QStringList texts = {QStringLiteral("Hello, world. "), QStringLiteral("Caf\u00E9 na\u00EFve fi fl AVAWAY"),
                               QStringLiteral("\u65E5\u672C\u8A9E and \u0416\u0443\u0440\u043D\u0430\u043B \u03B1\u03B2\u03B3"),
                               QStringLiteral("Name\tAge\tTown\r"), QStringLiteral("\u05E9\u05DC\u05D5\u05DD world"),
                               QString()};
    struct Style {
        const char *font;
        int size;
        bool bold, italic, underline;
    };
    const Style styles[] = {{"Times", 12, false, false, false}, {"Geneva", 14, true, false, false},
                            {"Courier", 10, false, true, false}, {"Times", 18, true, true, true}};
    for (const Style &style : styles) {
        for (const QString &text : texts) {
            // New pictures for each text, so that neither ink nor style is carried over from the
            // one before.
            Picture shapedPicture(320, 40);
            Picture plainPicture(320, 40);
            Graphics &shaped = *shapedPicture.Graphics();
            Graphics &plain = *plainPicture.Graphics();
            for (Graphics *g : {&shaped, &plain}) {
                g->setTextFont(QString::fromLatin1(style.font));
                g->setTextSize(style.size);
                g->setBold(style.bold);
                g->setItalic(style.italic);
                g->setUnderline(style.underline);
            }
            // Shaped after the style is set, since a shape belongs to the style in force at that
            // moment.
            const ShapedText once = shaped.shape(text);
            const std::string what = QStringLiteral("%1 %2: ").arg(QString::fromLatin1(style.font)).arg(style.size).toStdString()
                                     + text.toStdString();
            // Exact and not near: text laid out from either width must break at the same place.
            EXPECT_EQ(once.width(), plain.StringWidth(text)) << what;
            shaped.DrawShaped(once, text, 5, 25);
            plain.DrawString(text, 5, 25);
            // Compares whole images, so a single pixel out of place fails. For the empty text both
            // stay blank.
            EXPECT_EQ(shapedPicture.toImage(), plainPicture.toImage()) << what;
        }
    }

    Picture a(200, 40), b(200, 40);
    a.Graphics()->setTextFont(QStringLiteral("Times"));
    b.Graphics()->setTextFont(QStringLiteral("Times"));
    const ShapedText hello = a.Graphics()->shape(QStringLiteral("Hello"));
    // The shape says "Hello" and the text "Jelly": the text decides what is drawn.
    a.Graphics()->DrawShaped(hello, QStringLiteral("Jelly"), 5, 25);
    b.Graphics()->DrawString(QStringLiteral("Jelly"), 5, 25);
    EXPECT_EQ(a.toImage(), b.toImage()) << "another text";
    // Both pictures start blank again, or the ink of "Jelly" would hide what the next drawing
    // does.
    a.Graphics()->ClearRect(0, 0, 200, 40);
    b.Graphics()->ClearRect(0, 0, 200, 40);
    a.Graphics()->setBold(true);
    b.Graphics()->setBold(true);
    // The text is the shaped one, but the shape was made before bold was set, so its glyphs no
    // longer fit the context.
    a.Graphics()->DrawShaped(hello, QStringLiteral("Hello"), 5, 25);
    b.Graphics()->DrawString(QStringLiteral("Hello"), 5, 25);
    EXPECT_EQ(a.toImage(), b.toImage()) << "another style";
}

// Shapes packed one after another and unpacked for their texts and styles are the shapes they
// were: the same glyphs at the same places, the same width, the same drawing; in every style and
// script, for glyphs off the baseline (stacked marks) and steps too wide for the compact form (a
// huge size). A shape packed without its glyphs, or bytes that end too soon, give the width (where
// it was read) and no glyphs: the text is then drawn by itself.
TEST(Graphics, ShapesPackedAndUnpackedAreTheShapesTheyWere)
{
    const QStringList texts = {QStringLiteral("Hello, world. "), QStringLiteral("Caf\u00E9 na\u00EFve fi fl AVAWAY"),
                               QStringLiteral("\u65E5\u672C\u8A9E and \u0416\u0443\u0440\u043D\u0430\u043B"),
                               QStringLiteral("Name\tAge\r"), QStringLiteral("\u05E9\u05DC\u05D5\u05DD world"),
                               QStringLiteral("q\u0301\u0323x\u0308\u0330"), QString()};
    struct Style {
        const char *font;
        int size;
        bool bold, italic, underline;
    };
    const Style styles[] = {{"Times", 12, false, false, false}, {"Geneva", 14, true, false, false},
                            {"Courier", 10, false, true, false}, {"Times", 18, true, true, true},
                            {"Times", 1000, false, false, false}};
    for (const Style &style : styles) {
        Picture shapedPicture(320, 40);
        Picture unpackedPicture(320, 40);
        Graphics &g = *shapedPicture.Graphics();
        Graphics &other = *unpackedPicture.Graphics();
        for (Graphics *each : {&g, &other}) {
            each->setTextFont(QString::fromLatin1(style.font));
            each->setTextSize(style.size);
            each->setBold(style.bold);
            each->setItalic(style.italic);
            each->setUnderline(style.underline);
        }
        QList<ShapedText> shapes;
        QByteArray packed;
        for (const QString &text : texts) {
            shapes.append(g.shape(text));
            // Each shape is added behind the last in the same bytes; the true asks for its glyphs
            // to be packed as well.
            shapes.back().packInto(packed, true);
        }
        const char *at = packed.constData();
        const char *end = at + packed.size();
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const std::string what = QStringLiteral("%1 %2: ").arg(QString::fromLatin1(style.font)).arg(style.size).toStdString()
                                     + texts[i].toStdString();
            // The call moves at past the shape it has read, so the shapes must be read in the
            // order they were packed. The text and the style are handed in again by the caller.
            const ShapedText back = ShapedText::unpacked(at, end, texts[i], QString::fromLatin1(style.font), style.size,
                                                         style.bold, style.italic, style.underline);
            EXPECT_TRUE(back.sameGlyphsAs(shapes[i])) << what;
            // Some texts may have been shaped without glyphs being kept, for instance letters from
            // another face; that too must come back unchanged.
            EXPECT_EQ(back.glyphsKept(), shapes[i].glyphsKept()) << what;
            g.ClearRect(0, 0, 320, 40);
            other.ClearRect(0, 0, 320, 40);
            g.DrawShaped(shapes[i], texts[i], 5, 25);
            other.DrawShaped(back, texts[i], 5, 25);
            EXPECT_EQ(shapedPicture.toImage(), unpackedPicture.toImage()) << what;
        }
        // Holds only if the reads together used up the bytes exactly. One byte too many or too few
        // would also have put the next shape's start in the wrong place.
        EXPECT_EQ(at, end) << style.font << " " << style.size;
    }

    Picture picture(10, 10);
    Graphics &g = *picture.Graphics();
    g.setTextFont(QStringLiteral("Times"));
    const ShapedText hello = g.shape(QStringLiteral("Hello, world."));
    ASSERT_TRUE(hello.glyphsKept());
    QByteArray packed;
    // The false leaves the glyphs out; the width is still there to measure with.
    hello.packInto(packed, false);
    const char *at = packed.constData();
    ShapedText back = ShapedText::unpacked(at, at + packed.size(), QStringLiteral("Hello, world."), QStringLiteral("Times"),
                                           12, false, false, false);
    EXPECT_FALSE(back.glyphsKept()) << "packed without its glyphs";
    EXPECT_EQ(back.width(), hello.width()) << "packed without its glyphs";
    // packInto adds to what is there, so the earlier bytes must go first.
    packed.clear();
    hello.packInto(packed, true);
    // From no bytes at all to just one missing: a shape that is nearly whole must not come back
    // with part of its glyphs.
    for (const qsizetype cut : {qsizetype(0), qsizetype(5), qsizetype(9), packed.size() - 1}) {
        // Back to the start, as the read before has moved it.
        at = packed.constData();
        const char *end = at + cut;
        back = ShapedText::unpacked(at, end, QStringLiteral("Hello, world."), QStringLiteral("Times"), 12, false, false, false);
        EXPECT_FALSE(back.glyphsKept()) << "cut at " << cut;
        // However short the bytes are, reading must stop at their end and not step over it.
        EXPECT_LE(at, end) << "cut at " << cut;
    }
}

// Words shaped together come out as each shaped alone: the same glyphs at the same places and
// the same width, in every style, for words with punctuation, accents, ligatures, kerned pairs and
// quotes; a word the shaping cannot tell apart (a space or tab inside, none at all, a letter from
// another face) or an underlined style gets no shapes, so that each is shaped alone.
TEST(Graphics, WordsShapedTogetherAreShapedAsEachAlone)
{
    // Punctuation, curly quotes, a dash, accents and pairs such as "AV", "Wo" and "T." are where a
    // word's neighbours or its own letters could change the glyphs or their places.
    const QList<QString> words = {QStringLiteral("Hello,"), QStringLiteral("\u201CWell-known\u201D"),
                                  QStringLiteral("caf\u00E9"), QStringLiteral("fi"), QStringLiteral("AVAWAY"),
                                  QStringLiteral("flat."), QStringLiteral("T."), QStringLiteral("o'clock"),
                                  QStringLiteral("Wo"), QStringLiteral("na\u00EFve\u2014but"), QStringLiteral("1839;")};
    struct Style {
        const char *font;
        int size;
        bool bold, italic;
    };
    const Style styles[] = {{"Times", 12, false, false}, {"Geneva", 14, true, false},
                            {"Courier", 10, false, true}, {"Times", 13, true, true}};
    for (const Style &style : styles) {
        Picture picture(10, 10);
        Graphics &g = *picture.Graphics();
        g.setTextFont(QString::fromLatin1(style.font));
        g.setTextSize(style.size);
        g.setBold(style.bold);
        g.setItalic(style.italic);
        const std::string what = QStringLiteral("%1 %2").arg(QString::fromLatin1(style.font)).arg(style.size).toStdString();
        const QList<ShapedText> together = g.shapeWords(words);
        // Stops the test here when no shapes came back, because the loop below indexes the list by
        // word.
        ASSERT_EQ(together.size(), words.size()) << what;
        for (qsizetype i = 0; i < words.size(); ++i) {
            const ShapedText alone = g.shape(words[i]);
            // If the word alone kept no glyphs, the comparison after it would prove little.
            ASSERT_TRUE(alone.glyphsKept()) << what << " " << words[i].toStdString();
            EXPECT_TRUE(together[i].sameGlyphsAs(alone)) << what << " " << words[i].toStdString();
            EXPECT_EQ(together[i].width(), alone.width()) << what << " " << words[i].toStdString();
        }
        // One word alone, and the same words in another order.
        QList<QString> reversed(words.crbegin(), words.crend());
        // In this order the words have other neighbours on either side, so a word whose glyphs
        // depended on the one before or after it would differ.
        const QList<ShapedText> backwards = g.shapeWords(reversed);
        ASSERT_EQ(backwards.size(), words.size()) << what;
        for (qsizetype i = 0; i < words.size(); ++i)
            EXPECT_TRUE(backwards[i].sameGlyphsAs(g.shape(reversed[i]))) << what << " " << reversed[i].toStdString();
        const QList<ShapedText> one = g.shapeWords({QStringLiteral("AVAWAY")});
        ASSERT_EQ(one.size(), 1);
        EXPECT_TRUE(one[0].sameGlyphsAs(g.shape(QStringLiteral("AVAWAY")))) << what;

        // One word that cannot be told apart refuses the whole list: "x" gets no shape beside "two
        // words", nor "ab" beside an empty word. A list of no words gives an empty result as well.
        for (const QList<QString> &untold :
             {QList<QString>{QStringLiteral("two words"), QStringLiteral("x")}, {QStringLiteral("a\tb")},
              {QStringLiteral("ab"), QString()}, {QStringLiteral("line\rbreak")}, QList<QString>{}})
            EXPECT_TRUE(g.shapeWords(untold).isEmpty()) << what << " " << QStringList(untold).join(u'|').toStdString();
        // Letters of other scripts: shaped as alone where the style's face has them, else (from
        // another face, which shape keeps no glyphs of) not at all.
        const QList<QString> scripts = {QStringLiteral("\u65E5\u672C\u8A9E"), QStringLiteral("and"),
                                        QStringLiteral("\u0416\u0443\u0440\u043D\u0430\u043B")};
        const QList<ShapedText> mixed = g.shapeWords(scripts);
        // Which scripts the style's face covers depends on the machine, so the test asks shape
        // first what to expect.
        const bool allKept = std::all_of(scripts.cbegin(), scripts.cend(),
                                         [&g](const QString &w) { return g.shape(w).glyphsKept(); });
        if (!allKept) {
            EXPECT_TRUE(mixed.isEmpty()) << what << " letters from another face";
        }
        // Does nothing when no shapes came back; if some did, they must be right.
        for (qsizetype i = 0; i < mixed.size(); ++i)
            EXPECT_TRUE(mixed[i].sameGlyphsAs(g.shape(scripts[i]))) << what << " " << scripts[i].toStdString();
        // Done last because the underline stays on this context; the next style starts with a new
        // picture.
        g.setUnderline(true);
        EXPECT_TRUE(g.shapeWords(words).isEmpty()) << what << " underlined";
    }
}
