/*
 * Checks the menu bar, the application's event handlers and the About box by running the real App
 * object and reading its state back. Two tests only create and install the App, so they see it as
 * first built; the others go through launch() and close the windows it opened, so the document
 * list starts empty. Items are found by command name and, for run-time lists, by index, then
 * driven through Menus::choose or refreshed through Menus::EnableMenuItems. Two tests also swap
 * the Desktop opener, which is shared by the whole process, and put it back afterwards.
 */
#include "AppShellTestSupport.h"

#include "src/appshell/AboutBox.h"

#include "platform/ui/StaticText.h"
#include "src/shared/AppState.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/RecentAndWindows.h"

#include "platform/system/Desktop.h"
#include "platform/ui/menus/Menus.h"

#include <QSet>
#include <QWidget>

using namespace GlobalsModule;

TEST_F(AppShellTest, TheBarHoldsSevenMenusAndEveryShortcutOnce)
{
    application = std::make_unique<App>();
    application->install();
    auto bar = Menu::get();
    QStringList titles;
    for (const auto &menu : bar->children())
        titles.append(menu->Text());
    EXPECT_EQ(titles, (QStringList{"File", "Edit", "Type", "Section Tools", "Utilities", "Window", "Help"}));

    // The counter takes every item with a shortcut, while the set folds equal shortcuts into one.
    // Both reaching 62 therefore proves that no two items share a shortcut; a new item with a
    // shortcut means raising both numbers.
    QSet<QString> shortcuts;
    int count = 0;
    bar->forEachDescendant([&](MenuItem &item) {
        if (item.KeyboardShortcut().isEmpty())
            return;
        ++count;
        EXPECT_TRUE(item.KeyboardShortcut().startsWith("Cmd")) << item.Name().toStdString();
        shortcuts.insert(item.KeyboardShortcut());
    });
    EXPECT_EQ(count, 62);
    EXPECT_EQ(shortcuts.size(), 62);

    // Right after the build each run-time list shows its first member.
    const QList<std::pair<QString, QString>> firstMembers = {
        {"RecentMenuItem", "No Recent Items"}, {"windowMenuItem", "No Windows Open"}, {"TypeFontFont", ""},
        {"ColorItem", "Black"},           {"stylesheetItem", "No Styles Defined"},
        {"glossaryMenuItem", "No glossary items"}, {"bookmarkMenuItem", "No bookmarks"}};
    for (const auto &[name, text] : firstMembers) {
        auto item = menuItem(name, 0);
        ASSERT_TRUE(item) << name.toStdString();
        EXPECT_EQ(item->Text(), text);
    }
    EXPECT_EQ(menuItem("FileQuit")->kind(), MenuItem::Kind::Quit);
    EXPECT_EQ(menuItem("AppleAbout")->kind(), MenuItem::Kind::About);
    EXPECT_EQ(menuItem("filePreferences")->kind(), MenuItem::Kind::Preferences);
    EXPECT_EQ(menuItem("ToolbarIconText")->displayText(), "Icon & Text");
    EXPECT_EQ(menuItem("ImportFile")->Parent()->Name(), "FileImport");
    EXPECT_EQ(menuItem("InsertTableofContents")->Parent()->Name(), "UtilitiesInsert");

    // Members of a run-time list are numbered from 0, and the bar is built with member 0 in place.
    // Two additions therefore get indexes 1 and 2, and member 0 must keep its own.
    auto first = newListMember("ColorItem");
    auto second = newListMember("ColorItem");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Index(), 1);
    EXPECT_EQ(second->Index(), 2);
    EXPECT_EQ(menuItem("ColorItem", 0)->Index(), 0);
}

TEST_F(AppShellTest, EnablingRebuildsTheWindowAndRecentListsFromTheirEntries)
{
    launch();
    closeEveryWindowUnsaved();
    Menus::EnableMenuItems();
    EXPECT_TRUE(menuItem("FileNew")->Enabled());
    EXPECT_TRUE(menuItem("FileOpen")->Enabled());
    EXPECT_FALSE(menuItem("WindowCycleThroughWindows")->Enabled());
    EXPECT_TRUE(menuItem("windowMenuItem", 0)->Visible());

    application->newDoc();
    application->newDoc();
    docWindow *front = application->returnFrontDoc();
    front->setTitle("Renamed");
    // Entry 0 is blank, so entry n of the list belongs to menu item n. Once the missing file is
    // dropped from entry 1, the template moves down from entry 2 to entry 1, which leaves two
    // entries and one visible recent item.
    gRecentDocs = {"", path("missing.ovx"), supportPath() + "/templates/Default Template.ovx"};
    Menus::EnableMenuItems();
    EXPECT_TRUE(menuItem("WindowCycleThroughWindows")->Enabled());
    EXPECT_FALSE(menuItem("windowMenuItem", 0)->Visible());
    // This has to be an ASSERT, because the lines after it dereference the list's members.
    ASSERT_TRUE(menuItem("windowMenuItem", 2));
    EXPECT_EQ(menuItem("windowMenuItem", 1)->Text(), "Untitled 1");
    EXPECT_EQ(menuItem("windowMenuItem", 2)->Text(), "Renamed");
    EXPECT_EQ(menuItem("windowMenuItem", 3), nullptr);
    // The deleted recent document is gone; the other shows its file name.
    EXPECT_EQ(gRecentDocs.size(), 2);
    EXPECT_EQ(menuItem("RecentMenuItem", 1)->Text(), "Default Template.ovx");
    EXPECT_EQ(menuItem("RecentMenuItem", 2), nullptr);
    EXPECT_FALSE(menuItem("RecentMenuItem", 0)->Visible());

    // Choosing window item 1 brings the first opened window forward; cycling the back-most.
    Menus::choose("windowMenuItem", 1);
    EXPECT_NE(application->returnFrontDoc(), front);
    // With two windows open, the back-most one is the window that was in front before the last
    // choice, so cycling returns to it.
    Menus::choose("WindowCycleThroughWindows");
    EXPECT_EQ(application->returnFrontDoc(), front);
}

