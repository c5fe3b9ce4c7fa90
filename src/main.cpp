// The program entry: the framework layer, the application-wide properties, the file types, the
// application object with its menu bar and handlers, and the event loop.
#include "src/appshell/App.h"
#include "src/document/records/PrintGlobals.h"
#include "src/scripting/scriptModule.h"
#include "src/shared/AppState.h"
#include "src/shared/GlobalsModule.h"
#include "src/storage/FileTypes.h"

#include "platform/system/Desktop.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QTimer>

namespace {

// This platform shows the menu bar in the document windows, so an application without a visible
// document window could not be reached (a palette has no menu bar): a launch that opens nothing
// shows a new document, and once the last document window has gone (no modal dialog up, no quit
// under way) the application quits.
void keepAWindow(App &application)
{
    if (!application.launched) {
        QTimer::singleShot(50, qApp, [&application] { keepAWindow(application); });
        return;
    }
    if (!application.documentWindowShown())
        application.newDoc();
    auto *watch = new QTimer(qApp);
    QObject::connect(watch, &QTimer::timeout, qApp, [&application, watch] {
        if (application.splash || GlobalsModule::gQuitting || QApplication::activeModalWidget()
            || application.documentWindowShown())
            return;
        watch->stop();
        application._FileQuit_Action();
        if (!GlobalsModule::gQuitting)
            watch->start();
    });
    watch->start(250);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication qtApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvella"));
    QApplication::setOrganizationName(QStringLiteral("Corvane Works"));
    QApplication::setApplicationVersion(QStringLiteral(ORVELLA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("orvella"));
    QApplication::setQuitOnLastWindowClosed(false);
    Desktop::installLaunchHook();

    GlobalsModule::setLaunchValues();
    PrintGlobals::setLaunchValues();
    PrintGlobals::installPrefsBindings();
    FileTypes::_Initialize();
    ovsFileTypes::_Initialize();
    scriptModule::installPrefsBindings();

    App application;
    application.install();
    QTimer::singleShot(0, qApp, [&application] { keepAWindow(application); });
    return application.Run();
}
