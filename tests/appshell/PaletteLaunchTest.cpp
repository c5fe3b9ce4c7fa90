#include "tests/appshell/AppShellTestSupport.h"

#include "src/shared/RecentAndWindows.h"
#include "src/shared/PreferenceValues.h"

#include "platform/ui/Screen.h"
#include "platform/ui/menus/Menus.h"

using namespace GlobalsModule;

namespace {

Window *stylePalette()
{
    for (Window *w : WindowList::all())
        if (w->Kind() == WindowKind::FloatingPalette && w->Visible() && w->Title().contains(QStringLiteral("Style")))
            return w;
    return nullptr;
}

} // namespace

// Quitting with the stylesheet palette shown brings it back at the next launch; a palette is no
// document window, so the rule that keeps one shown makes a document with its menu bar.
TEST_F(AppShellTest, APaletteAloneIsNoDocumentWindow)
{
    App &app = launch();
    closeEveryWindowUnsaved();
    ASSERT_FALSE(app.documentWindowShown());
    gStylePaletteOpen = true;
    paletteServices().show(PaletteServices::Palette::Styles);
    ASSERT_NE(stylePalette(), nullptr);
    EXPECT_FALSE(app.documentWindowShown()); // the palette shows, but no menu bar with it

    app.newDoc(); // what the rule does then
    EXPECT_TRUE(app.documentWindowShown());
    ASSERT_EQ(documents().size(), 1);
    EXPECT_NE(Menus::menuBarOf(documents().first()), nullptr);
    EXPECT_EQ(Menus::commandWindow(), documents().first()); // the palette in front takes no commands
}

// A palette's stored place is fitted to the screen once the palette has its size.
TEST_F(AppShellTest, AStoredPalettePlaceIsFittedToTheScreenAfterSizing)
{
    App &app = launch();
    (void)app;
    const Screen main(0);
    const int bottom = main.Top() + main.AvailableHeight();
    const int right = main.Left() + main.AvailableWidth();
    gStylePalettePosition = QStringLiteral("%1,%2,200,400").arg(right - 100).arg(bottom - 60);
    paletteServices().show(PaletteServices::Palette::Styles);
    Window *palette = stylePalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_LE(palette->Top() + palette->Height(), bottom);
    EXPECT_LE(palette->Left() + palette->Width(), right);
    EXPECT_GE(palette->Top(), main.Top());
    EXPECT_GE(palette->Left(), main.Left());
}
