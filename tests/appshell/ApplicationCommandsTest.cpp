/*
 * Runs the application's menu commands from outside and checks what they leave behind: item state,
 * windows, alerts, clipboard text, opened files and the preferences file. Each test launches a
 * fresh App through the fixture, closes the windows it opened, sets the globals or files it needs,
 * and then chooses an item by name or calls an application event directly. Item state and titles
 * are read after Menus::EnableMenuItems has run, because that pass brings them up to date.
 * Questions raised on the way are answered by a TestResponder, whose answers have to be queued
 * before the command that asks. The GlobalsModule values are shared with the application, so a
 * test can both steer a command and read its result through them.
 */
#include "AppShellTestSupport.h"

#include <QWidget>
#include <QDir>

#include "src/scripting/scriptPalette.h"
#include "src/shared/AppState.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/RecentAndWindows.h"
#include "src/spelling_help/HelpWindows.h"

#include "platform/files/FolderItem.h"
#include "platform/system/Desktop.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/clipboard/Clipboard.h"
#include "platform/ui/menus/KeyShortcut.h"
#include "platform/ui/menus/MenuView.h"
#include "platform/ui/menus/Menus.h"
#include "platform/ui/menus/Mnemonics.h"
#include "platform/xml/XmlException.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QSet>
#include <QRegularExpression>
#include <QUrl>

using namespace GlobalsModule;

