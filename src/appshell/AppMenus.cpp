/*
 * Keeps the menu bar in step with the program's state and carries out its commands.
 * Event_EnableMenuItems() works out titles, check marks and enabled states afresh from the open
 * windows, the preferences and the Option key, and rebuilds the window and recent-documents items
 * from gWindowMenuItems and gRecentDocs. Those lists count from 1, entry 0 being unused, and the
 * commands that take an index look it up in the same lists. Most commands hand the work to
 * openFile(), newDoc() or another module, and those that change a preference leave it in the
 * shared globals.
 */
#include "src/appshell/AboutBox.h"
#include "src/appshell/App.h"
#include "src/appshell/AppGlobals.h"
#include "src/appshell/FocusCommands.h"
#include "src/appshell/Menu.h"
#include "src/app_preferences/AppPreferences.h"
#include "src/document/docWindow.h"
#include "src/scripting/scriptPalette.h"
#include "src/shared/AppState.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/RecentAndWindows.h"
#include "src/shared/RuntimeMenus.h"
#include "src/shared/SupportFolder.h"
#include "src/shared/prefsModule.h"
#include "src/storage/FileTypes.h"

#include "platform/system/Desktop.h"
#include "platform/ui/dialogs/FileDialogs.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/menus/Menus.h"

using namespace GlobalsModule;

