/*
 * Drives a whole toolbar in a test window and checks its layout, view menu, hiding, enabling,
 * effect on the window around it and painting. A test builds a ToolbarTestWindow, sets what must
 * be in place beforehand, and calls open(), which numbers and lays out the items. It then acts on
 * the bar and reads back positions, states and the lists of events the window recorded. Menus and
 * alerts are answered by a TestResponder, whose reply has to be set before the step that brings
 * them up.
 */
#include "tests/toolbar/ToolbarTestSupport.h"

#include "platform/carbon/Appearance.h"
#include "platform/testing/TestResponder.h"
#include "platform/ui/Application.h"

#include <gtest/gtest.h>

namespace {

// The width the bar must give an item in a view.
int expectedWidth(const ItemSpec &entry, int view)
{
    // The caption's width decides only in views 0 and 2; view 1 shows icons alone and has fixed
    // widths. The sum is cut to whole pixels, so a caption of 40.7 gives a button 52 wide in view
    // 2.
    const double w = captionWidth(entry.caption);
    switch (entry.kind) {
    case ItemSpec::Button:
        return view == 0 ? std::max(42, int(w + 12)) : view == 1 ? 42 : int(w + 12);
    case ItemSpec::MenuButton:
        return view == 0 ? std::max(50, int(w + 20)) : view == 1 ? 50 : int(w + 20);
    case ItemSpec::Separator:
        return view == 1 ? 11 : 14;
    case ItemSpec::Space:
        // A space takes no width itself, but the gap of one pixel after it still counts in the
        // layout.
        return 0;
    }
    return -1;
}

// What one view must give: the bar's full height, and the one menu entry that carries the check
// mark.
struct ViewCase {
    int view;
    int barHeight;
    const char *checkedEntry;
};

class ToolbarLayout : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ToolbarLayout, LaysTheNumberedItemsOutForTheView)
{
    const ViewCase vc = GetParam();
    const QList<ItemSpec> entries = numberedItems();
    ToolbarTestWindow w(entries, true, 700, vc.view);
    w.open();
    OVToolbarController &bar = *w.ToolbarCanvas;

    // Elements 1 .. 8 are the items by number whatever their control order, 9 the endcap.
    ASSERT_EQ(bar.upperBound(), 9);
    // Items are numbered from 1, so element 0 stays empty.
    EXPECT_EQ(bar.ButtonArray[0], nullptr);
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(bar.ButtonArray[size_t(i)], w.byIndex.value(i)) << "element " << i;
    EXPECT_EQ(bar.ButtonArray[9], w.endCap);

    EXPECT_EQ(bar.view, vc.view);
    EXPECT_EQ(bar.Height(), vc.barHeight);
    // Opening reports the bar's height once, and not once per item.
    EXPECT_EQ(w.viewChanges, QList<int>{vc.barHeight});

    // The first item starts 7 pixels in, and each next one a pixel after the one before. With two
    // buttons of 42 in view 1 the lefts are 7, 50 and 93.
    int expectedLeft = bar.Left() + 7;
    for (int i = 1; i <= 8; ++i) {
        // The entries stand in control order, so the one with this number has to be searched for.
        // The result is dereferenced unchecked: numberedItems must hold every number from 1 to 8.
        const ItemSpec entry = *std::find_if(entries.begin(), entries.end(),
                                            [i](const ItemSpec &s) { return s.itemIndex == i; });
        OVToolbarItem *item = w.byIndex.value(i);
        SCOPED_TRACE(QStringLiteral("item %1 \"%2\"").arg(i).arg(entry.caption).toStdString());
        EXPECT_EQ(item->view, vc.view);
        EXPECT_EQ(item->Top(), bar.Top());
        EXPECT_EQ(item->Height(), vc.barHeight - 2);
        EXPECT_EQ(item->Width(), expectedWidth(entry, vc.view));
        EXPECT_EQ(item->Left(), expectedLeft);
        // Going on from the item's real place, not the expected one, keeps one misplaced item from
        // failing all those after it.
        expectedLeft = item->Left() + item->Width() + 1;
        EXPECT_EQ(item->parentController, &bar);
    }
    EXPECT_EQ(w.endCap->Width(), 19);
    // With a width of 19, starting 22 from the right edge leaves 3 pixels free beside the endcap.
    EXPECT_EQ(w.endCap->Left(), bar.Left() + bar.Width() - 22);
    EXPECT_EQ(w.endCap->Height(), vc.barHeight - 2);
    EXPECT_FALSE(w.endCap->Visible());