namespace {

// A window of no particular kind, to fill the window list.
class PlainWindow : public Window {
public:
    // Laid out hidden, since these windows are needed for the window count and not to be seen.
    PlainWindow() { applyLayout({.Title = QStringLiteral("Plain"), .Visible = false}); }
};

// A name that has no menu item gives false, just as a disabled item does. An EXPECT_TRUE on this
// therefore also proves that the item exists, while an EXPECT_FALSE does not.
bool enabled(const char *name)
{
    auto item = menuItem(QString::fromLatin1(name));
    return item && item->Enabled();
}

// Opens of web addresses and of files are recorded instead of made.
class RecordedOpens {
public:
    // Both hooks capture this object, so it must stay where it is and outlive the commands it
    // watches; the destructor takes the hooks out again before the lists go away.
    RecordedOpens()
    {
        Desktop::installLaunchHook();
        Desktop::setOpener([this](const QUrl &url) {
            urls.append(url.toString());
            return true;
        });
        FolderItem::setLaunchHook([this](const QString &path, bool) {
            files.append(path);
            return true;
        });
    }
    ~RecordedOpens()
    {
        Desktop::resetOpener();
        FolderItem::resetLaunchHook();
    }
    QStringList urls;
    QStringList files;
};

// Creates the parent folders first and replaces a file that is already there. A failed ASSERT_TRUE
// returns from this helper alone, so the calling test records the failure but carries on. The
// default content serves files whose mere presence matters.
void writeFile(const QString &path, const QByteArray &content = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

} // namespace

TEST_F(AppShellTest, TheApplicationEnablesItsItemsWithAndWithoutADocument)
{
    launch();
    // Launching may leave windows open, and this part needs the state with no document at all.
    closeEveryWindowUnsaved();
    Menus::EnableMenuItems();
    for (const char *name : {"AppleAbout", "HelpShowSupportFolder", "HelpInstructions", "HelpOVScriptingManual",
                             "HelpCheckWebsiteforUpdates", "HelpEmailBugReport", "HelpGotoCVWWebsite",
                             "filePreferences", "FileImport", "ImportFolder", "ImportFile", "FileOpenTemplate",
                             "FileOpen", "FileNew", "FileOpenRecent", "WindowShowScriptsPalette"})
        EXPECT_TRUE(enabled(name)) << name;
    // Cycling needs two documents: the item is disabled here with none, still disabled below with
    // one, and enabled once the second is open.
    EXPECT_FALSE(enabled("WindowCycleThroughWindows"));
    // Index 0 of the window items is a placeholder: shown but disabled while no document is open,
    // hidden as soon as there is one. The documents themselves are listed from index 1.
    EXPECT_TRUE(menuItem("windowMenuItem", 0)->Visible());
    EXPECT_FALSE(menuItem("windowMenuItem", 0)->Enabled());
    EXPECT_EQ(menuItem("WindowShowScriptsPalette")->Text(), "Show Script Palette");
    EXPECT_EQ(menuItem("HelpInstructions")->Text(), "Orvella Manual...");
    EXPECT_EQ(menuItem("HelpOVScriptingManual")->Text(), "OVScripting Manual...");

    // The Option key is looked at during the enabling pass, so the titles change only after
    // EnableMenuItems runs again with the modifier set.
    Keyboard::setTestModifiers(Keyboard::Option);
    Menus::EnableMenuItems();
    EXPECT_EQ(menuItem("HelpInstructions")->Text(), "Orvella Manual (PDF version)...");
    EXPECT_EQ(menuItem("HelpOVScriptingManual")->Text(), "OVScripting Manual (PDF version)...");
    Keyboard::setTestModifiers(std::nullopt);

    // A document in front: its own enabling runs too, and the application's items stay enabled.
    application->newDoc();
    // Checked first because the rest is about a document taking part in the enabling, which needs
    // it to be the front window.
    ASSERT_EQ(Menus::frontWindow(), application->returnFrontDoc());
    Menus::EnableMenuItems();
    for (const char *name : {"AppleAbout", "filePreferences", "FileNew", "FileOpen", "HelpInstructions",
                             "HelpCheckWebsiteforUpdates", "WindowShowScriptsPalette"})
        EXPECT_TRUE(enabled(name)) << name;
    EXPECT_FALSE(enabled("WindowCycleThroughWindows"));
    EXPECT_FALSE(menuItem("windowMenuItem", 0)->Visible());
    application->newDoc();
    Menus::EnableMenuItems();
    EXPECT_TRUE(enabled("WindowCycleThroughWindows"));
}

TEST_F(AppShellTest, WithMoreThan32WindowsNothingNewCanBeOpened)
{
    launch();
    closeEveryWindowUnsaved();
    QList<WindowRef<PlainWindow>> windows;
    // Counts up from whatever is still open, so the total is exactly 33 however many windows the
    // launch left. The loop ends because the hidden windows count too.
    while (application->WindowCount() < 33)
        windows.append(WindowRef<PlainWindow>(newWindow<PlainWindow>()));
    Menus::EnableMenuItems();
    for (const char *name : {"FileNew", "FileOpen", "FileOpenTemplate", "FileImport", "ImportFile", "ImportFolder"})
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_TRUE(enabled("AppleAbout"));
    // One close takes the count from 33 to 32, which is within the limit again, so the same items
    // must come back after the next enabling pass.
    windows.last()->Close();
    Menus::EnableMenuItems();
    EXPECT_TRUE(enabled("FileNew"));
    EXPECT_TRUE(enabled("ImportFolder"));
}

TEST_F(AppShellTest, QuitAsksForEachChangedDocumentAndACancelStopsIt)
{
    launch();
    closeEveryWindowUnsaved();
    application->newDoc();
    application->newDoc();
    const QList<docWindow *> docs = documents();
    ASSERT_EQ(docs.size(), 2);
    // Marked as changed so that both documents ask before closing; an unchanged one would give the
    // responder nothing to answer.
    for (docWindow *doc : docs)
        doc->textHasChanged(true);

    TestResponder responder;
    // Answers are used in the order queued: the first question, from the front document, gets
    // "Don't Save" and the second gets "Cancel".
    responder.press("Don't Save").press("Cancel");
    application->_FileQuit_Action();
    EXPECT_EQ(responder.shown().size(), 2);
    EXPECT_FALSE(gQuitting);
    // The front one closed without saving; the other refused, so the quit stopped there.
    ASSERT_EQ(documents().size(), 1);
    // The list taken before the quit runs front to back, so its last entry is the back document.
    // The first entry's document has been closed by now and its pointer must not be used.
    EXPECT_EQ(documents().first(), docs.last());
    EXPECT_EQ(application->theResult, "Cancel");
}

TEST_F(AppShellTest, TheWindowMenuListsTheDocumentsAndCyclingBringsEachToTheFront)
{
    launch();
    closeEveryWindowUnsaved();
    for (int i = 0; i < 3; ++i)
        application->newDoc();
    Menus::EnableMenuItems();
    QStringList listed;
    // Stops at the first index without an item, so the number of entries is found rather than
    // assumed.
    for (int k = 1; auto item = menuItem("windowMenuItem", k); ++k) {
        listed.append(item->Text());
        EXPECT_TRUE(item->Enabled());
    }
    // The menu keeps the order in which the documents were made, unlike the window order, which
    // has the newest in front.
    EXPECT_EQ(listed, (QStringList{"Untitled 1", "Untitled 2", "Untitled 3"}));

    // Front to back 3, 2, 1: the back-most comes forward each time.
    QStringList fronts;
    // Traced from 3, 2, 1: the first choice brings 1 forward and gives 1, 3, 2; the second gives
    // 2, 1, 3; the third gives 3, 2, 1, which is the starting order again.
    for (int i = 0; i < 3; ++i) {
        Menus::choose(*menuItem("WindowCycleThroughWindows"));
        fronts.append(application->returnFrontDoc()->Title());
    }
    EXPECT_EQ(fronts, (QStringList{"Untitled 1", "Untitled 2", "Untitled 3"}));

    Menus::choose("windowMenuItem", 2);
    EXPECT_EQ(application->returnFrontDoc()->Title(), "Untitled 2");
    // The placeholder stands for no document, so choosing it must leave the front window as it is.
    Menus::choose("windowMenuItem", 0);
    EXPECT_EQ(application->returnFrontDoc()->Title(), "Untitled 2");
}

TEST_F(AppShellTest, AnExceptionInAMenuHandlerIsReportedAndTheApplicationGoesOn)
{
    launch();
    closeEveryWindowUnsaved();
    Menus::addMenuHandler(QStringLiteral("TestThrowingItem"), []() -> bool {
        throw OutOfBoundsException(QStringLiteral("Index 7 is outside 0 to 3"));
    });
    RecordedOpens opens;
    TestResponder responder;
    responder.press("Attempt to continue");
    // Reset right before the command so that the single beep expected below can come from the
    // error report alone.
    resetBeepCount();
    Menus::choose("TestThrowingItem");

    ASSERT_EQ(responder.shown().size(), 1);
    const TestResponder::Shown &alert = responder.shown().first();
    EXPECT_EQ(alert.message, "Severe Error Encountered!");
    EXPECT_EQ(alert.buttons.size(), 3);
    for (const char *caption : {"Email Bug Report", "Attempt to continue", "Quit Orvella"})
        EXPECT_TRUE(alert.buttons.contains(caption)) << caption;
    // The exception was made without an error number, which is reported as 0. The same four lines
    // must appear on the clipboard and at the end of the alert's explanation, so they are built
    // once and compared twice.
    const QString details = QStringList{"Version: " + application->LongVersion(),
                                        "The Error: OutOfBounds exception.", "Error #: 0",
                                        "Error Message: \u201CIndex 7 is outside 0 to 3\u201D"}
                                .join("\n");
    EXPECT_EQ(Clipboard().Text(), details);
    EXPECT_EQ(alert.explanation,
              "If you can, save any open files and quit Orvella immediately.\n"
              "You may have to force Orvella to quit if it won't quit manually.\n"
              "Please report this error code to Corvane Works (the details have been placed on the clipboard "
              "for you to paste into an email).\n\n"
                  + details);
    EXPECT_EQ(beepCount(), 1);
    // Continuing must not start an email; that belongs to the "Email Bug Report" button.
    EXPECT_TRUE(opens.urls.isEmpty());

    // Still running: the next command works.
    Menus::choose(*menuItem("FileNew"));
    EXPECT_EQ(documents().size(), 1);
}

TEST_F(AppShellTest, TheErrorReportNamesTheKindAndItsButtonsAnswer)
{
    launch();
    closeEveryWindowUnsaved();
    struct Case {
        std::function<void()> raise;
        QString kind;
        QString number;
        QString message;
    };
    // The number comes from the exception's last argument, or is 0 when none is given. An XML
    // exception also puts its line and node into the kind. A plain std::exception has neither kind
    // nor number of its own, so it is reported as unknown, with its what() text as the message.
    const QList<Case> cases = {
        {[] { throw NilObjectException(QStringLiteral("nil")); }, "NilObject exception.", "0", "nil"},
        {[] { throw XmlException(QStringLiteral("bad"), QStringLiteral("12"), QStringLiteral("root"), 4); },
         "XML exception Line (12) Node (root)", "4", "bad"},
        {[] { throw RuntimeException(QString(), 9); }, "Unknown exception.", "9", ""},
        {[] { throw std::runtime_error("plain"); }, "Unknown exception.", "0", "plain"},
    };
    for (const Case &c : cases) {
        TestResponder responder;
        responder.press("Attempt to continue");
        // runGuarded returns false because an exception was caught, even though the answer was to
        // continue.
        EXPECT_FALSE(runGuarded(c.raise));
        const QStringList lines = Clipboard().Text().split("\n");
        // Fatal, because the lines are indexed next. Four lines are expected because none of the
        // messages in the table contains a line break.
        ASSERT_EQ(lines.size(), 4);
        EXPECT_EQ(lines[1], "The Error: " + c.kind);
        EXPECT_EQ(lines[2], "Error #: " + c.number);
        EXPECT_EQ(lines[3], "Error Message: \u201C" + c.message + "\u201D");
    }

    RecordedOpens opens;
    // From here the event is called directly, without the barrier, to see its own answer: true
    // after the bug report button, false after the quit button.
    const RuntimeException error(QStringLiteral("m"));
    {
        TestResponder responder;
        responder.press("Email Bug Report");
        EXPECT_TRUE(application->Event_UnhandledException(error));
    }
    ASSERT_EQ(opens.urls.size(), 1);
    EXPECT_TRUE(opens.urls.first().startsWith("mailto:"));
    // The address is percent-encoded, so it is decoded before the subject with its spaces can be
    // compared.
    EXPECT_TRUE(QUrl::fromPercentEncoding(opens.urls.first().toUtf8()).endsWith("?Subject='Orvella Bug Report'"));
    {
        TestResponder responder;
        responder.press("Quit Orvella");
        EXPECT_FALSE(application->Event_UnhandledException(error));
    }
}

TEST_F(AppShellTest, PreferencesWithoutADocumentSaveEvenAfterCancel)
{
    launch();
    closeEveryWindowUnsaved();
    // Removed after the launch, so a file found at the end can only have been written since, by
    // the preferences command.
    QFile::remove(prefsPath());
    TestResponder responder;
    responder.press("Don't Save");
    Menus::choose(*menuItem("filePreferences"));
    EXPECT_EQ(responder.shown().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(prefsPath()));
}

TEST_F(AppShellTest, TheScriptsPaletteCommandTogglesThePaletteAndItsTitle)
{
    launch();
    closeEveryWindowUnsaved();
    writeFile(supportPath() + "/Scripts/Hello.ovs", "// OVScript API=\"1.0\"\nPrint \"hi\"");
    writeFile(supportPath() + "/Scripts/notes.txt");
    // An empty location makes the palette fall back to its default place, which is checked below.
    gScriptPaletteLocation.clear();
    Menus::choose(*menuItem("WindowShowScriptsPalette"));
    scriptPalette *palette = scriptPalette::existing();
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->Visible());
    EXPECT_TRUE(gScriptPalette);
    EXPECT_TRUE(application->scriptsWindowIsOpen());
    QStringList listed;
    for (const FolderItem &script : palette->scripts())
        listed.append(script.Name());
    EXPECT_TRUE(listed.contains("Hello.ovs")) << listed.join(", ").toStdString();
    EXPECT_TRUE(listed.contains("Sort Sections.ovs")) << "the shipped scripts are installed with the support folder";
    EXPECT_FALSE(listed.contains("notes.txt"));
    // The default place: the main screen's available area less the palette's size and a margin.
    const Screen main(0);
    // With a palette of 200 by 300, the offsets leave 25 below it and 5 to its right. On an
    // available area of 1920 by 1040 the top is 715 and the left 1715, stored as "715 1715 200
    // 300": top, left, width, height.
    EXPECT_EQ(palette->Top(), main.AvailableHeight() - 325);
    EXPECT_EQ(palette->Left(), main.AvailableWidth() - 205);
    EXPECT_EQ(gScriptPaletteLocation,
              QStringLiteral("%1 %2 200 300").arg(main.AvailableHeight() - 325).arg(main.AvailableWidth() - 205));
    Menus::EnableMenuItems();
    EXPECT_EQ(menuItem("WindowShowScriptsPalette")->Text(), "Hide Script Palette");

