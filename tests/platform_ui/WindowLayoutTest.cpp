/*
 * Checks how a window places its controls and moves them when its size changes. One window
 * subclass, built through applyLayout and add, gives the tests a common layout of 400 x 300, and
 * the expected rectangles follow from its numbers. Results are read in two ways: the position a
 * control reports, and the position its Qt widget really has inside the content area. Further
 * tests cover tab pages, lookup by name and index, size events, the title and a menu bar.
 */
#include "platform/ui/Canvas.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/TabPanel.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A window laid out like the application's: a fixed control, one stretching on all four edges,
// one kept in the bottom-right corner, one kept at the right edge only, a hidden buffer at a
// negative position, a group box with a child, a tab panel with a control on each page and a
// control array with gaps.
class LayoutWindow : public Window {
public:
    // The order of the add calls matters: the registry test expects fixed at position 0 and
    // Label[13] at position 12. The group box and the tab panel come before the controls that name
    // them as parent, since those pointers must be set by then.
    LayoutWindow()
    {
        applyLayout({.Title = "Layout", .Width = 400, .Height = 300, .MinWidth = 200,
                     .MinHeight = 150, .MaxWidth = 800, .MaxHeight = 600, .Visible = false});
        fixed = add<Canvas>({.Name = "fixed", .Left = 10, .Top = 10, .Width = 50, .Height = 20});
        // Leaves 10 pixels at the left and right and 60 at the bottom (300 - 40 - 200); these gaps
        // stay the same when the window is resized.
        stretch = add<Canvas>({.Name = "stretch", .Left = 10, .Top = 40, .Width = 380, .Height = 200,
                               .LockLeft = true, .LockTop = true, .LockRight = true, .LockBottom = true});
        corner = add<PushButton>({.Name = "corner", .Left = 320, .Top = 270, .Width = 70, .Height = 20,
                                  .LockRight = true, .LockBottom = true});
        rightOnly = add<Canvas>({.Name = "rightOnly", .Left = 300, .Top = 5, .Width = 90, .Height = 10,
                                 .LockTop = true, .LockRight = true});
        hiddenBuffer = add<StaticText>({.Name = "hiddenBuffer", .Left = -90, .Top = -96, .Width = 40,
                                        .Height = 20});
        group = add<GroupBox>({.Name = "group", .Left = 20, .Top = 250, .Width = 200, .Height = 45});
        inGroup = add<CheckBox>({.Name = "inGroup", .Left = 30, .Top = 270, .Width = 100, .Height = 20,
                                 .Parent = group});
        tabs = add<TabPanel>({.Name = "tabs", .Left = 230, .Top = 100, .Width = 160, .Height = 100});
        tabs->setCaptions({"One", "Two"});
        onPage0 = add<Canvas>({.Name = "onPage0", .Left = 240, .Top = 140, .Width = 20, .Height = 20,
                               .Parent = tabs, .PanelIndex = 0});
        onPage1 = add<Canvas>({.Name = "onPage1", .Left = 240, .Top = 140, .Width = 20, .Height = 20,
                               .Parent = tabs, .PanelIndex = 1});
        // Index 13 puts its label at 10 + 30 * 13 = 400, just past the right edge of the content;
        // indexes 2 to 12 stay empty for the registry test.
        for (int i : {0, 1, 13})
            add(Label, {.Name = "Label", .Index = i, .Left = 10 + 30 * i, .Top = 280, .Width = 25,
                        .Height = 15});
    }

    Canvas *fixed = nullptr;
    Canvas *stretch = nullptr;
    PushButton *corner = nullptr;
    Canvas *rightOnly = nullptr;
    StaticText *hiddenBuffer = nullptr;
    GroupBox *group = nullptr;
    CheckBox *inGroup = nullptr;
    TabPanel *tabs = nullptr;
    Canvas *onPage0 = nullptr;
    Canvas *onPage1 = nullptr;
    ControlArray<StaticText> Label;
};

QRect bounds(const Control *c) { return QRect(c->Left(), c->Top(), c->Width(), c->Height()); }

// Where the control's widget really lies, in content coordinates.
QRect shownAt(const Window &w, const Control *c)
{
    // mapTo() walks up the parents to the content widget, so a widget nested in a group box gives
    // coordinates that can be compared with bounds().
    const QWidget *widget = c->qtWidget();
    return QRect(widget->mapTo(w.contentWidget(), QPoint(0, 0)), widget->size());
}

