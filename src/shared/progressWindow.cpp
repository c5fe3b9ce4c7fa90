/*
 * Lays out the shared progress window in code and carries a caller's updates to it in two stages:
 * the label and bar store new values first, and a painting step limited by a timer hands them to
 * the screen. Each update runs pending events before it touches the controls, so a click on Cancel
 * can set the stop flag before the update returns to the caller. A run counter lets nested runs
 * share the window.
 */
#include "src/shared/progressWindow.h"

#include "platform/ui/Application.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/SingleWindow.h"
#include "platform/ui/StaticText.h"

#include <QCoreApplication>

namespace {

// The button ends at 95 + 20 = 115, so 130 leaves 15 pixels below it and cuts off the list, which
// starts at 152. The list ends at 152 + 132 = 284, leaving 20 below it at 304.
constexpr int plainHeight = 130;
constexpr int fullHeight = 304;

} // namespace

progressWindow &progressWindow::get() { return singleWindow<progressWindow>(); }

bool progressWindow::running()
{
    // A window that was opened but has no run started still has inited false, so it does not count
    // as running.
    const progressWindow *open = openSingleWindow<progressWindow>();
    return open && open->inited;
}

void progressWindow::keepResponsive() { pumpEvents(); }

progressWindow::progressWindow()
{
    applyLayout({.Title = QStringLiteral("Progress..."),
                 .Width = 299,
                 .Height = fullHeight,
                 .Kind = WindowKind::MovableModal,
                 .Visible = true,
                 .Resizeable = false,
                 .CloseButton = false,
                 .MinimizeButton = true});
    Status = add<StaticText>(
        {.Name = QStringLiteral("Status"), .Left = 20, .Top = 75, .Width = 260, .Height = 20});
    Status->setText(QStringLiteral("Untitled"));
    Status->setTextFont(QStringLiteral("System"));
    myLabel = add<StaticText>(
        {.Name = QStringLiteral("myLabel"), .Left = 20, .Top = 14, .Width = 260, .Height = 20});
    myLabel->setText(QStringLiteral("Untitled"));
    myLabel->setTextFont(QStringLiteral("System"));
    ProgressBar1 = add<ProgressBar>(
        {.Name = QStringLiteral("ProgressBar1"), .Left = 20, .Top = 51, .Width = 260, .Height = 24});
    ProgressBar1->setMaximum(100);
    ProgressBar1->setValue(0);
    // Held controls keep new values off the screen until showValues refreshes them; without this,
    // the paint interval would save nothing.
    ProgressBar1->setDisplayHeld(true);
    myLabel->setDisplayHeld(true);
    ListBox1 = add<ListBox>(
        {.Name = QStringLiteral("ListBox1"), .Left = 20, .Top = 152, .Width = 260, .Height = 132});
    ListBox1->setColumnCount(1);
    ListBox1->setHasHeading(false);
    ListBox1->setTextFont(QStringLiteral("System"));
    ListBox1->setTextSize(12);
    PushButton1 = add<PushButton>(
        {.Name = QStringLiteral("PushButton1"), .Left = 211, .Top = 95, .Width = 69, .Height = 20});
    PushButton1->setCaption(QStringLiteral("Cancel"));
    PushButton1->setCancel(true);
    PushButton1->onAction = [this] { PushButton1_Action(); };
}

void progressWindow::pumpEvents()
{
    // Without an application object, Qt's own event loop is pumped instead.
    if (Application *a = app())
        a->DoEvents();
    else
        QCoreApplication::processEvents();
}

bool progressWindow::showValues(bool force)
{
    // The timer is invalid until first started, so a first call paints. With an interval of 30, a
    // call 29 ms after a paint is skipped and one at 30 ms paints. No later paint is scheduled for
    // a skipped value: it waits for the next call that paints.
    if (!force && sincePaint_.isValid() && sincePaint_.elapsed() < kPaintInterval)
        return false;
    myLabel->Refresh();
    ProgressBar1->Refresh();
    sincePaint_.start();
    return true;
}

void progressWindow::startProgress(const QString &title, const QString &label, int maximum)
{
    startProgress(title, label, maximum, false);
}

void progressWindow::startProgress(const QString &title, const QString &label, int maximum,
                                   bool showInformation)
{
    ++depth_;
    inited = true;
    // This also drops a request made during an enclosing run, so a caller must read the flag
    // before it starts a nested run.
    gPleaseStop = false;
    setTitle(title);
    myLabel->setText(label);
    Status->setText(QString());
    ProgressBar1->setMaximum(maximum);
    showInfo(showInformation);
    myLabel->Invalidate();
    ProgressBar1->Invalidate();
    Refresh();
    // The full refresh counts as a paint, so the interval for the first update runs from here.
    sincePaint_.start();
    Show();
}

void progressWindow::updateProgress(const QString &label, int step)
{
    pumpEvents();
    if (isClosed())
        return; // Escape closed it meanwhile; the caller's next use of the accessor gets a new one
    myLabel->setText(label);
    ProgressBar1->setValue(ProgressBar1->Value() + step);
    if (showValues(false))
        ++updatePaints_;
}

void progressWindow::updateProgressDirect(const QString &label, int value)
{
    pumpEvents();
    if (isClosed())
        return;
    myLabel->setText(label);
    ProgressBar1->setValue(value);
    if (showValues(false))
        ++updatePaints_;
}

void progressWindow::resetMax(int maximum)
{
    ProgressBar1->setMaximum(maximum);
    showValues(true);
}

void progressWindow::showInfo(bool show)
{
    setHeight(show ? fullHeight : plainHeight);
    ListBox1->setVisible(show);
}

void progressWindow::stopProgress()
{
    ProgressBar1->setValue(ProgressBar1->Maximum());
    if (depth_ > 1) {
        --depth_;
        showValues(true);
        return;
    }
    // Reached with depth_ 1, or with 0 in a new window obtained after Escape closed the one that
    // counted the starts. Assigning 0 instead of decrementing keeps the count from becoming
    // negative.
    depth_ = 0;
    inited = false;
    myLabel->Invalidate();
    ProgressBar1->Invalidate();
    Refresh();
    Close();
}

void progressWindow::PushButton1_Action()
{
    gPleaseStop = true;
}

bool progressWindow::Event_KeyDown(const QString &key)
{
    if (key == QString(QChar(27))) {
        // Closes without telling the caller: its run goes on. The key is taken so the Cancel
        // button, which Escape would press otherwise, does not also ask the run to stop.
        Close();
        return true;
    }
    // Command-period is not taken here: the framework then presses the Cancel button.
    return false;
}
