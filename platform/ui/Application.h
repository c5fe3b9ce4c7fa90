#pragma once

#include "platform/core/RuntimeException.h"
#include "platform/files/FolderItem.h"
#include "platform/ui/MouseCursor.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class ApplicationWatcher;
class SingleInstance;
class Window;

// The base of the application object. There is one at a time; app() returns it. The QApplication
// must exist first (main makes it); the Application attaches to it.
//
// Inside a class derived from Application, Window(i) hides the class name: write ::Window for the
// type.
class Application {
public:
    Application();
    virtual ~Application();

    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    // Starts the application: when another instance of the same user already runs, hands it the
    // files named on the command line and returns 0 at once. Otherwise starts listening for later
    // launches, queues Event_OpenDocument for each file on the command line, raises Event_Open
    // (the queued files arrive during it when it lets events run, else right after it), runs the
    // event loop until Quit and returns its exit code.
    int Run();
    // The command line as main has it once the QApplication has taken its own options. Run
    // reads its files from here, each name with every byte the system gave (QCoreApplication's
    // arguments turn a byte that is not UTF-8 into U+FFFD); until this is called, from
    // QCoreApplication::arguments().
    void setCommandLine(int argc, const char *const *argv);
    // The arguments after the program name, each kept as NativeName keeps a name.
    static QStringList nativeArguments(int argc, const char *const *argv);
    // The command-line files, as absolute paths (the arguments after the program name that do not
    // start with "-"). Run reads these.
    static QStringList commandLineFiles(const QStringList &arguments, const QString &workingFolder);

    // Events.
    virtual void Event_Open() {}
    virtual void Event_Close() {}
    virtual void Event_Activate() {}
    virtual void Event_Deactivate() {}
    virtual void Event_OpenDocument(FolderItem item) {}
    virtual void Event_EnableMenuItems() {}
    // An exception escaped an event, a timer action, a menu handler or a paint. error is the
    // exception itself when it is a RuntimeException (its dynamic class is kept), otherwise a
    // RuntimeException carrying what() (or "Unknown exception"). True keeps the application
    // running; false quits it after the event (the exit code is 1).
    virtual bool Event_UnhandledException(const RuntimeException &error) { return false; }

    // The single-instance step of Run: listens on serverName for later launches, whose files
    // arrive as Event_OpenDocument. When another instance already listens there, hands it files
    // and returns false: this launch should end.
    bool startSingleInstance(const QString &serverName, const QStringList &files);

    // Hands files to Event_OpenDocument as the second launch does (each path absolute).
    void openDocuments(const QStringList &paths);

    // The window list, front to back: index 0 is the frontmost window, palettes and dialogs
    // included, hidden windows last. Kept by the layer on show, activation and close.
    int WindowCount() const;
    ::Window *Window(int index) const;
    // The frontmost visible window of class T, or nullptr.
    template <class T> T *frontmost() const
    {
        for (int i = 0; i < WindowCount(); ++i)
            if (auto *w = dynamic_cast<T *>(Window(i)))
                return w;
        return nullptr;
    }

    // Closes every window, front to back, through its CancelClose(true); a refusal stops the quit
    // and returns false. Otherwise raises Event_Close, leaves the event loop and returns true.
    bool Quit();
    // One pass of the event pump from inside a running handler: pending events run, then control
    // comes back. Handlers may therefore run inside other handlers.
    void DoEvents(int milliseconds = -1);
    // Whether the user has pressed Command-period (Ctrl+.) since the last call; runs the pump.
    bool UserCancelled();

    // The application's mouse cursor; a standard cursor lets controls show their own.
    const ::MouseCursor &MouseCursor() const { return cursor_; }
    void setMouseCursor(const ::MouseCursor &cursor);

    // The running version, from the QApplication's version text "major.minor.bug".
    int MajorVersion() const;
    int MinorVersion() const;
    int BugVersion() const;
    QString ShortVersion() const;  // "1.2.3"
    QString LongVersion() const;   // the application name and the short version
    void setLongVersion(const QString &text) { longVersion_ = text; }
    // The executable's file name, without its folder.
    QString ExecutableName() const;

    // Platform-internal: activation of the whole application.
    void applicationActivated(bool active);

private:
    friend class ApplicationWatcher;

    QString longVersion_;
    ::MouseCursor cursor_;
    std::unique_ptr<SingleInstance> instance_;
    std::optional<QStringList> arguments_;
    std::unique_ptr<ApplicationWatcher> watcher_;
    bool active_ = false;
    bool commandPeriod_ = false;
    bool quitRequested_ = false;
};

// The application object, or nullptr when none is made (tests of single windows).
Application *app();

// The framework's Beep. Counted for tests.
void Beep();
int beepCount();
void resetBeepCount();
