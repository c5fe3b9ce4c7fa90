/*
 * Drives document windows through their timers, menu items, shortcuts and toolbar, and checks the
 * text, the files on disk and the state of the menus. A command goes from Menus::choose or
 * pressShortcut to the handlers of the window in front, and a TestResponder set up beforehand
 * answers the dialogs it opens. Menu state is worked out when EnableMenuItems runs, so a test
 * calls it after a change and before reading an item. Tests that need the menu bar use
 * DocumentMenuTest; the timer and toolbar tests work on the window directly.
 */
#include "DocumentTestSupport.h"

#include "src/document/DocumentCommands.h"

#include "src/appshell/Menu.h"
#include "src/document/myEditClass.h"
#include "src/editing/EditingGlobals.h"
#include "src/findmarks/FindGlobals.h"
#include "src/findmarks/Findmarks.h"
#include "src/shared/AppState.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/FindState.h"
#include "src/shared/PreferenceValues.h"
#include "src/storage/FileTypes.h"
#include "src/spelling_core/EFSpellingClass.h"
#include "src/stylesheets/StyleGlobals.h"
#include "src/toolbar/OVToolbarButton.h"
#include "src/toolbar/OVToolbarController.h"
#include "src/toolbar/OVToolbarMenuButton.h"
#include "src/toolbar/OVToolbarSeparator.h"

#include "platform/core/Ticks.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Separator.h"
#include "platform/ui/Timer.h"
#include "platform/ui/menus/KeyShortcut.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

// A file that can't be opened gives an empty array, the same as an empty file, so a test that must
// tell the two apart asks QFile::exists as well.
QByteArray contentsOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole content; the file is closed, and so flushed, when f goes out of scope, before
// the caller reads it back. A failed ASSERT leaves only this function, and the calling test goes
// on, marked as failed.
void writeFile(const QString &file, const QByteArray &bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The time can be set on an open file only. ReadWrite opens without emptying it, which WriteOnly
// alone would do, so the content compared later survives.
void setModified(const QString &file, const QDateTime &when)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// A negative index looks up a single item, 0 and up a member of an item array such as
// TypeSizeSize. The result is empty when the bar has no such item, which the test on the rebuilt
// menus uses to show that a member is gone.
std::shared_ptr<MenuItem> item(const char *name, int index = -1)
{
    auto bar = Menus::applicationMenuBar();
    return index < 0 ? bar->Lookup(QString::fromLatin1(name)) : bar->Lookup(QString::fromLatin1(name), index);
}

bool enabled(const char *name) { return item(name)->Enabled(); }

// Documents with the application's menu bar installed; the window made last is in front.
class DocumentMenuTest : public DocumentTest {
protected:
    void SetUp() override
    {
        // gtest runs just the SetUp of the derived fixture, so the base one is called here; it
        // puts the launch values in place before the menu bar is installed.
        DocumentTest::SetUp();
        FileTypes::_Initialize();
        Menu::install();
    }

    // A document saved to name in the test folder.
    docWindow *savedDocument(const QString &name)
    {
        // The path is handed over before doSaveAs asks for it. This responder ends with the
        // function, so a test that expects more dialogs makes its own.
        TestResponder responder;
        docWindow *w = newDocument();
        responder.choosePath(path(name));
        w->doSaveAs();
        EXPECT_TRUE(w->document);
        return w;
    }
};

} // namespace

// --- Timers

