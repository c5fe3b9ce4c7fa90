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
    const QStringList system = QFontDatabase::families();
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
    EXPECT_EQ(InstalledFonts::FontCount(), QFontDatabase::families().size());
}

} // namespace
