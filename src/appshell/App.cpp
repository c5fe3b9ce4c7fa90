/*
 * Ties application-level events to the rest of the program. install() hooks up the menu handlers,
 * the busy status display and the start folder of file dialogs; these hooks capture this, so the
 * destructor takes them out again. The event handlers work on shared globals: styled copies are
 * turned into RTF on deactivation, and documents are opened, queued or ignored depending on the
 * splash and quitting flags. Closing saves palette positions and preferences unless the launch
 * failed.
 */
#include "src/appshell/App.h"

#include "src/appshell/AppGlobals.h"
#include "src/appshell/FocusCommands.h"
#include "src/appshell/Subsystems.h"
#include "src/stylesheets/Stylesheets.h"

#include "src/appshell/Menu.h"
#include "src/document/docWindow.h"
#include "src/interchange/RTFexporter.h"
#include "src/shared/AppPrefs.h"
#include "src/shared/AppState.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/RecentAndWindows.h"
#include "src/shared/SupportFolder.h"

#include "platform/ui/MouseCursor.h"
#include "platform/ui/clipboard/Clipboard.h"
#include "platform/ui/dialogs/FileDialogs.h"
#include "platform/ui/menus/Menus.h"

using namespace GlobalsModule;

App::App()
{
    // Done in the constructor so that the subsystems are registered before install() or an event
    // handler needs them.
    registerSubsystems();
}

App::~App()
{
    // The menu handlers, the folder source and showBusyStatus each hold this, so they must go
    // before the object does; a later call would reach a destroyed object.
    Menus::removeApplicationMenuHandlers();
    setFileDialogStartFolderSource({});
    GlobalsModule::showBusyStatus = nullptr;
}

App *App::current()
{
    // The cast gives null when there is no application object or it is of another class, so
    // callers have to test the result.
    return dynamic_cast<App *>(app());
}

void App::install()
{
    Menu::install();
    // Clearing first keeps a repeated install() from registering the handlers twice.
    Menus::removeApplicationMenuHandlers();
    AddMenuHandlers();
    GlobalsModule::showBusyStatus = [this](const QString &text) { showBusyStatus(text); };
    // Save As, the exports and the imports start where the front document lies; a document that
    // was never saved leaves them where the last file was chosen, or in the home folder.
    forgetLastChosenFolder();
    // A function instead of a fixed folder, so that the document in front at the time of the call
    // decides.
    setFileDialogStartFolderSource([this] {
        const docWindow *front = returnFrontDoc();
        return front && front->document ? front->document.Parent() : FolderItem();
    });
}

void App::AddMenuHandlers()
{
    // Handlers are tied to menu items by name, so the strings must match the items' names exactly.
    // The two lambdas that take an index serve items existing in several copies, the index telling
    // which one was chosen.
    Menus::addMenuHandler(QStringLiteral("AppleAbout"), [this] { return _AppleAbout_Action(); });
    Menus::addMenuHandler(QStringLiteral("FileNew"), [this] { return _FileNew_Action(); });
    Menus::addMenuHandler(QStringLiteral("FileOpen"), [this] { return _FileOpen_Action(); });
    Menus::addMenuHandler(QStringLiteral("FileQuit"), [this] { return _FileQuit_Action(); });
    Menus::addMenuHandler(QStringLiteral("FileOpenTemplate"), [this] { return _FileOpenTemplate_Action(); });
    Menus::addMenuHandler(QStringLiteral("windowMenuItem"), [this](int index) { return _windowMenuItem_Action(index); });
    Menus::addMenuHandler(QStringLiteral("ImportFile"), [this] { return _ImportFile_Action(); });
    Menus::addMenuHandler(QStringLiteral("RecentMenuItem"), [this](int index) { return _RecentMenuItem_Action(index); });
    Menus::addMenuHandler(QStringLiteral("helpEmailBugReport"), [this] { return _helpEmailBugReport_Action(); });
    Menus::addMenuHandler(QStringLiteral("helpGotoCVWWebsite"), [this] { return _helpGotoCVWWebsite_Action(); });
    Menus::addMenuHandler(QStringLiteral("WindowCycleThroughWindows"),
                          [this] { return _WindowCycleThroughWindows_Action(); });
    Menus::addMenuHandler(QStringLiteral("WindowFullScreen"), [this] { return _WindowFullScreen_Action(); });
    Menus::addMenuHandler(QStringLiteral("WindowFullScreenPanels"),
                          [this] { return _WindowFullScreenPanels_Action(); });
    Menus::addMenuHandler(QStringLiteral("HelpShowSupportFolder"), [this] { return _HelpShowSupportFolder_Action(); });
    Menus::addMenuHandler(QStringLiteral("filePreferences"), [this] { return _filePreferences_Action(); });
    Menus::addMenuHandler(QStringLiteral("ImportFolder"), [this] { return _ImportFolder_Action(); });
    Menus::addMenuHandler(QStringLiteral("WindowShowScriptsPalette"),
                          [this] { return _WindowShowScriptsPalette_Action(); });
    Menus::addMenuHandler(QStringLiteral("HelpCheckWebsiteforUpdates"),
                          [this] { return _HelpCheckWebsiteforUpdates_Action(); });
    Menus::addMenuHandler(QStringLiteral("HelpInstructions"), [this] { return _HelpInstructions_Action(); });
    Menus::addMenuHandler(QStringLiteral("HelpOVScriptingManual"), [this] { return _HelpOVScriptingManual_Action(); });
    FocusCommands::addMenuHandlers(*this);
}

