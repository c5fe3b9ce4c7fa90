/*
 * Pins down a drawing context that logs its calls as lines of text. Fixed metrics make widths and
 * wraps computable by hand, and each record keeps the settings in force when its call was made. A
 * clipped child writes into the log of the context it came from, so one log shows the whole order
 * of drawing.
 */
#include "platform/testing/RecordingGraphics.h"

#include "platform/core/RuntimeException.h"
#include "platform/graphics/Picture.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordingGraphics, MeasuresWithFixedMetricsAndWrapsByThem)
{
    RecordingGraphics g(200, 100, 7, 12, 9);
    EXPECT_EQ(g.StringWidth("Hello"), 35);
    EXPECT_EQ(g.StringWidth(u"a\r\U0001F600\n"_qs), 14); // line ends take no room; one astral character
    EXPECT_EQ(g.TextHeight(), 12);
    EXPECT_EQ(g.TextAscent(), 9);
    // 7 pixels a character, 35 wide: five characters a line.
    EXPECT_EQ(g.wrappedLines("ab cd efghijkl", 35), QStringList({"ab cd", "efghi", "jkl"}));
    // A width of 0 turns wrapping off, leaving the line end as the one break.
    EXPECT_EQ(g.wrappedLines("one\rtwo", 0), QStringList({"one", "two"}));
    EXPECT_EQ(g.StringHeight("ab cd efghijkl", 35), 36);
    // Empty text still takes one line's height.
    EXPECT_EQ(g.StringHeight("", 35), 12);
    // Positions run on across line ends: offset 4, past the \r\n, is still 14, and two more
    // letters make 28.
    EXPECT_EQ(g.CaretPositions(u"ab\r\ncd"_qs, {0, 1, 2, 4, 6}), (QList<double>{0, 7, 14, 14, 28}));
}

TEST(RecordingGraphics, RecordsEachCallWithTheSettingsInForce)
{
    RecordingGraphics g;
    g.setForeColor(Color(255, 0, 0));
    g.FillRect(0, 0, 10, 5);
    g.setForeColor(Color(0, 0, 0));
    g.setTextFont("Geneva");
    g.setTextSize(9);
    g.setBold(true);
    g.DrawString("Hello", 5, 16, 90);
    g.setPenWidth(2);
    g.DrawLine(1, 2, 3, 4);
    g.DrawCautionIcon(8, 8);
    // The leading 0 is not logged; coordinates count from index 1.
    g.FillPolygon({0, 1, 1, 5, 1, 3, 4});
    {
        std::unique_ptr<Graphics> inner = g.Clip(10, 20, 30, 40);
        // The clip's origin is added: 10 + 1 and 20 + 1 log as 11 21.
        inner->FillOval(1, 1, 2, 2);
    }
    EXPECT_EQ(g.log(), QStringList({
                           "FillRect 0 0 10 5 #FF0000",
                           "DrawString 5 16 90 0 \"Hello\" #000000",
                           "DrawLine 1 2 3 4 #000000",
                           "DrawCautionIcon 8 8 #000000",
                           "FillPolygon 1 1 5 1 3 4 #000000",
                           "Clip 10 20 30 40 #000000",
                           "FillOval 11 21 2 2 #000000",
                       }));
    const RecordingGraphics::Call text = g.callsNamed("DrawString").value(0);
    EXPECT_EQ(text.font, "Geneva");
    EXPECT_EQ(text.size, 9);
    EXPECT_TRUE(text.bold);
    EXPECT_EQ(g.callsNamed("DrawLine").value(0).penWidth, 2);
    g.clearCalls();
    EXPECT_TRUE(g.calls().isEmpty());
}

TEST(RecordingGraphics, ANilPictureIsRefusedAsByTheRealContext)
{
    RecordingGraphics g;
    EXPECT_THROW(g.DrawPicture(static_cast<const Picture *>(nullptr), 0, 0), NilObjectException);
    auto picture = std::make_shared<Picture>(4, 4);
    g.DrawPicture(picture, 1, 2, 8, 8, 0, 0);
    EXPECT_EQ(g.log(), QStringList({"DrawPicture 1 2 8 8 0 0 -1 -1 #000000"}));
}

} // namespace
