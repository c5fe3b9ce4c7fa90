/*
 * Drives windows, the application object, modal loops and second launches through Qt's event loop
 * and compares the outcome with fixed expectations. Window tests set flags on a NamedWindow, close
 * it or quit, and then read the calls it recorded. The modal hook, test modifiers and test screens
 * outlive a single test, so whoever sets them puts them back. Where Qt queues work, a test pumps
 * events before it looks, and a modal test starts its timer before the call that blocks.
 */
#include "TestApplication.h"
#include "UiTestHelpers.h"

#include "platform/files/NativeName.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SingleInstance.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowList.h"
#include "platform/ui/dialogs/ModalHook.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/testing/TestResponder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class NamedWindow : public Window {
public:
    explicit NamedWindow(QString name, WindowKind kind = WindowKind::Document, bool visible = false)
    {
        applyLayout({.Title = name, .Width = 200, .Height = 100, .Kind = kind, .Visible = visible});
    }
    bool Event_CancelClose(bool appQuitting) override
    {
        // Recorded before the throw, so an attempt that fails still counts as asked.
        cancelAsked << appQuitting;
        if (failInCancelClose)
            throw RuntimeException("no answer");
        return refuseClose;
    }
    void Event_Close() override { ++closes; }

    bool refuseClose = false;
    bool failInCancelClose = false;
    QList<bool> cancelAsked;
    int closes = 0;
};

QStringList titles()
{
    QStringList list;
    for (int i = 0; i < WindowList::count(); ++i)
        list << WindowList::at(i)->Title();
    return list;
}

TEST(WindowOrder, ShowActivateAndCloseKeepTheListFrontToBack)
{
    TestApplication app;
    NamedWindow a("A"), b("B"), palette("P", WindowKind::FloatingPalette), hidden("H");
    a.Show();
    b.Show();
    palette.Show();
    QCoreApplication::processEvents();
    // Each Show puts its window in front, so A, B, P read backwards; H was never shown but is
    // listed, behind the visible ones.
    EXPECT_EQ(titles(), QStringList({"P", "B", "A", "H"}));
    EXPECT_EQ(app.WindowCount(), 4);
    EXPECT_EQ(app.Window(0), &palette);
    a.Activate();
    QCoreApplication::processEvents();
    EXPECT_EQ(titles(), QStringList({"A", "P", "B", "H"}));
    EXPECT_TRUE(b.Close());
    EXPECT_EQ(titles(), QStringList({"A", "P", "H"}));
    EXPECT_EQ(app.Window(5), nullptr);
    EXPECT_EQ(app.frontmost<NamedWindow>(), &a);
    a.Hide();
    // A hidden window goes behind all the others, even H, which was never shown.
    EXPECT_EQ(titles(), QStringList({"P", "H", "A"}));
}

TEST(WindowClose, CancelCloseCanRefuseAndCloseRunsOnce)
{
    NamedWindow w("W");
    w.Show();
    w.refuseClose = true;
    EXPECT_FALSE(w.Close());
    EXPECT_TRUE(w.Visible());
    EXPECT_EQ(w.closes, 0);
    w.refuseClose = false;
    EXPECT_TRUE(w.Close());
    // Closing a closed window succeeds without asking again: cancelAsked ends with two entries,
    // one for the refusal and one for the real close, and Event_Close has run once.
    EXPECT_TRUE(w.Close());
    EXPECT_EQ(w.closes, 1);
    EXPECT_EQ(w.cancelAsked, QList<bool>({false, false}));
    EXPECT_FALSE(w.Visible());
    EXPECT_EQ(WindowList::indexOf(&w), -1);
}

TEST(WindowClose, ACancelCloseThatFailsKeepsTheWindowOpen)
{
    TestApplication app;
    NamedWindow w("W");
    w.Show();
    w.failInCancelClose = true;
    // The exception does not reach the caller. It lands in app.errors as type and message, and the
    // close counts as refused.
    EXPECT_FALSE(w.Close());
    EXPECT_FALSE(w.isClosed());
    EXPECT_EQ(w.closes, 0);
    EXPECT_EQ(app.errors, QStringList({"RuntimeException: no answer"}));
    w.failInCancelClose = false;
    EXPECT_TRUE(w.Close());
}