TEST_F(AppShellTest, HelpItemsOpenTheirAddressesAndNamesDifferingInCaseReachTheirHandlers)
{
    launch();
    closeEveryWindowUnsaved();
    QStringList opened;
    Desktop::installLaunchHook();
    Desktop::setOpener([&opened](const QUrl &url) {
        opened.append(url.toString());
        return true;
    });
    Menus::choose(*menuItem("HelpEmailBugReport"));
    Menus::choose(*menuItem("HelpGotoCVWWebsite"));
    Menus::choose(*menuItem("HelpShowSupportFolder"));
    // The opener holds a reference to the local list, so it is reset before the first ASSERT,
    // which could otherwise leave the test with the opener still installed.
    Desktop::resetOpener();
    ASSERT_EQ(opened.size(), 3);
    EXPECT_TRUE(opened[0].startsWith("mailto:"));
    EXPECT_TRUE(opened[1].endsWith("/support.html"));
    EXPECT_EQ(opened[2], QUrl::fromLocalFile(supportPath()).toString());
}

// Where the desktop has no mail program or browser, the Help items say so and give the address.
TEST_F(AppShellTest, HelpItemsGiveTheirAddressWhenNothingOpensIt)
{
    launch();
    closeEveryWindowUnsaved();
    Desktop::setOpener([](const QUrl &) { return false; });
    const struct {
        const char *item;
        const char *says;
    } cases[] = {
        {"HelpEmailBugReport", "No mail program could be opened to write the report. Please write to "
                               "support@corvaneworks.example from your mail program."},
        {"HelpGotoCVWWebsite", "No web browser could be opened to show the home page. Its address is "
                               "https://www.corvaneworks.example/support.html."},
    };
    for (const auto &c : cases) {
        // A new responder for each case makes message 0 the one this item showed. If nothing was
        // shown, value(0) gives an empty string and the comparison fails without an index out of
        // range.
        TestResponder responder;
        responder.press("OK");
        Menus::choose(*menuItem(c.item));
        EXPECT_EQ(responder.messages().value(0), QString::fromUtf8(c.says)) << c.item;
    }
    Desktop::resetOpener();
}

TEST_F(AppShellTest, ApplicationEvents)
{
    launch();
    closeEveryWindowUnsaved();
    application->Event_Deactivate();
    EXPECT_FALSE(isActive);
    application->Event_Activate();
    EXPECT_TRUE(isActive);

    // The count is cleared so that the three beeps expected below come from this event alone.
    resetBeepCount();
    EXPECT_TRUE(application->Event_HandleAppleEvent("reqd", "PDOC"));
    EXPECT_EQ(beepCount(), 3);
    EXPECT_FALSE(application->Event_HandleAppleEvent("aevt", "odoc"));
    EXPECT_TRUE(documents().isEmpty());
}

TEST_F(AppShellTest, TheSplashCannotBeDismissedButTheAboutBoxCan)
{
    application = std::make_unique<App>();
    application->install();
    // The flag is set before the box is first fetched and shown, and that makes it appear as the
    // splash. Closing the splash clears the flag, so the same get() later yields the About box.
    application->splash = true;
    AboutBox &splash = AboutBox::get();
    splash.Show();
    EXPECT_EQ(splash.Kind(), WindowKind::PlainBox) << "the splash is a bare picture";
    EXPECT_FALSE(splash.Event_KeyDown("x"));
    EXPECT_FALSE(splash.Event_MouseDown(100, 100));
    EXPECT_FALSE(splash.isClosed());
    splash.updateStatus("Loading defaults...");
    EXPECT_EQ(splash.status->Text(), "Loading defaults...");
    splash.Close();
    EXPECT_FALSE(application->splash);
    // Runs the deletions that closing may have queued, so that no old splash is pending when the
    // box is fetched again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    AboutBox &about = AboutBox::get();
    about.Show();
    // The About box has a dialog's frame: a title bar with its close button, nothing to
    // minimise or maximise.
    EXPECT_EQ(about.Kind(), WindowKind::MovableModal);
    const Qt::WindowFlags flags = about.qtWidget()->windowFlags();
    EXPECT_FALSE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(about.VLabel->Text(), QCoreApplication::applicationName() + " version " + application->ShortVersion());
    EXPECT_TRUE(about.Event_KeyDown("x"));
    EXPECT_TRUE(about.isClosed());
}
