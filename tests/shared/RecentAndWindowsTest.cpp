/*
 * Checks the recent-documents list, the entries of the Window menu, and the hiding, showing and
 * updating of palettes. The functions under test work on globals, so the fixture puts those back
 * to their launch values and clears the preferences before each test. Palette calls go to a
 * recorder registered through setPaletteServices, and the tests read its log and set the answers
 * it gives. The results are then read from the globals, the menu items or the recorder.
 */
#include "src/shared/AppPrefs.h"
#include "src/shared/AppState.h"
#include "src/shared/GlobalsModule.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/RecentAndWindows.h"
#include "src/shared/RuntimeMenus.h"
#include "src/shared/SharedTables.h"
#include "src/shared/prefsModule.h"

#include "platform/ui/menus/MenuItem.h"

#include "tests/shared/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace GlobalsModule;

namespace {

// An invisible window with a title, enough for the menu tests without putting anything on screen.
class Plain : public Window {
public:
    explicit Plain(const QString &title)
    {
        applyLayout({.Title = title, .Width = 100, .Height = 100, .Visible = false});
    }
};

// Palette services that record the calls made to them.
class RecordedPalettes : public PaletteServices {
public:
    // Calls are logged in the order they arrive, so a comparison with a list checks the order too.
    QStringList calls;
    // This flag and statsOpen are the answers given to the code under test; a test changes them to
    // steer it.
    bool spellingReady = false;
    bool statsOpen = false;
    QString title;
    int updates = 0;
    int loads = 0;

    void hide(Palette palette) override { calls << "hide " + name(palette); }
    void show(Palette palette) override { calls << "show " + name(palette); }
    bool spellingInitialized() override { return spellingReady; }
    bool statsWindowIsOpen() override { return statsOpen; }
    void setStatsTitle(const QString &t) override { title = t; }
    void updateStatsWindow() override { ++updates; }
    void loadStyles() override { ++loads; }

private:
    static QString name(Palette palette)
    {
        switch (palette) {
        case Palette::Styles: return "styles";
        case Palette::Stats: return "stats";
        case Palette::Scripts: return "scripts";
        case Palette::Spelling: return "spelling";
        }
        // Each enumerator returns above. This line serves a value outside the enumeration and
        // keeps a path without a return from arising.
        return QString();
    }
};

class Lists : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests count on the launch state, for example an empty recent list and a gStats of
        // four entries.
        setLaunchValues();
        prefsModule::clear();
        setPaletteServices(&palettes);
    }
    void TearDown() override
    {
        // The recorder is a member of the fixture and dies with it, so the global pointer to it
        // has to go first.
        setPaletteServices(nullptr);
        windowMenuBar.reset();
        prefsModule::clear();
    }

    RecordedPalettes palettes;
};

} // namespace

TEST_F(Lists, RecentFiles)
{
    for (int i = 1; i <= 4; ++i)
        addRecentFile(QString("/docs/%1.ovx").arg(i));
    // Index 0 is a blank slot that stays in place; the documents follow from index 1, newest
    // first.
    EXPECT_EQ(gRecentDocs, (QStringList{QString(), "/docs/4.ovx", "/docs/3.ovx", "/docs/2.ovx", "/docs/1.ovx"}));
    // Adding a known path moves it to the front and makes no second entry.
    addRecentFile("/docs/1.ovx");
    EXPECT_EQ(gRecentDocs, (QStringList{QString(), "/docs/1.ovx", "/docs/4.ovx", "/docs/3.ovx", "/docs/2.ovx"}));
    // The different case makes this a new path: the blank slot and four documents become six
    // entries.
    addRecentFile("/docs/4.OVX");
    EXPECT_EQ(gRecentDocs.size(), 6) << "paths compare exactly";
    for (int i = 5; i <= 20; ++i)
        addRecentFile(QString("/docs/%1.ovx").arg(i));
    // The list holds ten documents besides the blank slot, so after number 20 the ones left are 20
    // down to 11.
    EXPECT_EQ(gRecentDocs.size(), 11);
    EXPECT_EQ(gRecentDocs.at(1), "/docs/20.ovx");
    EXPECT_EQ(gRecentDocs.at(10), "/docs/11.ovx");
    // Nothing here saves explicitly, so addRecentFile must have done it. The blank slot is not
    // written, hence 10 and not 11.
    EXPECT_EQ(prefsModule::pDirectiveCount("recentdoc"), 10) << "the preferences were saved";
}