TEST(WindowClose, TheUsersCloseBoxGoesThroughCancelClose)
{
    NamedWindow w("W");
    w.Show();
    w.refuseClose = true;
    w.qtWidget()->close();
    EXPECT_TRUE(w.Visible());
    w.refuseClose = false;
    w.qtWidget()->close();
    EXPECT_EQ(w.closes, 1);
    EXPECT_TRUE(w.isClosed());
}

TEST(WindowClose, AWindowClosedWhileItsHandlerYieldsLivesUntilTheHandlerReturns)
{
    WindowRef<NamedWindow> ref = newWindow<NamedWindow>("Owned", WindowKind::Document, true);
    bool aliveAfterYield = false;
    // The outer runGuarded plays the handler that is still on the stack, the inner one the event
    // that closes the window beneath it.
    runGuarded([&] {
        // One of the window's handlers yields; an event that runs meanwhile closes the window.
        QTimer::singleShot(0, [&] { runGuarded([&] { ref->Close(); }); });
        QCoreApplication::processEvents();
        // Has Qt carry out the pending deletions now. The window must survive this, because the
        // outer handler has not returned and could still touch it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        aliveAfterYield = bool(ref) && ref->isClosed();
    });
    EXPECT_TRUE(aliveAfterYield);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ref);
}

TEST(WindowClose, LayerOwnedWindowIsDeletedAfterItCloses)
{
    WindowRef<NamedWindow> ref = newWindow<NamedWindow>("Owned", WindowKind::Document, true);
    ASSERT_TRUE(ref.isOpen());
    EXPECT_TRUE(ref->Visible());
    ref->Close();
    EXPECT_TRUE(ref); // still there until the loop runs
    EXPECT_FALSE(ref.isOpen());
    // No event loop is running in the test, so the posted deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ref);
}

TEST(Quit, ClosesEveryWindowUnlessOneRefuses)
{
    TestApplication app;
    NamedWindow a("A"), b("B");
    a.Show();
    b.Show();
    a.refuseClose = true;
    // Quit works from front to back: B agrees and closes, then A refuses and ends the attempt, so
    // app.closes stays 0.
    EXPECT_FALSE(app.Quit());
    EXPECT_TRUE(b.isClosed()); // in front of the refusing one, closed before it refused
    EXPECT_FALSE(a.isClosed());
    EXPECT_EQ(app.closes, 0);
    a.refuseClose = false;
    EXPECT_TRUE(app.Quit());
    EXPECT_TRUE(a.isClosed());
    EXPECT_EQ(a.cancelAsked, QList<bool>({true, true}));
    EXPECT_EQ(app.closes, 1);
}

TEST(ShowModal, ReturnsWhenTheWindowClosesFromInsideTheLoop)
{
    TestResponder::RealModals real;
    NamedWindow dialog("Dialog", WindowKind::MovableModal);
    Timer closer;
    closer.onAction = [&] { dialog.Close(); };
    closer.setPeriod(20);
    closer.setMode(Timer::ModeSingle);
    dialog.ShowModal();
    EXPECT_TRUE(dialog.isClosed());
    EXPECT_EQ(dialog.closes, 1);
}

TEST(ShowModal, AMessageBoxShowsCarriageReturnsAsLineBreaks)
{
    TestResponder::RealModals real;
    QString shown;
    Timer reader;
    reader.onAction = [&] {
        // MsgBox hands out no pointer to its box, so the handler looks for it among the top-level
        // widgets. Without accept() the box would stay up and MsgBox would not return.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
                shown = box->text();
                box->accept();
            }
        }
    };
    reader.setPeriod(20);
    // Repeats, since a single shot could come before the box is visible and then nothing would
    // close it.
    reader.setMode(Timer::ModeMultiple);
    // Each lone carriage return becomes one line break and a CR LF pair also becomes just one, so
    // the first two leave an empty line and the pair does not.
    MsgBox(QStringLiteral("One") + QChar(13) + QChar(13) + QStringLiteral("Two\r\nThree"));
    EXPECT_EQ(shown, "One\n\nTwo\nThree");
}