// --- Application events

namespace {

// Whether the clipboard still holds the text of our last copy (line ends may have been converted
// on the way out).
bool holdsLastCopy(const Clipboard &clipboard)
{
    // The pair must be replaced before the single CR; the other way round "a\r\nb" would end up
    // with two line ends. This way "a\r\nb", "a\rb" and "a\nb" compare equal.
    auto lines = [](QString text) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        return text;
    };
    return clipboard.TextAvailable() && lines(clipboard.Text()) == lines(GlobalsModule::gLastCopyText);
}

} // namespace

void App::Event_Deactivate()
{
    isActive = false;
    // Stands before the early returns below, so the timers pause even when there is no styled copy
    // to convert.
    suspendDocTimers(true);
    // The last styled copy gets an RTF form beside the forms the copy put, so other programs
    // paste it styled. A clipboard that no longer holds that copy (a later copy in a dialog, or
    // another program's) is left as it is.
    if (!GlobalsModule::gRTFClipboard || !GlobalsModule::gLastCopyStyle)
        return;
    // Taken over and reset before the clipboard is looked at, so each copy is tried once at most,
    // and one that has been replaced is not tried again at the next deactivation.
    const StyledText styled = *GlobalsModule::gLastCopyStyle;
    GlobalsModule::gLastCopyStyle.reset();
    Clipboard clipboard;
    if (!holdsLastCopy(clipboard))
        return;
    setMouseCursor(MouseCursor::Watch());
    const QString rtf = RTFexporter::convertToRTF(styled.Text(), styled, true);
    // Must come before AddRawData, so that the forms already on the clipboard stay next to the new
    // one.
    clipboard.KeepContent();
    // The type name has four characters, so the trailing space belongs to it.
    clipboard.AddRawData(rtf.toLatin1(), QStringLiteral("RTF "));
    clipboard.Close();
    setMouseCursor(MouseCursor());
}

// Counterpart of Event_Deactivate: without the resume here the document timers would stay
// suspended.
void App::Event_Activate()
{
    Menus::EnableMenuItems();
    isActive = true;
    suspendDocTimers(false);
}

void App::Event_OpenDocument(FolderItem item)
{
    // While quitting, a request is dropped, not queued. During the splash it joins gOpenLater,
    // which keeps the order of arrival.
    if (gQuitting)
        return;
    if (splash) {
        gOpenLater.append(item);
        return;
    }
    openFile(item);
}

void App::Event_Close()
{
    // After a failed launch neither palette positions nor preferences are written.
    if (launchFailed)
        return;
    // Positions are recorded for open palettes only, and before savePrefs() runs.
    if (gStylePaletteOpen)
        paletteServices().savePosition(PaletteServices::Palette::Styles);
    if (gStatsWindowOpen)
        paletteServices().savePosition(PaletteServices::Palette::Stats);
    savePrefs();
}

bool App::Event_HandleAppleEvent(const QString &eventClass, const QString &eventID)
{
    // The system's request to print documents is answered with three beeps and reported as
    // handled; for other events the result is false. The codes are compared without regard to
    // letter case.
    if (eventClass.compare(QLatin1String("reqd"), Qt::CaseInsensitive) == 0
        && eventID.compare(QLatin1String("pdoc"), Qt::CaseInsensitive) == 0) {
        Beep();
        Beep();
        Beep();
        return true;
    }
    return false;
}

// --- Preferences

void App::loadPrefs()
{
    // Both names must be handed over before the load, which depends on them.
    AppPrefs::prefFilename = prefFilename;
    AppPrefs::oldPrefName = oldPrefName;
    AppPrefs::loadPrefs();
}

void App::savePrefs()
{
    AppPrefs::savePrefs();
}

// The argument is ignored; only the count of open windows changes.
void App::addWindow(const QString &)
{
    ++gNumWindowsOpen;
}
