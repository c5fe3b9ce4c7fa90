/*
 * Drives the toolbar's push buttons, menu buttons and separators through their mouse events and
 * compares what the owner's handlers recorded and what was drawn. Each test builds and opens its
 * own ToolbarTestWindow, fetches an item by its number and calls the item's methods directly, so
 * no real pointer is needed. The state field is watched in most of them: 2 is pressed, 0 at rest.
 * Two tests change settings that outlive their window, the Gestalt answer and the screen ratio,
 * and put them back at the end.
 */
#include "tests/toolbar/ToolbarTestSupport.h"

#include "src/toolbar/ToolbarSupport.h"

#include "platform/carbon/Gestalt.h"
#include "platform/testing/TestResponder.h"

#include <gtest/gtest.h>

namespace {

// One press at (10, 10) followed by a release at (x, y). The width is read from the open button,
// so -1 stands for it here and is replaced inside the test.
struct ReleaseCase {
    const char *where;
    int x; // -1: the button's width
    int y;
    bool fires;
};

class ToolbarButtonRelease : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(ToolbarButtonRelease, FiresOnlyOnAReleaseInside)
{
    const ReleaseCase rc = GetParam();
    ToolbarTestWindow w(numberedItems(), true);
    w.open();
    auto *save = w.item<OVToolbarButton>(1);
    ASSERT_TRUE(save);

