#pragma once

#include "src/shared/ApplicationServices.h"
#include "src/shared/directiveClass.h"

#include "platform/files/FolderItem.h"
#include "platform/ui/Application.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class docWindow;

// The application object: the launch, the application-level events and menu commands, new
// documents, templates and the one road by which a file on disk becomes an open document.
//
// Start-up (the program entry, and tests that launch the application):
//     App application;
//     application.install();     // the menu bar and the application's menu handlers
//     application.Run();         // or Event_Open() directly in a test
class App : public Application, public ApplicationServices {
public:
    App();
    ~App() override;

    // The running application object, or nullptr when it is not an App.
    static App *current();

    // --- Fields, in declared order.
    QString prefFilename;                                // "Orvella Prefs.txt"
    bool splash = false;                                 // the launch splash is up
    int numUntitleds = 0;                                // untitled documents made so far
    FolderItem openAsText;                               // the file the next new document imports
    QString palmText;                                    // the Palm DOC text that goes with openAsText
    QList<directiveClass> gDirectives{directiveClass()}; // 1-based
    QString oldPrefName;                                 // "Orvella Prefs", read when the current file is missing

    // The status texts the launch has shown in its splash, in order.
    QStringList launchStatus;
    // The status texts shown after the launch while the application was busy, in order.
    QStringList busyStatus;
    // The launch has run to its end.
    bool launched = false;
    // The launch found the application's own resources missing and is ending the application;
    // the preferences file, not read yet, is then left as it is.
    bool launchFailed = false;

    // Installs a new menu bar as the application's and registers the application's handlers.
    void install();
    void AddMenuHandlers();

    // --- Events.
    void Event_Open() override;
    void Event_Close() override;
    void Event_Activate() override;
    void Event_Deactivate() override;
    void Event_OpenDocument(FolderItem item) override;
    void Event_EnableMenuItems() override;
    // An exception that escaped an event, a timer or a menu handler: reported in an alert whose
    // details also go to the clipboard. True keeps the application running.
    bool Event_UnhandledException(const RuntimeException &error) override;
    // An Apple event offered to the program: true when it took it. A print request ("reqd",
    // "pdoc") beeps three times and prints nothing.
    bool Event_HandleAppleEvent(const QString &eventClass, const QString &eventID);

    // --- Menu handlers. Each but Quit reports the command not taken; Quit runs the framework's
    // quit itself and reports it taken.
    bool _AppleAbout_Action();
    bool _FileNew_Action();
    bool _FileOpen_Action();
    bool _FileQuit_Action();
    bool _FileOpenTemplate_Action();
    bool _windowMenuItem_Action(int index);
    bool _ImportFile_Action();
    bool _RecentMenuItem_Action(int index);
    bool _helpEmailBugReport_Action();
    bool _helpGotoCVWWebsite_Action();
    bool _WindowCycleThroughWindows_Action();
    // The front document window enters or leaves its full-screen page; the page's panels shown
    // or put aside.
    bool _WindowFullScreen_Action();
    bool _WindowFullScreenPanels_Action();
    bool _HelpShowSupportFolder_Action();
    bool _filePreferences_Action();
    bool _ImportFolder_Action();
    bool _WindowShowScriptsPalette_Action();
    bool _HelpCheckWebsiteforUpdates_Action();
    bool _HelpInstructions_Action();
    bool _HelpOVScriptingManual_Action();