TEST_F(DocumentTest, AnUnchangedSavedDocumentIsBackedUpButNotSaved)
{
    GlobalsModule::gAutoBackup = 1;
    GlobalsModule::gMaxAutoBackup = 3;
    TestResponder responder;
    docWindow *w = newDocument();
    const QString file = path(QStringLiteral("Novel.ovx"));
    responder.choosePath(file);
    w->doSaveAs();
    ASSERT_FALSE(w->textHasChanged());
    // Marks the file, so a save over it would show.
    writeFile(file, contentsOf(file) + "<!-- as saved -->");
    const QByteArray saved = contentsOf(file);

    // Holds the clock at 200000 ticks, so the distance to the last typing is exact: with
    // typingTime 0 it is long past and the backup goes ahead, with 200000 - 300 it is recent and
    // the backup is put off.
    TickClock::instance().set(200000);
    w->typingTime = 0;
    w->autosaveTimer_Action();
    EXPECT_EQ(contentsOf(file), saved);
    w->AutoBackTimer_Action();
    // The backup equals the file with its added marker, so it is a copy of what is on disk and not
    // a fresh save of the window.
    EXPECT_EQ(contentsOf(path(QStringLiteral("Novel 001.ovx"))), saved);
    EXPECT_EQ(w->AutoBackTimer->Mode(), Timer::ModeMultiple);
    EXPECT_EQ(w->AutoBackTimer->Period(), 60000);

    // While the user types the backup waits and polls every second.
    w->typingTime = 200000 - 300;
    w->AutoBackTimer_Action();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Novel 002.ovx"))));
    EXPECT_EQ(w->AutoBackTimer->Mode(), Timer::ModeSingle);
    EXPECT_EQ(w->AutoBackTimer->Period(), 1000);
    // The clock is one shared instance; without this, later tests in the same run would still see
    // it standing at 200000.
    TickClock::instance().resume();
}

TEST_F(DocumentTest, BackupsRotateThroughTheirNumbersThenReplaceTheOldest)
{
    GlobalsModule::isActive = true;
    GlobalsModule::gMaxAutoBackup = 3;
    TestResponder responder;
    docWindow *w = newDocument();
    w->infoDisplay->setWidth(2000);
    const QString file = path(QStringLiteral("Novel.ovx"));
    responder.choosePath(file);
    w->doSaveAs();

    const QDateTime start = QDateTime::currentDateTime().addDays(-1);
    for (int n = 1; n <= 3; ++n) {
        // Each round gives the file a different content, which then tells which round a backup
        // came from. doAutoBackup copies the file on disk, so the window's text plays no part.
        writeFile(file, "version " + QByteArray::number(n));
        w->doAutoBackup();
        const QString backup = path(QStringLiteral("Novel 00%1.ovx").arg(n));
        ASSERT_TRUE(QFile::exists(backup)) << n;
        EXPECT_EQ(contentsOf(backup), "version " + QByteArray::number(n));
        EXPECT_EQ(w->infoText(), QStringLiteral("File backed up to \u2018Novel 00%1.ovx\u2019").arg(n));
        // Backups made within one run would have nearly equal times, so each gets its own, one
        // minute apart and a day in the past: start + 60, + 120 and + 180 seconds.
        setModified(backup, start.addSecs(60 * n));
    }
    // 002 is made the oldest: the next backup replaces it and leaves the others alone.
    setModified(path(QStringLiteral("Novel 002.ovx")), start.addSecs(-60));
    writeFile(file, "version 4");
    // Numbers 001 to 003 are all taken and gMaxAutoBackup is 3, so no 004 is made. The file at
    // start - 60 seconds is replaced although it does not have the lowest number: age decides.
    w->doAutoBackup();
    EXPECT_EQ(contentsOf(path(QStringLiteral("Novel 002.ovx"))), "version 4");
    EXPECT_EQ(contentsOf(path(QStringLiteral("Novel 001.ovx"))), "version 1");
    EXPECT_EQ(contentsOf(path(QStringLiteral("Novel 003.ovx"))), "version 3");
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Novel 004.ovx"))));
}

// The handler a subsystem registered with the document window under that name, run on w.
static bool runRegisteredCommand(docWindow &w, const char *name)
{
    // Goes round the menu bar and the choice of the front window, and passes -1, the index of an
    // item that is not in an array. The name must match in letter case too, unlike in
    // Menus::choose; the first match runs, and an unknown name fails the test.
    for (const auto &[registered, run] : documentCommands().menuHandlers()) {
        if (registered == QLatin1String(name))
            return run(w, -1);
    }
    ADD_FAILURE() << "no handler " << name;
    return false;
}

// --- Menu handlers

TEST_F(DocumentMenuTest, EveryNameOfTheWindowsTableIsAnItemOfTheMenuBar)
{
    QStringList names = docWindow::menuHandlerNames();
    // The count catches a handler added or lost, and removeDuplicates returns how many entries it
    // took out, so 0 means that no name is listed twice.
    EXPECT_EQ(names.size(), 87);
    EXPECT_EQ(names.removeDuplicates(), 0);
    for (const QString &name : names)
        EXPECT_TRUE(Menus::applicationMenuBar()->Lookup(name)) << name.toStdString();
    // Edit commands of the text area itself are not the window's.
    for (const char *own : {"EditCut", "EditCopy", "EditPaste", "EditClear"})
        EXPECT_FALSE(names.contains(QString::fromLatin1(own), Qt::CaseInsensitive)) << own;
}

