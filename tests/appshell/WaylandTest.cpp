// The application on a Wayland desktop: a headless compositor (weston) of the test's own, this
// test executable started again on Qt's wayland platform as the child that opens the windows.
// Where the compositor decides (placement, stacking, activation), the application lets it: no
// call the platform does not support, nothing it warns about.

#include "AppShellTestSupport.h"

#include "tests/support/RealWindowRun.h"

#include "src/spelling_core/EFSpellingClass.h"

#include "platform/ui/ListBox.h"
#include "platform/ui/WindowList.h"
#include "platform/ui/menus/Menus.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWindow>

#include <cstdlib>
#include <functional>

namespace {

// One test body runs in two processes, told apart by an environment variable. The parent starts a
// compositor on a private runtime folder, waits for its socket, then starts this executable again
// with only this test selected. The child launches the application, shows two palettes, enters and
// leaves full screen and quits, while a message handler gathers what Qt warns about. Windows
// change state in the compositor's time, so most checks poll until a condition holds. The parent
// judges the child by its exit code and its printed summary.
constexpr const char *kChildVariable = "ORVELLA_WAYLAND_CHILD";

// A message handler is a plain function with no object to carry state, so collect() and child()
// share this one list.
QStringList &warnings()
{
    static QStringList list;
    return list;
}

QtMessageHandler previousHandler = nullptr;

void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings().append(message);
    // Passing the message on keeps it in the child's output, which the parent prints when a check
    // fails.
    if (previousHandler)
        previousHandler(type, context, message);
}

// The condition is tried before the clock is read, so one that already holds returns at once, and
// one that comes true during the last pump still counts.
bool waitFor(const std::function<bool()> &condition, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms)
            return false;
        RealWindowRun::pump(50);
    }
    return true;
}

// Visible() alone is not enough: the native handle is null until the window is created, and it is
// exposed only once the windowing system shows it.
bool exposed(const Window &w)
{
    const QWindow *handle = w.qtWidget()->windowHandle();
    return w.Visible() && handle && handle->isExposed();
}

Window *shownWindow(const QString &title)
{
    for (Window *w : WindowList::all())
        if (!w->isClosed() && w->Title() == title && exposed(*w))
            return w;
    return nullptr;
}

class WaylandTest : public AppShellTest {
protected:
    void child()
    {
        EXPECT_EQ(QGuiApplication::platformName(), "wayland");
        // Installed before launch() so that warnings given during startup count too.
        previousHandler = qInstallMessageHandler(collect);
        launch();
        ASSERT_FALSE(documents().isEmpty()) << "the first run's sample";
        docWindow *doc = documents().front();
        ASSERT_TRUE(waitFor([&] { return exposed(*doc); })) << "the document window never showed";

        Menus::choose("WindowStylesheet");
        Menus::choose("WindowShowScriptsPalette");
        EXPECT_TRUE(waitFor([] {
            return shownWindow(QStringLiteral("Stylesheet Palette")) && shownWindow(QStringLiteral("Scripts"));
        })) << "the palettes never showed";

        doc->Activate();
        Menus::choose("WindowFullScreen");
        EXPECT_TRUE(waitFor([&] {
            return doc->isFullScreenPage() && (doc->qtWidget()->windowHandle()->windowStates() & Qt::WindowFullScreen);
        })) << "full screen was not entered";
        // The compositor gives the window the screen; the content area takes it all, the menu bar
        // hidden. The menu bar comes back over the text with the panels.
        const QSize screen = doc->qtWidget()->screen()->geometry().size();
        EXPECT_TRUE(waitFor([&] { return QSize(doc->Width(), doc->Height()) == screen; }))
            << "the content area is " << doc->Width() << "x" << doc->Height();
        EXPECT_EQ(shownMenuBar(*doc), nullptr) << "the menu bar stayed";
        // Measured with the menu bar hidden, to prove below that showing the panels does not move
        // or resize the text.
        const QRect column(doc->wpText->Left(), doc->wpText->Top(), doc->wpText->Width(), doc->wpText->Height());
        // Shown by key, the panels come at once, and the content area keeps its size throughout.
        Menus::choose("WindowFullScreenPanels");
        // Checked at once, without waiting, so a passing change of size is not missed while the
        // panels come.
        EXPECT_EQ(QSize(doc->Width(), doc->Height()), screen);
        EXPECT_TRUE(waitFor([&] { return shownMenuBar(*doc) != nullptr && doc->topicsList->Visible(); }))
            << "the panels did not come";
        EXPECT_EQ(QRect(doc->wpText->Left(), doc->wpText->Top(), doc->wpText->Width(), doc->wpText->Height()), column);
        Menus::choose("WindowFullScreenPanels");
        Menus::choose("WindowFullScreen");
        EXPECT_TRUE(waitFor([&] {
            return !doc->isFullScreenPage() && !(doc->qtWidget()->windowHandle()->windowStates() & Qt::WindowFullScreen);
        })) << "full screen was not left";
        // Any menu bar will do in full screen, but afterwards it must be the main window's own.
        EXPECT_TRUE(waitFor([&] { return shownMenuBar(*doc) == doc->qtMainWindow()->menuWidget(); }))
            << "the window's own menu bar did not come back";
        // Leaves time for late warnings to arrive before the quit.
        RealWindowRun::pump(500);

        application->_FileQuit_Action();
        EXPECT_TRUE(documents().isEmpty());
        qInstallMessageHandler(previousHandler);
        EXPECT_TRUE(warnings().isEmpty()) << warnings().join(QLatin1Char('\n')).toStdString();
    }
};

} // namespace

