/*
 * Checks the numbered list of font families, first against what Qt reports and then against a
 * fixed list set in its place, along with the clean-up of raw family names.
 */
#include "platform/graphics/InstalledFonts.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

namespace {

class InstalledFontsTest : public ::testing::Test {
protected:
    void TearDown() override { InstalledFonts::setTestFonts(std::nullopt); }
};

TEST_F(InstalledFontsTest, NumbersTheSystemFamiliesInItsOrder)
{
    const QStringList system = InstalledFonts::distinctFamilies(QFontDatabase::families());
    ASSERT_FALSE(system.isEmpty());
    // Equal sizes keep at(i) below in range.
    ASSERT_EQ(InstalledFonts::FontCount(), system.size());
    for (int i = 0; i < InstalledFonts::FontCount(); ++i)
        EXPECT_EQ(InstalledFonts::Font(i), system.at(i));
}

TEST_F(InstalledFontsTest, TestListStandsInAndOutOfRangeIsEmpty)
{
    InstalledFonts::setTestFonts(QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta")});
    EXPECT_EQ(InstalledFonts::FontCount(), 2);
    EXPECT_EQ(InstalledFonts::Font(0), QStringLiteral("Alpha"));
    EXPECT_EQ(InstalledFonts::Font(1), QStringLiteral("Beta"));
    EXPECT_EQ(InstalledFonts::Font(2), QString());
    EXPECT_EQ(InstalledFonts::Font(-1), QString());
    InstalledFonts::setTestFonts(std::nullopt);
    EXPECT_EQ(InstalledFonts::FontCount(), InstalledFonts::distinctFamilies(QFontDatabase::families()).size());
}

TEST_F(InstalledFontsTest, EachFamilyOnceWithoutItsFoundry)
{
    // Both Nimbus Sans spellings reduce to one entry, "dejavu sans" repeats an earlier name in
    // another case, the blank name goes, and "[odd]" stays because nothing precedes its bracket.
    const QStringList raw{"Nimbus Sans [urw]", "Nimbus Sans [URW ]", "C059 [UKWN]", "DejaVu Sans",
                          "dejavu sans", "  ", "Font [With] Brackets [foo]", "[odd]"};
    EXPECT_EQ(InstalledFonts::distinctFamilies(raw),
              (QStringList{"Nimbus Sans", "C059", "DejaVu Sans", "Font [With] Brackets", "[odd]"}));
}

} // namespace
