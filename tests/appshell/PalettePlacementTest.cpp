// The palettes a new user opens from the menus stand wholly on the screen and side by side. The
// ctest run repeats this at QT_SCALE_FACTOR=2, where the screen holds half the room.

#include "tests/appshell/AppShellTestSupport.h"

#include "src/appshell/AboutBox.h"

#include "platform/ui/menus/Menus.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

using namespace GlobalsModule;

namespace {

std::string describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

QList<Window *> shownPalettes()
{
    QList<Window *> palettes;
    for (Window *w : WindowList::all())
        if (w->Kind() == WindowKind::FloatingPalette && w->Visible() && !w->isClosed())
            palettes.append(w);
    return palettes;
}

} // namespace

TEST_F(AppShellTest, PalettePlacementKeepsEveryPaletteOnTheScreenAndBesideTheOthers)
{
    launch();
    ASSERT_FALSE(documents().isEmpty()) << "the first run shows the sample document";
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const char *menu : {"WindowStylesheet", "WindowShowScriptsPalette", "UtilitiesInfo"}) {
        SCOPED_TRACE(menu);
        const int before = int(shownPalettes().size());
        Menus::choose(menu);
        ASSERT_EQ(int(shownPalettes().size()), before + 1);
    }
    const QList<Window *> palettes = shownPalettes();
    for (Window *p : palettes) {
        const QRect frame = p->qtWidget()->frameGeometry();
        EXPECT_TRUE(screen.contains(frame)) << p->Title().toStdString() << " " << describe(frame) << " on "
                                            << describe(screen);
    }
    // Side by side where the screen has room for them all.
    int area = 0;
    for (Window *p : palettes)
        area += p->qtWidget()->frameGeometry().width() * p->qtWidget()->frameGeometry().height();
    if (area * 2 < screen.width() * screen.height()) {
        for (int i = 0; i < palettes.size(); ++i)
            for (int j = i + 1; j < palettes.size(); ++j)
                EXPECT_FALSE(palettes[i]->qtWidget()->frameGeometry().intersects(palettes[j]->qtWidget()->frameGeometry()))
                    << palettes[i]->Title().toStdString() << " and " << palettes[j]->Title().toStdString();
    }

    // The About box too stands wholly on the screen.
    AboutBox &about = AboutBox::get();
    about.Show();
    EXPECT_TRUE(screen.contains(about.qtWidget()->frameGeometry())) << describe(about.qtWidget()->frameGeometry());
    about.Close();
}