    QStringList checked;
    for (int i = 0; i < bar.CMMenu->Count(); ++i) {
        if (bar.CMMenu->Item(i)->Checked())
            checked << bar.CMMenu->Item(i)->Text();
    }
    EXPECT_EQ(checked, QStringList{vc.checkedEntry});
}

// The prefix makes these run as Views/ToolbarLayout, a suite apart from the plain tests named
// ToolbarLayout below.
INSTANTIATE_TEST_SUITE_P(Views, ToolbarLayout,
                         ::testing::Values(ViewCase {0, 57, "Icon and Text Mode"},
                                           ViewCase {1, 41, "Icon Only Mode"},
                                           ViewCase {2, 21, "Text Only Mode"}));

// Both kinds change branch at a caption width of 30: 42 - 12 for buttons, 50 - 20 for menu
// buttons. The captions must stay on their sides of it in the font the tests run with.
TEST(ToolbarLayout, WidthRulesTakeBothBranchesWithTheseCaptions)
{
    // The layout test above only checks the minimum and the caption-driven branch if both occur.
    EXPECT_LT(captionWidth("Save") + 12, 42);
    EXPECT_GT(captionWidth("Statistics") + 12, 42);
    EXPECT_LT(captionWidth("Case") + 20, 50);
    EXPECT_GT(captionWidth("Bookmarks") + 20, 50);
}

// Number 2 is left out. Three items and the endcap still make four elements, so the endcap's place
// is 4, the same as that of the last item.
TEST(ToolbarLayout, SkippedNumberKeepsTheNextItemWhereItWas)
{
    ToolbarTestWindow w({{ItemSpec::Button, 1, "Save", {}},
                         {ItemSpec::Button, 3, "Find", {}},
                         {ItemSpec::Button, 4, "Open", {}}},
                        true);
    // A position no layout would arrive at, so that finding it again proves the item was not
    // moved.
    w.byIndex.value(3)->setLeft(333);
    w.open();
    OVToolbarController &bar = *w.ToolbarCanvas;
    ASSERT_EQ(bar.upperBound(), 4);
    EXPECT_EQ(bar.ButtonArray[2], nullptr);
    EXPECT_EQ(bar.ButtonArray[4], w.endCap); // the endcap, later in control order, wins element 4
    // An item is placed from the element before it; element 2 is empty, so item 3 keeps its left.
    EXPECT_EQ(w.byIndex.value(3)->Left(), 333);
    EXPECT_EQ(w.byIndex.value(4)->Left(), 0); // above the list: neither moved nor sized
    EXPECT_EQ(w.byIndex.value(4)->Width(), 40);
}

TEST(ToolbarViewMenu, ChoosingAModeChangesTheView)
{
    ToolbarTestWindow w(numberedItems(), true);
    w.open();
    OVToolbarController &bar = *w.ToolbarCanvas;
    TestResponder responder;

    responder.press("Text Only Mode");
    rightClick(bar, 100, 10);
    EXPECT_EQ(bar.view, 2);
    EXPECT_EQ(bar.Height(), 21);
    EXPECT_EQ(w.byIndex.value(1)->Height(), 19);
    ASSERT_EQ(responder.shown().size(), 1);
    EXPECT_EQ(responder.shown()[0].buttons,
              (QStringList {"Icon and Text Mode", "Icon Only Mode", "Text Only Mode", "Hide Toolbar"}));

    // The mode in force is laid out again and reported again.
    responder.press("Text Only Mode");
    EXPECT_TRUE(bar.ShowViewCM(0, 0));
    // 57 comes from opening, the first 21 from the right click and the second from choosing the
    // same mode again.
    EXPECT_EQ(w.viewChanges, (QList<int> {57, 21, 21}));

    responder.press("Icon Only Mode");
    EXPECT_TRUE(bar.ShowViewCM(0, 0));
    EXPECT_EQ(bar.view, 1);
    EXPECT_EQ(bar.Height(), 41);

    // Dismissed: nothing changes, and the menu was shown.
    responder.cancel();
    // The result tells that the menu was shown, not that something was chosen from it.
    EXPECT_TRUE(bar.ShowViewCM(0, 0));
    EXPECT_EQ(bar.view, 1);
    // 57, 21, 21 and 41: the dismissed menu added no report.
    EXPECT_EQ(w.viewChanges.size(), 4);

    // A contextual click on an item shows the bar's menu too.
    responder.press("Icon and Text Mode");
    rightClick(*w.byIndex.value(1), 5, 5);
    EXPECT_EQ(bar.view, 0);
    EXPECT_TRUE(w.byIndex.value(1)->wasCM);
    EXPECT_TRUE(w.actions.isEmpty());

    bar.showCM = false;
    // The responder keeps all menus it has seen, so the count before the call is needed for
    // comparison.
    const int shown = responder.shown().size();
    EXPECT_FALSE(bar.ShowViewCM(0, 0));
    EXPECT_EQ(responder.shown().size(), shown);
}