TEST(WindowLayout, ControlsStartWhereTheLayoutPutsThem)
{
    LayoutWindow w;
    EXPECT_EQ(w.Width(), 400);
    EXPECT_EQ(w.Height(), 300);
    EXPECT_EQ(w.Title(), "Layout");
    EXPECT_EQ(bounds(w.fixed), QRect(10, 10, 50, 20));
    EXPECT_EQ(bounds(w.hiddenBuffer), QRect(-90, -96, 40, 20));
    EXPECT_EQ(shownAt(w, w.hiddenBuffer), QRect(-90, -96, 40, 20));
    // A child of a group box is given in window coordinates and shown there.
    EXPECT_EQ(bounds(w.inGroup), QRect(30, 270, 100, 20));
    EXPECT_EQ(shownAt(w, w.inGroup), QRect(30, 270, 100, 20));
    EXPECT_EQ(w.inGroup->qtWidget()->parentWidget(), w.group->qtWidget());
}

struct ResizeCase {
    int width, height;
    QRect fixed, stretch, corner, rightOnly;
};

class WindowResize : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(WindowResize, AnchoredControlsFollowTheEdges)
{
    const ResizeCase c = GetParam();
    LayoutWindow w;
    w.open();
    w.setWidth(c.width);
    w.setHeight(c.height);
    EXPECT_EQ(bounds(w.fixed), c.fixed);
    EXPECT_EQ(bounds(w.stretch), c.stretch);
    EXPECT_EQ(bounds(w.corner), c.corner);
    EXPECT_EQ(bounds(w.rightOnly), c.rightOnly);
    EXPECT_EQ(shownAt(w, w.stretch), c.stretch);
    EXPECT_EQ(shownAt(w, w.corner), c.corner);
}

// The expected numbers come from the difference to 400 x 300. Asked for 50 x 20, the window stops
// at 200 x 150, a change of -200 and -150: the corner button goes from 320, 270 to 120, 120 and
// the stretching control from 380 x 200 to 180 x 50.
INSTANTIATE_TEST_SUITE_P(
    Sizes, WindowResize,
    ::testing::Values(
        // Larger: the stretching control grows by the difference, the corner button keeps its
        // distance to the right and bottom edges, the right-locked one moves only sideways.
        ResizeCase {500, 350, {10, 10, 50, 20}, {10, 40, 480, 250}, {420, 320, 70, 20}, {400, 5, 90, 10}},
        // Smaller.
        ResizeCase {300, 200, {10, 10, 50, 20}, {10, 40, 280, 100}, {220, 170, 70, 20}, {200, 5, 90, 10}},
        // Below the minimum: the window stops at 200 x 150.
        ResizeCase {50, 20, {10, 10, 50, 20}, {10, 40, 180, 50}, {120, 120, 70, 20}, {100, 5, 90, 10}},
        // Above the maximum: stops at 800 x 600.
        ResizeCase {5000, 5000, {10, 10, 50, 20}, {10, 40, 780, 500}, {720, 570, 70, 20}, {700, 5, 90, 10}}));

TEST(WindowLayout, ShrinkingAndGrowingAgainGivesTheSameLayout)
{
    LayoutWindow w;
    // At 200 x 150 the stretching control is down to 180 x 50; growing back must restore 380 x 200
    // exactly, with no drift from the step between.
    w.setBounds(50, 60, 200, 150);
    w.setBounds(50, 60, 400, 300);
    EXPECT_EQ(bounds(w.stretch), QRect(10, 40, 380, 200));
    EXPECT_EQ(bounds(w.corner), QRect(320, 270, 70, 20));
    EXPECT_EQ(w.Left(), 50);
    EXPECT_EQ(w.Top(), 60);
}

TEST(WindowLayout, GeometrySetInCodeIsTheNewBaseForAnchoring)
{
    LayoutWindow w;
    // With its left edge at 100 the button ends at 170, which is 230 pixels from the right edge of
    // a window 400 wide. At 450 the same distance gives 450 - 230 - 70 = 150.
    w.corner->setLeft(100);
    w.setWidth(450);
    EXPECT_EQ(w.corner->Left(), 150);
    EXPECT_EQ(w.corner->Width(), 70);
}

