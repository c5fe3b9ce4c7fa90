/*
 * Opens the preferences dialog through its real controls and compares the stored settings before
 * and after Save or Cancel. A test puts values into the global settings, calls
 * applicationPrefs::get() to open the dialog, works its controls and pushes a button, and the same
 * globals are then read back. Since the globals outlive a single opening, the looping tests assign
 * what they need before each turn. gDialogReturn carries the dialog's answer back to its caller:
 * true after Save, false after Cancel.
 */
#include "PrefsTestSupport.h"
#include "src/shared/prefsModule.h"

#include "src/document/docWindow.h"
#include "src/shared/AppPrefs.h"
#include "src/shared/AppState.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/PreferenceValues.h"

#include "platform/files/SpecialFolder.h"

#include "platform/ui/BevelButton.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/EditField.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/StaticText.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QWidget>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace GlobalsModule;

namespace {

// Opens the dialog, lets edit change it, presses Save and returns gDialogReturn.
bool openEditAndSave(const std::function<void(applicationPrefs &)> &edit = {})
{
    // The globals must hold their test values before this call, because the controls take their
    // contents from them when the dialog opens.
    applicationPrefs &dlg = applicationPrefs::get();
    // A default-constructed std::function is empty, and calling it would throw
    // std::bad_function_call, so an untouched dialog is requested by passing nothing.
    if (edit)
        edit(dlg);
    // Push runs the Save action to its end before returning, so the closed state and the stored
    // values can be read right afterwards.
    dlg.ButtonOK->Push();
    EXPECT_TRUE(dlg.isClosed());
    return gDialogReturn;
}

} // namespace

