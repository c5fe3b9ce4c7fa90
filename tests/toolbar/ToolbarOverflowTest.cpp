/*
 * Checks how items that no longer fit the bar go into the endcap's menu and how a choice there
 * reaches the item it stands for. A test sets the bar's width, calls Resized, then looks at which
 * items are visible and which entries the menu has. Choices run through chooseOverflowEntry, whose
 * TestResponder picks an entry while the menu is open, and land in the window's lists of actions
 * and changes. The last tests cover the flexible space, the endcap's own look and MenuRecurse.
 */
#include "tests/toolbar/ToolbarTestSupport.h"

#include "src/toolbar/ToolbarSupport.h"

#include "platform/testing/TestResponder.h"

#include <gtest/gtest.h>

namespace {

// Item rights in view 0: Save 49, Open 92, separator 107, Case 158, the second Save 201, Find 244.
QList<ItemSpec> overflowItems()
{
    // The caption Save comes twice, and the menu button has an entry Open like button 2's caption,
    // so a lookup by text alone would find the wrong item.
    return {
        {ItemSpec::Button, 1, "Save", {}},
        {ItemSpec::Button, 2, "Open", {}},
        {ItemSpec::Separator, 3, {}, {}},
        {ItemSpec::MenuButton, 4, "Case", {"Uppercase", "Lowercase", "Wordcase", "Open"}},
        {ItemSpec::Button, 5, "Save", {}},
        {ItemSpec::Button, 6, "Find", {}},
    };
}

QStringList entryTexts(const MenuItem &menu)
{
    QStringList out;
    for (const auto &e : menu.children())
        out << e->Text();
    return out;
}

QList<int> hiddenItems(const ToolbarTestWindow &w)
{
    QList<int> out;
    // Runs over the six numbers of overflowItems. In a window lacking one of them the lookup would
    // give a null pointer.
    for (int i = 1; i <= 6; ++i) {
        if (!w.byIndex.value(i)->Visible())
            out << i;
    }
    return out;
}

// Clicks the endcap's arrow in view 0 and chooses the overflow entry at position row (and, for a
// submenu, its entry at position subRow).
void chooseOverflowEntry(ToolbarTestWindow &w, int row, int subRow = -1)
{
    TestResponder responder;
    // Rows count from 0. A failing ASSERT_EQ leaves only this handler, not the test, and the
    // handler then chooses no entry.
    responder.onRequest([row, subRow](ModalRequest &request) {
        ASSERT_EQ(request.kind, ModalRequest::Kind::ContextualMenu);
        std::shared_ptr<MenuItem> entry = request.menu->Item(row);
        request.chosen = subRow < 0 ? entry : entry->Item(subRow);
    });
    EXPECT_TRUE(w.endCap->Event_MouseDown(10, 28));
    w.endCap->Event_MouseUp(10, 28);
}

class ToolbarOverflow : public ::testing::Test {
protected:
    void SetUp() override
    {
        w = std::make_unique<ToolbarTestWindow>(overflowItems(), true, 700);
        w->open();
        bar = w->ToolbarCanvas;
        bar->Resized();
    }
    void narrowTo(int width)
    {
        bar->setWidth(width);
        bar->Resized();
    }

