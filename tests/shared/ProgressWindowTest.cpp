/*
 * Runs the progress window through the shared instance that progressWindow::get() hands out, and
 * reads its controls directly to see what each call did. Clicks and keys are posted to Qt's event
 * queue, so they count only once a later update has handled the queue. Runs nest: a start on an
 * open window reuses it, and the window closes when the outermost run stops. After a close, get()
 * gives a new window with the layout defaults, so a reference taken earlier keeps pointing at the
 * closed one. The fixture clears this shared state around each test.
 */
#include "src/shared/progressWindow.h"

#include "platform/ui/Application.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/StaticText.h"

#include "tests/shared/QtPrinters.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

// Queues a key press as the user's keyboard would, to be handled at the next event pump.
void postKey(progressWindow &w, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    // postEvent takes ownership of an event, so these are made with new and not deleted here.
    QWidget *target = w.qtWidget();
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, modifiers, text));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, modifiers, text));
}

// Queues a left click on the middle of the control, handled like postKey's events at the next
// pump.
void postClick(Control &c)
{
    QWidget *target = c.qtWidget();
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    const QPointF global = target->mapToGlobal(at);
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    // The second button argument is what is still held after the event: the left button at the
    // press, nothing at the release.
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
}

// Closes whatever a test left open, so each test starts without a window.
void closeAll()
{
    // Nested runs need one stop for each level. The limit of 10 keeps a depth that does not fall
    // from looping forever.
    for (int i = 0; i < 10 && progressWindow::get().depth() > 0; ++i)
        progressWindow::get().stopProgress();
    // A window that get() made without a start has depth 0, so the loop passes it by and it has to
    // be closed here.
    progressWindow::get().Close();
    QCoreApplication::processEvents();
}

// The window outlives a test, so it is closed on both sides: before, for what earlier code left
// open, and after, for what this test leaves open.
class Progress : public ::testing::Test {
protected:
    void SetUp() override { closeAll(); }
    void TearDown() override { closeAll(); }
};

} // namespace

TEST_F(Progress, AFreshWindowHasTheLayoutDefaults)
{
    // No start has run, so get() alone has made this window and the values come from the layout.
    progressWindow &w = progressWindow::get();
    EXPECT_EQ(w.Title(), "Progress...");
    EXPECT_EQ(w.myLabel->Text(), "Untitled");
    EXPECT_EQ(w.Status->Text(), "Untitled");
    EXPECT_EQ(w.ProgressBar1->Value(), 0);
    EXPECT_EQ(w.ProgressBar1->Maximum(), 100);
    EXPECT_FALSE(w.gPleaseStop);
    EXPECT_FALSE(w.inited);
    EXPECT_EQ(w.Width(), 299);
    EXPECT_EQ(w.PushButton1->Caption(), "Cancel");
    EXPECT_TRUE(w.PushButton1->Cancel());
    EXPECT_FALSE(w.PushButton1->Default());
}

TEST_F(Progress, AHundredUpdates)
{
    progressWindow::get().startProgress("Find and Replace", "Initializing...", 100);
    progressWindow &w = progressWindow::get();
    EXPECT_TRUE(w.inited);
    EXPECT_EQ(w.Title(), "Find and Replace");
    // The second argument of startProgress does not show up in Status, which the start blanks from
    // its "Untitled" default.
    EXPECT_EQ(w.Status->Text(), "");
    EXPECT_EQ(w.Height(), 130);
    for (int i = 1; i <= 100; ++i) {
        progressWindow::get().updateProgress(QString("Step %1").arg(i), 1);
        // ASSERT ends the test at the first failure instead of reporting up to a hundred of them.
        ASSERT_FALSE(progressWindow::get().gPleaseStop);
    }
    EXPECT_EQ(w.ProgressBar1->Value(), 100);
    EXPECT_EQ(w.myLabel->Text(), "Step 100");
    // A step of 0 changes the label and leaves the bar at 100.
    progressWindow::get().updateProgress("Only the label", 0);
    EXPECT_EQ(w.ProgressBar1->Value(), 100);
    EXPECT_EQ(w.myLabel->Text(), "Only the label");
    progressWindow::get().stopProgress();
    // From here on w is the closed window, while the get() calls below work on a new one.
    EXPECT_TRUE(w.isClosed());
    EXPECT_EQ(progressWindow::get().ProgressBar1->Value(), 0) << "the next start works on a new window";
    EXPECT_FALSE(progressWindow::get().inited);
}

TEST_F(Progress, CancelSetsTheFlagSeenByTheFirstReadAfterAnUpdate)
{
    progressWindow::get().startProgress("Work", "", 10);
    progressWindow::get().updateProgress("one", 1);
    // The click only waits in the queue. Reading the flag does not handle events, so it stays
    // false until the next update.
    postClick(*progressWindow::get().PushButton1);
    EXPECT_FALSE(progressWindow::get().gPleaseStop) << "the click is still pending";
    progressWindow::get().updateProgress("two", 1);
    EXPECT_TRUE(progressWindow::get().gPleaseStop);
    EXPECT_FALSE(progressWindow::get().isClosed()) << "Cancel leaves the window up";
    // The update that handles the click still moves the bar: 1 + 1 = 2.
    EXPECT_EQ(progressWindow::get().ProgressBar1->Value(), 2);
    progressWindow::get().startProgress("Again", "", 10);
    EXPECT_FALSE(progressWindow::get().gPleaseStop) << "every start clears it";
}

