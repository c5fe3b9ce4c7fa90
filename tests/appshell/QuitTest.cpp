// The application as the user ends it: the real program on a real X server (an Xvfb of the test's
// own, with and without a window manager), quit with Ctrl+Q or by closing its last document
// window, timed until its process has ended.

#include "tests/support/Slowdown.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

// The longest a quit may take, from its keys to the end of the process.
constexpr qint64 kQuitBoundMs = 200;

// Runs a tool to its end and gives what it printed; empty when it failed.
QString run(const QString &program, const QStringList &arguments, const QProcessEnvironment &env,
            int limitMs = 30000)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    if (!p.waitForFinished(limitMs) || p.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

class Display {
public:
    explicit Display(const QString &windowManager)
    {
        server_.start(QStandardPaths::findExecutable(QStringLiteral("Xvfb")),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                       QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!server_.waitForStarted())
            return;
        QString number;
        for (int i = 0; i < 100 && !number.contains(QLatin1Char('\n')); ++i) {
            server_.waitForReadyRead(100);
            number += QString::fromLatin1(server_.readAllStandardOutput());
        }
        number = number.trimmed();
        if (number.isEmpty())
            return;
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + number);
        if (!windowManager.isEmpty()) {
            manager_.setProcessEnvironment(env_);
            manager_.start(windowManager, {});
            if (!manager_.waitForStarted())
                return;
            manager_.waitForFinished(700); // settles; it keeps running
        }
        ready_ = true;
    }
    ~Display()
    {
        for (QProcess *p : {&manager_, &server_}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(5000))
                p->kill();
        }
    }
    bool ready() const { return ready_; }
    const QProcessEnvironment &environment() const { return env_; }

private:
    QProcess server_;
    QProcess manager_;
    QProcessEnvironment env_;
    bool ready_ = false;
};

// One launch of the program in a home folder of its own, its document window waited for and
// focused, then the keys: the milliseconds from their delivery to the process's end, or -1 when
// the launch or the quit failed (with why in *failure).
qint64 quitTime(const Display &display, const QString &keys, QString *failure)
{
    QTemporaryDir home;
    QProcessEnvironment env = display.environment();
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                             "XDG_RUNTIME_DIR", "TMPDIR"}) {
        const QString folder = home.filePath(QString::fromLatin1(name));
        QDir().mkpath(folder);
        // The runtime folder holds the single-instance socket: one that others may enter is
        // passed over for a shared one, where another instance would take the launch.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert(QString::fromLatin1(name), folder);
    }
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));

    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(ORVELLA_BUILD_DIR "/src/orvella"), {});
    if (!program.waitForStarted()) {
        *failure = QStringLiteral("the program did not start");
        return -1;
    }
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    // The first run's sample document, shown once the launch has ended. A window that goes while
    // xdotool walks the windows (the splash) ends its search with an error: it searches again.
    QString window;
    QElapsedTimer waiting;
    waiting.start();
    while (window.isEmpty() && waiting.elapsed() < 60000 && program.state() != QProcess::NotRunning) {
        window = run(xdotool, {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                               QStringLiteral("Sample Document")},
                     env)
                     .section(QLatin1Char('\n'), 0, 0);
        if (window.isEmpty())
            program.waitForFinished(200);
    }
    if (window.isEmpty()) {
        program.kill();
        program.waitForFinished(5000);
        *failure = QStringLiteral("no document window: ") + QString::fromLocal8Bit(program.readAll());
        return -1;
    }
    run(xdotool, {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window}, env);
    run(xdotool, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}, env);
    // The keys come from an xdotool already connected to the server, which reads its commands
    // from its input: the clock starts as the keys are sent, not once a new xdotool has started
    // (which a busy machine delays) nor once it has ended (by when the quit may be done).
    QProcess user;
    user.setProcessEnvironment(env);
    user.start(xdotool, {QStringLiteral("-")});
    if (!user.waitForStarted()) {
        program.kill();
        program.waitForFinished(5000);
        *failure = QStringLiteral("xdotool did not start");
        return -1;
    }
    // Lets the window take the focus and the launch's last events run.
    program.waitForFinished(1500);
    if (program.state() == QProcess::NotRunning) {
        *failure = QStringLiteral("the program ended before the quit");
        return -1;
    }
    QElapsedTimer clock;
    clock.start();
    user.write(QStringLiteral("key %1\n").arg(keys).toLatin1());
    user.waitForBytesWritten(1000);
    const bool ended = program.waitForFinished(20000);
    const qint64 took = clock.elapsed();
    user.closeWriteChannel();
    if (!user.waitForFinished(5000))
        user.kill();
    if (!ended) {
        program.kill();
        program.waitForFinished(5000);
        *failure = keys + QStringLiteral(" did not end the program");
        return -1;
    }
    if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0) {
        *failure = QStringLiteral("the program ended with a failure: ") + QString::fromLocal8Bit(program.readAll());
        return -1;
    }
    return took;
}