TEST_F(DocumentMenuTest, ChosenItemsReachTheFrontWindowsHandlers)
{
    docWindow *w = newDocument({QStringLiteral("One"), QStringLiteral("Two")});
    ASSERT_EQ(Menus::frontWindow(), w);
    w->topicsList->setListIndex(0);
    w->wpText->setText(QStringLiteral("hello world"));

    struct Case {
        const char *name;
        int index;
        std::function<void()> check;
    };
    // The cases run in order on the same text, each from what the one before left. EditSelectAll
    // selects the 11 characters of "hello world", CaseItem 0 turns that selection to capitals and
    // EditUndo brings the small letters back. Reordering them would break the later checks.
    const Case cases[] = {
        {"EditSelectAll", -1, [w] { EXPECT_EQ(w->wpText->SelLength(), 11); }},
        {"CaseItem", 0, [w] { EXPECT_EQ(w->wpText->Text(), "HELLO WORLD"); }},
        {"EditUndo", -1, [w] { EXPECT_EQ(w->wpText->Text(), "hello world"); }},
        {"TypeSizeSize", 4, [w] { EXPECT_EQ(w->wpText->SelTextSize(), 18); }},
        {"StyleBold", -1, [w] { EXPECT_TRUE(w->wpText->SelBold()); }},
        {"InsertPageBreak", -1, [w] { EXPECT_TRUE(w->wpText->Text().contains(QStringLiteral("<N>"))); }},
        {"ToolbarTextOnly", -1, [w] { EXPECT_EQ(w->ToolbarCanvas->view, 2); }},
    };
    for (const Case &c : cases) {
        std::shared_ptr<MenuItem> chosen = item(c.name, c.index);
        ASSERT_TRUE(chosen) << c.name;
        Menus::choose(*chosen);
        c.check();
    }

    // The window registers fileDocumentPreferences; the bar's item is FileDocumentPreferences.
    // Its handler takes the command (true), so it goes no further.
    TestResponder responder;
    responder.press(QStringLiteral("Don't Save"));
    EXPECT_TRUE(Menus::choose(*item("FileDocumentPreferences")));
    EXPECT_EQ(responder.shown().size(), 1);

    // A name in another letter case reaches the same handler.
    w->wpText->setSelStart(0);
    w->wpText->setSelLength(0);
    Menus::choose(QStringLiteral("editselectall"));
    EXPECT_EQ(w->wpText->SelLength(), w->wpText->Text().size());
}

TEST_F(DocumentMenuTest, ACommandActsOnTheWindowInFrontOnly)
{
    docWindow *first = newDocument();
    docWindow *second = newDocument();
    first->topicsList->setListIndex(0);
    second->topicsList->setListIndex(0);
    second->Show();
    ASSERT_EQ(Menus::frontWindow(), second);
    Menus::choose(*item("InsertCenterTag"));
    EXPECT_TRUE(second->wpText->Text().startsWith(QStringLiteral("<C>")));
    EXPECT_FALSE(first->wpText->Text().contains(QStringLiteral("<C>")));
}

TEST_F(DocumentMenuTest, CommandSOnAnUnchangedDocumentSavesNothing)
{
    docWindow *w = savedDocument(QStringLiteral("Kept.ovx"));
    ASSERT_FALSE(w->textHasChanged());
    // With the file gone a save would say so; an unchanged document does not try.
    QFile::remove(path(QStringLiteral("Kept.ovx")));
    TestResponder responder;
    EXPECT_TRUE(Menus::pressShortcut(KeyShortcut::parse(QStringLiteral("Cmd+S"))));
    EXPECT_TRUE(responder.shown().isEmpty());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Kept.ovx"))));

    // Changed, the same shortcut saves; the file made meanwhile by another hand is replaced only
    // once the user says so.
    QFile(path(QStringLiteral("Kept.ovx"))).open(QIODevice::WriteOnly);
    // The file put in place just above is empty, so a size above zero at the end shows that the
    // save wrote it. Setting the flag by hand stands in for an edit.
    w->textHasChanged(true);
    responder.press(QStringLiteral("Save Anyway"));
    EXPECT_TRUE(Menus::pressShortcut(KeyShortcut::parse(QStringLiteral("Cmd+S"))));
    EXPECT_FALSE(w->textHasChanged());
    EXPECT_GT(QFileInfo(path(QStringLiteral("Kept.ovx"))).size(), 0);
}

