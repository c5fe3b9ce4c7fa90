#include "StatisticsTestSupport.h"

#include "src/statistics/InfoPalette.h"

#include "platform/testing/RecordingGraphics.h"

namespace {

const QChar CR(13);

// The drawn strings as "x y text", bold ones marked with "*".
QStringList strings(const RecordingGraphics &g)
{
    QStringList drawn;
    for (const RecordingGraphics::Call &call : g.callsNamed(QStringLiteral("DrawString")))
        drawn.append(QStringLiteral("%1%2 %3 %4").arg(call.bold ? "*" : "").arg(call.args[0]).arg(call.args[1]).arg(call.text));
    return drawn;
}

} // namespace

// Fixed metrics: 7 pixels a character, lines 12 high, so a line step h is 13 and the first
// baseline 16.
TEST_F(StatisticsTest, ThePaletteDrawsBoldLabelsEndingAt85AndValuesFrom90)
{
    InfoPalette &palette = InfoPalette::get();
    EXPECT_FALSE(palette.Visible());
    palette.s = QStringLiteral("Ab\tone") + CR + QStringLiteral("Wide\t") + QString(20, QLatin1Char('w'))
                + QStringLiteral("\thidden") + CR + QStringLiteral("NoTab");
    RecordingGraphics g(220, 300);
    const int height = palette.drawLines(g);
    EXPECT_EQ(strings(g), (QStringList{"*71 16 Ab", "90 16 one", "*57 29 Wide", "90 29 wwwwwwwwwwwwwwwwwwww",
                                        "*50 56 NoTab", "90 56 "}));
    EXPECT_TRUE(g.callsNamed(QStringLiteral("FillRect")).isEmpty()) << "no swatch with fewer than five lines";
    EXPECT_EQ(height, 56 + 13 + 3);

    palette.s = QStringLiteral("1\ta") + CR + QStringLiteral("2\tb") + CR + QStringLiteral("3\tc") + CR
                + QStringLiteral("4\td") + CR + QStringLiteral("Colour\tRed");
    palette.c = Color(255, 0, 0);
    RecordingGraphics five(220, 300);
    palette.drawLines(five);
    const QList<RecordingGraphics::Call> fills = five.callsNamed(QStringLiteral("FillRect"));
    ASSERT_EQ(fills.size(), 1);
    // Line 5's baseline: 16, then 13 for line 1, 14 for line 2 (one wrapped line plus 1), 13 each for
    // lines 3 and 4.
    const double y5 = 16 + 13 + 14 + 13 + 13;
    EXPECT_EQ(fills[0].args, (QList<double>{90, y5 - 13 + 4, 48, 11}));
    EXPECT_EQ(fills[0].color, Color(255, 0, 0));
    EXPECT_EQ(five.callsNamed(QStringLiteral("DrawString")).last().color, Color(0, 0, 0)) << "the value over it in black";

    palette.drawIt();
    EXPECT_EQ(palette.Width(), 220);
}
