/*
 * Checks the single toolbar items: hover icons, opening defaults, saved states, widths, selection
 * and the alerts for items that are not set up. An item gets its icon in its onOpen handler, which
 * runs during open(), so tests that need another set-up replace the handler first. Mouse events
 * are then sent to the item directly, and some calls on one item, such as SaveState or a click in
 * the preferences style, reach the whole bar.
 */
#include "tests/toolbar/ToolbarTestSupport.h"

#include "platform/testing/TestResponder.h"
#include "platform/ui/Application.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A picture of one colour, so that a single pixel is enough to recognise it.
std::shared_ptr<Picture> filled(Color c)
{
    auto p = NewPicture(32, 32, 32);
    p->Graphics()->setForeColor(c);
    p->Graphics()->FillRect(0, 0, 32, 32);
    return p;
}

TEST(ToolbarItem, HoverSwapsTheIconOnlyWhenOnAndEnabled)
{
    ToolbarTestWindow w(numberedItems(), true);
    auto *save = w.item<OVToolbarButton>(1);
    const auto normalIcon = filled(Color(0, 0, 255));
    const auto hoverIcon = filled(Color(255, 0, 0));
    save->onOpen = [&] {
        // No pressed icon is given in either call. The normal icon then serves as its own pressed
        // icon, while the hover icon gets a darkened copy.
        save->SetupButton(1, normalIcon, nullptr, "Save", "Save the document", false);
        save->EnableMouseOver(hoverIcon, nullptr);
    };
    int enters = 0;
    int exits = 0;
    save->onMouseEnter = [&] { ++enters; };
    save->onMouseExit = [&] { ++exits; };
    w.open();
    EXPECT_EQ(save->HelpTag(), "Save the document");
    ASSERT_TRUE(save->iconMouseDown);
    // The pressed hover icon is the hover icon darkened.
    EXPECT_LT(save->iconMouseDown->Pixel(3, 3).Red, 255);

    save->Event_MouseEnter();
    EXPECT_EQ(save->icon, hoverIcon);
    EXPECT_EQ(save->iconDown, save->iconMouseDown);
    save->Event_MouseExit();
    EXPECT_EQ(save->icon, normalIcon);
    EXPECT_EQ(save->iconDown, normalIcon);

    save->setEnabled(false);
    save->Event_MouseEnter();
    EXPECT_EQ(save->icon, normalIcon);
    // The disabled item keeps its icon but still passes the mouse event on to its owner, hence two
    // enters and one exit.
    EXPECT_EQ(enters, 2);
    EXPECT_EQ(exits, 1);
}

TEST(ToolbarItem, OwnersValuesWinOverTheOpeningDefaults)
{
    ToolbarTestWindow w(numberedItems(), true);
    auto *save = w.item<OVToolbarButton>(1);
    // This replaces the test window's handler that supplies an icon, so an icon has to be set
    // here, or opening would raise the missing icon alert.
    save->onOpen = [save] {
        save->icon = NewPicture(16, 16, 32);
        save->textFont = "Monaco";
        save->textSize = 9;
        save->itemIndex = 1;
    };
    w.open();
    EXPECT_EQ(save->textFont, "Monaco");
    EXPECT_EQ(save->textSize, 9);
    // Item 2 sets none of this and shows the defaults that opening fills in.
    EXPECT_EQ(w.item<OVToolbarButton>(2)->textFont, AppearanceModule::ThemeSmallSystemFont);
    EXPECT_EQ(w.item<OVToolbarButton>(2)->iconDepth, 32);
}

TEST(ToolbarItem, SaveAndRevertStateCoverTheWholeBar)
{
    ToolbarTestWindow w(numberedItems(), true);
    w.open();
    w.byIndex.value(2)->setEnabled(false);
    // Saving through item 8 and reverting through item 1 shows that the states belong to the bar,
    // not to the item called.
    w.byIndex.value(8)->SaveState();
    // Turns the odd items off and item 2 on, the opposite of what was saved for them.
    for (int i = 1; i <= 8; ++i)
        w.byIndex.value(i)->setEnabled(i % 2 == 0);
    w.byIndex.value(1)->RevertState();
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(w.byIndex.value(i)->Enabled(), i != 2) << i;
}

TEST(ToolbarButton, WidthsOfAnEmptyCaption)
{
    ToolbarTestWindow w({{ItemSpec::Button, 1, "", {}}, {ItemSpec::MenuButton, 2, "", {}}}, true, 700, 2);
    w.open();
    // With no caption only the padding is left, 12 for a button and 20 for a menu button; view 0
    // raises both to their minimum.
    EXPECT_EQ(w.byIndex.value(1)->Width(), 12);
    EXPECT_EQ(w.byIndex.value(2)->Width(), 20);
    w.ToolbarCanvas->ChangeView(0);
    EXPECT_EQ(w.byIndex.value(1)->Width(), 42);
    EXPECT_EQ(w.byIndex.value(2)->Width(), 50);
    // No view has this number: the items fall to width 0 and the bar keeps the height it had in
    // view 0.
    w.ToolbarCanvas->ChangeView(7);
    EXPECT_EQ(w.byIndex.value(1)->Width(), 0);
    EXPECT_EQ(w.ToolbarCanvas->Height(), 57);
}