TEST_F(Progress, CommandPeriodActsAsCancel)
{
    progressWindow::get().startProgress("Work", "", 10);
    // On macOS Qt reports the Command key as ControlModifier, which makes this Command-period
    // there.
    postKey(progressWindow::get(), Qt::Key_Period, Qt::ControlModifier, ".");
    progressWindow::get().updateProgress("one", 1);
    EXPECT_TRUE(progressWindow::get().gPleaseStop);
}

TEST_F(Progress, EscapeClosesWithoutAskingToStop)
{
    progressWindow::get().startProgress("Work", "", 10);
    // The reference is kept so that the address can be compared with the window get() makes after
    // the close.
    progressWindow &first = progressWindow::get();
    postKey(first, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    first.updateProgress("one", 1);
    EXPECT_TRUE(first.isClosed());
    EXPECT_FALSE(first.gPleaseStop);
    // No start precedes this update, so it lands on a default window: the bar goes from 0 to 3 out
    // of 100.
    progressWindow::get().updateProgress("two", 3);
    progressWindow &fresh = progressWindow::get();
    EXPECT_NE(&fresh, &first);
    EXPECT_EQ(fresh.Title(), "Progress...");
    EXPECT_EQ(fresh.ProgressBar1->Maximum(), 100);
    EXPECT_EQ(fresh.ProgressBar1->Value(), 3);
    EXPECT_EQ(fresh.myLabel->Text(), "two");
    EXPECT_FALSE(fresh.gPleaseStop);
}

TEST_F(Progress, RestartInPlaceKeepsTheBarValue)
{
    progressWindow::get().startProgress("Outer", "a", 50);
    progressWindow::get().updateProgress("a", 7);
    // resetMax changes the maximum alone; the bar stands at 7 of 50 before and 7 of 80 after.
    progressWindow::get().resetMax(80);
    EXPECT_EQ(progressWindow::get().ProgressBar1->Value(), 7);
    EXPECT_EQ(progressWindow::get().ProgressBar1->Maximum(), 80);
    progressWindow::get().showInfo(true);
    EXPECT_EQ(progressWindow::get().Height(), 304);
    EXPECT_TRUE(progressWindow::get().ListBox1->Visible());
    // Starting on the open window replaces the title and maximum and hides the list again, but the
    // value of 7 carries over.
    progressWindow::get().startProgress("Inner", "b", 20);
    progressWindow &w = progressWindow::get();
    EXPECT_EQ(w.Title(), "Inner");
    EXPECT_EQ(w.ProgressBar1->Maximum(), 20);
    EXPECT_EQ(w.ProgressBar1->Value(), 7);
    EXPECT_EQ(w.Height(), 130);
    EXPECT_FALSE(w.ListBox1->Visible());
    // updateProgressDirect sets the value itself: the bar goes from 7 to 15, where a step of 15
    // would give 22.
    progressWindow::get().updateProgressDirect("direct", 15);
    EXPECT_EQ(w.ProgressBar1->Value(), 15);
    // The fourth argument opens the list from the start, hence the tall layout of 304 instead of
    // 130.
    progressWindow::get().startProgress("Informed", "c", 5, true);
    EXPECT_EQ(w.Height(), 304);
}

TEST_F(Progress, NestedRunsCloseOnlyAtTheOutermostStop)
{
    progressWindow::get().startProgress("Outer", "", 10);
    progressWindow &w = progressWindow::get();
    // The depth goes from 1 to 2 here, back to 1 at the first stop and to 0 at the second, which
    // closes the window.
    progressWindow::get().startProgress("Inner", "", 5);
    progressWindow::get().stopProgress();
    EXPECT_FALSE(w.isClosed()) << "the outer run still holds the window";
    EXPECT_TRUE(w.inited);
    EXPECT_EQ(&progressWindow::get(), &w);
    progressWindow::get().updateProgress("outer goes on", 1);
    progressWindow::get().stopProgress();
    EXPECT_TRUE(w.isClosed());
    EXPECT_FALSE(w.inited);
    EXPECT_EQ(w.ProgressBar1->Value(), w.ProgressBar1->Maximum()) << "stop shows the bar full";
}

TEST_F(Progress, UpdatesTakeTheirValuesAtOnceAndPaintAtMostEveryInterval)
{
    // The maximum lies far above the 5000 steps, so the bar cannot reach its end and must equal i
    // each time.
    progressWindow::get().startProgress("Find and Replace", "Initializing...", 100000);
    progressWindow &w = progressWindow::get();
    QElapsedTimer clock;
    clock.start();
    for (int i = 1; i <= 5000; ++i) {
        w.updateProgress(QString("Found %1").arg(i), 1);
        ASSERT_EQ(w.myLabel->Text(), QString("Found %1").arg(i));
        ASSERT_EQ(w.ProgressBar1->Value(), i);
    }
    const qint64 took = clock.elapsed();
    // The bound follows the measured time, so a slow machine does not fail it. A loop of three and
    // a half intervals may paint 3 + 1 = 4 times, the extra one being the first update.
    EXPECT_LE(w.updatePaints(), took / progressWindow::kPaintInterval + 1) << took << " ms";
    // After a pause the next update shows at once.
    const int paints = w.updatePaints();
    // The few extra milliseconds put the last paint clearly more than one interval back.
    QThread::msleep(progressWindow::kPaintInterval + 5);
    w.updateProgressDirect("Later", 7);
    EXPECT_EQ(w.updatePaints(), paints + 1);
    EXPECT_EQ(w.ProgressBar1->Value(), 7);
    progressWindow::get().stopProgress();
}
