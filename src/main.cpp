// The program entry: the framework layer, the application-wide properties, the file types, the
// application object with its menu bar and handlers, and the event loop.
#include "src/appshell/App.h"
#include "src/appshell/ProgramSetUp.h"
#include "src/shared/AppState.h"
#include "src/shared/GlobalsModule.h"

#include "platform/files/SpecialFolder.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QClipboard>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Once the last document window has gone (no modal dialog up, no quit under way) the application
// quits; with a modal dialog up, it asks again when the dialog has gone.
void quitWithoutDocuments(App &application)
{
    if (application.splash || GlobalsModule::gQuitting || application.documentWindowShown())
        return;
    if (QApplication::activeModalWidget()) {
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [&application, once] {
            QObject::disconnect(*once);
            quitWithoutDocuments(application);
        });
        return;
    }
    application._FileQuit_Action();
}

// This platform shows the menu bar in the document windows, so an application without a visible
// document window could not be reached (a palette has no menu bar): a launch that opens nothing
// shows a new document, and once the last document window has gone the application quits.
void keepAWindow(App &application)
{
    application.onLaunched = [&application] {
        if (!application.documentWindowShown())
            application.newDoc();
    };
    application.onLastDocumentWindowClosed = [&application] { quitWithoutDocuments(application); };
}

} // namespace

int main(int argc, char **argv)
{
    QApplication qtApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    setUpProgram();

    int code = 0;
    {
        App application;
        // argv holds what the QApplication left of the command line, each name's bytes as given.
        application.setCommandLine(argc, argv);
        application.install();
        keepAWindow(application);
        code = application.Run();
    }
    // The windows have closed, the documents and the preferences are written and the application
    // has let go of its single-instance address: the quit is done. What a normal end would still
    // run (threads finishing layouts nobody will read, the window system's teardown, objects made
    // once) can hold a busy machine's process for seconds, so the process ends here, once its
    // temporary folder is gone and its output is out. Only a clipboard this program still holds
    // takes the normal end, which hands it to the desktop's clipboard keeper.
    if (QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard && (clipboard->ownsClipboard() || clipboard->ownsSelection()))
        return code;
    SpecialFolder::removeTemporary();
    std::fflush(nullptr);
    std::_Exit(code);
}