    Menus::choose(*menuItem("WindowShowScriptsPalette"));
    // The pointer is still good here because choosing the item again hides the palette instead of
    // destroying it.
    EXPECT_FALSE(palette->Visible());
    EXPECT_FALSE(gScriptPalette);
    EXPECT_EQ(scriptPalette::existing(), palette); // hidden, kept
    Menus::EnableMenuItems();
    EXPECT_EQ(menuItem("WindowShowScriptsPalette")->Text(), "Show Script Palette");

    // A remembered place is used; moving the palette keeps it up to date.
    gScriptPaletteLocation = "40 50 220 260";
    Menus::choose(*menuItem("WindowShowScriptsPalette"));
    EXPECT_EQ(palette->Top(), 40);
    EXPECT_EQ(palette->Left(), 50);
    EXPECT_EQ(palette->Width(), 220);
    EXPECT_EQ(palette->Height(), 260);
}

TEST_F(AppShellTest, TheManualsOpenAsPdfWithOptionElseInTheHelpBrowser)
{
    launch();
    closeEveryWindowUnsaved();
    const QString documentation = supportPath() + "/Documentation";
    // The installed manuals give way to a two-page one, and the scripting manual is taken away.
    for (const char *folder : {"/ovmanual_html", "/ovscripting_html"})
        QDir(documentation + QString::fromLatin1(folder)).removeRecursively();
    writeFile(documentation + "/Orvella Manual.pdf", "%PDF-1.4");
    // Written in reverse order of name, so finding a-start.html first shows that the pages are
    // sorted and not taken in the order they were made.
    writeFile(documentation + "/ovmanual_html/b-topics.html", "<html><body>Topics</body></html>");
    writeFile(documentation + "/ovmanual_html/a-start.html", "<html><body>Start</body></html>");
    RecordedOpens opens;

    Keyboard::setTestModifiers(Keyboard::Option);
    Menus::choose(*menuItem("HelpInstructions"));
    EXPECT_EQ(opens.files, QStringList{documentation + "/Orvella Manual.pdf"});
    EXPECT_EQ(helpWindowWebOVHelp::existing(), nullptr);

    // Option held without the PDF, and no Option at all: the HTML manual.
    QFile::remove(documentation + "/Orvella Manual.pdf");
    // Option is still held at this choice, so it is the absent PDF that sends the command to the
    // HTML pages. The modifier is released afterwards, and the count of opened files staying at 1
    // proves no second PDF was opened.
    Menus::choose(*menuItem("HelpInstructions"));
    Keyboard::setTestModifiers(std::nullopt);
    helpWindowWebOVHelp *help = helpWindowWebOVHelp::existing();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->Visible());
    ASSERT_EQ(help->pages().size(), 2);
    EXPECT_EQ(help->pages().first().Name(), "a-start.html");
    EXPECT_EQ(opens.files.size(), 1);

    // The scripting manual's folder is missing.
    TestResponder responder;
    responder.press("OK");
    Menus::choose(*menuItem("HelpOVScriptingManual"));
    EXPECT_EQ(responder.messages(), QStringList{"Sorry, I couldn't find the help files."});
    EXPECT_EQ(helpWindowWebScriptHelp::existing(), nullptr);
}