TEST_F(DocumentMenuTest, PreferencesConfirmedApplyToTheWindowAndCancelledChangeNothing)
{
    GlobalsModule::gAutosave = 5;
    GlobalsModule::gInfoDisplay = true;
    // What the launch gives the dialog's list of HTML editors.
    GlobalsModule::gHTMLCreatorList = {QString(), QStringLiteral("Netscape (MOSS)")};
    GlobalsModule::gHTMLCreator = QStringLiteral("Netscape (MOSS)");
    docWindow *w = newDocument();
    // The autosave timer waiting for a pause in typing, the statistics timer off.
    w->autosaveTimer->setMode(Timer::ModeSingle);
    w->autosaveTimer->setPeriod(60);
    w->statsTimer->setMode(Timer::ModeOff);
    {
        // The inner block ends this responder before the next one is made, so the Cancel answer
        // doesn't reach the second dialog.
        TestResponder responder;
        responder.onWindow([](Window &dialog) {
            // pressWindowButton returns an empty string when it has pressed the button and some
            // text otherwise, so the second caption is tried only when the first press did not
            // work.
            if (!TestResponder::pressWindowButton(dialog, QStringLiteral("Cancel")).isEmpty()) {
                EXPECT_EQ(TestResponder::pressWindowButton(dialog, QStringLiteral("Don't Save")), QString());
            }
        });
        EXPECT_TRUE(runRegisteredCommand(*w, "filePreferences"));
        EXPECT_FALSE(w->textHasChanged());
        // Neither timer was started again: the single-shot autosave and the stopped statistics
        // timer, both set by hand above, are as they were.
        EXPECT_EQ(w->autosaveTimer->Mode(), Timer::ModeSingle);
        EXPECT_EQ(w->statsTimer->Mode(), Timer::ModeOff);
    }
    TestResponder responder;
    responder.onWindow([](Window &dialog) {
        // The confirming button, whatever its caption.
        if (!TestResponder::pressWindowButton(dialog, QStringLiteral("OK")).isEmpty()) {
            EXPECT_EQ(TestResponder::pressWindowButton(dialog, QStringLiteral("Save")), QString());
        }
    });
    EXPECT_TRUE(runRegisteredCommand(*w, "filePreferences"));
    ASSERT_TRUE(GlobalsModule::gDialogReturn);
    // Confirmed: the document is changed and its timers follow the preferences at once.
    EXPECT_TRUE(w->textHasChanged());
    // The expected values are read from the globals after the dialog has closed, since confirming
    // it can write them. With gAutosave still at 5 the period is 5 * 60000 = 300000, which differs
    // from the 60 set above.
    if (GlobalsModule::gAutosave != 0) {
        EXPECT_EQ(w->autosaveTimer->Mode(), Timer::ModeMultiple);
        EXPECT_EQ(w->autosaveTimer->Period(), GlobalsModule::gAutosave * 60000);
    } else {
        EXPECT_EQ(w->autosaveTimer->Mode(), Timer::ModeOff);
    }
    EXPECT_EQ(w->statsTimer->Mode(), GlobalsModule::gInfoDisplay ? Timer::ModeMultiple : Timer::ModeOff);
}

// --- Menu enabling