    EXPECT_TRUE(save->Event_MouseDown(10, 10));
    EXPECT_EQ(save->state, 2);
    const int x = rc.x < 0 ? save->Width() : rc.x;
    save->Event_MouseUp(x, rc.y);
    EXPECT_EQ(w.actions.size(), rc.fires ? 1 : 0);
    // An inside release leaves the button at 1, an outside one at 0; the MouseUp event reaches the
    // owner in both cases.
    EXPECT_EQ(save->state, rc.fires ? 1 : 0);
    EXPECT_EQ(w.mouseUps, 1);
}

// The borders count as outside: 0 fails and 1 passes on the left and top, and on the right x equal
// to the width already fails.
INSTANTIATE_TEST_SUITE_P(Releases, ToolbarButtonRelease,
                         ::testing::Values(ReleaseCase {"inside", 10, 10, true},
                                           ReleaseCase {"inside near the corner", 1, 1, true},
                                           ReleaseCase {"left edge", 0, 10, false},
                                           ReleaseCase {"top edge", 10, 0, false},
                                           ReleaseCase {"right edge", -1, 10, false},
                                           ReleaseCase {"outside", 200, 10, false}),
                         [](const auto &info) {
                             // GoogleTest takes only letters, digits and underscores in a case
                             // name, so the spaces go: "left edge" becomes "leftedge".
                             QString name = QString::fromLatin1(info.param.where);
                             return name.remove(' ').toStdString();
                         });

TEST(ToolbarButton, DraggingOutAndBackSwitchesTheLookWithoutEvents)
{
    ToolbarTestWindow w(numberedItems(), true);
    w.open();
    auto *save = w.item<OVToolbarButton>(1);
    int drags = 0;
    // Of the three drags below, the first two cross the border and change the state, 2 to 1 and
    // back to 2; only the third, which stays inside, is expected to reach this counter.
    save->onMouseDrag = [&](int, int) { ++drags; };
    save->Event_MouseDown(10, 10);
    save->Event_MouseDrag(100, 10);
    EXPECT_EQ(save->state, 1);
    save->Event_MouseDrag(10, 10);
    EXPECT_EQ(save->state, 2);
    save->Event_MouseDrag(12, 12);
    EXPECT_EQ(drags, 1);
    save->Event_MouseUp(10, 10);
    EXPECT_EQ(w.actions, QList<OVToolbarButton *>{save});
}

TEST(ToolbarButton, SendActionFiresWithoutPressing)
{
    ToolbarTestWindow w(numberedItems(), true);
    w.open();
    auto *find = w.item<OVToolbarButton>(8);
    find->SendAction();
    EXPECT_EQ(w.actions, QList<OVToolbarButton *>{find});
    EXPECT_EQ(find->state, 0);
}

TEST(ToolbarButton, PressedLookDarkensTheIcon)
{
    ToolbarTestWindow w(numberedItems(), true);
    w.open();
    auto *save = w.item<OVToolbarButton>(1);
    // The owner's icon is white; pressed, black shows through the grey-135 mask.
    const Color idle = save->drawIcon()->Pixel(5, 5);
    save->state = 2;
    const Color pressed = save->drawIcon()->Pixel(5, 5);
    EXPECT_EQ(idle, Color(255, 255, 255));
    EXPECT_NEAR(pressed.Red, 135, 2);
    save->setEnabled(false);
    EXPECT_EQ(save->drawIcon(), save->iconDisabled);
}

TEST(ToolbarMenuButton, PopsItsMenuAtThePointAndReportsTheChoice)
{
    ToolbarTestWindow w(numberedItems(), true, 700, 1);
    w.open();
    auto *caseButton = w.item<OVToolbarMenuButton>(4);
    ASSERT_TRUE(caseButton);
    ASSERT_EQ(caseButton->Width(), 50);

    TestResponder responder;
    // The answer is set up first because the menu opens and closes inside Event_MouseDown: the
    // choice is already recorded when that call returns.
    responder.press("Lowercase");
    EXPECT_TRUE(caseButton->Event_MouseDown(10, 10));
    // A 32 by 32 icon in a 50-pixel button in view 1: icon at (5, 4), the menu 4 pixels below it.
    EXPECT_EQ(caseButton->getPictX(), 5);
    EXPECT_EQ(ToolbarSupport::lastPopUpPoint(),
              QPoint(w.Left() + caseButton->Left() + 5, w.Top() + caseButton->Top() + 40));
    ASSERT_EQ(w.changes.size(), 1);
    EXPECT_EQ(w.changes[0].first, caseButton);
    EXPECT_EQ(w.changes[0].second, (QPair<QString, int>("Lowercase", 1)));
    EXPECT_EQ(w.menuMouseDowns, 1);
    // The button stays pressed after its menu has closed, until the release resets it, here from a
    // point outside.
    EXPECT_EQ(caseButton->state, 2);
    caseButton->Event_MouseUp(200, 200);
    EXPECT_EQ(caseButton->state, 0);

    // Dismissed: no Change, the owner's MouseDown still follows.
    responder.cancel();
    caseButton->Event_MouseDown(10, 10);
    EXPECT_EQ(w.changes.size(), 1);
    EXPECT_EQ(w.menuMouseDowns, 2);
    caseButton->Event_MouseUp(10, 10);

    // Text only: below the caption.
    w.ToolbarCanvas->ChangeView(2);
    responder.press("Sentencecase");
    caseButton->Event_MouseDown(5, 5);
    EXPECT_EQ(ToolbarSupport::lastPopUpPoint(),
              QPoint(w.Left() + caseButton->Left() + caseButton->getPictX(), w.Top() + caseButton->Top() + 23));
    EXPECT_EQ(w.changes.last().second, (QPair<QString, int>("Sentencecase", 3)));
}

TEST(ToolbarMenuButton, ArrowSitsBesideTheIcon)
{
    ToolbarTestWindow w(numberedItems(), true, 700, 1);
    w.open();
    auto *caseButton = w.item<OVToolbarMenuButton>(4);
    caseButton->normal();
    // The arrow's top row at (38, 30): the picture's ink shows on the buffer there.
    const Color arrowInk = caseButton->buffer->Pixel(38, 30);
    EXPECT_NE(arrowInk, Color(255, 255, 255));
    // The icon takes columns 5 to 36 (5 + 32 = 37), so 37 is the empty column between it and the
    // arrow.
    EXPECT_EQ(caseButton->buffer->Pixel(37, 30), Color(255, 255, 255));
}

// Expected look of a separator in one view. Dots start at row 3 and come every third row, so the
// count is lastDot / 3: 51 / 3 = 17 in view 0. The last row there gets none: 54 would be next in
// 55 rows.
struct DotCase {
    int view;
    int height;
    int column;
    int width;
    int dots;
    int lastDot;
};

class ToolbarSeparatorDots : public ::testing::TestWithParam<DotCase> {};

TEST_P(ToolbarSeparatorDots, DrawsOneDotInThreeInItsColumn)
{
    const DotCase dc = GetParam();
    ToolbarTestWindow w(numberedItems(), true, 700, dc.view);
    w.open();
    auto *separator = w.item<OVToolbarSeparator>(3);
    ASSERT_TRUE(separator);
    EXPECT_EQ(separator->Height(), dc.height);
    EXPECT_EQ(separator->Width(), dc.width);
    separator->normal();
    QList<int> rows;
    EXPECT_EQ(pixelsInColumn(*separator->buffer, dc.column, Color(127, 127, 127), &rows), dc.dots);
    // first() and last() need a non-empty list, so the test stops here when no dot was found.
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.first(), 3);
    EXPECT_EQ(rows.last(), dc.lastDot);
    for (int x = 0; x < separator->buffer->Width(); ++x) {
        if (x != dc.column) {
            EXPECT_EQ(pixelsInColumn(*separator->buffer, x, Color(127, 127, 127)), 0) << x;
        }
    }
    // The control shows the dots too.
    Picture shot(separator->Width(), separator->Height());
    separator->drawInto(*shot.Graphics());
    EXPECT_EQ(pixelsInColumn(shot, dc.column, Color(127, 127, 127)), dc.dots);
}

INSTANTIATE_TEST_SUITE_P(Views, ToolbarSeparatorDots,
                         ::testing::Values(DotCase {0, 55, 7, 14, 17, 51},
                                           DotCase {1, 39, 6, 11, 12, 36},
                                           DotCase {2, 19, 7, 14, 5, 15}));