TEST_F(AppShellTest, ImportFolderMakesADocumentOnlyWhenAFolderIsChosen)
{
    launch();
    closeEveryWindowUnsaved();
    {
        TestResponder responder;
        // Dismisses the folder chooser. The command must then leave gImportFolder off, and no
        // document may appear.
        responder.cancel();
        Menus::choose(*menuItem("ImportFolder"));
    }
    EXPECT_FALSE(gImportFolder);
    EXPECT_TRUE(documents().isEmpty());

    const QString folder = path("chapters");
    // The folder is left empty: choosing it is enough to make a document.
    QDir().mkpath(folder);
    TestResponder responder;
    responder.choosePath(folder);
    Menus::choose(*menuItem("ImportFolder"));
    EXPECT_EQ(documents().size(), 1);
}

TEST_F(AppShellTest, RecentDocumentsShowTheirFileNames)
{
    launch();
    closeEveryWindowUnsaved();
    const QString file = path("Notes: first draft.ovx");
    writeFile(file);
    // The item's index matches the position in the list, so the empty entry at 0 puts the file at
    // 1. The colon in the name checks that the title is not cut at it.
    gRecentDocs = {"", file};
    Menus::EnableMenuItems();
    EXPECT_EQ(menuItem("RecentMenuItem", 1)->Text(), "Notes: first draft.ovx");
}

