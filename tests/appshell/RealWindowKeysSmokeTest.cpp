// One run of a document window on a real X server (Xvfb) with a window manager (openbox): this
// test executable started again on the xcb platform as the child that opens the window, and
// xdotool as the writer pressing the keys of habit — Ctrl+Backspace, Escape, Ctrl+Z.

#include "AppShellTestSupport.h"

#include "src/shared/MenuLists.h"
#include "src/spelling_core/EFSpellingClass.h"

#include "platform/ui/ListBox.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>

#include <cstdlib>

namespace {

constexpr const char *kChildVariable = "ORVELLA_DOCUMENT_KEYS_SMOKE_CHILD";

void pump(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Runs xdotool while the event loop keeps running, then lets the events settle.
void xdotool(const QStringList &arguments)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), arguments);
    p.waitForStarted();
    QElapsedTimer t;
    t.start();
    while (p.state() != QProcess::NotRunning && t.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    pump(300);
}

void key(const char *keys) { xdotool({QStringLiteral("key"), QString::fromLatin1(keys)}); }

bool undoEnabled()
{
    Menus::EnableMenuItems();
    auto item = menuItem(QStringLiteral("EditUndo"));
    return item && item->Enabled();
}

} // namespace

class RealWindowKeysTest : public AppShellTest {
protected:
    void childRun()
    {
        launch();
        closeEverything(); // the first run's sample document
        Menus::choose("FileNew");
        docWindow *doc = application->returnFrontDoc();
        ASSERT_NE(doc, nullptr);
        TextClass notes;
        notes.name = QStringLiteral("Notes");
        notes.text = QStringLiteral("Second section");
        doc->theText.append(notes);
        doc->topicsList->AddRow(notes.name);
        doc->topicsList->setListIndex(0);
        EditField &text = *doc->wpText;
        text.setText(QStringLiteral("alpha beta gamma"));
        doc->Show();
        // The window manager maps and activates the window in its own time on a busy machine.
        for (int i = 0; i < 100 && !doc->qtWidget()->isActiveWindow(); ++i)
            pump(100);

        // A click into the text gives it the keyboard; the caret goes to the end.
        const QPoint inside = text.qtWidget()->mapToGlobal(QPoint(40, 12));
        for (int i = 0; i < 10 && !text.HasFocus(); ++i)
            xdotool({QStringLiteral("mousemove"), QString::number(inside.x()), QString::number(inside.y()),
                     QStringLiteral("click"), QStringLiteral("1")});
        ASSERT_TRUE(text.HasFocus()) << "the click gave the text area no keyboard focus";
        text.setSelStart(16);
        text.setSelLength(0);
        pump(200);

        // Ctrl+Backspace deletes the word; the sections stay; Ctrl+Z brings the word back.
        key("ctrl+BackSpace");
        EXPECT_EQ(text.Text(), QStringLiteral("alpha beta "));
        EXPECT_EQ(doc->topicsList->ListCount(), 2);
        EXPECT_EQ(doc->theText.size(), 3);
        key("ctrl+z");
        EXPECT_EQ(text.Text(), QStringLiteral("alpha beta gamma"));

        // A run of typing, then Escape, which does nothing; Ctrl+Z takes the whole run back.
        text.setSelStart(16);
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral(" delta")});
        EXPECT_EQ(text.Text(), QStringLiteral("alpha beta gamma delta"));
        key("Escape");
        EXPECT_EQ(text.Text(), QStringLiteral("alpha beta gamma delta"));
        EXPECT_EQ(doc->topicsList->ListIndex(), 0);
        EXPECT_TRUE(undoEnabled());
        key("ctrl+z");
        EXPECT_EQ(text.Text(), QStringLiteral("alpha beta gamma"));

        // A section just shown has nothing to undo: Undo is disabled and Ctrl+Z changes nothing.
        doc->topicsList->setListIndex(1);
        text.SetFocus();
        pump(200);
        EXPECT_FALSE(undoEnabled());
        key("ctrl+z");
        EXPECT_EQ(text.Text(), QStringLiteral("Second section"));
        closeEverything();
    }
};

TEST_F(RealWindowKeysTest, KeysOfHabitInADocumentWindowUnderXvfbAndAWindowManager)
{
    if (std::getenv(kChildVariable)) {
        childRun();
        return;
    }
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    const QString manager = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (xvfb.isEmpty() || tool.isEmpty() || manager.isEmpty())
        GTEST_SKIP() << "Xvfb, xdotool or openbox is not installed";

    QProcess server;
    server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ASSERT_TRUE(server.waitForStarted());
    QString display;
    for (int i = 0; i < 100 && !display.contains(QLatin1Char('\n')); ++i) {
        server.waitForReadyRead(100);
        display += QString::fromLatin1(server.readAllStandardOutput());
    }
    display = QLatin1Char(':') + display.trimmed();
    ASSERT_GT(display.size(), 1) << "Xvfb gave no display number";

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    QProcess windowManager;
    windowManager.setProcessEnvironment(env);
    windowManager.start(manager, {});
    ASSERT_TRUE(windowManager.waitForStarted());
    windowManager.waitForFinished(700); // settles; it keeps running

    QProcess child;
    env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=RealWindowKeysTest.KeysOfHabitInADocumentWindowUnderXvfbAndAWindowManager")});
    const bool finished = child.waitForFinished(120000);
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (!finished)
        child.kill();
    windowManager.terminate();
    windowManager.waitForFinished(5000);
    server.terminate();
    server.waitForFinished(5000);
    ASSERT_TRUE(finished) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}