// Every row of the table of settings: a value goes into its control and comes back unchanged
// through Save, and a changed control stores its own value.
TEST_F(PrefsTest, EverySettingMakesTheRoundTripThroughTheDialog)
{
    // The members are std::function and not plain function pointers because the backup folder rows
    // capture a FolderItem. An edit may also hold expectations about what the freshly opened
    // dialog shows.
    struct Row {
        const char *setting;
        std::function<void()> set;                    // the stored value before the opening
        std::function<void(applicationPrefs &)> edit; // what the user changes (may be empty)
        std::function<void()> check;                  // the value after Save
    };
    // The rows capture this item by value, so the setting, the label text and the stored result
    // are all compared with the same folder.
    const FolderItem backup = GetFolderItem(QDir::tempPath());
    // Rows without an edit prove that an untouched control gives its value back, even one the
    // dialog cannot show, such as autosave 7. Numbers typed outside their range are replaced: 12
    // columns become 40, 500 become 120 and an empty field gives 70, while words per page turn
    // "-5", "abc" and "" into 250 and cut 412.9 to 412. Tab row 11 stores 12 blanks, as rows count
    // from zero. Line codes 2, 3 and 4 are dotted, thin solid and thick solid; ticking the box
    // from 1 gives 2.
    const Row rows[] = {
        {"tabs 4 blanks", [] { gTabWidth = "    "; }, {}, [] { EXPECT_EQ(gTabWidth, "    "); }},
        {"tabs <tab>", [] { gTabWidth = "<tab>"; }, {}, [] { EXPECT_EQ(gTabWidth, "<tab>"); }},
        {"tabs 15 blanks: no row", [] { gTabWidth = QString(15, ' '); }, {}, [] { EXPECT_EQ(gTabWidth, ""); }},
        {"tabs changed", [] { gTabWidth = " "; }, [](applicationPrefs &d) { d.tabPopup->setListIndex(11); },
         [] { EXPECT_EQ(gTabWidth, QString(12, ' ')); }},
        {"clock", [] { gSecondsClock = true; }, {}, [] { EXPECT_TRUE(gSecondsClock); }},
        {"displaydateclock", [] { gDateClockOn = true; }, [](applicationPrefs &d) { d.dateClockCheck->setValue(false); },
         [] { EXPECT_FALSE(gDateClockOn); }},
        {"displaystyleinfo", [] { gDisplayStyleinfo = true; }, {}, [] { EXPECT_TRUE(gDisplayStyleinfo); }},
        {"displaystatsinfo", [] { gInfoDisplay = false; }, [](applicationPrefs &d) { d.infoDisplayCheck->setValue(true); },
         [] { EXPECT_TRUE(gInfoDisplay); }},
        {"smartquotes", [] { gSmartQuotes = true; }, {}, [] { EXPECT_TRUE(gSmartQuotes); }},
        {"autoexpandglossary", [] { gAutoExpandGlossary = true; }, {}, [] { EXPECT_TRUE(gAutoExpandGlossary); }},
        {"usexternalglossaries", [] { gGlobalGlossaryExpand = true; }, {}, [] { EXPECT_TRUE(gGlobalGlossaryExpand); }},
        {"autoname", [] { gAutoName = false; }, [](applicationPrefs &d) { d.autoNameCheck->setValue(true); },
         [] { EXPECT_TRUE(gAutoName); }},
        {"wordsperpage 300", [] { gWordsPerPage = 300; }, {}, [] { EXPECT_EQ(gWordsPerPage, 300); }},
        {"wordsperpage 0 shows 250", [] { gWordsPerPage = 0; },
         [](applicationPrefs &d) { EXPECT_EQ(d.pageEdit->Text(), "250"); }, [] { EXPECT_EQ(gWordsPerPage, 250); }},
        {"wordsperpage emptied", [] { gWordsPerPage = 300; }, [](applicationPrefs &d) { d.pageEdit->setText(""); },
         [] { EXPECT_EQ(gWordsPerPage, 250); }},
        {"wordsperpage abc", [] { gWordsPerPage = 300; }, [](applicationPrefs &d) { d.pageEdit->setText("abc"); },
         [] { EXPECT_EQ(gWordsPerPage, 250); }},
        {"wordsperpage -5", [] { gWordsPerPage = 300; }, [](applicationPrefs &d) { d.pageEdit->setText("-5"); },
         [] { EXPECT_EQ(gWordsPerPage, 250); }},
        {"fullscreencolumns 90", [] { gFullScreenColumns = 90; },
         [](applicationPrefs &d) { EXPECT_EQ(d.columnsEdit->Text(), "90"); }, [] { EXPECT_EQ(gFullScreenColumns, 90); }},
        {"fullscreencolumns typed", [] { gFullScreenColumns = 70; }, [](applicationPrefs &d) { d.columnsEdit->setText("55"); },
         [] { EXPECT_EQ(gFullScreenColumns, 55); }},
        {"fullscreencolumns too few", [] { gFullScreenColumns = 70; },
         [](applicationPrefs &d) { d.columnsEdit->setText("12"); }, [] { EXPECT_EQ(gFullScreenColumns, 40); }},
        {"fullscreencolumns too many", [] { gFullScreenColumns = 70; },
         [](applicationPrefs &d) { d.columnsEdit->setText("500"); }, [] { EXPECT_EQ(gFullScreenColumns, 120); }},
        {"fullscreencolumns emptied", [] { gFullScreenColumns = 90; },
         [](applicationPrefs &d) { d.columnsEdit->setText(""); }, [] { EXPECT_EQ(gFullScreenColumns, 70); }},
        {"wordsperpage 412.9", [] { gWordsPerPage = 300; }, [](applicationPrefs &d) { d.pageEdit->setText("412.9"); },
         [] { EXPECT_EQ(gWordsPerPage, 412); }},
        {"displaylines 1", [] { gDisplayLines = 1; }, {}, [] { EXPECT_EQ(gDisplayLines, 1); }},
        {"displaylines 3", [] { gDisplayLines = 3; }, {}, [] { EXPECT_EQ(gDisplayLines, 3); }},
        {"displaylines 4", [] { gDisplayLines = 4; }, {}, [] { EXPECT_EQ(gDisplayLines, 4); }},
        {"displaylines 1 then ticked", [] { gDisplayLines = 1; },
         [](applicationPrefs &d) { d.displayLinesCheck->setValue(true); }, [] { EXPECT_EQ(gDisplayLines, 2); }},
        {"displaylines 9: shown as the first style, kept", [] { gDisplayLines = 9; }, {},
         [] { EXPECT_EQ(gDisplayLines, 9); }},
        {"displaylines 9 then thick", [] { gDisplayLines = 9; },
         [](applicationPrefs &d) { d.thickSolidRadio->setValue(true); }, [] { EXPECT_EQ(gDisplayLines, 4); }},
        {"displaylines 3 then dotted", [] { gDisplayLines = 3; },
         [](applicationPrefs &d) { d.thinDotRadio->setValue(true); }, [] { EXPECT_EQ(gDisplayLines, 2); }},
        {"sectionlistfont", [] { gSectionListFont = "Times"; gSectionListFontSize = 14; }, {},
         [] { EXPECT_EQ(gSectionListFont, "Times"); EXPECT_EQ(gSectionListFontSize, 14); }},
        {"sectionlistfont not installed: kept", [] { gSectionListFont = "Nope"; gSectionListFontSize = 99; }, {},
         [] { EXPECT_EQ(gSectionListFont, "Nope"); EXPECT_EQ(gSectionListFontSize, 99); }},
        {"sectiondividertext", [] { gSectionDividerText = "== <Name> ==<r>"; }, {},
         [] { EXPECT_EQ(gSectionDividerText, "== <Name> ==<r>"); }},
        {"sectiondividertext empty", [] { gSectionDividerText = ""; }, {}, [] { EXPECT_EQ(gSectionDividerText, ""); }},
        {"defaultdividerstylesheet <None>", [] { gDefaultDividerStyle = "<None>"; }, {},
         [] { EXPECT_EQ(gDefaultDividerStyle, "<None>"); }},
        {"defaultdividerstylesheet default", [] { gDefaultDividerStyle = ""; }, {},
         [] { EXPECT_EQ(gDefaultDividerStyle, ""); }},
        {"defaultdividerstylesheet without a document", [] { gDefaultDividerStyle = "Heading"; }, {},
         [] { EXPECT_EQ(gDefaultDividerStyle, ""); }},
        {"openprefs Last", [] { gDefaultOpen = "Last"; }, {}, [] { EXPECT_EQ(gDefaultOpen, "Last"); }},
        {"openprefs All", [] { gDefaultOpen = "All"; }, {}, [] { EXPECT_EQ(gDefaultOpen, "All"); }},
        {"openprefs unknown", [] { gDefaultOpen = "Maybe"; }, {}, [] { EXPECT_EQ(gDefaultOpen, "Maybe"); }},
        {"openprefs in another case", [] { gDefaultOpen = "blank"; }, {}, [] { EXPECT_EQ(gDefaultOpen, "blank"); }},
        {"openprefs unknown then nothing chosen", [] { gDefaultOpen = "Maybe"; },
         [](applicationPrefs &d) { d.doBlankRadio->setValue(true); d.doNothingRadio->setValue(true); },
         [] { EXPECT_EQ(gDefaultOpen, "Maybe"); }},
        {"openprefs Last then nothing", [] { gDefaultOpen = "Last"; },
         [](applicationPrefs &d) { d.doNothingRadio->setValue(true); }, [] { EXPECT_EQ(gDefaultOpen, "Nothing"); }},
        {"openprefs changed", [] { gDefaultOpen = "Nothing"; }, [](applicationPrefs &d) { d.doBlankRadio->setValue(true); },
         [] { EXPECT_EQ(gDefaultOpen, "Blank"); }},
        {"automaticupdatechecking", [] { gAutomaticUpdate = true; }, {}, [] { EXPECT_TRUE(gAutomaticUpdate); }},
        {"autosave 15", [] { gAutosave = 15; }, {}, [] { EXPECT_EQ(gAutosave, 15); }},
        {"autosave 7: not a row, kept", [] { gAutosave = 7; }, {}, [] { EXPECT_EQ(gAutosave, 7); }},
        {"savecopyfirst", [] { gSaveCopyFirst = false; }, {}, [] { EXPECT_FALSE(gSaveCopyFirst); }},
        {"autobackup", [] { gAutoBackup = 45; }, {}, [] { EXPECT_EQ(gAutoBackup, 45); }},
        {"maxautobackup", [] { gMaxAutoBackup = 50; }, {}, [] { EXPECT_EQ(gMaxAutoBackup, 50); }},
        {"maxautobackup 0: not a row, kept", [] { gMaxAutoBackup = 0; }, {}, [] { EXPECT_EQ(gMaxAutoBackup, 0); }},
        {"autobackupfolder", [backup] { gAutoBackupLocation = backup; },
         [backup](applicationPrefs &d) { EXPECT_EQ(d.autoBackFolderLabel->Text(), backup.AbsolutePath()); },
         [backup] { EXPECT_EQ(gAutoBackupLocation, backup); }},
        {"autobackupfolder none", [] { gAutoBackupLocation = FolderItem(); },
         [](applicationPrefs &d) { EXPECT_EQ(d.autoBackFolderLabel->Text(), ""); },
         [] { EXPECT_FALSE(gAutoBackupLocation); }},
        {"htmlcreator", [] { gHTMLCreatorList = {QString(), "A (AAAA)", "B (BBBB)"}; gHTMLCreator = "B (BBBB)"; }, {},
         [] { EXPECT_EQ(gHTMLCreator, "B (BBBB)"); }},
        {"htmlcreator not listed", [] { gHTMLCreatorList = {QString(), "A (AAAA)"}; gHTMLCreator = "Z (ZZZZ)"; }, {},
         [] { EXPECT_EQ(gHTMLCreator, "A (AAAA)"); }},
        {"htmlcreator with an empty list", [] { gHTMLCreatorList = {QString()}; gHTMLCreator = "Z (ZZZZ)"; }, {},
         [] { EXPECT_EQ(gHTMLCreator, "Z (ZZZZ)"); }},
        {"nosplashscreen", [] { gNoSplashScreen = true; }, {}, [] { EXPECT_TRUE(gNoSplashScreen); }},
    };
    for (const Row &row : rows) {
        // The expectations inside openEditAndSave are shared by all rows, so the trace is what
        // tells which setting failed there.
        SCOPED_TRACE(row.setting);
        // The reset comes before row.set(), which it would otherwise overwrite. Without it a row
        // would start from leftovers, such as the HTML creator list of the row before.
        GlobalsModule::setLaunchValues();
        row.set();
        // A true result shows that the dialog ended by Save, so the check that follows reads
        // stored values and not merely untouched ones.
        EXPECT_TRUE(openEditAndSave(row.edit));
        row.check();
    }
}