TEST_F(DocumentMenuTest, EnablingFollowsTheDocumentAndTheSelection)
{
    docWindow *w = newDocument();
    w->topicsList->setListIndex(0);
    w->textHasChanged(false);
    Menus::EnableMenuItems();
    // One section, just shown: Undo would change nothing.
    for (const char *name : {"RemoveSection", "UtilitiesMergeSections", "FilePrintAll", "EditCopySections",
                             "UtilitiesRearrangeSections"})
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_TRUE(enabled("RenameSection"));
    EXPECT_FALSE(enabled("FileSave"));
    EXPECT_FALSE(enabled("FileMakeBackup")); // no file yet
    EXPECT_FALSE(enabled("EditUndo"));

    w->wpText->setText(QStringLiteral("Some words"));
    Menus::EnableMenuItems();
    EXPECT_TRUE(enabled("EditUndo"));
    w->wpText->setSelStart(0);
    w->wpText->setSelLength(int(w->wpText->Text().size()));
    Menus::EnableMenuItems();
    EXPECT_TRUE(enabled("FileSave"));
    EXPECT_FALSE(enabled("EditSelectAll")); // the whole text is selected
    EXPECT_TRUE(enabled("ExportasText"));
    EXPECT_TRUE(enabled("UtilitiesMarkasHTML"));
    EXPECT_FALSE(enabled("EditPasteAttributes")); // nothing copied yet

    // An empty text area disables the export, find, convert and speak items.
    w->wpText->setText(QString());
    Menus::EnableMenuItems();
    for (const char *name : {"ExportasText", "UtilitiesFind", "ConvertSmartQuotes", "UtilitiesSpeakText",
                             "EditSelectAll"})
        EXPECT_FALSE(enabled(name)) << name;

    // Page break and centre tag only at the start of a paragraph or after ">".
    w->wpText->setText(QStringLiteral("ab") + QChar(13) + QStringLiteral("cd<N>ef"));
    struct Place {
        int selStart;
        bool enabled;
    };
    // In the text the places are a 0, b 1, return 2, c 3, d 4, < 5, N 6, > 7 and e 8. So 0 is the
    // start of the text, 3 follows the return and 8 follows the >, while 1 and 4 lie inside a
    // paragraph.
    for (const Place &p : {Place{0, true}, Place{1, false}, Place{3, true}, Place{4, false}, Place{8, true}}) {
        w->wpText->setSelStart(p.selStart);
        w->wpText->setSelLength(0);
        Menus::EnableMenuItems();
        EXPECT_EQ(enabled("InsertPageBreak"), p.enabled) << p.selStart;
        EXPECT_EQ(enabled("InsertCenterTag"), p.enabled) << p.selStart;
    }
}

TEST_F(DocumentMenuTest, EnablingChecksSizeStyleAndToolbarView)
{
    docWindow *w = newDocument();
    w->topicsList->setListIndex(0);
    w->wpText->setText(QStringLiteral("sized text"));
    w->wpText->setSelStart(0);
    w->wpText->setSelLength(5);
    w->wpText->setSelTextSize(14);
    w->wpText->setSelBold(true);
    Menus::EnableMenuItems();
    EXPECT_TRUE(item("TypeSizeSize", 3)->Checked()); // "14"
    EXPECT_FALSE(item("TypeSizeSize", 2)->Checked());
    EXPECT_FALSE(item("TypeSizeOther")->Checked());
    EXPECT_TRUE(item("StyleBold")->Checked());
    EXPECT_FALSE(item("StylePlain")->Checked());

    w->wpText->setSelTextSize(11);
    Menus::EnableMenuItems();
    EXPECT_TRUE(item("TypeSizeOther")->Checked());
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(item("TypeSizeSize", i)->Checked()) << i;

    // The title names what the command would do next, so a hidden toolbar reads Show. The
    // text-only view can be chosen while the toolbar is on show, and the item for the current
    // view, here 2 for text only, is checked.
    w->gToolbar = false;
    Menus::EnableMenuItems();
    EXPECT_EQ(item("EditShowButtonbar")->Text(), "Show");
    EXPECT_FALSE(enabled("ToolbarTextOnly"));
    w->gToolbar = true;
    w->ToolbarCanvas->ChangeView(2);
    Menus::EnableMenuItems();
    EXPECT_EQ(item("EditShowButtonbar")->Text(), "Hide");
    EXPECT_TRUE(enabled("ToolbarTextOnly"));
    EXPECT_TRUE(item("ToolbarTextOnly")->Checked());
    EXPECT_FALSE(item("ToolbarIconText")->Checked());
}