TEST_F(AppShellTest, ClosingStoresTheOpenPalettesRectanglesInThePreferences)
{
    launch();
    closeEveryWindowUnsaved();
    // Palettes that store a rectangle of their own.
    struct StoringPalettes : PaletteServices {
        int stored = 0;
        void savePosition(Palette palette) override
        {
            ++stored;
            if (palette == Palette::Styles)
                gStylePalettePosition = "10,20,200,300";
            else if (palette == Palette::Stats)
                gStatsWindowPos = "30,40,250,180";
        }
    } palettes;
    // The replacement is a local object, so the installed services are remembered here and put
    // back before the test ends; otherwise the application would be left pointing at a destroyed
    // object during teardown.
    PaletteServices &installed = paletteServices();
    setPaletteServices(&palettes);
    const int &stored = palettes.stored;
    gStylePaletteOpen = true;
    gStatsWindowOpen = false;
    Menus::choose(*menuItem("WindowShowScriptsPalette"));
    // Moving the palette updates its stored location, whose second number is the left edge, so the
    // saved line must hold 60 there. The top depends on the screen, which is why the pattern below
    // accepts any number for it.
    scriptPalette::existing()->setLeft(60);

    application->Event_Close();
    setPaletteServices(&installed);
    EXPECT_EQ(stored, 1); // the statistics window is not open
    QFile prefs(prefsPath());
    ASSERT_TRUE(prefs.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(prefs.readAll());
    // The rectangle was set inside savePosition, so finding it in the file proves that positions
    // are stored before the preferences are written.
    EXPECT_TRUE(text.contains("#stylepalette T,10,20,200,300")) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("#scriptpalettelocation -?\\d+ 60 200 300"))) << text.toStdString();
}