TEST(ToolbarViewMenu, HideToolbarGoesThroughTheWindowsCommand)
{
    ToolbarTestWindow w(numberedItems(), true);
    w.open();
    OVToolbarController &bar = *w.ToolbarCanvas;
    bool shownFlag = true;
    int commands = 0;
    // The window's show/hide command: flips its flag and tells the bar.
    bar.onHideRequested = [&] {
        // Once this handler is set, the menu entry only calls it, and the handler has to hide the
        // bar itself. The flag goes from true to false, which makes the call Hide(true).
        ++commands;
        shownFlag = !shownFlag;
        bar.Hide(!shownFlag);
    };
    TestResponder responder;
    responder.press("Hide Toolbar");
    EXPECT_TRUE(bar.ShowViewCM(0, 0));
    EXPECT_EQ(commands, 1);
    EXPECT_FALSE(shownFlag);
    EXPECT_TRUE(bar.IsHidden);
    // Hidden means moved up by its own height of 57, just out of the window.
    EXPECT_EQ(bar.Top(), -57);

    // Without a window handler the bar hides itself.
    ToolbarTestWindow plain(numberedItems(), true);
    plain.open();
    responder.press("Hide Toolbar");
    EXPECT_TRUE(plain.ToolbarCanvas->ShowViewCM(0, 0));
    EXPECT_TRUE(plain.ToolbarCanvas->IsHidden);
    EXPECT_EQ(plain.ToolbarCanvas->Top(), -57);
}

TEST(ToolbarHide, HidingTwiceAndShowingOnceLeavesTheBarShown)
{
    ToolbarTestWindow w(numberedItems(), true);
    w.open();
    OVToolbarController &bar = *w.ToolbarCanvas;

    bar.Hide(true);
    EXPECT_EQ(bar.Top(), -57);
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(w.byIndex.value(i)->Top(), -57);
    EXPECT_EQ(w.endCap->Top(), -57);
    EXPECT_EQ(w.textArea->Top(), 70);

    bar.Hide(true);
    // A second move would have put it at -114.
    EXPECT_EQ(bar.Top(), -57);

    // Hidden: a view change does nothing.
    bar.ChangeView(2);
    EXPECT_EQ(bar.Height(), 57);
    EXPECT_EQ(bar.view, 0);

    // One call shows the bar after two that hid it: hiding is a state and is not counted.
    bar.Hide(false);
    EXPECT_FALSE(bar.IsHidden);
    EXPECT_EQ(bar.Top(), 0);
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(w.byIndex.value(i)->Top(), 0);
    EXPECT_EQ(w.textArea->Top(), 70);
    // Three calls but two events, as hiding a hidden bar reports nothing.
    EXPECT_EQ(w.hiddenEvents, (QList<QPair<bool, int>> {{true, 57}, {false, 57}}));
    EXPECT_EQ(w.viewChanges, QList<int>{57});
}

TEST(ToolbarEnable, DisablingKeepsEachItemsOwnState)
{
    ToolbarTestWindow w(numberedItems(), true);
    w.open();
    OVToolbarController &bar = *w.ToolbarCanvas;
    // One item that differs from the rest shows whether enabling restores states or simply turns
    // everything on.
    w.byIndex.value(2)->setEnabled(false);

    bar.Enable(false);
    for (int i = 1; i <= 8; ++i)
        EXPECT_FALSE(w.byIndex.value(i)->Enabled()) << i;
    // A second disable must not take the states the first one made.
    bar.Enable(false);
    // Had the second disable saved the states again, all eight would have been saved as disabled
    // and would stay so here.
    bar.Enable(true);
    EXPECT_TRUE(bar.Enabled());
    EXPECT_FALSE(w.byIndex.value(2)->Enabled());
    for (int i : {1, 3, 4, 5, 6, 7, 8})
        EXPECT_TRUE(w.byIndex.value(i)->Enabled()) << i;
}