TEST_F(DocumentMenuTest, FindAgainIsRetitledByTheButtonThatClosedTheFindDialog)
{
    docWindow *w = newDocument();
    w->topicsList->setListIndex(0);
    GlobalsModule::gFindQuery.find.clear();
    Menus::EnableMenuItems();
    EXPECT_FALSE(enabled("UtilitiesFindAgain"));

    GlobalsModule::gFindQuery.find = QStringLiteral("word");
    struct Case {
        const char *pressed;
        const char *title;
    };
    // Of the four buttons only Replace gives another title. It comes first, so that Find after it
    // also shows the title going back.
    for (const Case &c : {Case{"Replace", "Replace Again"}, Case{"Find", "Find Again"},
                          Case{"Replace All", "Find Again"}, Case{"Cancel", "Find Again"}}) {
        GlobalsModule::gFindPressed = QString::fromLatin1(c.pressed);
        Menus::EnableMenuItems();
        EXPECT_EQ(item("UtilitiesFindAgain")->Text(), QString::fromLatin1(c.title)) << c.pressed;
        EXPECT_TRUE(enabled("UtilitiesFindAgain"));
    }

    // Through the dialog itself.
    TestResponder responder;
    // The text does not occur in the document. Replace still counts as the button that closed the
    // dialog, and the title follows from that and not from a hit.
    responder.setFieldAndPress(QStringLiteral("FindEdit"), QStringLiteral("nothing here"), QStringLiteral("Replace"));
    // "Not found" is told in the dialog, which the responder then closes.
    Menus::choose(*item("UtilitiesFind"));
    EXPECT_EQ(GlobalsModule::gFindPressed, "Replace");
    Menus::EnableMenuItems();
    EXPECT_EQ(item("UtilitiesFindAgain")->Text(), "Replace Again");
}

TEST_F(DocumentMenuTest, TheDocumentFamiliesAreRebuiltForTheWindowInFront)
{
    docWindow *w = newDocument();
    styleClass heading;
    heading.name = QStringLiteral("Heading");
    heading.textSize = 20;
    heading.fkey = 3;
    styleClass quote;
    quote.name = QStringLiteral("Quote");
    quote.fkey = -1;
    w->theStylesheet.append(heading);
    w->theStylesheet.append(quote);
    w->theText[1].text = QStringLiteral("<bookmark Start> text <bookmark End>");
    w->topicsList->setListIndex(0);
    // Fills the window's list of bookmarks from the tags in its text; EnableMenuItems builds the
    // menu from that list, so this comes first.
    Findmarks::buildNamedBookmarks(*w);
    Menus::EnableMenuItems();

    // Member 0 is a placeholder: hidden while there are real entries, and on show but disabled
    // when there are none, as for the glossary below. Three styles thus give 4 items and two
    // bookmarks give 3. The shortcut comes from fkey, 3 giving Cmd+3 and -1 none.
    ASSERT_EQ(GlobalsModule::gStylesheetMenuItems.size(), 4); // Normal, Heading, Quote
    EXPECT_EQ(GlobalsModule::gStylesheetMenuItems[2]->Text(), "Heading");
    EXPECT_EQ(GlobalsModule::gStylesheetMenuItems[2]->KeyboardShortcut(), "Cmd+3");
    EXPECT_EQ(GlobalsModule::gStylesheetMenuItems[3]->KeyboardShortcut(), QString());
    EXPECT_FALSE(item("stylesheetItem", 0)->Visible());
    ASSERT_EQ(GlobalsModule::gBookmarkMenuItems.size(), 3);
    EXPECT_EQ(GlobalsModule::gBookmarkMenuItems[2]->Text(), "End");
    EXPECT_FALSE(item("bookmarkMenuItem", 0)->Visible());
    EXPECT_TRUE(item("glossaryMenuItem", 0)->Visible()); // no glossary items
    EXPECT_FALSE(item("glossaryMenuItem", 0)->Enabled());

    // Command-3 applies the style through its item.
    w->wpText->setSelStart(0);
    w->wpText->setSelLength(3);
    EXPECT_TRUE(Menus::pressShortcut(KeyShortcut::parse(QStringLiteral("Cmd+3"))));
    EXPECT_EQ(w->wpText->SelTextSize(), 20);

    // Another document in front with fewer styles and bookmarks: the members beyond its lists
    // are gone from the menus.
    docWindow *other = newDocument();
    other->topicsList->setListIndex(0);
    Menus::EnableMenuItems();
    // This document has the Normal style and no bookmarks: two style items with the placeholder,
    // and in the bookmark menu the placeholder alone, visible again.
    EXPECT_EQ(GlobalsModule::gStylesheetMenuItems.size(), 2);
    EXPECT_FALSE(item("stylesheetItem", 2));
    EXPECT_FALSE(item("bookmarkMenuItem", 1));
    EXPECT_TRUE(item("bookmarkMenuItem", 0)->Visible());
}