TEST_F(AppShellTest, MenusCarryAltLettersUniquePerMenuAndF1OpensTheManual)
{
    launch();
    auto bar = Menu::get();
    // The run-time members (fonts, sizes, windows) get theirs as their menu opens.
    Mnemonics::assign(*bar);
    // Every menu, the bar's row of titles among them: each titled item has a letter its title
    // holds, and no two siblings share one. Only an item all of whose letters and digits its
    // siblings took before it (a long list of sizes or fonts) goes without.
    std::function<void(const MenuItem &)> walk = [&](const MenuItem &menu) {
        // A fresh set for each menu: letters must differ among siblings, but a submenu may use its
        // parent's letters again.
        QSet<QChar> letters;
        for (const auto &item : menu.children()) {
            if (!item->Visible() || item->isSeparator() || item->displayText().trimmed().isEmpty())
                continue;
            const QString where = menu.Name() + "/" + item->Name() + " " + item->displayText();
            if (item->Mnemonic().isNull()) {
                // Without a letter, each letter and digit of the title must already be in the set.
                // A size "12", for example, may go without only when earlier siblings hold both 1
                // and 2.
                for (const QChar c : item->displayText())
                    EXPECT_TRUE(!c.isLetterOrNumber() || letters.contains(c.toLower())) << where.toStdString();
            } else {
                EXPECT_GE(Mnemonics::positionIn(item->displayText(), item->Mnemonic()), 0) << where.toStdString();
                EXPECT_FALSE(letters.contains(item->Mnemonic().toLower())) << where.toStdString();
                letters.insert(item->Mnemonic().toLower());
            }
            if (item->Count() > 0)
                walk(*item);
        }
    };
    walk(*bar);
    // Every item of the fixed menus has one.
    for (const char *name : {"FileNew", "FileOpen", "FileSave", "UtilitiesFind", "HelpInstructions", "TypeFont"})
        EXPECT_FALSE(menuItem(name)->Mnemonic().isNull()) << name;
    QStringList titles;
    for (const auto &menu : bar->children())
        titles.append(MenuView::qtTitle(*menu));
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&Type", "&Section Tools", "&Utilities", "&Window", "&Help"}));
    EXPECT_EQ(MenuView::qtTitle(*menuItem("FileSaveAs")), "Save &As...");
    EXPECT_EQ(MenuView::qtTitle(*menuItem("EditCut")), "Cu&t");
    EXPECT_EQ(MenuView::qtTitle(*menuItem("ToolbarIconText")), "&Icon && Text");
    // A new title keeps the letter where it still stands.
    EXPECT_EQ(MenuView::qtTitle(*menuItem("HelpInstructions")).count('&'), 1);
    EXPECT_TRUE(MenuView::qtTitle(*menuItem("HelpInstructions")).contains("&Manual"));

    // F1, pressed on a document window, goes through the key filter to the manual.
    closeEveryWindowUnsaved();
    const QString documentation = supportPath() + "/Documentation";
    QDir(documentation + "/ovmanual_html").removeRecursively();
    writeFile(documentation + "/ovmanual_html/a-start.html", "<html><body>Start</body></html>");
    application->newDoc();
    ASSERT_FALSE(documents().isEmpty());
    if (helpWindowWebOVHelp *help = helpWindowWebOVHelp::existing())
        help->Close();
    // Qt deletes a deferred object only when its event is delivered, so this delivers those events
    // now and a closed help window does not linger into the check below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Makes sure no manual is showing beforehand, so that a visible one afterwards is the work of
    // F1.
    ASSERT_TRUE(!helpWindowWebOVHelp::existing() || !helpWindowWebOVHelp::existing()->Visible());
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // sendEvent delivers before it returns, so the result can be checked at once and the event can
    // live on the stack.
    QApplication::sendEvent(documents().first()->qtWidget(), &f1);
    ASSERT_NE(helpWindowWebOVHelp::existing(), nullptr);
    EXPECT_TRUE(helpWindowWebOVHelp::existing()->Visible());
    // Ctrl+? still chooses it too; F1 is not shown in the menu.
    EXPECT_EQ(KeyShortcut::parse(menuItem("HelpInstructions")->KeyboardShortcut()).displayText(), "Ctrl+?");
    EXPECT_EQ(KeyShortcut::parse("F1").command(), false);
}
