/*
 * Drives the splitter of a document window with presses, drags and releases, then checks where the
 * list, buttons, bar and text area stand. A drag only moves the guides, held in oldColumn and
 * oldX; the release lays the columns out there, while a press shorter than ten ticks toggles the
 * collapsed list. The fixture sets the tick clock and catches the names of played sounds, so hold
 * times are exact and clicks can be counted.
 */
#include "SectionsTestSupport.h"

#include "src/document/canvasIconClass.h"
#include "src/shared/AppState.h"
#include "src/shared/PreferenceValues.h"

#include "platform/core/Ticks.h"
#include "platform/system/Sound.h"
#include "platform/ui/Canvas.h"

namespace {

// Where list, buttons, splitter and text area stand.
struct Columns {
    int listLeft, listWidth, buttonLeft, barLeft, textLeft, textWidth;
    bool operator==(const Columns &) const = default;
};

Columns columnsOf(const docWindow *w)
{
    return {w->topicsList->Left(), w->topicsList->Width(), w->sectionCanvas[3]->Left(),
            w->moveBar->Left(), w->wpText->Left(), w->wpText->Width()};
}

class SplitterTest : public SectionsTest {
protected:
    void SetUp() override
    {
        SectionsTest::SetUp();
        // Presses are timed by this clock, so a test decides through advance() whether a release
        // comes early enough to toggle, however slowly the test itself runs.
        TickClock::instance().set(100000);
        Sound::setPlayer([this](const QString &name) { played.append(name); });
        w = documentOf({QStringLiteral("A"), QStringLiteral("B")});
    }
    void TearDown() override
    {
        // The player captures this fixture, so it has to go before the fixture does.
        Sound::setPlayer(nullptr);
        TickClock::instance().resume();
        SectionsTest::TearDown();
    }

    // A press on the splitter, drags to the given x positions (splitter coordinates), and the
    // release after held ticks.
    void press(int held, std::initializer_list<int> drags = {})
    {
        // A failed ASSERT leaves press() only; the calling test goes on.
        ASSERT_TRUE(w->moveBar->onMouseDown(5, 5));
        for (int x : drags)
            w->moveBar->onMouseDrag(x, 5);
        TickClock::instance().advance(held);
        // The release point is the same whatever the drags were: the new place comes from the
        // guides.
        w->moveBar->onMouseUp(5, 5);
    }

    docWindow *w = nullptr;
    QStringList played;
};

} // namespace

TEST_F(SplitterTest, ANewWindowOpensWithTheColumnAt139)
{
    // The other places follow from the column: list width 139 - 1 = 138, text left 139 + 15 = 154.
    EXPECT_EQ(w->oldColumn, 139);
    EXPECT_EQ(w->moveBar->Left(), 139);
    EXPECT_EQ(w->topicsList->Width(), 138);
    EXPECT_EQ(w->wpText->Left(), 154);
    EXPECT_EQ(w->wpText->Left() + w->wpText->Width(), w->Width() - 5);
}

TEST_F(SplitterTest, ADragMovesOnlyTheGuidesAndTheReleaseLaysOutAtTheirPlace)
{
    const Columns before = columnsOf(w);
    ASSERT_TRUE(w->moveBar->onMouseDown(5, 5));
    w->moveBar->onMouseDrag(-300, 5);
    // Far left the guides stop where the six section buttons stay whole (the last ends at 134).
    EXPECT_EQ(w->oldColumn, 136);
    EXPECT_EQ(w->oldX, 136);
    EXPECT_EQ(columnsOf(w), before);
    TickClock::instance().advance(30);
    w->moveBar->onMouseUp(5, 5);
    EXPECT_EQ(w->moveBar->Left(), 136);
    EXPECT_EQ(w->topicsList->Width(), 135);
    EXPECT_EQ(w->wpText->Left(), 151);
    EXPECT_LE(w->sectionCanvas[5]->Left() + w->sectionCanvas[5]->Width(), w->moveBar->Left());
    EXPECT_EQ(w->wpText->Left() + w->wpText->Width(), w->Width() - 5);
    EXPECT_FALSE(w->listCollapsed);

    // Far right the guides stop at half the window's width.
    press(30, {40, 5000});
    // The last drag decides: 40 alone would give 136 + 40 = 176, then 5000 runs into the upper
    // limit.
    EXPECT_EQ(w->moveBar->Left(), w->Width() / 2);
    EXPECT_EQ(w->topicsList->Width(), w->Width() / 2 - 1);
    EXPECT_TRUE(played.isEmpty());
}