TEST_F(DocumentMenuTest, ColorItemsFollowTheColourListAndTakeAnUndoSnapshot)
{
    docWindow *w = newDocument();
    w->topicsList->setListIndex(0);
    w->wpText->setText(QStringLiteral("colour me"));
    w->wpText->setSelStart(0);
    w->wpText->setSelLength(6);
    // Cleared after setText, which marks the document as changed, so that the flag found set below
    // comes from the colour command.
    w->textHasChanged(false);
    Menus::EnableMenuItems();
    const int named = int(GlobalsModule::gColorByName.Count());
    ASSERT_EQ(GlobalsModule::gColorMenuItem.size(), named + 1);
    EXPECT_EQ(GlobalsModule::gColorMenuItem[named]->Text(), "Custom Color");
    EXPECT_TRUE(GlobalsModule::gColorMenuItem[0]->Checked()); // black text
    // With a single named colour, index 1 would be Custom Color and not a colour of the list.
    if (named < 2)
        return;
    Menus::choose(*GlobalsModule::gColorMenuItem[1]);
    EXPECT_EQ(w->wpText->SelTextColor(), GlobalsModule::gColorByName.Value(GlobalsModule::gColorMenuItem[1]->Text()));
    EXPECT_TRUE(w->textHasChanged());
    // A colour change leaves the characters as they are. Had the command added no step of its own,
    // the undo would go back past setText and give another text.
    EXPECT_EQ(undone(w).text, "colour me");
    Menus::EnableMenuItems();
    EXPECT_TRUE(GlobalsModule::gColorMenuItem[1]->Checked());
    EXPECT_FALSE(GlobalsModule::gColorMenuItem[0]->Checked());
}

// --- Toolbar

TEST_F(DocumentTest, TheToolbarItemsCaptionsHelpTagsAndSentences)
{
    GlobalsModule::isActive = true;
    docWindow *w = newDocument();
    w->infoDisplay->setWidth(4000);
    struct Case {
        OVToolbarItem *item;
        const char *caption;
        const char *helpTag;
        std::function<void()> enter;
        const char *sentence; // nullptr: entering leaves the info line as it was
    };
    const Case cases[] = {
        {w->saveButton, "Save", "Save the document", [w] { w->saveButton_MouseEnter(); }, "Click to save the document."},
        {w->openButton, "Open", "Open a document", [] {}, nullptr},
        {w->printButton, "Print", "Print a document", [w] { w->printButton_MouseEnter(); },
         "Click to print current section. Shift+click to print multiple sections."},
        {w->CaseButton, "Case", "Change the selected text's case", [w] { w->CaseButton_MouseEnter(); },
         "Converts selection to upper or lowercase, or capitalizes each word or sentence."},
        {w->bulletButton, "Paragraph", "Bullets, number, or sort paragraphs", [w] { w->bulletButton_MouseEnter(); },
         "Sorts or adds bullets or numbers to the selected paragraphs."},
        {w->infoButton, "Statistics", "Statistics about the document", [w] { w->infoButton_MouseEnter(); },
         "Displays word count and other stats. Shift+click for stats for All Sections."},
        {w->findButton, "Find", "Find text in the document", [w] { w->findButton_MouseEnter(); },
         "Find and Replace. Shift+click for Find/Replace again."},
        {w->bookmarkButton, "Bookmarks", "Menu of document bookmarks", [w] { w->bookmarkButton_MouseEnter(); },
         "Bookmark menu. Lets you jump to memorized locations. Disabled because no bookmarks have been saved."},
        {w->glossaryButton, "Glossary", "Menu of glossary items", [w] { w->glossaryButton_MouseEnter(); },
         "Glossary menu. Disabled because you don't have any glossary items. Choose 'Edit Glossary Items' on the "
         "Utilities menu."},
        {w->Button[0], "Plain", "Remove styling from selected text.", [w] { w->Button_MouseEnter(0); },
         "Plain. Turns off all text formatting (bold, italic, underline)."},
        {w->Button[1], "Bold", "Makes the selected text bold.", [w] { w->Button_MouseEnter(1); },
         "Bold. Makes selected text bold."},
        {w->Button[2], "Italic", "Makes the selected text italic.", [w] { w->Button_MouseEnter(2); },
         "Italic. Makes selected text italic."},
        {w->Button[3], "Underline", "Underlines the selected text.", [w] { w->Button_MouseEnter(3); },
         "Underline. Underlines selected text."},
        {w->colorButton, "Color", "Color of selected text", [w] { w->colorButton_MouseEnter(); },
         "Use this menu to choose a text color. Select \"Custom Color\" for more choices."},
        // The window gives separators only their place in the bar.
        {w->separatorButton1, nullptr, "", [] {}, nullptr},
        {w->separatorButton2, nullptr, "", [] {}, nullptr},
        {w->separatorButton3, nullptr, "", [] {}, nullptr},
    };
    for (const Case &c : cases) {
        if (c.caption) {
            EXPECT_EQ(c.item->caption, QString::fromLatin1(c.caption));
        }
        EXPECT_EQ(c.item->HelpTag(), QString::fromLatin1(c.helpTag)) << c.caption;
        // Puts a known text in the info line first, so an item that writes nothing is told from
        // one that writes: for those without a sentence "before" must still be there.
        w->drawInfo(QStringLiteral("before"));
        c.enter();
        EXPECT_EQ(w->infoText(), c.sentence ? QString::fromLatin1(c.sentence) : QStringLiteral("before")) << c.caption;
    }
    // ButtonArray counts from 1, and an item's itemIndex is its own place in it. The bound of 17
    // matches the 14 buttons and 3 separators of the table above.
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(w->ToolbarCanvas->ButtonArray[i + 1]->itemIndex, i + 1);
}