TEST(ShowModal, NestedModalsReturnInnerFirst)
{
    TestResponder::RealModals real;
    NamedWindow outer("Outer", WindowKind::MovableModal), inner("Inner", WindowKind::MovableModal);
    QStringList order;
    Timer opener;
    opener.onAction = [&] {
        Timer closer;
        closer.onAction = [&] { inner.Close(); };
        closer.setPeriod(10);
        closer.setMode(Timer::ModeSingle);
        inner.ShowModal();
        order << "inner returned";
        // Runs while outer's loop is still waiting further down the stack; that loop can end only
        // after this handler returns, hence the order.
        outer.Close();
    };
    opener.setPeriod(10);
    opener.setMode(Timer::ModeSingle);
    outer.ShowModal();
    order << "outer returned";
    EXPECT_EQ(order, QStringList({"inner returned", "outer returned"}));
}

TEST(ShowModal, TheModalHookIsAskedFirst)
{
    NamedWindow dialog("Dialog", WindowKind::MovableModal);
    Window *seen = nullptr;
    bool visibleWhenAsked = true;
    auto previous = ModalHook::setWindowHandler([&](Window &w) {
        seen = &w;
        visibleWhenAsked = w.Visible();
        return true;
    });
    dialog.ShowModal(); // returns at once: nothing would close it
    // The handler refers to locals of this test, so it must be gone before they are.
    ModalHook::setWindowHandler(std::move(previous));
    EXPECT_EQ(seen, &dialog);
    EXPECT_TRUE(dialog.isOpened());
    EXPECT_FALSE(visibleWhenAsked);
    dialog.Close();
}

TEST(SecondLaunch, FilesHandedToTheRunningInstanceArriveAsOpenDocument)
{
    TestApplication app;
    QTemporaryDir dir;
    const QString file = dir.filePath("My Novel.ovx");
    QFile(file).open(QIODevice::WriteOnly);
    const QString server = dir.filePath("instance");
    ASSERT_TRUE(app.startSingleInstance(server, {}));
    SingleInstance second(server);
    EXPECT_FALSE(second.listen());
    ASSERT_TRUE(second.send({file, "relative/path.ovx"}));
    // The receiving end is in this process too, so the message arrives only while events are
    // processed.
    ASSERT_TRUE(UiTest::waitUntil([&] { return !app.documents.isEmpty(); }));
    // Just the absolute path comes through; the relative one is dropped.
    EXPECT_EQ(app.documents, QStringList({file}));
}

TEST(SecondLaunch, ASocketLeftByADeadInstanceIsTakenOver)
{
    QTemporaryDir dir;
    const QString server = dir.filePath("instance");
    // A plain file plays the leftover socket: the name is taken but nobody answers there, and
    // listen() has to replace it.
    QFile stale(server);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    SingleInstance first(server);
    EXPECT_TRUE(first.listen());
}