TEST_F(WaylandTest, TheApplicationRunsNativelyOnAHeadlessCompositor)
{
    // Only the variable's presence counts. The return keeps the child from starting a compositor
    // and a child of its own.
    if (std::getenv(kChildVariable)) {
        child();
        return;
    }
    const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
    ASSERT_FALSE(weston.isEmpty()) << "weston is not installed (debian-packages.txt names it)";
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    // The runtime folder must be open to its owner alone, as the XDG rules ask.
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The process id keeps runs side by side apart: process 4242 gets "orvella-test-4242".
    const QString socket = QStringLiteral("orvella-test-%1").arg(QCoreApplication::applicationPid());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    // Neither process may reach a desktop the test was started from; the child gets its own
    // WAYLAND_DISPLAY below.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    QProcess compositor;
    compositor.setProcessEnvironment(env);
    compositor.setProcessChannelMode(QProcess::MergedChannels);
    // An idle time of 0 keeps the screen from going idle. The 1280 by 1024 output is the screen
    // size the child compares its content area with.
    compositor.start(weston, {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--socket=") + socket,
                              QStringLiteral("--idle-time=0"), QStringLiteral("--width=1280"),
                              QStringLiteral("--height=1024")});
    ASSERT_TRUE(compositor.waitForStarted());
    const QString socketPath = runtime.path() + QLatin1Char('/') + socket;
    // Started does not mean ready, so the socket file is awaited, up to 100 times 100 ms, or 10
    // seconds. If the compositor exits early, each wait returns at once and the loop ends quickly.
    for (int i = 0; i < 100 && !QFileInfo::exists(socketPath); ++i)
        compositor.waitForFinished(100);
    ASSERT_TRUE(QFileInfo::exists(socketPath)) << QString::fromLocal8Bit(compositor.readAll()).toStdString();

    QProcess child;
    // The test program gives itself folders of its own (its runtime folder too): the compositor is
    // named by the whole path of its socket.
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), socketPath);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The filter repeats this test's suite and name, so renaming either means changing it here.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=WaylandTest.TheApplicationRunsNativelyOnAHeadlessCompositor")});
    const bool finished = child.waitForFinished(120000);
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (!finished)
        child.kill();
    // Stopped before the assertions, since a failed ASSERT leaves the function at once.
    compositor.terminate();
    compositor.waitForFinished(5000);
    ASSERT_TRUE(finished) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // A filter that matches nothing also exits with 0, but reports 0 tests passed, so the count is
    // checked too.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}
