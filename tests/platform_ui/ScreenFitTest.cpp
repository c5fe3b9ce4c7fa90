#include "platform/ui/Screen.h"
#include "platform/ui/ScreenFit.h"

#include <gtest/gtest.h>

namespace {

Screen::Geometry screenAt(int left, int top, int width, int height)
{
    return {.Left = left, .Top = top, .Width = width, .Height = height, .AvailableLeft = left, .AvailableTop = top + 30,
            .AvailableWidth = width, .AvailableHeight = height - 30};
}

} // namespace

// A main screen of 1280 x 720 and a second one of 1920 x 1080 to its right; 30 pixels of panel
// on top of each, a title bar of 25 above every window.
TEST(ScreenFit, AWindowIsKeptWhollyOnTheScreenThatHoldsIt)
{
    Screen::setTestScreens(QList<Screen::Geometry>{screenAt(0, 0, 1280, 720), screenAt(1280, 0, 1920, 1080)});
    const struct { const char *name; QRect content, fitted; } cases[] = {
        {"inside: unchanged", {100, 100, 200, 300}, {100, 100, 200, 300}},
        {"over the right edge of the second", {3100, 200, 200, 300}, {3000, 200, 200, 300}},
        {"below the main screen's bottom", {100, 600, 200, 300}, {100, 420, 200, 300}},
        {"corner on the second, kept there", {1300, 900, 400, 400}, {1300, 680, 400, 400}},
        {"off every screen, mostly over the second", {1200, -500, 300, 600}, {1280, 55, 300, 600}},
        {"nowhere near a screen: the main one", {-5000, -5000, 200, 300}, {0, 55, 200, 300}},
        {"taller than the screen", {10, 10, 200, 2000}, {10, 55, 200, 665}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fitOnScreen(c.content, 25), c.fitted) << c.name;
    Screen::setTestScreens(std::nullopt);
}