TEST(ToolbarButton, PreferencesStyleKeepsOneItemSelected)
{
    ToolbarTestWindow w(numberedItems(), true);
    w.open();
    w.ToolbarCanvas->PrefsStyle = true;
    auto *save = w.item<OVToolbarButton>(1);
    auto *open = w.item<OVToolbarButton>(2);
    auto *caseButton = w.item<OVToolbarMenuButton>(4);
    // Selected by hand, so that the click on a plain button must also clear a menu button.
    caseButton->PSSelected = true;
    open->Event_MouseDown(10, 10);
    open->Event_MouseUp(10, 10);
    EXPECT_TRUE(open->PSSelected);
    EXPECT_FALSE(save->PSSelected);
    EXPECT_FALSE(caseButton->PSSelected);
    // The selection background (grey 0.82) lies under the caption.
    EXPECT_EQ(open->buffer->Pixel(5, 5), Color(209, 209, 209));

    TestResponder responder;
    // Clicking the menu button brings up its own menu as well, so a reply must be waiting.
    responder.press("Uppercase");
    caseButton->Event_MouseDown(10, 10);
    caseButton->Event_MouseUp(10, 10);
    EXPECT_TRUE(caseButton->PSSelected);
    EXPECT_FALSE(open->PSSelected);
}

TEST(ToolbarMenuButton, ContextualClickShowsTheViewMenuInstead)
{
    ToolbarTestWindow w(numberedItems(), true);
    w.open();
    TestResponder responder;
    responder.press("Icon Only Mode");
    rightClick(*w.item<OVToolbarMenuButton>(4), 10, 10);
    EXPECT_EQ(w.ToolbarCanvas->view, 1);
    // The button's mouse-down handler still runs, but its own menu stays away: no change is
    // recorded and the state remains 0.
    EXPECT_EQ(w.menuMouseDowns, 1);
    EXPECT_TRUE(w.changes.isEmpty());
    EXPECT_EQ(w.item<OVToolbarMenuButton>(4)->state, 0);
}

struct QuittingApp : Application {
    int closes = 0;
    void Event_Close() override { ++closes; }
};

TEST(ToolbarAlerts, ButtonWithoutIcon)
{
    QuittingApp application;
    TestResponder responder;
    responder.press("OK");
    ToolbarTestWindow w({{ItemSpec::Button, 1, "Save", {}}}, true);
    // An empty handler takes the place of the one that would have set the icon.
    w.item<OVToolbarButton>(1)->onOpen = [] {};
    w.open();
    // value(0) gives an empty string when no alert came, so the test fails on the comparison
    // instead of reading past the list.
    EXPECT_EQ(responder.messages().value(0),
              "A toolbar button's icon is not specified, please set it in the open event and try again.");
    EXPECT_EQ(application.closes, 1);
}

TEST(ToolbarAlerts, MenuButtonWithoutIcon)
{
    TestResponder responder;
    responder.press("OK");
    ToolbarTestWindow w({{ItemSpec::MenuButton, 1, "Case", {}}}, true);
    w.item<OVToolbarMenuButton>(1)->onOpen = [] {};
    w.open();
    EXPECT_EQ(responder.messages().value(0),
              "A toolbar menu button's icon is not specified, please set it in the open event and try again.");
}

TEST(ToolbarAlerts, EndcapWithoutItsPictures)
{
    QTemporaryDir empty;
    // An empty folder as the resource root makes the endcap's pictures impossible to find. It must
    // be set before the window is opened.
    Picture::setResourceRoot(empty.path());
    TestResponder responder;
    responder.press("OK");
    ToolbarTestWindow w({{ItemSpec::Button, 1, "Save", {}}}, true);
    w.open();
    // The root is shared by the whole process; later tests need it back at Qt's built-in
    // resources.
    Picture::setResourceRoot(":");
    EXPECT_EQ(responder.messages().value(0),
              "The toolbar endcap icon is not specified correctly, please make sure the pictures exist and try again.");
}

TEST(ToolbarAlerts, BarThatFailsToOpen)
{
    TestResponder responder;
    responder.press("OK");
    ToolbarTestWindow w({{ItemSpec::Button, 1, "Save", {}}}, true);
    // The bar catches the exception and turns it into an alert, so it does not leave open().
    w.ToolbarCanvas->onOpen = [] { throw RuntimeException("no resources"); };
    w.open();
    EXPECT_EQ(responder.messages().value(0),
              "An error occurred while trying to initalize the ToolbarController class, please make "
              "sure you have the correct resources and files needed.");
}

TEST(ToolbarPaint, AShownWindowPaintsItsToolbar)
{
    ToolbarTestWindow w(numberedItems(), true);
    w.open();
    w.Show();
    w.Refresh();
    // Painting is done from the event queue, so the events must run before the shown window has
    // drawn itself.
    QCoreApplication::processEvents();
    Picture shot(w.byIndex.value(1)->Width(), w.byIndex.value(1)->Height());
    w.byIndex.value(1)->drawInto(*shot.Graphics());
    // The white test icon sits at (getPictX, 6) on the toolbar background.
    auto *save = w.item<OVToolbarButton>(1);
    // Two pixels inside the icon both ways: its top is at 6, and 6 + 2 = 8. The next check shows
    // that the background is not white too.
    EXPECT_EQ(shot.Pixel(save->getPictX() + 2, 8), Color(255, 255, 255));
    EXPECT_NE(shot.Pixel(1, 1), Color(255, 255, 255));
    w.Close();
}

} // namespace
