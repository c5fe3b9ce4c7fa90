#pragma once

// Running a test on a real X server: an Xvfb of its own (and a window manager, when one is asked
// for), this test executable started again on the xcb platform as the child that opens the
// windows, and xdotool as the user. The child knows itself by an environment variable.

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace RealWindowRun {

// Lets the events run for ms milliseconds.
inline void pump(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Runs xdotool with the arguments while the event loop keeps running (a drag runs its own loop
// inside, which the events reach as well), then lets the events settle.
inline void xdotool(const QStringList &arguments)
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

struct Run {
    QString screen = QStringLiteral("800x600x24");
    QString windowManager; // a program name ("openbox"), or empty for none
    const char *childVariable = nullptr;
    QString testFilter;    // the --gtest_filter that selects the test in the child
    int limitMs = 90000;
    QStringList environment; // further NAME=value settings for the child ("QT_SCALE_FACTOR=2")
    // A program the child runs under, with its arguments ("dbus-run-session", "--"): skipped
    // when the program is not installed.
    QStringList launcher;
};

// Starts the server (and the window manager), runs the child and checks that its one test passed.
// Skips when Xvfb, xdotool or the window manager is missing.
inline void inChild(const Run &run)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    const QString manager = run.windowManager.isEmpty() ? QString() : QStandardPaths::findExecutable(run.windowManager);
    if (xvfb.isEmpty() || tool.isEmpty() || (!run.windowManager.isEmpty() && manager.isEmpty()))
        GTEST_SKIP() << "Xvfb, xdotool or " << run.windowManager.toStdString() << " is not installed";
    const QString launcher = run.launcher.isEmpty() ? QString() : QStandardPaths::findExecutable(run.launcher.first());
    if (!run.launcher.isEmpty() && launcher.isEmpty())
        GTEST_SKIP() << run.launcher.first().toStdString() << " is not installed";

    QProcess server;
    server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                        run.screen, QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ASSERT_TRUE(server.waitForStarted());
    QString display;
    for (int i = 0; i < 100 && !display.contains(QLatin1Char('\n')); ++i) {
        server.waitForReadyRead(100);
        display += QString::fromLatin1(server.readAllStandardOutput());
    }
    display = display.trimmed();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb gave no display number";

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + display);
    QProcess windowManager;
    if (!manager.isEmpty()) {
        windowManager.setProcessEnvironment(env);
        windowManager.start(manager, {});
        ASSERT_TRUE(windowManager.waitForStarted());
        windowManager.waitForFinished(700); // settles; it keeps running
    }

    QProcess child;
    env.insert(QString::fromLatin1(run.childVariable), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const QString &setting : run.environment)
        env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList arguments{QStringLiteral("--gtest_filter=") + run.testFilter};
    if (launcher.isEmpty())
        child.start(QCoreApplication::applicationFilePath(), arguments);
    else
        child.start(launcher, run.launcher.mid(1) + QStringList{QCoreApplication::applicationFilePath()} + arguments);
    const bool finished = child.waitForFinished(run.limitMs);
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (!finished)
        child.kill();
    if (!manager.isEmpty()) {
        windowManager.terminate();
        windowManager.waitForFinished(5000);
    }
    server.terminate();
    server.waitForFinished(5000);
    ASSERT_TRUE(finished) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

} // namespace RealWindowRun