// Whatever the preferences file holds, each group of choices shows one of them chosen.
TEST_F(PrefsTest, EachGroupOfChoicesOpensWithOneChosen)
{
    // The expected choices are given as control names, which the test compares with
    // RadioButton::Name(), so renaming a control in the dialog means changing these strings too.
    struct Row {
        QString open;
        int lines;
        const char *launchChoice;
        const char *lineStyle;
    };
    // Launch words match in any case: "blank" sets doBlankRadio and "LAST" sets doLastFileRadio.
    // An empty or unknown word falls back to doNothingRadio. Line codes 3 and 4 have their own
    // buttons; 0, 1, 2, 9 and -3 all lead to thinDotRadio, so the group has a choice even where
    // the code names no style.
    const Row rows[] = {
        {"", 0, "doNothingRadio", "thinDotRadio"},
        {"Nothing", 1, "doNothingRadio", "thinDotRadio"},
        {"blank", 2, "doBlankRadio", "thinDotRadio"},
        {"LAST", 3, "doLastFileRadio", "thinSolidRadio"},
        {"All", 4, "doAllRadio", "thickSolidRadio"},
        {"Sometimes", 9, "doNothingRadio", "thinDotRadio"},
        {"Blank", -3, "doBlankRadio", "thinDotRadio"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE((row.open + " " + QString::number(row.lines)).toStdString());
        GlobalsModule::setLaunchValues();
        gDefaultOpen = row.open;
        gDisplayLines = row.lines;
        applicationPrefs &dlg = applicationPrefs::get();
        // Every set button is collected instead of stopping at the first, so a group with none set
        // and a group with two set both fail the comparison with a one-name list.
        QStringList launchSet;
        for (RadioButton *r : {dlg.doNothingRadio, dlg.doBlankRadio, dlg.doLastFileRadio, dlg.doAllRadio})
            if (r->Value())
                launchSet << r->Name();
        QStringList styleSet;
        for (RadioButton *r : {dlg.thinDotRadio, dlg.thinSolidRadio, dlg.thickSolidRadio})
            if (r->Value())
                styleSet << r->Name();
        EXPECT_EQ(launchSet, QStringList{row.launchChoice});
        EXPECT_EQ(styleSet, QStringList{row.lineStyle});
        // Closing the dialog lets get() in the next turn open one that is filled from that row's
        // values. Cancel is used so that nothing is stored on the way.
        dlg.ButtonCancel->Push();
    }
}

// The format string holds four codes in the order primary date, secondary date, primary time,
// secondary time. In the secondary places 7 and 8 mean a glossary item for the date and for the
// time, and the names of those items stand in a second setting, date name first, separated by a
// tab. So "1,7,4,8" with "sig\tstamp" uses sig as the secondary date and stamp as the secondary
// time.
TEST_F(PrefsTest, DateAndTimeCodesAndGlossaryNames)
{
    // The items must exist before a dialog opens, as they become rows of its menus. The names
    // "gone" and "old" used below are left out on purpose here and so act as deleted items.
    gGlossaryItems.append({QStringLiteral("sig"), QStringLiteral("x")});
    gGlossaryItems.append({QStringLiteral("stamp"), QStringLiteral("y")});
    // glossary and storedGlossary are the tab-separated name pairs before and after Save. Both
    // stored members are compared even where an edit touches one menu, which shows that the other
    // half is left alone.
    struct Case {
        const char *what;
        QString formats;
        QString glossary;
        std::function<void(applicationPrefs &)> edit;
        QString storedFormats;
        QString storedGlossary;
    };
    // In the fourth case "1,7,4,3" becomes "1,0,4,8": date row 0 replaces the 7 and the glossary
    // time replaces the 3. The name pair "sig\told" becomes "sig\tstamp", because the time name is
    // rewritten while the date name stays although no code refers to it any more.
    const Case cases[] = {
        {"unchanged launch value", "1,2,4,3", "", {}, "1,2,4,3", ""},
        {"glossary items in both secondary menus", "1,2,4,3", "",
         [](applicationPrefs &d) {
             // Row 3 is sig in the date menu but stamp in the time menu, so the same index gives
             // two different names. The date menu has one row more in front of its glossary items.
             d.datePopup[1]->setListIndex(3);
             d.timePopup[1]->setListIndex(3);
         },
         "1,7,4,8", "sig\tstamp"},
        {"glossary codes choose their items again", "0,7,3,8", "sig\tstamp",
         [](applicationPrefs &d) {
             // The codes 7 and 8 only say that an item is meant; which row is chosen follows from
             // the name in the matching half of the pair.
             EXPECT_EQ(d.datePopup[1]->Text(), "sig");
             EXPECT_EQ(d.timePopup[1]->Text(), "stamp");
         },
         "0,7,3,8", "sig\tstamp"},
        {"standard date, glossary time keeps the date's name field", "1,7,4,3", "sig\told",
         [](applicationPrefs &d) {
             d.datePopup[1]->setListIndex(0);
             d.timePopup[1]->setListIndex(3);
         },
         "1,0,4,8", "sig\tstamp"},
        {"a deleted glossary item: no row, the code is kept", "1,7,4,8", "gone\tstamp",
         [](applicationPrefs &d) { EXPECT_EQ(d.datePopup[1]->ListIndex(), -1); }, "1,7,4,8", "gone\tstamp"},
        {"primary glossary codes find no row in member 0 and are kept", "5,2,6,3", "sig\tstamp",
         [](applicationPrefs &d) {
             // Member 0 of each menu array is the primary one and offers no row for the codes 5
             // and 6. The index -1 means that nothing is chosen, and Save then keeps the old code.
             EXPECT_EQ(d.datePopup[0]->ListIndex(), -1);
             EXPECT_EQ(d.timePopup[0]->ListIndex(), -1);
         },
         "5,2,6,3", "sig\tstamp"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Both settings are assigned anew in each turn, because the Save of the turn before has
        // rewritten them.
        gDefaultDateFormats = c.formats;
        gDateTimeGlossaryItem = c.glossary;
        openEditAndSave(c.edit);
        EXPECT_EQ(gDefaultDateFormats, c.storedFormats);
        EXPECT_EQ(gDateTimeGlossaryItem, c.storedGlossary);
    }
}

// A stored 0 words per page is turned into 250 even when the dialog is cancelled. The final 250 is
// neither the 0 that was stored nor the 999 that was typed, so it tells this replacement apart
// from both an untouched setting and an unwanted save.
TEST_F(PrefsTest, DontSaveChangesNothingButTheWordsPerPageOfZero)
{
    gWordsPerPage = 0;
    gSmartQuotes = false;
    // Set to the opposite of the expected result, so the false read at the end must come from the
    // Cancel button.
    gDialogReturn = true;
    applicationPrefs &dlg = applicationPrefs::get();
    dlg.quoteCheck->setValue(true);
    dlg.pageEdit->setText("999");
    dlg.ButtonCancel->Push();
    EXPECT_FALSE(gDialogReturn);
    EXPECT_FALSE(gSmartQuotes);
    EXPECT_EQ(gWordsPerPage, 250);
}

TEST_F(PrefsTest, TheDividerStyleMenuListsTheCurrentDocumentsStyles)
{
    docWindow *doc = newWindow<docWindow>();
    // The menu takes its style rows from the current document, so this must be set before the
    // dialog opens. Without a current document a stored "Heading" finds no row and is saved as
    // empty, as a row of the settings table shows.
    gCurrentDoc = WindowRef<docWindow>(doc);
    styleClass heading;
    heading.name = QStringLiteral("Heading");
    doc->theStylesheet.append(heading);
    // Written in lower case on purpose: the menu finds the style in spite of the case, and Save
    // stores the name as the style itself spells it, "Heading".
    gDefaultDividerStyle = QStringLiteral("heading");
    applicationPrefs &dlg = applicationPrefs::get();
    QStringList rows;
    for (int i = 0; i < dlg.dividerStylePopup->ListCount(); ++i)
        rows << dlg.dividerStylePopup->List(i);
    // An ASSERT, since last() must not be called on an empty list. Two fixed rows come first and
    // the appended style comes last, with at least one row between them.
    ASSERT_GE(rows.size(), 4);
    EXPECT_EQ(rows.mid(0, 2), (QStringList{"Default Stylesheet", "No Stylesheet"}));
    EXPECT_EQ(rows.last(), "Heading");
    EXPECT_EQ(dlg.dividerStylePopup->Text(), "Heading");
    dlg.ButtonOK->Push();
    EXPECT_EQ(gDefaultDividerStyle, "Heading");
    doc->Close();
}

// One dialog stays open through all the steps up to the Save near the end, so the steps build on
// each other. The editor, folder, line style and divider text set on the way are the values
// expected in the globals afterwards, and reordering steps changes those results.
TEST_F(PrefsTest, TheControlActions)
{
    QTemporaryDir dir;
    const QString editor = dir.path() + "/Writer";
    // Opening the file for writing creates it empty and without the permission to execute. That
    // makes it the example of a file that is no program until the permission is added further
    // down.
    QFile(editor).open(QIODevice::WriteOnly);
    gHTMLCreatorList = {QString(), QStringLiteral("A (AAAA)"), QStringLiteral("B (BBBB)")};
    gHTMLCreator = QStringLiteral("B (BBBB)");
    applicationPrefs &dlg = applicationPrefs::get();
    PopupMenu *html = dlg.HTMLFileTypePopup;
    {
        // A cancelled "Select an HTML Editor..." goes back to the entry chosen before.
        TestResponder responder;
        // The answer has to be queued before the row is chosen, because the file dialog opens and
        // ends inside setListIndex.
        responder.cancel();
        // The last row is a command and not an editor. Choosing it asks for a file, and the menu
        // must never be left standing on it.
        html->setListIndex(html->ListCount() - 1);
        EXPECT_EQ(html->Text(), "B (BBBB)");
        EXPECT_EQ(gHTMLCreatorList.size(), 3);
    }
    {
        // A file that is no program is refused, and the entry chosen before stays.
        TestResponder responder;
        // The answers are used in the order they are queued: the path for the file dialog, then OK
        // for the message that refuses the file.
        responder.choosePath(editor).press("OK");
        html->setListIndex(html->ListCount() - 1);
        EXPECT_TRUE(responder.messages().contains("\u201CWriter\u201D is no program that can open web pages."))
            << responder.messages().join("|").toStdString();
        EXPECT_EQ(html->Text(), "B (BBBB)");
        EXPECT_EQ(gHTMLCreatorList.size(), 3);
    }
    // Adding the owner's execute permission is the one change between the refused file and the
    // accepted one.
    QFile::setPermissions(editor, QFile::permissions(editor) | QFileDevice::ExeOwner);
    {
        TestResponder responder;
        responder.choosePath(editor);
        html->setListIndex(html->ListCount() - 1);
        // The list grows from three entries to four: the null string, A, B and the new editor.
        EXPECT_EQ(gHTMLCreatorList.size(), 4);
        EXPECT_EQ(gHTMLCreatorList.last(), "Writer (" + editor + ")");
        EXPECT_EQ(html->Text(), "Writer (" + editor + ")");
        // The null string at the head of the list has no row in the menu, so list entry 3 appears
        // as row 2. The command row moves down and stays last.
        EXPECT_EQ(html->ListIndex(), 2);
        EXPECT_EQ(html->List(html->ListCount() - 1), "Select an HTML Editor...");
    }
    {
        // Folder chosen, then a cancelled choice keeps it.
        TestResponder responder;
        // Two answers for two pushes: the first chooses the folder, the second cancels. The
        // cancelled one must leave both the label and the remembered item as they were.
        responder.choosePath(dir.path()).cancel();
        dlg.AutoBackLocButton->Push();
        EXPECT_EQ(dlg.autoBackFolderLabel->Text(), QDir(dir.path()).absolutePath());
        dlg.AutoBackLocButton->Push();
        // tempFolderitem keeps the choice while the dialog is open; the global setting receives it
        // at Save.
        EXPECT_EQ(dlg.tempFolderitem.NativePath(), QDir(dir.path()).absolutePath());
        EXPECT_FALSE(gAutoBackupLocation) << "only Save stores it";
    }
    // Dependent controls follow their boxes; the set radio button stays set.
    dlg.displayLinesCheck->setValue(true);
    // This choice is the source of the line code 3 expected after Save. It has to survive the
    // unticking and ticking of the box that follow.
    dlg.thinSolidRadio->setValue(true);
    dlg.displayLinesCheck->setValue(false);
    for (RadioButton *r : {dlg.thinDotRadio, dlg.thinSolidRadio, dlg.thickSolidRadio})
        EXPECT_FALSE(r->Enabled());
    // Disabling the buttons does not clear them, so ticking the box again brings back the style
    // chosen before instead of the first one.
    EXPECT_TRUE(dlg.thinSolidRadio->Value());
    dlg.displayLinesCheck->setValue(true);
    EXPECT_TRUE(dlg.thickSolidRadio->Enabled());
    dlg.dateClockCheck->setValue(false);
    // The seconds box depends on the clock box in the same way as the line styles depend on
    // theirs.
    EXPECT_FALSE(dlg.secondsCheck->Enabled());
    dlg.dateClockCheck->setValue(true);
    EXPECT_TRUE(dlg.secondsCheck->Enabled());

    // Return in the divider field becomes "<r>" in place of the selection; other keys go on.
    EditField *divider = dlg.sectionDividerEdit;
    divider->setText("Part <Name>");
    divider->setSelStart(0);
    // The selection covers the four characters of "Part", so the inserted "<r>" replaces just that
    // word and the text becomes "<r> <Name>".
    divider->setSelLength(4);
    // A true result means that the handler has used up the key, so the field does not insert it as
    // well; false, as for "a", leaves the key to the field.
    EXPECT_TRUE(dlg.sectionDividerEdit_KeyDown(QString(QChar(13))));
    EXPECT_EQ(divider->Text(), "<r> <Name>");
    EXPECT_FALSE(dlg.sectionDividerEdit_KeyDown("a"));
    // Typed, as the user does.
    divider->setSelStart(3);
    QKeyEvent returnKey(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    // sendEvent delivers the key to the underlying widget before it returns, so this covers the
    // way from a real key press to the handler, which the direct calls above leave out.
    QApplication::sendEvent(divider->qtWidget(), &returnKey);
    EXPECT_EQ(divider->Text(), "<r><r> <Name>");
    EXPECT_FALSE(dlg.isClosed()) << "Return went into the field, not to the Save button";
    divider->setText("<r> <Name>");
    // The insert-variable menu.
    divider->setSelStart(divider->Text().size());
    // setMenuValue just chooses the row, so the action is called by hand. Row 0 inserts "<Name>"
    // and row 1 inserts "<r>". The caret has to move behind each insertion, otherwise the second
    // would land in front of the first.
    dlg.sectionInsertVariableButton->setMenuValue(0);
    dlg.sectionInsertVariableButton_Action();
    dlg.sectionInsertVariableButton->setMenuValue(1);
    dlg.sectionInsertVariableButton_Action();
    EXPECT_EQ(divider->Text(), "<r> <Name><Name><r>");

    // A single Save stores everything gathered above, including the folder that had not reached
    // its global before.
    dlg.ButtonOK->Push();
    EXPECT_EQ(gHTMLCreator, "Writer (" + editor + ")");
    EXPECT_EQ(gSectionDividerText, "<r> <Name><Name><r>");
    EXPECT_EQ(gAutoBackupLocation.NativePath(), QDir(dir.path()).absolutePath());
    EXPECT_EQ(gDisplayLines, 3);
}

// Save with nothing touched stores what the dialog showed, which is what was stored: a font that
// is not installed and numbers no menu lists keep their values, and the preferences file comes
// out byte for byte.
TEST_F(PrefsTest, SaveUntouchedChangesNoSetting)
{
    struct Row {
        QString font;
        int size;
        int maxBackups;
        int backupMinutes;
        int autosave;
    };
    // Font, size, backup numbers and autosave go in together, so each turn opens the dialog with
    // several values that its menus cannot show at once.
    const Row table[] = {
        {"Geneva", 9, 0, 0, 0},     // 9 and 0 backups: outside their menus
        {"Monaco", 12, 3, 20, 7},   // a font that is not installed; 20 and 7 listed nowhere
        {"Times", 40, 100, 60, 30},
    };
    for (const Row &row : table) {
        SCOPED_TRACE(row.font.toStdString());
        gSectionListFont = row.font;
        gSectionListFontSize = row.size;
        gMaxAutoBackup = row.maxBackups;
        gAutoBackup = row.backupMinutes;
        gAutosave = row.autosave;
        // This writes the settings to the file before the dialog opens and gives the reference
        // text for the comparison.
        ASSERT_TRUE(AppPrefs::savePrefs());
        QFile file(prefsModule::folderPath() + QStringLiteral("/Orvella Prefs.txt"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        // Closed here so that savePrefs can write the file again and the same QFile object can be
        // opened a second time, reading from the start.
        file.close();

        EXPECT_TRUE(openEditAndSave());
        EXPECT_EQ(gSectionListFont, row.font);
        EXPECT_EQ(gSectionListFontSize, row.size);
        EXPECT_EQ(gMaxAutoBackup, row.maxBackups);
        EXPECT_EQ(gAutoBackup, row.backupMinutes);
        EXPECT_EQ(gAutosave, row.autosave);
        // The file is written from the globals again after Save. Comparing the whole text also
        // covers the settings that have no expectation of their own above, in case the dialog
        // altered one of them.
        ASSERT_TRUE(AppPrefs::savePrefs());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
    }
}
