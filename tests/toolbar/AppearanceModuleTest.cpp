/*
 * Checks how AppearanceModule turns Gestalt answers into its two feature checks and its theme
 * fields. A test scripts an answer through Carbon, then asks or refreshes the module. Both the
 * answers and the fields outlive a test: TearDown resets the answers, but the fields keep their
 * values until SetThemeProperties runs again.
 */
#include "src/toolbar/AppearanceModule.h"

#include "platform/carbon/Gestalt.h"

#include <gtest/gtest.h>

namespace {

class AppearanceQueries : public ::testing::Test {
protected:
    void TearDown() override { Carbon::resetGestaltAnswers(); }
};

TEST_F(AppearanceQueries, VersionThresholds)
{
    struct Case {
        const char *selector;
        qint32 version;
        bool appearance;
        bool aqua;
    };
    // A row scripts one selector and leaves the other at its reset answer. The pairs straddle the
    // thresholds: 0x110 passes and 0x10F fails for apvr, 0x1000 passes and 0x0FFF fails for sysv.
    for (const Case c : {Case {"apvr", 0x110, true, true}, Case {"apvr", 0x10F, false, true},
                         Case {"sysv", 0x1000, true, true}, Case {"sysv", 0x0FFF, true, false}}) {
        // Otherwise the 0x10F of the second row would still stand in the third, which expects the
        // Appearance Manager.
        Carbon::resetGestaltAnswers();
        Carbon::setGestaltAnswer(c.selector, c.version);
        EXPECT_EQ(AppearanceModule::HasAppearanceManager(), c.appearance) << c.selector << c.version;
        EXPECT_EQ(AppearanceModule::HasAqua(), c.aqua) << c.selector << c.version;
    }
    Carbon::setGestaltAnswer("sysv", std::nullopt);
    EXPECT_FALSE(AppearanceModule::HasAqua());
}

TEST_F(AppearanceQueries, FallbacksWithoutThemeServices)
{
    Carbon::setGestaltAnswer("apvr", std::nullopt);
    AppearanceModule::SetThemeProperties("");
    EXPECT_EQ(AppearanceModule::ThemeSmallSystemFont, "geneva");
    EXPECT_EQ(AppearanceModule::ThemeSmallSystemFontSize, 10);
    EXPECT_EQ(AppearanceModule::ThemeSystemFont, "System");
    EXPECT_EQ(AppearanceModule::ThemeSystemFontSize, 0);
    EXPECT_EQ(AppearanceModule::ThemeTextColorInactive, Color(136, 136, 136));
    EXPECT_EQ(AppearanceModule::ThemeTextColorPressed, Color(0, 0, 0));
    EXPECT_EQ(AppearanceModule::ThemeMenuItemFontSize, 0);
}

TEST_F(AppearanceQueries, SelectorsRefreshOnlyTheirGroup)
{
    AppearanceModule::SetThemeProperties("");
    const QString themed = AppearanceModule::ThemeSmallSystemFont;
    // Were the themed values equal to the fallbacks, the checks below could not tell a refresh
    // from none.
    ASSERT_NE(themed, "geneva");
    ASSERT_NE(AppearanceModule::ThemeMenuItemFontSize, 0);

    Carbon::setGestaltAnswer("apvr", std::nullopt);
    // This selector leaves the small font alone, yet the menu item size is refreshed to its
    // fallback.
    AppearanceModule::SetThemeProperties("other");
    EXPECT_EQ(AppearanceModule::ThemeSmallSystemFont, themed);
    EXPECT_EQ(AppearanceModule::ThemeMenuItemFontSize, 0);

    AppearanceModule::SetThemeProperties("SSFN");
    EXPECT_EQ(AppearanceModule::ThemeSmallSystemFont, "geneva");
    EXPECT_EQ(AppearanceModule::ThemeSmallEmphasizedSystemFontSize, 10);
    EXPECT_NE(AppearanceModule::ThemeViewsFont, "geneva");
    // The answers go back before the refresh, so that the shared fields are themed again for later
    // tests.
    Carbon::resetGestaltAnswers();
    AppearanceModule::SetThemeProperties("");
}

} // namespace