namespace {

// The addresses of the Help menu.
const QString kSupportAddress = QStringLiteral("support@corvaneworks.example");
const QString kWebSite = QStringLiteral("https://www.corvaneworks.example");

// With more windows than this the commands that open new ones are disabled.
constexpr int kMaxWindows = 32;

// A name with no item in the menu bar is passed over silently.
void enable(const char *name, bool enabled = true)
{
    if (auto item = menuItem(QString::fromLatin1(name)))
        item->setEnabled(enabled);
}

// The name a recent-documents entry shows: the file's name, the part after the last "/".
QString recentTitle(const QString &path)
{
    // For "/home/a/Notes.ovx" the last slash is at 7, so the title starts at 8: "Notes.ovx".
    // Without a slash lastIndexOf() gives -1, the start is 0 and the whole path is shown.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

void retitle(const char *name, const QString &text)
{
    if (auto item = menuItem(QString::fromLatin1(name)))
        item->setText(text);
}

// Closes the old items before it makes new ones, one for each entry from 1 up; a list of size 4
// gives three items.
void rebuildWindowList()
{
    const int n = int(gWindowMenuItems.size()) - 1;
    for (int k = n; k >= 1; --k) {
        if (auto item = gWindowMenuItems[k].theWindowMenuItem)
            item->Close();
    }
    for (int k = 1; k <= n; ++k) {
        auto item = newListMember(QStringLiteral("windowMenuItem"));
        gWindowMenuItems[k].theWindowMenuItem = item;
        if (!item)
            continue;
        // The reference is null once its window is gone; the item then keeps the text it was made
        // with, and choosing it does nothing.
        if (Window *window = gWindowMenuItems[k].theWindowRef.get())
            item->setText(window->Title());
        item->setEnabled(true);
    }
}

// The old items are counted by their own list, since gRecentDocs may have changed length since the
// last rebuild. With 11 slots in gRecentDocsMenuItem and 9 entries in gRecentDocs, items 10 to 1
// are closed, the list shrinks to 9 and items 1 to 8 are made.
void rebuildRecentList()
{
    const int n = int(gRecentDocs.size()) - 1;
    for (int k = int(gRecentDocsMenuItem.size()) - 1; k >= 1; --k) {
        if (auto item = gRecentDocsMenuItem[k])
            item->Close();
    }
    gRecentDocsMenuItem.resize(n + 1);
    for (int k = 1; k <= n; ++k) {
        auto item = newListMember(QStringLiteral("RecentMenuItem"));
        // Stored even when null, so that slot k keeps matching document k; the closing loop skips
        // null slots.
        gRecentDocsMenuItem[k] = item;
        if (!item)
            continue;
        item->setText(recentTitle(gRecentDocs.at(k)));
        item->setEnabled(true);
    }
}

} // namespace

void App::Event_EnableMenuItems()
{
    enable("AppleAbout");
    enable("HelpShowSupportFolder");
    enable("HelpInstructions");
    enable("HelpOVScriptingManual");
    // Read here for the titles alone; showManual() reads the key again when the command runs.
    const bool option = Keyboard::AsyncOptionKey();
    retitle("HelpInstructions",
            option ? QStringLiteral("Orvella Manual (PDF version)...") : QStringLiteral("Orvella Manual..."));
    retitle("HelpOVScriptingManual", option ? QStringLiteral("OVScripting Manual (PDF version)...")
                                            : QStringLiteral("OVScripting Manual..."));

    enable("HelpCheckWebsiteforUpdates");
    enable("HelpEmailBugReport");
    enable("HelpGotoCVWWebsite");
    enable("filePreferences");

    // The limit itself still passes: with 32 windows open the commands can open one more, with 33
    // they are disabled.
    const bool roomForWindows = WindowCount() <= kMaxWindows;
    for (const char *name : {"FileImport", "ImportFolder", "ImportFile", "FileOpenTemplate", "FileOpen", "FileNew"})
        enable(name, roomForWindows);

    enable("WindowCycleThroughWindows", returnDocWindows().size() > 1);
    {
        // page is true only when there is a front document, which is what lets the title below use
        // front without a test of its own.
        const docWindow *front = returnFrontDoc();
        const bool page = front && front->isFullScreenPage();
        enable("WindowFullScreen", front != nullptr);
        if (auto item = menuItem(QStringLiteral("WindowFullScreen")))
            item->setChecked(page);
        enable("WindowFullScreenPanels", page);
        retitle("WindowFullScreenPanels", page && front->fullScreenPanelsShown() ? QStringLiteral("Hide Panels")
                                                                                 : QStringLiteral("Show Panels"));
    }
    FocusCommands::enableMenuItems(*this);

    if (auto placeholder = menuItem(QStringLiteral("windowMenuItem"), 0))
        placeholder->setVisible(gWindowMenuItems.size() <= 1);
    // Done twice, as the bar always has: the second pass replaces the first pass's items.
    rebuildWindowList();
    rebuildWindowList();

    // Must come before the placeholder and the rebuild, so that both work from the trimmed list.
    trimRecentFiles();
    enable("FileOpenRecent");
    if (auto placeholder = menuItem(QStringLiteral("RecentMenuItem"), 0))
        placeholder->setVisible(gRecentDocs.size() <= 1);
    rebuildRecentList();
    rebuildRecentList();

    enable("WindowShowScriptsPalette");
    retitle("WindowShowScriptsPalette",
            gScriptPalette ? QStringLiteral("Hide Script Palette") : QStringLiteral("Show Script Palette"));
}

// --- Menu commands

bool App::_AppleAbout_Action()
{
    AboutBox::get().ShowModal();
    Menus::EnableMenuItems();
    return false;
}

bool App::_FileNew_Action()
{
    newDoc();
    return false;
}

bool App::_FileOpen_Action()
{
    chooseAndOpenFile();
    return false;
}

void App::chooseAndOpenFile()
{
    openFile(GetOpenFolderItem(FileTypes::Openable(), FileTypes::OpenDocumentsLabel));
}

bool App::_FileQuit_Action()
{
    // Entry 0 stays empty because openAtLaunch() reads from 1. The windows are walked from back to
    // front, so the front document ends up last: with A in front of B and C the list becomes
    // empty, C, B, A. "Last" then opens A, and "All" opens A after the others. A document without
    // a file adds no path.
    gRememberPath = {QString()};
    const QList<docWindow *> frontToBack = returnDocWindows();
    for (auto it = frontToBack.crbegin(); it != frontToBack.crend(); ++it) {
        if ((*it)->document)
            gRememberPath.append((*it)->document.AbsolutePath());
    }
    prefsModule::pRemoveAll(QStringLiteral("rememberpath"));
    // Set before the windows are asked to close, and taken back below if one refuses, since the
    // program then goes on running.
    gQuitting = true;
    // The framework's quit: every window is asked to close; one that refuses (its document's
    // save question answered Cancel) stops the quit, and files handed over open again. The
    // preferences file is written once: by the application's close after the windows' closes,
    // or here when the quit stops.
    if (!Quit()) {
        gQuitting = false;
        savePrefs();
    }
    return true;
}

bool App::_FileOpenTemplate_Action()
{
    const FolderItem file = GetOpenFolderItem(FileTypes::join(FileTypes::ovx(), FileTypes::Orvella15()), QString(),
                                              returnSupportFileLocation(QStringLiteral("templates")));
    if (file)
        openTemplate(file);
    return false;
}

bool App::_windowMenuItem_Action(int index)
{
    // Turns away the placeholder's index 0 and an index past the end; a list of size 4 accepts 1
    // to 3.
    if (index < 1 || index >= gWindowMenuItems.size())
        return false;
    if (::Window *window = gWindowMenuItems[index].theWindowRef.get()) {
        window->Show();
        window->Activate();
    }
    return false;
}

bool App::_ImportFile_Action()
{
    const QString types = FileTypes::join(FileTypes::join(FileTypes::Simpletext(), FileTypes::Binary()),
                                          FileTypes::join(FileTypes::Prc(), FileTypes::ExportRTF()));
    openFile(GetOpenFolderItem(types, QString(), FolderItem(), QStringLiteral("Import File")));
    return false;
}

bool App::_RecentMenuItem_Action(int index)
{
    if (index < 1 || index >= gRecentDocs.size())
        return false;
    openFile(GetFolderItem(gRecentDocs.at(index)));
    return false;
}

bool App::_helpEmailBugReport_Action()
{
    if (!ShowURL(QStringLiteral("mailto:") + kSupportAddress))
        MsgBox(QStringLiteral("No mail program could be opened to write the report. Please write to ") + kSupportAddress
               + QStringLiteral(" from your mail program."));
    return false;
}

bool App::_helpGotoCVWWebsite_Action()
{
    const QString address = kWebSite + QStringLiteral("/support.html");
    if (!ShowURL(address))
        MsgBox(QStringLiteral("No web browser could be opened to show the home page. Its address is ") + address
               + QStringLiteral("."));
    return false;
}

bool App::_WindowCycleThroughWindows_Action()
{
    // Bringing the rearmost window forward each time visits them all in turn: A, B, C becomes C,
    // A, B and then B, C, A.
    const QList<docWindow *> windows = returnDocWindows();
    if (!windows.isEmpty()) {
        windows.last()->Show();
        windows.last()->Activate();
    }
    return false;
}

bool App::_WindowFullScreen_Action()
{
    if (docWindow *front = returnFrontDoc())
        front->setFullScreenPage(!front->isFullScreenPage());
    return false;
}

bool App::_WindowFullScreenPanels_Action()
{
    if (docWindow *front = returnFrontDoc())
        front->showFullScreenPanels(!front->fullScreenPanelsShown());
    return false;
}

bool App::_HelpShowSupportFolder_Action()
{
    FolderItem support = returnSupportFileLocation(QString());
    if (support && support.Exists())
        support.Launch();
    return false;
}

bool App::_filePreferences_Action()
{
    AppPreferences::showApplicationPrefs();
    Menus::EnableMenuItems();
    // Saved whichever button closed the dialog.
    savePrefs();
    suspendDocTimers(false);
    return false;
}

bool App::_ImportFolder_Action()
{
    // The choice stays in gImportFolder, from which importFolder() takes it and then empties it.
    // Without a choice no document is made.
    gImportFolder = SelectFolder(QStringLiteral("Import Folder"));
    if (gImportFolder)
        newDoc();
    return false;
}

bool App::_WindowShowScriptsPalette_Action()
{
    // The flag has to change along with the window: it picks the menu title, and a launch shows
    // the palette again when it is set.
    if (gScriptPalette) {
        if (scriptPalette *palette = scriptPalette::existing())
            palette->Hide();
        gScriptPalette = false;
    } else {
        gScriptPalette = true;
        showScriptPalette();
    }
    return false;
}

bool App::_HelpCheckWebsiteforUpdates_Action()
{
    // The launch passes true to stay quiet when the version is current; false is for a check the
    // user asked for.
    AppPreferences::checkForUpdates(false);
    return false;
}

namespace {

// The PDF manual when Option is held and the file is there; else the HTML one.
void showManual(App &application, const char *pdfName, bool scripting)
{
    // A missing PDF, or a folder of that name, falls through to the HTML manual, so the command
    // still shows something.
    if (Keyboard::AsyncOptionKey()) {
        FolderItem pdf = returnSupportFileLocation(QString::fromLatin1(pdfName));
        if (pdf && pdf.Exists() && !pdf.Directory()) {
            pdf.Launch();
            return;
        }
    }
    application.showHelp(scripting);
}

} // namespace

bool App::_HelpInstructions_Action()
{
    showManual(*this, "Orvella Manual.pdf", false);
    return false;
}

bool App::_HelpOVScriptingManual_Action()
{
    showManual(*this, "Orvella Scripting Manual.pdf", true);
    return false;
}