TEST(SecondLaunch, TheMessageIsCheckedBeforeAnythingOpens)
{
    const QByteArray header = "ORVELLA-OPEN 1\n";
    struct Case {
        QByteArray message;
        QStringList paths;
    };
    // A message is a header line, then one percent-encoded path per line. Decoding keeps absolute
    // paths and cleans them, so /home/u/../../etc/x climbs two levels to the root and comes out as
    // /etc/x. Relative paths, encoded line ends and empty lines are dropped; without the right
    // header the list is empty.
    const QList<Case> cases = {
        {SingleInstance::encode({"/home/u/a.ovx", "/tmp/b c.ovx"}), {"/home/u/a.ovx", "/tmp/b c.ovx"}},
        {SingleInstance::encode({QString::fromUtf8("/home/u/Ärger.ovx")}), {QString::fromUtf8("/home/u/Ärger.ovx")}},
        {header + "relative.ovx\n", {}},
        {header + "/home/u/../../etc/x\n", {"/etc/x"}},
        {header + "/home/u/a%0Ab\n", {}},           // a line end smuggled into a path
        {header + "/home/u/%FF%FE\n", {NativeName::decode("/home/u/\xff\xfe")}}, // not UTF-8, kept
        {"/home/u/a.ovx\n", {}},                    // no header
        {"OTHER 1\n/home/u/a.ovx\n", {}},
        {header + "\n\n/x\n", {"/x"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SingleInstance::decode(c.message), c.paths) << c.message.toStdString();
    QByteArray huge = header;
    huge += QByteArray(SingleInstance::MaxMessageBytes, 'a');
    EXPECT_TRUE(SingleInstance::decode(huge).isEmpty());
}

TEST(CommandLine, FilesBecomeAbsolutePathsAndOptionsAreSkipped)
{
    // An option is skipped alone, so the path after -platform still counts as a file. Relative
    // names are joined to the given folder and cleaned: ../c.ovx from /home/u/w gives
    // /home/u/c.ovx.
    EXPECT_EQ(Application::commandLineFiles({"a.ovx", "-platform", "/x/b.ovx", "../c.ovx", ""}, "/home/u/w"),
              QStringList({"/home/u/w/a.ovx", "/x/b.ovx", "/home/u/c.ovx"}));
}

TEST(ApplicationServices, BeepIsCountedAndVersionsComeFromTheApplication)
{
    TestApplication app;
    resetBeepCount();
    Beep();
    Beep();
    EXPECT_EQ(beepCount(), 2);
    QCoreApplication::setApplicationVersion("2.5.1");
    EXPECT_EQ(app.MajorVersion(), 2);
    EXPECT_EQ(app.MinorVersion(), 5);
    EXPECT_EQ(app.BugVersion(), 1);
    EXPECT_EQ(app.ShortVersion(), "2.5.1");
    EXPECT_EQ(app.LongVersion(), "Orvella 2.5.1");
    EXPECT_TRUE(app.ExecutableName().startsWith("test_")) << app.ExecutableName().toStdString();
    // The leading :: is needed because the local variable app hides the function.
    EXPECT_EQ(::app(), &app);
}

TEST(ApplicationServices, CommandPeriodIsSeenOnceByUserCancelled)
{
    TestApplication app;
    NamedWindow w("W");
    w.Show();
    EXPECT_FALSE(app.UserCancelled());
    UiTest::key(w.qtWidget(), Qt::Key_Period, ".", Qt::ControlModifier);
    // Reading the cancellation also clears it, so the second call sees nothing.
    EXPECT_TRUE(app.UserCancelled());
    EXPECT_FALSE(app.UserCancelled());
    w.Close();
}

TEST(ApplicationServices, KeyboardAndScreensHaveTestSeams)
{
    Keyboard::setTestModifiers(Keyboard::Option | Keyboard::Shift);
    EXPECT_TRUE(Keyboard::AsyncOptionKey());
    EXPECT_TRUE(Keyboard::AsyncShiftKey());
    EXPECT_FALSE(Keyboard::AsyncCommandKey());
    EXPECT_FALSE(Keyboard::AsyncControlKey());
    // Nullopt removes the override, which would otherwise last into later tests.
    Keyboard::setTestModifiers(std::nullopt);
    EXPECT_FALSE(Keyboard::AsyncOptionKey());

    EXPECT_GE(ScreenCount(), 1);
    // The first four numbers are the whole screen, the next four the part left for windows: a
    // strip of 22 at the top takes 900 down to 878. The side screen starts where the main one
    // ends, at 1440.
    Screen::Geometry main {0, 0, 1440, 900, 0, 22, 1440, 878, 32};
    Screen::Geometry side {1440, 0, 1024, 768, 1440, 0, 1024, 768, 24};
    Screen::setTestScreens(QList<Screen::Geometry>{main, side});
    EXPECT_EQ(ScreenCount(), 2);
    EXPECT_EQ(Screen(0).AvailableHeight(), 878);
    EXPECT_EQ(Screen(1).Left(), 1440);
    EXPECT_EQ(Screen(7).AvailableTop(), 22); // out of range: the main screen
    Screen::setTestScreens(std::nullopt);
}

} // namespace
