#pragma once

#include "src/appshell/App.h"
#include "src/appshell/Menu.h"
#include "src/document/docWindow.h"
#include "src/document/records/PrintGlobals.h"
#include "src/shared/AppPrefs.h"
#include "src/shared/FileUtils.h"
#include "src/shared/GlobalsModule.h"
#include "src/shared/prefsModule.h"
#include "src/spelling_core/spellingModule.h"
#include "src/storage/FileTypes.h"
#include "../document/DesktopLaunchRecorder.h"

#include "platform/files/SpecialFolder.h"
#include "platform/testing/TestResponder.h"
#include "platform/ui/Control.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowList.h"

#include "tests/support/CloseWindows.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// The widget a key meant for the control goes to: its focus proxy (a text area's editor), else the
// control's own widget.
inline QWidget *keyTarget(Control &control)
{
    QWidget *target = control.qtWidget();
    if (QWidget *focus = target->focusProxy())
        target = focus;
    return target;
}

// The menu bar the window shows (its own or one over its content), nullptr while none shows.
inline QMenuBar *shownMenuBar(const Window &w)
{
    for (QMenuBar *bar : w.qtMainWindow()->findChildren<QMenuBar *>())
        if (bar->isVisible())
            return bar;
    return nullptr;
}

// Each test starts as a new user would: no preferences file, no support folder, the values the
// program entry gives; launch() then starts the application the way the program entry does.
// Windows a test leaves open are closed without questions afterwards.
class AppShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!keepSupportFolder)
            QDir(supportPath()).removeRecursively();
        QFile::remove(prefsPath());
        GlobalsModule::setLaunchValues();
        PrintGlobals::setLaunchValues();
        PrintGlobals::installPrefsBindings();
        FileTypes::_Initialize();
        Keyboard::setTestModifiers(std::nullopt);
        resetBeepCount();
    }

    void TearDown() override
    {
        closeEveryWindowUnsaved();
        application.reset();
        Keyboard::setTestModifiers(std::nullopt);
    }

    // A new application object, installed and launched (its Open event run).
    App &launch()
    {
        closeEveryWindowUnsaved();
        application.reset();
        // A new process holds no preferences yet: those of the last launch would be read twice.
        prefsModule::clear();
        // Nor any spelling dictionaries: they load when spelling is first needed.
        spellingModule::reset();
        application = std::make_unique<App>();
        application->install();
        // As the program's event loop raises it: inside the exception barrier.
        runGuarded([this] { application->Event_Open(); });
        return *application;
    }

    static QString supportPath()
    {
        return SpecialFolder::ApplicationData().NativePath() + QStringLiteral("/") + FileUtils::returnAppName();
    }
    static QString prefsPath()
    {
        return prefsModule::folderPath() + QStringLiteral("/Orvella Prefs.txt");
    }
    QString path(const QString &name) const { return dir.path() + QStringLiteral("/") + name; }

    // The visible document windows, front to back.
    QList<docWindow *> documents() const
    {
        QList<docWindow *> docs;
        for (docWindow *d : application->returnDocWindows())
            if (d->Visible())
                docs.append(d);
        return docs;
    }

    DesktopLaunchRecorder desktop;
    std::unique_ptr<App> application;
    QTemporaryDir dir;
    // Set before SetUp by tests that need an installed support folder but not a first run.
    bool keepSupportFolder = false;
};
