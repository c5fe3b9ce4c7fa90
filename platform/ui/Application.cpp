/*
 * Carries the application from launch to quit on top of Qt's event loop and turns what Qt reports
 * into calls of the Event_ handlers, made through runGuarded. Run gathers the file names, settles
 * through SingleInstance whether this process goes on, queues the files, raises Event_Open and
 * enters the loop. A watcher on the QApplication notes Command-period for UserCancelled and
 * forwards activation changes. Quit sets a flag besides leaving the loop, so a quit made before
 * the loop starts ends Run too.
 */
#include "platform/ui/Application.h"

#include "platform/files/NativeName.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/KeyMapping.h"
#include "platform/ui/SingleInstance.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowList.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QThread>
#include <QTimer>

#include <cstdlib>

#include <unistd.h>

namespace {
Application *gApp = nullptr;
int gBeeps = 0;
} // namespace

// Watches the whole application: Command-period presses and activation of the application.
class ApplicationWatcher : public QObject {
public:
    explicit ApplicationWatcher(Application *a) : app_(a)
    {
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) { app_->applicationActivated(state == Qt::ApplicationActive); });
    }
    // Uses qApp, so the Application that owns this watcher must be destroyed before the
    // QApplication.
    ~ApplicationWatcher() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && watched->isWidgetType()
            && isCommandPeriod(*static_cast<QKeyEvent *>(event)))
            app_->commandPeriod_ = true;
        // The press is just noted; false lets it travel on to its widget.
        return false;
    }

private:
    Application *app_;
};

Application *app() { return gApp; }

void Beep()
{
    ++gBeeps;
    QApplication::beep();
}

int beepCount() { return gBeeps; }
void resetBeepCount() { gBeeps = 0; }

Application::Application()
{
    gApp = this;
    watcher_ = std::make_unique<ApplicationWatcher>(this);
}

Application::~Application()
{
    // Takes back the one override cursor that setMouseCursor may have left on Qt's stack.
    if (cursor_.shape() != MouseCursor::Shape::Standard)
        QGuiApplication::restoreOverrideCursor();
    if (gApp == this)
        gApp = nullptr;
}

void Application::setCommandLine(int argc, const char *const *argv)
{
    arguments_ = nativeArguments(argc, argv);
}

QStringList Application::nativeArguments(int argc, const char *const *argv)
{
    QStringList arguments;
    // Starts at 1 to skip the program name, and stops early at a null entry.
    for (int i = 1; i < argc && argv[i]; ++i)
        arguments.append(NativeName::decode(argv[i]));
    return arguments;
}

namespace {

// The working folder with its name's bytes (QDir::currentPath turns a byte that is not UTF-8
// into U+FFFD).
QString workingFolder()
{
    // With these arguments getcwd allocates the buffer itself, hence the free below. It can fail,
    // for instance when the folder has been deleted; Qt's path then serves instead.
    char *folder = ::getcwd(nullptr, 0);
    if (!folder)
        return QDir::currentPath();
    const QString name = NativeName::decode(folder);
    std::free(folder);
    return name;
}

} // namespace

QStringList Application::commandLineFiles(const QStringList &arguments, const QString &workingFolder)
{
    QStringList files;
    const QDir base(workingFolder);
    for (const QString &a : arguments) {
        // A file whose own name starts with a dash can be given as "./-x": it passes this test and
        // in /tmp becomes "/tmp/-x".
        if (a.isEmpty() || a.startsWith(QLatin1Char('-')))
            continue;
        files.append(QDir::cleanPath(base.absoluteFilePath(a)));
    }
    return files;
}

int Application::Run()
{
    // Tests whether the list was set, not whether it is empty: a command line without arguments
    // does not fall back to Qt's. mid(1) drops the program name, which nativeArguments has already
    // left out.
    const QStringList files =
        commandLineFiles(arguments_ ? *arguments_ : QCoreApplication::arguments().mid(1), workingFolder());
    if (!startSingleInstance(SingleInstance::defaultServerName(), files))
        return 0;
    // Queued ahead of the launch: they arrive as soon as events run, while the launch lets events
    // run or else right after it.
    if (!files.isEmpty())
        QTimer::singleShot(0, watcher_.get(), [this, files] {
            if (!quitRequested_)
                openDocuments(files);
        });
    runGuarded([this] { Event_Open(); });
    // Event_Open may have called Quit before any loop was there to leave; entering exec now would
    // keep the application running.
    if (quitRequested_)
        return 0;
    return QCoreApplication::exec();
}