TEST_F(SplitterTest, AShortClickCollapsesAndExpandsTheListToExactlyWhereItWas)
{
    press(20, {60});
    const Columns shown = columnsOf(w);
    // The drag's x counts from the bar's left edge, without taking off the press point 5: 139 + 60
    // = 199.
    ASSERT_EQ(shown.barLeft, 199);

    press(9);
    EXPECT_TRUE(w->listCollapsed);
    // Everything moves left by the list's width of 198: the bar from 199 to 1, the text from 214
    // to 16, button 3 from 69 to -129. The list keeps its width and oldColumn its 199, so the
    // shown layout is not lost.
    EXPECT_EQ(w->moveBar->Left(), 1);
    EXPECT_EQ(w->wpText->Left(), 16);
    EXPECT_EQ(w->wpText->Width(), shown.textWidth + shown.listWidth);
    EXPECT_EQ(w->topicsList->Left(), -1 - shown.listWidth);
    EXPECT_EQ(w->topicsList->Width(), shown.listWidth);
    EXPECT_EQ(w->sectionCanvas[3]->Left(), shown.buttonLeft - shown.listWidth);
    EXPECT_EQ(w->oldColumn, 199);

    press(0);
    EXPECT_FALSE(w->listCollapsed);
    EXPECT_EQ(columnsOf(w), shown);
    for (int i = 0; i <= 5; ++i)
        EXPECT_EQ(w->sectionCanvas[i]->Left(), 3 + 22 * i);
    EXPECT_EQ(played, (QStringList{"Click", "Click"}));
}

TEST_F(SplitterTest, APressOfTenTicksOrMoreNeverToggles)
{
    const Columns before = columnsOf(w);
    // Ten is the first count that no longer toggles; the test above collapses with nine.
    press(10);
    EXPECT_FALSE(w->listCollapsed);
    EXPECT_EQ(columnsOf(w), before);

    press(5);
    ASSERT_TRUE(w->listCollapsed);
    const Columns collapsed = columnsOf(w);
    // Collapsed, a drag draws nothing and a long press changes nothing; a resize lays out nothing.
    press(40, {-100, 80});
    EXPECT_TRUE(w->listCollapsed);
    EXPECT_EQ(w->oldColumn, 139);
    EXPECT_EQ(w->oldX, 139);
    EXPECT_EQ(columnsOf(w), collapsed);
    Sections::adjustColumns(*w, 300);
    EXPECT_EQ(columnsOf(w), collapsed);
}

TEST_F(SplitterTest, TheClickSoundFollowsThePreferenceAndTheHelpTheState)
{
    GlobalsModule::isActive = true; // the info line shows nothing while the application is behind
    GlobalsModule::gClickSound = false;
    // Two toggles leave the list shown again, the state the first help text belongs to.
    press(1);
    press(1);
    EXPECT_TRUE(played.isEmpty());

    w->moveBar->onMouseEnter();
    EXPECT_EQ(w->infoText(), "Drag to change width of section list. Click to hide the Section List.");
    w->moveBar->onMouseExit();
    EXPECT_EQ(w->infoText(), "");
    press(1);
    w->moveBar->onMouseEnter();
    EXPECT_EQ(w->infoText(), "Click to show the Section List.");
    // The finger cursor (its resource, or the pointing hand standing in for it), not the arrow.
    EXPECT_NE(w->moveBar->MouseCursor().shape(), MouseCursor::Shape::Arrow);
    w->moveBar->onMouseExit();
    EXPECT_EQ(w->moveBar->MouseCursor().shape(), MouseCursor::Shape::Arrow);
}

TEST_F(SplitterTest, LayingOutKeepsTheSelectionOfTheTextArea)
{
    w->topicsList->setListIndex(1);
    w->wpText->setSelStart(3);
    w->wpText->setSelLength(4);
    Sections::adjustColumns(*w, 200);
    EXPECT_EQ(w->wpText->SelStart(), 3);
    EXPECT_EQ(w->wpText->SelLength(), 4);
    EXPECT_EQ(w->topicsList->Width(), 199);
}