TEST(ToolbarSeparator, WithoutAquaDrawsTheThemeSeparatorInstead)
{
    // The answer is set before the window exists and outlives it. The checks below are all EXPECT,
    // so one that fails still lets the test reach the reset at its end.
    Carbon::setGestaltAnswer("sysv", 0x0FFF);
    ToolbarTestWindow w(numberedItems(), true);
    w.open();
    auto *separator = w.item<OVToolbarSeparator>(3);
    separator->normal();
    EXPECT_EQ(pixelsInColumn(*separator->buffer, 7, Color(127, 127, 127)), 0);
    // Window coordinates: the separator's left, 6 below its top, its width, 8 less than its height.
    EXPECT_EQ(separator->rect.left, separator->Left());
    EXPECT_EQ(separator->rect.top, separator->Top() + 6);
    // With the height of 55 in view 0 the rectangle runs from 6 to 53 below the top: 6 + (55 - 8)
    // = 53, which is the height less 2.
    EXPECT_EQ(separator->rect.bottom, separator->Top() + separator->Height() - 2);
    EXPECT_EQ(separator->rect.right, separator->Left() + separator->Width());
    Carbon::resetGestaltAnswers();
}

TEST(ToolbarSeparator, TakesNoPress)
{
    ToolbarTestWindow w(numberedItems(), true);
    w.open();
    auto *separator = w.item<OVToolbarSeparator>(3);
    EXPECT_FALSE(separator->Event_MouseDown(5, 5));
    EXPECT_EQ(separator->state, 0);
    EXPECT_EQ(separator->caption, "-");
}

} // namespace

namespace {

// True when some 2 x 2 block of stored pixels is not of one colour: detail a 1x drawing enlarged
// pixel by pixel cannot have.
bool hasDetailBelowOnePixel(const QImage &image, const QRect &area)
{
    // Blocks are counted from the area's corner, so the area must start at even coordinates for a
    // block to cover one enlarged pixel. QRect's bottom() and right() are the last row and column
    // inside, and the + 1 keeps the block's second half within them.
    for (int y = area.top(); y + 1 <= area.bottom(); y += 2)
        for (int x = area.left(); x + 1 <= area.right(); x += 2) {
            const QRgb p = image.pixel(x, y);
            if (image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p || image.pixel(x + 1, y + 1) != p)
                return true;
        }
    return false;
}

} // namespace

// On a screen of ratio 2 a button is drawn at twice the pixels: its icon, from a 2x drawing, and its
// caption stay sharp instead of being a 1x picture enlarged.
TEST(ToolbarButton, OnAHiDPIScreenTheButtonIsDrawnAtTheDevicePixelRatio)
{
    // The ratio is set before the window is built, and the inner block destroys the window before
    // the ratio goes back to 0.
    Picture::setScreenRatio(2);
    {
        ToolbarTestWindow w(numberedItems(), true);
        auto *save = w.item<OVToolbarButton>(1);
        // Takes the place of the handler the window's constructor set, so it has to give icon,
        // caption and number itself, and be in place before open() runs it.
        save->onOpen = [save] {
            save->icon = NewPicture(32, 32, 32, 2); // as fromResource gives a "@2x" drawing
            save->icon->Graphics()->setForeColor(Color(0, 0, 160));
            save->icon->Graphics()->FillOval(3, 3, 25, 25);
            save->caption = QStringLiteral("Save");
            save->itemIndex = 1;
        };
        w.open();
        save->normal();
        const std::shared_ptr<Picture> shown = save->surface();
        EXPECT_EQ(shown->DevicePixelRatio(), 2);
        EXPECT_EQ(shown->image().size(), QSize(2 * save->Width(), 2 * save->Height()));
        const QImage &pixels = shown->image();
        // getPictX and getPictY count in the button's own units, the image in device pixels, hence
        // the doubling. Pixel 32 of the icon is unit 16, well inside the oval that spans 3 to 28.
        const int iconX = 2 * save->getPictX(), iconY = 2 * save->getPictY();
        EXPECT_EQ(pixels.pixel(iconX + 32, iconY + 32), qRgb(0, 0, 160)); // the oval's middle
        EXPECT_TRUE(hasDetailBelowOnePixel(pixels, QRect(iconX, iconY, 64, 64))) << "the icon was enlarged";
        EXPECT_TRUE(hasDetailBelowOnePixel(pixels, QRect(0, 2 * 40, pixels.width(), 2 * 14))) << "the caption was enlarged";
        // The pressed and disabled looks are made at the ratio too.
        EXPECT_EQ(save->iconDown->DevicePixelRatio(), 2);
        EXPECT_EQ(save->iconDown->Width(), 32);
    }
    Picture::setScreenRatio(0);
}