bool Application::startSingleInstance(const QString &serverName, const QStringList &files)
{
    instance_ = std::make_unique<SingleInstance>(serverName);
    if (!instance_->listen()) {
        if (instance_->send(files))
            return false;
        // The running instance did not take the files: carry on as a separate instance.
    }
    instance_->onFiles = [this](const QStringList &paths) { openDocuments(paths); };
    return true;
}

void Application::openDocuments(const QStringList &paths)
{
    for (const QString &p : paths) {
        if (!QDir::isAbsolutePath(p))
            continue;
        FolderItem item = GetFolderItem(p);
        if (!item)
            continue;
        runGuarded([&] { Event_OpenDocument(item); });
    }
}

void Application::applicationActivated(bool active)
{
    // active_ starts false, so a first report of inactivity raises nothing. Qt's inactive, hidden
    // and suspended states all arrive as false, and moving between them raises no second
    // Event_Deactivate.
    if (active == active_)
        return;
    active_ = active;
    runGuarded([&] {
        if (active)
            Event_Activate();
        else
            Event_Deactivate();
    });
}

int Application::WindowCount() const { return WindowList::count(); }
::Window *Application::Window(int index) const { return WindowList::at(index); }

bool Application::Quit()
{
    for (::Window *w : WindowList::all()) {
        // Looks the address up without following it, since w may already be destroyed. Windows
        // closed before a refusal stay closed.
        if (WindowList::indexOf(w) < 0)
            continue; // closed meanwhile by another window's handler
        if (!w->closeFor(true))
            return false;
    }
    runGuarded([this] { Event_Close(); });
    quitRequested_ = true;
    // Outside any loop (before Run's loop starts, or in a test) there is nothing to leave, and
    // exiting would make every later loop return at once.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
    return true;
}

void Application::DoEvents(int milliseconds)
{
    if (milliseconds > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, milliseconds);
    else
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool Application::UserCancelled()
{
    // Pumps first, so that a press still waiting in the queue reaches the watcher before the flag
    // is read. Reading clears the flag: several presses since the last call count as one.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    const bool pressed = commandPeriod_;
    commandPeriod_ = false;
    return pressed;
}

void Application::setMouseCursor(const ::MouseCursor &cursor)
{
    // Keeps at most one entry on Qt's override stack. Going from standard to a first special
    // cursor pushes, to a second one replaces the entry, and back to standard pops it. Pushing
    // twice would leave a cursor behind after the single pop.
    const bool had = !cursor_.isStandard();
    cursor_ = cursor;
    if (cursor.isStandard()) {
        if (had)
            QGuiApplication::restoreOverrideCursor();
    } else if (had) {
        QGuiApplication::changeOverrideCursor(cursor.qtCursor());
    } else {
        QGuiApplication::setOverrideCursor(cursor.qtCursor());
    }
}

namespace {
int versionPart(int i)
{
    const QStringList parts = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
    // A missing or non-numeric part counts as 0: "2.5" gives 2, 5 and 0, and "1.2.3b" gives 0 for
    // the last part.
    return i < parts.size() ? parts[i].toInt() : 0;
}
} // namespace

int Application::MajorVersion() const { return versionPart(0); }
int Application::MinorVersion() const { return versionPart(1); }
int Application::BugVersion() const { return versionPart(2); }

QString Application::ShortVersion() const
{
    return QStringLiteral("%1.%2.%3").arg(MajorVersion()).arg(MinorVersion()).arg(BugVersion());
}

QString Application::LongVersion() const
{
    if (!longVersion_.isEmpty())
        return longVersion_;
    return QCoreApplication::applicationName() + QLatin1Char(' ') + ShortVersion();
}

QString Application::ExecutableName() const
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}