TEST_F(Lists, TrimDropsMissingFiles)
{
    const QString home = QDir::homePath();
    QFile f(home + "/kept.ovx");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The two missing files stand side by side, which would show up a loop that skips an entry
    // after removing one. The relative path is dropped as well.
    gRecentDocs = {QString(), "/missing/a.ovx", "/missing/b.ovx", home + "/kept.ovx", "relative.ovx"};
    trimRecentFiles();
    EXPECT_EQ(gRecentDocs, (QStringList{QString(), home + "/kept.ovx"}));
}

TEST_F(Lists, WindowMenuEntries)
{
    auto bar = std::make_shared<MenuItem>("MenuBar", "");
    auto windowMenu = std::make_shared<MenuItem>("WindowMenu", "Window");
    bar->Append(windowMenu);
    auto placeholder = std::make_shared<MenuItem>("windowMenuItem", "No Windows Open");
    placeholder->setIndex(0);
    windowMenu->Append(placeholder);
    windowMenuBar = bar;

    // The equal titles make sure that entries are told apart by window and not by text.
    Plain a("Same"), b("Same");
    addWindowMenu(&a);
    addWindowMenu(&b);
    // The placeholder keeps index 0, so two windows make three entries and the first window sits
    // at index 1.
    ASSERT_EQ(gWindowMenuItems.size(), 3);
    EXPECT_EQ(gWindowMenuItems.at(1).theWindowRef.get(), &a);
    EXPECT_EQ(gWindowMenuItems.at(1).theWindowMenuItem->Text(), "Same");
    EXPECT_FALSE(gWindowMenuItems.at(1).theWindowMenuItem->AutoEnable());
    EXPECT_EQ(windowMenu->Count(), 3);

    removeWindowMenu(&a);
    ASSERT_EQ(gWindowMenuItems.size(), 2);
    EXPECT_EQ(gWindowMenuItems.at(1).theWindowRef.get(), &b);
    EXPECT_EQ(windowMenu->Count(), 2);
    Plain c("Other");
    // A window that was never added has no entry, and removing it changes nothing.
    removeWindowMenu(&c);
    EXPECT_EQ(gWindowMenuItems.size(), 2);
}

TEST_F(Lists, HideAndShowPalettes)
{
    QStringList &calls = palettes.calls;
    bool &spellingReady = palettes.spellingReady;

    showPalettes();
    EXPECT_TRUE(calls.isEmpty()) << "nothing before the first hidePalettes";

    gStylePaletteOpen = true;
    gSpellingPaletteOpen = true;
    // Besides hiding, this records which palettes were open in gOpenPaletteList, which
    // showPalettes goes by later.
    hidePalettes();
    EXPECT_EQ(calls, (QStringList{"hide styles", "hide spelling"}));
    EXPECT_TRUE(gStylePaletteOpen) << "hiding keeps the open flags";
    ASSERT_TRUE(gOpenPaletteList);
    EXPECT_FALSE(gOpenPaletteList->Value("stats"));

    calls.clear();
    showPalettes();
    EXPECT_EQ(calls, QStringList{"show styles"}) << "spelling waits for the checker";
    spellingReady = true;
    calls.clear();
    // Showing does not use up the recorded list, so spelling, passed over a moment ago, still
    // appears once the checker is ready.
    showPalettes();
    EXPECT_EQ(calls, (QStringList{"show styles", "show spelling"}));
}

TEST_F(Lists, UpdatePalettesWithoutADocument)
{
    // References let the checks below read the recorder's current values after each call.
    bool &statsOpen = palettes.statsOpen;
    QString &title = palettes.title;
    const int &updates = palettes.updates;
    const int &loads = palettes.loads;
    gStylePaletteOpen = true;

    updatePalettes(false);
    EXPECT_EQ(gStats.size(), 4) << "statistics window closed: gStats untouched";
    EXPECT_EQ(loads, 1);

    // With the statistics window open and no document, the title falls back to the plain one and
    // gStats shrinks from four entries to one.
    statsOpen = true;
    updatePalettes(false);
    EXPECT_EQ(title, "Statistics");
    EXPECT_EQ(gStats.size(), 1);
    EXPECT_EQ(updates, 1);

    gIsClosing = true;
    // Cleared so that an empty title afterwards proves that this call set none.
    title.clear();
    gDontHideStyle = true;
    updatePalettes(false);
    EXPECT_EQ(title, "") << "nothing while a window closes";
    // With one load for each of the two earlier calls, 2 means that this one added none.
    EXPECT_EQ(loads, 2);
}