TEST_F(DocumentTest, TheListSplitterAndTextAreaStandUnderTheToolbarInEveryView)
{
    docWindow *w = newDocument();
    w->gToolbar = true;
    // The same line bounds the controls in all three views, as it does not move with the toolbar.
    // With it at 420 and view 1, 41 high, the text area and the splitter get 420 - 2 - 41 = 377
    // and the list 24 less, 353.
    const int separator = w->Separator1->Top();
    for (const auto &[view, height] : {std::pair{0, 57}, std::pair{1, 41}, std::pair{2, 21}}) {
        w->ToolbarCanvas->ChangeView(view);
        EXPECT_EQ(w->ToolbarCanvas->Height(), height);
        for (Control *c : std::initializer_list<Control *>{w->topicsList, w->moveBar, w->wpText})
            EXPECT_EQ(c->Top(), height) << view;
        EXPECT_EQ(w->wpText->Height(), separator - 2 - height);
        EXPECT_EQ(w->moveBar->Height(), separator - 2 - height);
        EXPECT_EQ(w->topicsList->Height(), separator - 2 - height - 24);
    }

    // Hidden: everything starts at the top; shown again, back under the bar.
    w->_EditShowButtonbar_Action();
    EXPECT_FALSE(w->gToolbar);
    EXPECT_EQ(w->wpText->Top(), 0);
    EXPECT_EQ(w->topicsList->Height(), separator - 2 - 24);
    // The loop ended in view 2 and hiding kept it, so the bar comes back 21 points high.
    w->_EditShowButtonbar_Action();
    EXPECT_TRUE(w->gToolbar);
    EXPECT_EQ(w->wpText->Top(), 21);
    EXPECT_EQ(w->wpText->Height(), separator - 2 - 21);
}

// --- Import through the menu

TEST_F(DocumentMenuTest, ImportFileAddsTheFileAsASectionAndGoesNoFurther)
{
    GlobalsModule::gAutoName = true;
    docWindow *w = newDocument();
    const QString notes = path(QStringLiteral("Notes.txt"));
    writeFile(notes, "first line\nsecond line");
    TestResponder responder;
    responder.choosePath(notes);
    EXPECT_TRUE(Menus::choose(*item("ImportFile"))); // the window's handler takes it
    // Entry 0 is not a section, 1 is Chapter 1 and 2 the new one, so the import is added at the
    // end.
    ASSERT_EQ(w->theText.size(), 3);
    EXPECT_TRUE(w->theText[2].text.startsWith(QStringLiteral("first line")));
    EXPECT_EQ(w->theText[2].name, u"Notes.txt");
    EXPECT_FALSE(GlobalsModule::gImportFolder); // only Import > Folder sets it
}