    // --- Own operations.
    // Counts a new document window (gNumWindowsOpen); the name is not used.
    void addWindow(const QString &name);
    void loadPrefs();
    void savePrefs() override;
    // A new untitled document: from the default template when one is set, else (also when the
    // template cannot be read) blank, from the application-wide defaults.
    void newDoc() override;
    // True when an open document window holds the file; false without looking while amReverting
    // is set (which it clears).
    bool docExists(const FolderItem &file);
    // name, else the first of "name 1", "name 2", ... that no section of the window has (letter
    // case ignored).
    QString checkNameMatch(docWindow &window, const QString &name);
    // The buffer's (hiddenEdit4's) tabs become the Tab-key text, unless that is "<tab>".
    void replaceTabs(docWindow &window);
    // The new document's import: openAsText into section 1, or each usable item of
    // gImportFolder as a section (AppImport.cpp).
    void importSingleFile(docWindow &window);
    void importFolder(docWindow &window);
    // The glossary of the support folder's "Glossaries" files, from their "glossaryitem" directives.
    void loadGlossaries();
    // Appends the directives of the glossary file at path to gDirectives; false when there is no
    // text file there to read.
    bool extractDirectives(const QString &path);
    // Moves a window whose top-left corner lies on no screen onto the first one, and shrinks one
    // larger than its screen's available area.
    void adjustWindowSize(::Window &window) override;
    void suspendDocTimers(bool suspend);
    // Opens the file in a new document window; a file that a window already holds is not opened
    // again. Reports failures to the user; none does nothing.
    void openFile(const FolderItem &file) override;
    void chooseAndOpenFile() override;
    // The file's content as a new untitled document without a file; reports why when it cannot.
    void openTemplate(const FolderItem &file);
    // Asks for another default template; its absolute path, or empty.
    QString noDefaultTemplate();
    // The frontmost document window, or nullptr; all of them, front to back.
    docWindow *returnFrontDoc() const override;
    QList<docWindow *> returnDocWindows() const;
    // Whether a document window (one that shows the menu bar) is shown; palettes do not count.
    bool documentWindowShown() const;
    // Raised from the event loop once the launch has run to its end, and once a document window's
    // close has left no document window shown.
    std::function<void()> onLaunched;
    std::function<void()> onLastDocumentWindowClosed;
    void documentWindowClosed() override;
    // A Scripts palette is among the open windows (none is made).
    bool scriptsWindowIsOpen() const;
    // Places the Scripts palette at its remembered rectangle (or the default one, also while
    // Option is held), gives it the scripts folder and shows it.
    void showScriptPalette();
    // Runs the script source against the front document in a fresh script context.
    void runScript(const QString &title, const QString &source) override;
    // The user manual (false) or the scripting manual (true) in its help browser.
    void showHelp(bool scripting) override;
    // The interface pictures and the HTML character table, read once at launch from the
    // application's own resources. False when those cannot be had: the user has been told and
    // the application is ending.
    bool initPictureButtons();
    bool initHTMLSpecialChars();
    // Fills gHTMLSpecialCharTable from a table text: CR-separated lines of TAB-separated fields,
    // field 2 the HTML text, field 3 the character. An empty text leaves the table as it is.
    static void readHTMLSpecialChars(const QString &table);

    // Offers to open a locked file as an untitled copy; the file is only read.
    void openLockedFile(const FolderItem &file);
    // The support folder's sample document, when it is there.
    void openSampleDoc();

    // What the already-open test compares: the file's canonical path (symlinks and ".." resolved),
    // compared exactly.
    static QString canonicalPath(const FolderItem &file);

private:
    enum class LoadRoad { Document, Template };
    // Makes a hidden document window and reads the file into it. On failure the window is gone,
    // the current document is what it was before, and the error has been handled (reported, or the
    // locked-file offer made). Returns the window, or nullptr.
    docWindow *loadIntoNewWindow(const FolderItem &file, LoadRoad road);
    // The common end of every opener: section row, Window menu, bookmarks, fitting, unchanged, shown.
    // A new document (from a template) is also widened as fitNewDocument does.
    void finishOpening(docWindow &window, bool newDocument = false);
    // A new document's window widened to show its whole toolbar and every section button, then
    // fitted to its screen: shrunk to the available area and moved back inside its right and
    // bottom edges.
    void fitNewDocument(docWindow &window);
    // A first run: the default fonts become the installed families drawn for them.
    void mapDefaultFontsToInstalledFamilies();
    // Every font name of the document's styles, header and footer replaced by the installed
    // family drawn for it.
    static void useDrawnFamilies(docWindow &window);
    // openTemplate, telling whether a document was made.
    bool openTemplateDocument(const FolderItem &file);
    void showStatus(const QString &text);
    // GlobalsModule::showBusyStatus: on the splash while it is up, else in the front document's
    // info line with the watch cursor; an empty text clears both.
    void showBusyStatus(const QString &text);
    void refuseToRunWithoutResources();
    void fillFontMenu();
    void openAtLaunch();

    // The context of the events raised from the event loop: none is raised after the application.
    std::unique_ptr<QObject> eventContext_ = std::make_unique<QObject>();
};