    std::unique_ptr<ToolbarTestWindow> w;
    OVToolbarController *bar = nullptr;
};

TEST_F(ToolbarOverflow, EverythingFitsOnAWideBar)
{
    EXPECT_TRUE(hiddenItems(*w).isEmpty());
    EXPECT_FALSE(w->endCap->Visible());
    EXPECT_EQ(w->endCap->menu->Count(), 0);
    EXPECT_FALSE(bar->blnInitial);
    EXPECT_EQ(bar->oldWidth, 700);
}

TEST_F(ToolbarOverflow, NarrowingHidesItemsFromTheRightIntoTheMenu)
{
    narrowTo(200); // items must end 16 pixels before 200
    // The limit is 200 - 16 = 184: Case ends at 158 and stays, the second Save ends at 201 and
    // goes, and Find after it.
    EXPECT_EQ(hiddenItems(*w), (QList<int> {5, 6}));
    EXPECT_TRUE(w->endCap->Visible());
    EXPECT_EQ(w->endCap->Left(), 178);
    EXPECT_EQ(entryTexts(*w->endCap->menu), (QStringList {"Save", "Find"}));

    narrowTo(120);
    // Now the limit is 104: Open ends at 92 and stays, the separator ends at 107 and goes with all
    // that follows.
    EXPECT_EQ(hiddenItems(*w), (QList<int> {3, 4, 5, 6}));
    EXPECT_EQ(entryTexts(*w->endCap->menu), (QStringList {"-", "Case", "Save", "Find"}));
    // The menu button's own menu is the submenu.
    EXPECT_EQ(w->endCap->menu->Item(1), w->item<OVToolbarMenuButton>(4)->menu);

    // Unchanged width: nothing is rebuilt, not even the menu.
    const auto menu = w->endCap->menu;
    bar->Resized();
    EXPECT_EQ(w->endCap->menu, menu);

    narrowTo(700);
    EXPECT_TRUE(hiddenItems(*w).isEmpty());
    EXPECT_FALSE(w->endCap->Visible());
    EXPECT_EQ(w->endCap->menu->Count(), 0);
}

TEST_F(ToolbarOverflow, AnEntryGoesToItsOwnItemNotToTheFirstOfThatCaption)
{
    narrowTo(200);
    chooseOverflowEntry(*w, 0); // "Save": the hidden second Save button
    EXPECT_EQ(w->actions, QList<OVToolbarButton *>{w->item<OVToolbarButton>(5)});
    chooseOverflowEntry(*w, 1);
    EXPECT_EQ(w->actions.last(), w->item<OVToolbarButton>(6));
    EXPECT_EQ(w->endCap->state, 0);
}

TEST_F(ToolbarOverflow, ASubmenuEntryGoesToItsMenuButton)
{
    narrowTo(120);
    chooseOverflowEntry(*w, 1, 2);
    ASSERT_EQ(w->changes.size(), 1);
    EXPECT_EQ(w->changes[0].first, w->item<OVToolbarMenuButton>(4));
    EXPECT_EQ(w->changes[0].second, (QPair<QString, int>("Wordcase", 2)));
    EXPECT_EQ(w->menuMouseDowns, 0);

    // An entry that reads like a push button's caption still belongs to the menu button.
    chooseOverflowEntry(*w, 1, 3);
    EXPECT_EQ(w->changes.last().second, (QPair<QString, int>("Open", 3)));
    EXPECT_TRUE(w->actions.isEmpty());
}

TEST_F(ToolbarOverflow, PopsUpBesideTheEndcapOnlyFromTheArrow)
{
    narrowTo(200);
    TestResponder responder;
    responder.cancel();
    EXPECT_TRUE(w->endCap->Event_MouseDown(10, 28));
    w->endCap->Event_MouseUp(10, 28);
    ASSERT_EQ(responder.shown().size(), 1);
    EXPECT_EQ(responder.shown()[0].buttons, (QStringList {"Save", "Find"}));
    EXPECT_EQ(ToolbarSupport::lastPopUpPoint(),
              QPoint(w->Left() + w->endCap->Left() + 19 + 1, w->Top() + w->endCap->Top() + 25));

    // The arrow's icon is 14 by 9 at (5, 24). Columns 4 and 19 and row 34 lie outside it, and row
    // 24, its first, counts as outside too. The press is still accepted, but no second menu opens.
    for (QPoint miss : {QPoint(4, 28), QPoint(19, 28), QPoint(10, 24), QPoint(10, 34)})
        EXPECT_TRUE(w->endCap->Event_MouseDown(miss.x(), miss.y()));
    EXPECT_EQ(responder.shown().size(), 1);
}

TEST_F(ToolbarOverflow, DisabledItemsGiveDisabledEntries)
{
    // Disabled before the narrowing, because the entries are made when Resized meets a new width;
    // the same width rebuilds nothing.
    w->item<OVToolbarButton>(6)->enable(false);
    narrowTo(200);
    EXPECT_TRUE(w->endCap->menu->Item(0)->Enabled());
    EXPECT_FALSE(w->endCap->menu->Item(1)->Enabled());
}

TEST_F(ToolbarOverflow, AnItemTheOwnerHidIsNeverShownAgain)
{
    narrowTo(200);
    // Button 6 is already hidden for lack of room when its owner hides it. The two reasons have to
    // be kept apart, or the wide bar would bring it back.
    w->item<OVToolbarButton>(6)->visibility(false);
    narrowTo(120);
    EXPECT_EQ(entryTexts(*w->endCap->menu), (QStringList {"-", "Case", "Save"}));
    narrowTo(700);
    EXPECT_EQ(hiddenItems(*w), QList<int>{6});
    EXPECT_FALSE(w->endCap->Visible());
}

TEST(ToolbarFlexibleSpace, TakesTheRoomTheItemsAfterItLeave)
{
    ToolbarTestWindow w({{ItemSpec::Button, 1, "Save", {}},
                         {ItemSpec::Space, 2, {}, {}},
                         {ItemSpec::Button, 3, "Find", {}}},
                        true, 400);
    w.open();
    OVToolbarItem *space = w.byIndex.value(2);
    EXPECT_EQ(space->Width(), 0); // nobody answers its width
    EXPECT_EQ(space->Left(), 50);
    w.ToolbarCanvas->Resized();
    // Find takes 42 and the endcap's room 19, so the space gets 400 - 42 - 19 - 50 = 289; Find
    // then starts at 339 and ends at 381.
    EXPECT_EQ(space->Width(), 400 - 42 - 19 - 50);
    EXPECT_EQ(w.byIndex.value(3)->Left(), 50 + space->Width());
    EXPECT_FALSE(w.endCap->Visible());

    w.ToolbarCanvas->setWidth(100);
    w.ToolbarCanvas->Resized();
    // 100 - 42 - 19 - 50 is -11, and the width stops at 0. Find would then end at 92, past the
    // limit of 100 - 16 = 84.
    EXPECT_EQ(space->Width(), 0);
    EXPECT_FALSE(w.byIndex.value(3)->Visible());
    EXPECT_EQ(entryTexts(*w.endCap->menu), QStringList{"Find"});
}

TEST(ToolbarEndcap, IsNineteenWideAndOpensHiddenWithItsArrow)
{
    ToolbarTestWindow w({{ItemSpec::Button, 1, "Save", {}}}, true);
    w.open();
    EXPECT_EQ(w.endCap->caption, "End Cap");
    EXPECT_EQ(w.endCap->GetSWidth(), 19);
    ASSERT_TRUE(w.endCap->icon);
    EXPECT_EQ(w.endCap->icon->Width(), 14);
    EXPECT_EQ(w.endCap->icon->Height(), 9);
    // Hidden, enabling changes nothing.
    EXPECT_FALSE(w.endCap->Visible());
    w.endCap->enable(false);
    EXPECT_TRUE(w.endCap->Enabled());
    // The arrow is drawn at (5, 24) in view 0.
    w.endCap->setVisible(true);
    w.endCap->normal();
    bool ink = false;
    for (int x = 5; x < 19; ++x)
        ink = ink || w.endCap->buffer->Pixel(x, 24) != Color(255, 255, 255);
    EXPECT_TRUE(ink);
    for (int x = 0; x < 19; ++x)
        EXPECT_EQ(w.endCap->buffer->Pixel(x, 23), Color(255, 255, 255)) << x;
}

TEST(ToolbarEndcap, MenuRecurseFindsTheFirstEqualEntryDepthFirst)
{
    auto root = std::make_shared<MenuItem>("root");
    auto sub = std::make_shared<MenuItem>("Sub");
    auto inner = std::make_shared<MenuItem>("Black");
    sub->Append(inner);
    root->Append(sub);
    root->Append(std::make_shared<MenuItem>("black"));
    const MenuItem target("BLACK");
    // Both "Black" under Sub and "black" at the top level match, as case is ignored. Sub comes
    // first and is searched to its end before the next entry, so the inner one is returned.
    EXPECT_EQ(OVToolbarEndcap::MenuRecurse(root, target), inner);
    const MenuItem tagged("Black");
    auto other = std::make_shared<MenuItem>("Black");
    other->setTag(7);
    EXPECT_EQ(OVToolbarEndcap::MenuRecurse(other, tagged), nullptr);
}

} // namespace
