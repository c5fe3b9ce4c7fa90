/*
 * Gives Qt the application's identity first, then installs the launch hook, launch values, file
 * types and preference bindings.
 */
#include "src/appshell/ProgramSetUp.h"

#include "src/document/records/PrintGlobals.h"
#include "src/scripting/scriptModule.h"
#include "src/shared/GlobalsModule.h"
#include "src/storage/FileTypes.h"

#include "platform/system/Desktop.h"

#include <QApplication>

void setUpProgram()
{
    // Qt derives default settings and data locations from these two names, so changing either one
    // moves them.
    QApplication::setApplicationName(QStringLiteral("Orvella"));
    QApplication::setOrganizationName(QStringLiteral("Corvane Works"));
    QApplication::setApplicationVersion(QStringLiteral(ORVELLA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("orvella"));
    Desktop::installLaunchHook();

    // PrintGlobals receives its launch values before its preference bindings are installed.
    GlobalsModule::setLaunchValues();
    PrintGlobals::setLaunchValues();
    PrintGlobals::installPrefsBindings();
    FileTypes::_Initialize();
    ovsFileTypes::_Initialize();
    scriptModule::installPrefsBindings();
}