TEST(WindowLayout, MovingAGroupBoxMovesItsChildren)
{
    LayoutWindow w;
    // The box goes up from 250 to 200, so its child must go up by the same 50, from 270 to 220.
    w.group->setTop(200);
    EXPECT_EQ(bounds(w.inGroup), QRect(30, 220, 100, 20));
    EXPECT_EQ(shownAt(w, w.inGroup), QRect(30, 220, 100, 20));
}

TEST(WindowLayout, TabPageControlsShowOnlyWithTheirPage)
{
    LayoutWindow w;
    // isVisible() is false for a widget whose window is hidden, so the window must be shown before
    // the two pages can be told apart.
    w.Show();
    EXPECT_EQ(w.tabs->Value(), 0);
    EXPECT_TRUE(w.onPage0->qtWidget()->isVisible());
    EXPECT_FALSE(w.onPage1->qtWidget()->isVisible());
    int changes = 0;
    w.tabs->onChange = [&] { ++changes; };
    w.tabs->setValue(1);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(w.onPage0->qtWidget()->isVisible());
    EXPECT_TRUE(w.onPage1->qtWidget()->isVisible());
    EXPECT_TRUE(w.onPage0->Visible()); // its own setting is unchanged
    w.Close();
}

TEST(WindowLayout, RegistryFindsControlsByNameAndArrayIndex)
{
    LayoutWindow w;
    EXPECT_EQ(w.FindControl("corner"), w.corner);
    EXPECT_EQ(w.Find<PushButton>("corner"), w.corner);
    // The name matches but the type does not, which gives null, not a wrongly cast pointer.
    EXPECT_EQ(w.Find<Canvas>("corner"), nullptr);
    EXPECT_EQ(w.FindControl("nothing"), nullptr);
    EXPECT_EQ(w.FindControl("Label", 13), w.Label[13]);
    EXPECT_EQ(w.FindControl("Label"), nullptr); // an array member needs its index
    EXPECT_EQ(w.Label[13]->Index(), 13);
    EXPECT_EQ(w.Label[5], nullptr);
    EXPECT_EQ(w.Label.indexes(), QList<int>({0, 1, 13}));
    EXPECT_EQ(w.corner->Index(), -1);
    // Layout order.
    ASSERT_EQ(w.ControlCount(), 13);
    EXPECT_EQ(w.ControlAt(0), w.fixed);
    EXPECT_EQ(w.ControlAt(12), w.Label[13]);
    EXPECT_EQ(w.ControlAt(13), nullptr);
    EXPECT_EQ(w.corner->Window(), &w);
}

TEST(WindowLayout, ResizedRunsForEverySizeChangeOnceTheWindowOpens)
{
    class Counting : public LayoutWindow {
    public:
        void Event_Open() override { setWidth(420); }
        void Event_Resized() override { sizes << QSize(Width(), Height()); }
        QList<QSize> sizes;
    } w;
    w.setWidth(410); // still being made: no event
    EXPECT_TRUE(w.sizes.isEmpty());
    w.open();
    w.setHeight(250);
    w.setHeight(250); // no change, no event
    w.setWidth(10);   // held at the minimum
    // Opening gives one entry, from the 420 set in Event_Open; the 410 set before leaves none. The
    // last width is recorded as 200, the minimum, not as the 10 asked for.
    EXPECT_EQ(w.sizes, QList<QSize>({{420, 300}, {420, 250}, {200, 250}}));
}

TEST(WindowLayout, TitleAndModifiedMark)
{
    LayoutWindow w;
    w.setTitle("Chapter & Verse");
    EXPECT_EQ(w.Title(), "Chapter & Verse");
    EXPECT_FALSE(w.Modified());
    w.setModified(true);
    EXPECT_TRUE(w.Modified());
    EXPECT_TRUE(w.qtWidget()->isWindowModified());
}

TEST(WindowLayout, AMenuBarAddsToTheFrameNotToTheContentArea)
{
    LayoutWindow w;
    w.Show();
    auto *bar = new QMenuBar;
    bar->addMenu("File");
    // The main window takes ownership of the bar, so it is not deleted here.
    w.qtMainWindow()->setMenuBar(bar);
    // Qt applies layout changes through posted events, which must be handled before the sizes are
    // read.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.Width(), 400);
    EXPECT_EQ(w.Height(), 300);
    EXPECT_EQ(w.contentWidget()->size(), QSize(400, 300));
    EXPECT_GT(w.qtWidget()->height(), 300);
    EXPECT_EQ(bounds(w.corner), QRect(320, 270, 70, 20));
    w.Close();
}

} // namespace
