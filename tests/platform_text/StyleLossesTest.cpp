// Style data that leaves the program: font numbers that never meet within one run, the scrap
// telling what it cannot keep, and the own form that keeps everything.

#include "platform/text/FontNumbers.h"
#include "platform/text/StyleScrap.h"
#include "platform/text/StyledTextData.h"

#include <gtest/gtest.h>

namespace {

StyleRun runIn(const QString &font, const QString &text)
{
    StyleRun r;
    r.Font = font;
    r.Text = text;
    r.Size = 12;
    return r;
}

} // namespace

// "Family 149" and "Family 466" hash to the same classic number.
TEST(StyleLossesTest, FamiliesWhoseNumbersCollideGetNumbersOfTheirOwn)
{
    const int first = FontNumbers::numberOf(QStringLiteral("Family 149"));
    const int second = FontNumbers::numberOf(QStringLiteral("Family 466"));
    EXPECT_NE(first, second);
    EXPECT_EQ(FontNumbers::nameOf(first), "Family 149");
    EXPECT_EQ(FontNumbers::nameOf(second), "Family 466");
    EXPECT_EQ(FontNumbers::numberOf(QStringLiteral("family 466")), second);

    StyledText st;
    st.AppendStyleRun(runIn(QStringLiteral("Family 149"), QStringLiteral("one ")));
    st.AppendStyleRun(runIn(QStringLiteral("Family 466"), QStringLiteral("two")));
    const StyledText back = StyleScrap::read(st.Text(), StyleScrap::write(st));
    EXPECT_EQ(back.StyleRun(0).Font, "Family 149");
    EXPECT_EQ(back.StyleRun(1).Font, "Family 466");
}

TEST(StyleLossesTest, TheScrapTellsWhichFontsAndRunsItCannotCarry)
{
    StyledText st;
    st.AppendStyleRun(runIn(QStringLiteral("Geneva"), QStringLiteral("a")));
    st.AppendStyleRun(runIn(QString(), QStringLiteral("b")));
    st.AppendStyleRun(runIn(QStringLiteral("DejaVu Serif"), QStringLiteral("c")));
    st.AppendStyleRun(runIn(QStringLiteral("dejavu serif"), QStringLiteral("d")));
    StyleScrap::Losses losses;
    StyleScrap::write(st, &losses);
    EXPECT_EQ(losses.unnamedFonts, QStringList{QStringLiteral("DejaVu Serif")});
    EXPECT_EQ(losses.droppedRuns, 0);
    EXPECT_TRUE(losses.any());

    StyledText many;
    for (int i = 0; i < 32767 + 5; ++i)
        many.AppendStyleRun(runIn(QStringLiteral("Monaco"), QStringLiteral("x")));
    StyleScrap::write(many, &losses);
    EXPECT_EQ(losses.droppedRuns, 5);
    EXPECT_TRUE(losses.unnamedFonts.isEmpty());
}

TEST(StyleLossesTest, TheOwnFormKeepsEveryRunAndRefusesDamage)
{
    StyledText st;
    for (int i = 0; i < 40000; ++i) {
        StyleRun r = runIn(i % 2 ? QStringLiteral("Palatino Linotype") : QStringLiteral("Noto Sans \u65e5\u672c"),
                           QString::number(i) + QStringLiteral("\r\u00e9 "));
        r.Bold = i % 3 == 0;
        r.Shadow = i % 5 == 0;
        r.Size = i % 90;
        r.TextColor = Color(i % 256, 7, 200);
        st.AppendStyleRun(r);
    }
    st.AppendStyleRun(runIn(QStringLiteral("Geneva"), QString())); // empty runs are kept too
    const QByteArray data = StyledTextData::write(st);
    StyledText back;
    ASSERT_TRUE(StyledTextData::read(data, &back));
    EXPECT_EQ(back, st);

    StyledText untouched;
    untouched.AppendStyleRun(runIn(QStringLiteral("Times"), QStringLiteral("kept")));
    for (const QByteArray &bad : {QByteArray(), QByteArray("OVST"), data.left(data.size() - 1),
                                  QByteArray("styl") + data.mid(4), data.left(8) + QByteArray("\x7f\xff\xff\xff", 4)}) {
        StyledText result = untouched;
        EXPECT_FALSE(StyledTextData::read(bad, &result));
        EXPECT_EQ(result, untouched);
    }
}

// Each run's style goes with it between this program's windows; data of the form without the
// style names (from a build before them) reads as runs in no style, and this data reads there as
// the same runs: the names follow every run, where that reader stops.
TEST(StyleLossesTest, OwnStyledTextDataCarriesTheRunsStyles)
{
    StyledText st;
    StyleRun ship = runIn(QStringLiteral("Times"), QStringLiteral("Aurora"));
    ship.Style = QStringLiteral("Ship Name");
    st.AppendStyleRun(runIn(QStringLiteral("Times"), QStringLiteral("The ")));
    st.AppendStyleRun(ship);
    const QByteArray data = StyledTextData::write(st);
    StyledText back;
    ASSERT_TRUE(StyledTextData::read(data, &back));
    EXPECT_EQ(back, st);
    EXPECT_EQ(back.StyleRun(1).Style, QStringLiteral("Ship Name"));

    // The names are the last 4 + 0 and 4 + 9 bytes: without them, the form as it was.
    const QByteArray before = data.left(data.size() - (4 + 0) - (4 + 9));
    ASSERT_TRUE(StyledTextData::read(before, &back));
    EXPECT_EQ(back.Text(), st.Text());
    EXPECT_EQ(back.StyleRun(1).Style, QString());
    EXPECT_TRUE(back.StyleRun(1).Font == ship.Font && back.StyleRun(1).Size == ship.Size);

    // Names cut short are damage: nothing is read.
    StyledText untouched = st;
    EXPECT_FALSE(StyledTextData::read(data.left(data.size() - 1), &untouched));
    EXPECT_EQ(untouched, st);
}