TEST(ToolbarEnable, FlexibleSpaceIsLeftAlone)
{
    ToolbarTestWindow w({{ItemSpec::Button, 1, "Save", {}}, {ItemSpec::Space, 2, {}, {}}}, true);
    w.open();
    w.byIndex.value(2)->setEnabled(false);
    w.ToolbarCanvas->Enable(false);
    w.ToolbarCanvas->Enable(true);
    EXPECT_TRUE(w.byIndex.value(1)->Enabled());
    EXPECT_FALSE(w.byIndex.value(2)->Enabled());
}

TEST(ToolbarAutoAdjust, UnanchoredControlsKeepTheirDistanceToTheBar)
{
    ToolbarTestWindow w(numberedItems(), true);
    w.open();
    w.textArea->setTop(70); // 13 below the 57-pixel bar
    w.ToolbarCanvas->AutoAdjust = true;
    w.ToolbarCanvas->ChangeView(2);
    // The bar shrinks from 57 to 21 and the distance of 13 is kept: 21 + 13 = 34.
    EXPECT_EQ(w.textArea->Top(), 34);
    EXPECT_EQ(w.byIndex.value(1)->Top(), 0);

    // Locked to the top, the control no longer follows; unlocked, it would return to 57 + 13 = 70.
    w.textArea->setLockTop(true);
    w.ToolbarCanvas->ChangeView(0);
    EXPECT_EQ(w.textArea->Top(), 34);
}

TEST(ToolbarAutoAdjust, ResizeWindowFollowsTheBarsHeight)
{
    ToolbarTestWindow w(numberedItems(), true);
    w.open();
    w.ToolbarCanvas->ResizeWindow = true;
    w.ToolbarCanvas->ChangeView(2);
    // The window starts at 300 and loses what the bar loses, 57 - 21 = 36. The next change gives
    // back 41 - 21 = 20, which leaves it 16 short.
    EXPECT_EQ(w.Height(), 300 - 36);
    w.ToolbarCanvas->ChangeView(1);
    EXPECT_EQ(w.Height(), 300 - 16);
}

TEST(ToolbarEndcapCheck, MissingEndcapRaisesTheAlertAndStops)
{
    // Counts the close events. The object has to exist before the window opens, since the missing
    // endcap closes the application.
    struct QuittingApp : Application {
        int closes = 0;
        void Event_Close() override { ++closes; }
    } application;
    TestResponder responder;
    responder.press("OK");
    ToolbarTestWindow w(numberedItems(), false);
    w.open();
    EXPECT_EQ(responder.messages(),
              QStringList {"Tessaline Pro Error: The toolbar controller either found the button index "
                           "order to be incorrect or it could not find the ToolbarEndcap."});
    EXPECT_EQ(application.closes, 1);
    EXPECT_TRUE(w.isClosed());
}

TEST(ToolbarPaint, SeparatorLineFollowsTheBarsEnabledState)
{
    ToolbarTestWindow w(numberedItems(), true);
    w.open();
    OVToolbarController &bar = *w.ToolbarCanvas;
    Color activeDark, activeLight, inactiveDark, inactiveLight;
    Carbon::themeSeparatorColors(Carbon::kThemeStateActive, activeDark, activeLight);
    Carbon::themeSeparatorColors(Carbon::kThemeStateInactive, inactiveDark, inactiveLight);
    // With equal colours the last check would pass even if the disabled bar were drawn as an
    // enabled one.
    ASSERT_NE(activeDark, inactiveDark);

    Picture shot(bar.Width(), bar.Height());
    bar.drawInto(*shot.Graphics());
    // The strip: 2 pixels high, 1 pixel above the bottom edge.
    EXPECT_EQ(shot.Pixel(100, bar.Height() - 3), activeDark);
    EXPECT_EQ(shot.Pixel(100, bar.Height() - 2), activeLight);

    bar.Enable(false);
    bar.drawInto(*shot.Graphics());
    EXPECT_EQ(shot.Pixel(100, bar.Height() - 3), inactiveDark);
}

} // namespace