// Busy processes beside the test, one per job of a parallel build, for as long as it lives: each
// spins without end, so that the program shares the processors as it does beside a build.
class Load {
public:
    explicit Load(int jobs)
    {
        for (int i = 0; i < jobs; ++i) {
            auto *p = new QProcess;
            p->start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
            p->waitForStarted();
            jobs_.push_back(p);
        }
    }
    ~Load()
    {
        for (QProcess *p : jobs_) {
            p->kill();
            p->waitForFinished(5000);
            delete p;
        }
    }

private:
    std::vector<QProcess *> jobs_;
};

// The fastest of up to five quits, launched and quit again while they take longer than the bound,
// so that a busy machine that holds the program up once does not decide; -1 when one failed.
qint64 fastestQuit(const Display &display, const QString &keys, const char *where)
{
    qint64 fastest = std::numeric_limits<qint64>::max();
    int quits = 0;
    for (; quits < 5 && fastest >= kQuitBoundMs * kSlowdown; ++quits) {
        QString failure;
        const qint64 took = quitTime(display, keys, &failure);
        if (took < 0) {
            ADD_FAILURE() << failure.toStdString();
            return -1;
        }
        fastest = std::min(fastest, took);
    }
    std::printf("[ figures ] %s to the end of the process %s: %lld ms (fastest of %d)\n", qPrintable(keys), where,
                (long long)fastest, quits);
    return fastest;
}

} // namespace

// Ctrl+Q ends the process within 0.2 s, and so does closing the last document window (Ctrl+W):
// nothing lingers once the windows have gone (no timer, thread or teardown waited for), with a
// window manager and on a bare X server alike.
TEST(QuitTest, TheProcessEndsAtOnceAfterCtrlQOrTheLastWindowsClose)
{
    for (const QString &manager : {QStringLiteral("openbox"), QString()}) {
        SCOPED_TRACE(manager.isEmpty() ? "no window manager" : manager.toStdString());
        const Display display(manager.isEmpty() ? QString() : QStandardPaths::findExecutable(manager));
        ASSERT_TRUE(display.ready()) << "Xvfb or the window manager did not start";
        for (const QString &keys : {QStringLiteral("ctrl+q"), QStringLiteral("ctrl+w")}) {
            SCOPED_TRACE(keys.toStdString());
            const qint64 fastest =
                fastestQuit(display, keys, manager.isEmpty() ? "without a window manager" : "with openbox");
            ASSERT_GE(fastest, 0);
            EXPECT_LT(fastest, kQuitBoundMs * kSlowdown);
        }
    }
}

// The same on a machine as busy as beside a large parallel build (a load of 45): nothing the quit
// does not need waits for a share of the busy processors (threads that finish their work, the
// teardown of what was made once).
TEST(QuitTest, TheProcessEndsAtOnceBesideABuild)
{
    const Display display(QStandardPaths::findExecutable(QStringLiteral("openbox")));
    ASSERT_TRUE(display.ready()) << "Xvfb or the window manager did not start";
    const Load build(45);
    for (const QString &keys : {QStringLiteral("ctrl+q"), QStringLiteral("ctrl+w")}) {
        SCOPED_TRACE(keys.toStdString());
        const qint64 fastest = fastestQuit(display, keys, "beside 45 busy jobs");
        ASSERT_GE(fastest, 0);
        EXPECT_LT(fastest, kQuitBoundMs * kSlowdown);
    }
}
