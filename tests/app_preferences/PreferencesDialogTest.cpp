/*
 * Checks the Preferences dialog from its creation to its painting: the table of controls, the
 * menus filled on opening, the help sentence for each control, and whether rows and sentences fit
 * their space. The helpers turn a control of any kind into plain strings, which lets one loop
 * compare them all, and send the enter and leave events a mouse would cause. The first test
 * constructs applicationPrefs itself to see the state before opening; the others use
 * applicationPrefs::get(), so the globals and the clock that opening reads are set before that
 * call.
 */
#include "PrefsTestSupport.h"

#include "tests/support/HelpArea.h"
#include "tests/support/TabKeys.h"

#include "src/document/docWindow.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/HoverHelp.h"
#include "src/shared/PreferenceValues.h"

#include "platform/testing/RecordingGraphics.h"
#include "platform/ui/BevelButton.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/EditField.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Placard.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/TabPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QKeyEvent>
#include <QWidget>

using namespace GlobalsModule;

namespace {

// Tries one cast after another and the first match wins, so a class derived from another in this
// chain has to be tried before its base. No expected row has the kind "?", so a control of a class
// unknown here makes the table test fail until a line is added for it.
QString kindOf(const Control *c)
{
    if (dynamic_cast<const TabPanel *>(c)) return "tab panel";
    if (dynamic_cast<const GroupBox *>(c)) return "group box";
    if (dynamic_cast<const Canvas *>(c)) return "canvas";
    if (dynamic_cast<const PushButton *>(c)) return "push button";
    if (dynamic_cast<const BevelButton *>(c)) return "bevel button";
    if (dynamic_cast<const PopupMenu *>(c)) return "pop-up menu";
    if (dynamic_cast<const CheckBox *>(c)) return "check box";
    if (dynamic_cast<const RadioButton *>(c)) return "radio button";
    if (dynamic_cast<const StaticText *>(c)) return "static text";
    if (dynamic_cast<const EditField *>(c)) return "edit field";
    if (dynamic_cast<const Placard *>(c)) return "placard";
    return "?";
}

// The tab page (1 to 5) a control lies on, 0 for none.
int pageOf(const Control *c)
{
    // The climb ends at the control directly under the tab panel, because that one's PanelIndex()
    // is read. For doNothingRadio, which lies in openGroup, it goes on past the radio button, and
    // the 0-based index 2 is reported as page 3. The tab panel itself and hotHelp have no tab
    // panel above them and give 0, as does a null pointer.
    for (; c && c->Parent(); c = c->Parent()) {
        if (dynamic_cast<const TabPanel *>(c->Parent()))
            return c->PanelIndex() + 1;
    }
    return 0;
}

// Reduces whatever text a control carries to one string, so that the expected table needs a single
// caption column for all kinds. An edit field gives its content, and menus and tab panels give
// their rows or tabs together with the selection.
QString captionOf(const Control *c)
{
    if (auto *t = dynamic_cast<const GroupBox *>(c)) return t->Caption();
    if (auto *t = dynamic_cast<const PushButton *>(c)) return t->Caption();
    if (auto *t = dynamic_cast<const BevelButton *>(c)) return t->Caption();
    if (auto *t = dynamic_cast<const CheckBox *>(c)) return t->Caption();
    if (auto *t = dynamic_cast<const RadioButton *>(c)) return t->Caption();
    if (auto *t = dynamic_cast<const StaticText *>(c)) return t->Text();
    if (auto *t = dynamic_cast<const EditField *>(c)) return t->Text();
    // A menu becomes its rows joined by commas, then "@" and the selected index. The autosave
    // backup menu gives "0,15,30,45,60@0", and a menu that is still empty with nothing selected
    // gives "@-1", the form expected of those that are filled only on opening.
    if (auto *t = dynamic_cast<const PopupMenu *>(c)) {
        QStringList rows;
        for (int i = 0; i < t->ListCount(); ++i)
            rows << t->List(i);
        return rows.join(",") + "@" + QString::number(t->ListIndex());
    }
    if (auto *t = dynamic_cast<const TabPanel *>(c)) {
        QStringList tabs;
        for (int i = 0; i < t->PanelCount(); ++i)
            tabs << t->Caption(i);
        // Value() counts pages from 0 while pageOf counts from 1, so "@0" in the first expected
        // row means that General, page 1, is in front.
        return tabs.join(",") + "@" + QString::number(t->Value());
    }
    // Canvases and placards end here, which is why hotHelp and Placard1 are expected with an empty
    // caption.
    return QString();
}

// The state a control is made with: its value where it has one, and whether it is enabled.
QString stateOf(const Control *c)
{
    // The parts are joined without a separator, so a disabled, ticked check box would read
    // "disabledticked". An empty string means enabled and, for check boxes and radio buttons, not
    // set. In the table only Placard1 is disabled and only saveCopyCheck is ticked; no radio
    // button is set before the dialog opens.
    QString s = c->Enabled() ? "" : "disabled";
    if (auto *b = dynamic_cast<const CheckBox *>(c)) s += b->Value() ? "ticked" : "";
    if (auto *r = dynamic_cast<const RadioButton *>(c)) s += r->Value() ? "set" : "";
    return s;
}

void pointAt(Control *c)
{
    // The event is handed straight to the widget, so the real mouse pointer plays no part.
    // sendEvent delivers it before returning, which allows helpText to be compared on the next
    // line, and it takes no ownership, so the event can live on the stack.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(c->qtWidget(), &enter);
}

void leave(Control *c)
{
    // The counterpart of pointAt, delivered in the same immediate way; leaving has no position to
    // pass on.
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(c->qtWidget(), &event);
}

} // namespace

TEST_F(PrefsTest, EveryControlIsMadeInOrderWithItsPageCaptionAndState)
{
    applicationPrefs dlg; // made, not yet opened: the state of creation
    EXPECT_EQ(dlg.Title(), "Application Preferences");
    EXPECT_EQ(dlg.Width(), 600);
    EXPECT_EQ(dlg.Height(), 420);
    EXPECT_EQ(dlg.Kind(), WindowKind::MovableModal);
    EXPECT_FALSE(dlg.Resizeable());

    // What is expected of one control. index is -1 for a control that stands alone and its number
    // for one that shares its name with others. The names label and Label differ only in case and
    // are compared exactly; no number occurs under both. bounds holds left, top, width and height,
    // in the same coordinates for a nested control as for its parent: hotHelp at 19, 338 lies
    // within nullGroup at 15, 335.
    struct Row {
        QString name;
        int index;
        QString kind;
        int page;
        QString caption;
        QString state;
        QList<int> bounds;
    };
    // Thirteen rows, the numbers 1 to 12 and a last one for a real tab, with row 0 selected, which
    // is one space.
    const QString tabs = "1,2,3,4,5,6,7,8,9,10,11,12,<tab>@0";
    // The rows stand in the order of creation and are matched by position, so a control inserted
    // in the middle shifts each one after it and its row must go in at the same place. splashCheck
    // and GroupBox1 start at 669 and 645, beyond the window's width of 600, so they are made but
    // lie outside the visible part.
    const Row rows[] = {
        {"TabPanel1", -1, "tab panel", 0, "General,Section,Launch,Saving,HTML@0", "", {15, 14, 565, 314}},
        {"updateGroupBox", -1, "group box", 3, "Software Update", "", {293, 59, 269, 94}},
        {"nullGroup", 0, "group box", 0, "", "", {15, 335, 368, 65}},
        {"TabGroupBox", -1, "group box", 1, "Tab Key Inserts", "", {28, 56, 140, 60}},
        {"AutosaveGroupBox", -1, "group box", 4, "Automatic Document Save", "", {34, 59, 375, 60}},
        {"hotHelp", -1, "canvas", 0, "", "", {19, 338, 361, 59}},
        {"ButtonOK", -1, "push button", 0, "Save", "", {510, 377, 72, 20}},
        {"ButtonCancel", -1, "push button", 0, "Don't Save", "", {408, 377, 90, 20}},
        {"tabPopup", -1, "pop-up menu", 1, tabs, "", {42, 85, 50, 20}},
        {"label", 1, "static text", 1, "spaces", "", {109, 87, 40, 16}},
        {"secondsCheck", -1, "check box", 1, "Clock with Seconds", "", {418, 109, 130, 20}},
        {"Label", 16, "static text", 4, "minutes.", "", {334, 88, 60, 16}},
        {"savePopup", -1, "pop-up menu", 4, "0,1,2,3,4,5,8,10,12,15,20,25,30@0", "", {219, 86, 100, 20}},
        {"openGroup", -1, "group box", 3, "When Orvella opens:", "", {34, 59, 233, 151}},
        {"doNothingRadio", -1, "radio button", 3, "Do nothing", "", {47, 88, 200, 20}},
        {"doBlankRadio", -1, "radio button", 3, "Open blank document", "", {47, 113, 200, 20}},
        {"doLastFileRadio", -1, "radio button", 3, "Open last frontmost file", "", {47, 140, 200, 20}},
        {"specialGroup", -1, "group box", 1, "Special Features", "", {183, 56, 200, 138}},
        {"quoteCheck", -1, "check box", 1, "Automatic \"Smart\" Quotes", "", {199, 85, 170, 20}},
        {"dateGroup", -1, "group box", 1, "Date and Time Formats", "", {27, 213, 365, 100}},
        {"Label", 11, "static text", 1, "Primary:", "", {37, 231, 150, 13}},
        {"Label", 12, "static text", 1, "Secondary:", "", {37, 270, 150, 13}},
        {"datePopup", 0, "pop-up menu", 1, "@-1", "", {36, 243, 234, 22}},
        {"datePopup", 1, "pop-up menu", 1, "@-1", "", {36, 283, 234, 22}},
        {"timePopup", 0, "pop-up menu", 1, "@-1", "", {276, 243, 110, 22}},
        {"timePopup", 1, "pop-up menu", 1, "@-1", "", {276, 283, 110, 22}},
        {"GroupBox2", -1, "group box", 5, "Open Exported Pages With", "", {28, 62, 260, 75}},
        {"HTMLFileTypePopup", -1, "pop-up menu", 5, "@-1", "", {44, 97, 225, 22}},
        {"AutoGlossaryCheck", -1, "check box", 1, "Auto-Expand Glossary", "", {199, 111, 170, 20}},
        {"AutoBackGroup", -1, "group box", 4, "Automatic Document Backup", "", {34, 143, 377, 172}},
        {"autoBakPopup", -1, "pop-up menu", 4, "0,15,30,45,60@0", "", {234, 172, 100, 20}},
        {"Placard1", -1, "placard", 4, "", "disabled", {49, 269, 350, 40}},
        {"AutoBackLocButton", -1, "push button", 4, "Select Backup Folder:", "", {50, 237, 160, 20}},
        {"Label", 15, "static text", 4, "Maximum number of Backups:", "", {49, 206, 165, 16}},
        {"AutoBackMaxPopup", -1, "pop-up menu", 4, "1,2,3,4,5,6,7,8,9,10,20,50,100@0", "", {227, 204, 100, 20}},
        {"autoBackFolderLabel", -1, "static text", 4, "Label:", "", {53, 271, 340, 36}},
        {"Label", 17, "static text", 4, "Save current document every", "", {48, 88, 160, 16}},
        {"Label", 18, "static text", 4, "minutes.", "", {345, 174, 60, 16}},
        {"Label", 19, "static text", 4, "Backup current document every", "", {49, 174, 175, 16}},
        {"displayLinesCheck", -1, "check box", 2, "Display Lines", "", {50, 89, 170, 20}},
        {"linesGroup", -1, "group box", 2, "Section List Divider Lines", "", {34, 59, 200, 135}},
        {"thinDotRadio", -1, "radio button", 2, "Thin Dotted", "", {69, 115, 140, 20}},
        {"thinSolidRadio", -1, "radio button", 2, "Thin Solid", "", {69, 139, 140, 20}},
        {"thickSolidRadio", -1, "radio button", 2, "Thick Solid", "", {69, 163, 140, 20}},
        {"sectionTextDividerGroupBox", -1, "group box", 2, "Section Text Divider", "", {264, 59, 301, 251}},
        {"sectionDividerEdit", -1, "edit field", 2, "Section: <Name><r>", "", {280, 189, 270, 22}},
        {"StaticText3", -1, "static text", 2,
         "This is the text that separates Sections when Sections are combined when exporting. Leave blank for no "
         "text between Sections. Use <Name> for the current Section name and <r> to insert blank lines.",
         "", {280, 89, 269, 70}},
        {"doAllRadio", -1, "radio button", 3, "Open all previously open files", "", {47, 167, 200, 20}},
        {"splashCheck", -1, "check box", 0, "Don't Display Splash Screen", "", {669, 69, 220, 20}},
        {"sectionFontSizeGroupBox", -1, "group box", 2, "Section List Font/Size", "", {34, 210, 200, 100}},
        {"label", 8, "static text", 2, "Font:", "", {43, 240, 50, 20}},
        {"label", 9, "static text", 2, "Size:", "", {43, 278, 50, 20}},
        {"sectionFontPopup", -1, "pop-up menu", 2, "@-1", "", {90, 240, 130, 20}},
        {"sectionSizePopup", -1, "pop-up menu", 2, "@-1", "", {90, 277, 130, 20}},
        {"dateClockCheck", -1, "check box", 1, "Date/Clock", "", {418, 84, 130, 20}},
        {"GroupBox6", -1, "group box", 1, "Display", "", {402, 56, 165, 138}},
        {"styleInfoCheck", -1, "check box", 1, "Text Styling Info", "", {418, 135, 130, 20}},
        {"infoDisplayCheck", -1, "check box", 1, "Live Stats", "", {418, 161, 130, 20}},
        {"externalGlossariesCheck", -1, "check box", 1, "Use External Glossaries", "", {199, 137, 170, 20}},
        {"label", 10, "static text", 2, "Format Divider Using Stylesheet:", "", {280, 220, 270, 20}},
        {"dividerStylePopup", -1, "pop-up menu", 2, "@-1", "", {280, 245, 270, 20}},
        {"label", 20, "static text", 2,
         "(If this is set to a stylesheet that isn't in your document, the Default Stylesheet is used.)", "",
         {280, 273, 270, 28}},
        {"pageGroupBox", -1, "group box", 1, "Page Calculations", "", {402, 210, 165, 100}},
        {"label", 0, "static text", 1, "Words Per Page:", "", {418, 240, 130, 16}},
        {"pageEdit", -1, "edit field", 1, "", "", {418, 261, 130, 22}},
        {"label", 2, "static text", 1, "(250 is standard)", "", {418, 287, 130, 16}},
        {"autoNameCheck", -1, "check box", 1, "Auto-Name New Sections", "", {199, 163, 170, 20}},
        {"autoUpdateCheck", -1, "check box", 3, "Automatically check for updates", "", {306, 87, 242, 20}},
        {"checkNowButton", -1, "push button", 3, "Check Now", "", {377, 119, 100, 20}},
        {"GroupBox1", -1, "group box", 0, "Misc", "", {645, 28, 269, 140}},
        {"sectionInsertVariableButton", -1, "bevel button", 2, "Insert Variable:", "", {439, 161, 110, 22}},
        {"docSaveGroup", -1, "group box", 4, "On Document Save", "", {421, 59, 144, 60}},
        {"saveCopyCheck", -1, "check box", 4, "Save Copy", "ticked", {432, 86, 117, 18}},
        {"fullScreenGroupBox", -1, "group box", 1, "Full Screen", "", {28, 126, 140, 78}},
        {"label", 21, "static text", 1, "Column width:", "", {40, 148, 120, 16}},
        {"columnsEdit", -1, "edit field", 1, "", "", {40, 168, 44, 22}},
        {"label", 22, "static text", 1, "characters", "", {90, 171, 72, 16}},
    };
    // This has to stop the test, because the loop below indexes rows by the dialog's own count and
    // a larger count would read past the end of the array.
    ASSERT_EQ(dlg.ControlCount(), int(std::size(rows)));
    for (int i = 0; i < dlg.ControlCount(); ++i) {
        const Row &r = rows[i];
        const Control *c = dlg.ControlAt(i);
        // Each failure inside the loop is reported with the control's position counted from 1, its
        // name and its index, since the comparisons alone would not tell which row was meant.
        SCOPED_TRACE((QString::number(i + 1) + " " + r.name + " " + QString::number(r.index)).toStdString());
        EXPECT_EQ(c->Name(), r.name);
        EXPECT_EQ(c->Index(), r.index);
        EXPECT_EQ(kindOf(c), r.kind);
        EXPECT_EQ(pageOf(c), r.page);
        EXPECT_EQ(captionOf(c), r.caption);
        EXPECT_EQ(stateOf(c), r.state);
        EXPECT_EQ((QList<int>{c->Left(), c->Top(), c->Width(), c->Height()}), r.bounds);
    }
    // The table records the page and not the direct parent, so a control moved out of its group
    // but kept on its page would pass the loop. These checks hold the nesting itself.
    EXPECT_EQ(dlg.hotHelp->Parent(), dlg.nullGroup[0]);
    for (RadioButton *r : {dlg.doNothingRadio, dlg.doBlankRadio, dlg.doLastFileRadio, dlg.doAllRadio})
        EXPECT_EQ(r->Parent(), dlg.openGroup);
    EXPECT_EQ(dlg.checkNowButton->Parent(), dlg.updateGroupBox);
    EXPECT_TRUE(dlg.ButtonOK->Default());
    EXPECT_TRUE(dlg.ButtonCancel->Cancel());
    EXPECT_EQ(dlg.sectionInsertVariableButton->HasMenu(), BevelButton::NormalMenu);
}

TEST_F(PrefsTest, OpeningFillsTheRunTimeMenusFromTheClockGlossaryAndCreatorList)
{
    // The globals are filled before get(), because the dialog reads them when it opens. Only the
    // first text of an entry shows in the menus: "sig" is expected as a row, "Regards" is not.
    gGlossaryItems.append({QStringLiteral("sig"), QStringLiteral("Regards")});
    gGlossaryItems.append({QStringLiteral("stamp"), QStringLiteral("12:00")});
    gHTMLCreatorList = {QString(), QStringLiteral("BBEdit (R*ch)"), QStringLiteral("Safari.app (MACS)")};
    gHTMLCreator = QStringLiteral("Safari.app (MACS)");
    applicationPrefs &dlg = applicationPrefs::get();
    const Date now;
    // Collects a whole menu, so one comparison covers the texts, their order and their number.
    auto rows = [](const PopupMenu *m) {
        QStringList list;
        for (int i = 0; i < m->ListCount(); ++i)
            list << m->List(i);
        return list;
    };
    // The expected rows are formatted from a Date here instead of being written out, so the test
    // does not depend on a particular day.
    const QStringList dates{now.AbbreviatedDate(), now.LongDate(), now.ShortDate()};
    const QStringList times{now.LongTime(), now.ShortTime()};
    EXPECT_EQ(rows(dlg.datePopup[0]), dates);
    // The secondary menus have the glossary entries after the formats, while the primary ones
    // offer the formats alone.
    EXPECT_EQ(rows(dlg.datePopup[1]), (dates + QStringList{"sig", "stamp"}));
    EXPECT_EQ(rows(dlg.timePopup[0]), times);
    EXPECT_EQ(rows(dlg.timePopup[1]), (times + QStringList{"sig", "stamp"}));
    EXPECT_EQ(rows(dlg.HTMLFileTypePopup).mid(0, 2), (QStringList{"BBEdit (R*ch)", "Safari.app (MACS)"}));
    EXPECT_EQ(dlg.HTMLFileTypePopup->List(3), "Select an HTML Editor...");
    // The creator list begins with an empty string, which gets no row. The chosen creator, at
    // index 2 of the list, is therefore row 1 of the menu.
    EXPECT_EQ(dlg.HTMLFileTypePopup->ListIndex(), 1);
    EXPECT_EQ(rows(dlg.sectionFontPopup), (QStringList{"Courier", "Geneva", "Times"}));
    EXPECT_EQ(dlg.sectionSizePopup->ListCount(), 25);
    EXPECT_EQ(dlg.sectionSizePopup->List(24), "32");
    EXPECT_EQ(dlg.sectionInsertVariableButton->MenuCount(), 2);
    EXPECT_EQ(dlg.sectionInsertVariableButton->MenuRow(0), "Name of the next Section");
    EXPECT_EQ(dlg.sectionInsertVariableButton->MenuRow(1), "Return (blank line)");
    EXPECT_EQ(dlg.helpText, HoverHelp::PointAtItems);
    EXPECT_FALSE(gDialogReturn);
    // The launch values: "1,2,4,3" shows long date, short date, short time, long time.
    EXPECT_EQ(dlg.datePopup[0]->ListIndex(), 1);
    EXPECT_EQ(dlg.datePopup[1]->ListIndex(), 2);
    // A stored date value equals its row, while the time values run on from the dates and are 3
    // above theirs: 4 stands for row 1, the short time, and 3 for row 0, the long time.
    EXPECT_EQ(dlg.timePopup[0]->ListIndex(), 1);
    EXPECT_EQ(dlg.timePopup[1]->ListIndex(), 0);
}

TEST_F(PrefsTest, PointingAtAControlShowsItsSentenceAndLeavingBlanksTheArea)
{
    applicationPrefs &dlg = applicationPrefs::get();
    // Two radio buttons, doLastFileRadio and doAllRadio, are expected to show this same sentence.
    const QString lastFile =
        "This option allows Orvella to reopen the last used file the next time you launch the program.";
    // The sentences are compared in full, so a change of wording has to be made here as well. The
    // one for secondsCheck contains the time at which this list is built, and it matches only
    // while the clock reads the same when the loop reaches that control; the clock is therefore
    // moved on after the loop and not before.
    const QList<QPair<Control *, QString>> cases = {
        {dlg.TabGroupBox, "Set the number of spaces inserted when you press the \"tab\" key."},
        {dlg.secondsCheck, "Check this box if you want the on-screen clock to show seconds: " + Date().LongTime() +
                               ". (Updating the clock every second can slow down slower Macs.)"},
        {dlg.quoteCheck, "Turns automatic generation of smart (curly) quotes on or off. If on, quotes will be "
                         "converted as you type."},
        {dlg.dateGroup, "The date/time insert commands use the primary format by default. You may use a glossary "
                        "entry as a secondary date or time format."},
        {dlg.AutoGlossaryCheck, "Checking this will cause glossary items to expand automatically as you type "
                                "them. Enabling can slow typing."},
        {dlg.dateClockCheck, "Check to display the date and clock items in the lower right corner of document "
                             "windows."},
        {dlg.styleInfoCheck, "This displays the font, size, and other characteristics of the selected text at the "
                             "bottom of document windows."},
        {dlg.infoDisplayCheck, "This displays character, word, and paragraph count of the current text at the "
                               "bottom of document windows when you pause typing."},
        {dlg.externalGlossariesCheck, "Checking this enables any glossary files in your Glossaries Folder. You "
                                      "must restart Orvella for new files to function."},
        {dlg.pageGroupBox, "For page count estimates, Orvella divides the number of words in your document by the "
                           "number of words per page you enter here."},
        {dlg.pageEdit, "Enter how many words (on average) are on a page. A typical letter-size page has about 250 "
                       "words."},
        {dlg.autoNameCheck, "If checked, Orvella will automatically name new Sections. Otherwise, it will prompt "
                            "you for the name."},
        {dlg.displayLinesCheck, "Displays dotted divider lines between Sections in List."},
        {dlg.linesGroup, "Use this to display lines between items in the Section List."},
        {dlg.sectionTextDividerGroupBox, "This is where you control what text Orvella inserts between Sections "
                                         "when you merge them during exporting."},
        {dlg.sectionDividerEdit, "This is the text that will appear between Sections when they are merged for "
                                 "export. Leave blank for no division."},
        {dlg.sectionFontSizeGroupBox, "This sets the font and text size of the Section List."},
        {dlg.dividerStylePopup, "Select a stylesheet that will be used to format the divider text. If you set "
                                "this to a stylesheet that isn't in the current document, the document's default "
                                "style will be used."},
        {dlg.sectionInsertVariableButton, "Use this menu to insert blank lines or the Section Name."},
        {dlg.updateGroupBox, "Controls automatic checking the CVW website for Orvella updates. No information "
                             "about your machine is transferred. This feature requires an Internet connection."},
        {dlg.doNothingRadio, "With this checked, Orvella opens no blank or default document upon launch."},
        {dlg.doBlankRadio, "This option opens a blank, untitled document when you launch Orvella."},
        {dlg.doLastFileRadio, lastFile},
        {dlg.doAllRadio, lastFile},
        {dlg.autoUpdateCheck, "If checked, Orvella checks for updates on launch. You should only enable this if "
                              "you have a full-time Internet connection. You can manually check for updates via "
                              "the 'Check for Updates' command on the Help menu."},
        {dlg.checkNowButton, "This will check for new versions right now."},
        {dlg.AutosaveGroupBox, "Set the number of minutes between automatic saves. If set to zero, autosave is "
                               "off."},
        {dlg.AutoBackGroup, "Orvella can automatically save backups of your documents to a particular folder. Set "
                            "frequency to 0 to turn off this feature."},
        {dlg.autoBakPopup, "Set the number of minutes between automatic backups. If set to zero, autobackup is "
                           "off."},
        {dlg.Placard1, "The backup folder location."},
        {dlg.AutoBackLocButton, "Click to choose a folder where backup documents will be saved."},
        {dlg.AutoBackMaxPopup, "This will save this many backup versions of each document before overwriting the "
                               "oldest backup."},
        {dlg.docSaveGroup, "For security, saves a backup copy of the file before each save. The drawback is "
                           "saving files takes longer."},
        {dlg.GroupBox2, "This chooses the application that opens the pages exported as HTML. You may add your "
                        "own applications to the list."},
        {dlg.HTMLFileTypePopup, "Choose an installed application or add one of your own (by choosing its program)."},
        {dlg.TabPanel1, "The tab panel allows you to choose between several sets of Preferences. Click the tab "
                        "name to switch between sets."},
        {dlg.ButtonOK, "Save all changes made within this dialog."},
        {dlg.ButtonCancel, "Don't save any changes made within this dialog."},
        {dlg.splashCheck, "Turns off Orvella's opening 'splash' screen during launch."},
        {dlg.hotHelp, "Point at items to learn about what they do."},
    };
    EXPECT_EQ(cases.size(), 40); // the 39 controls and the help area
    for (const auto &[control, sentence] : cases) {
        SCOPED_TRACE(control->Name().toStdString());
        // Each round starts from a text that is no control's sentence, so a match can only come
        // from this enter event and not from anything the round before left behind.
        dlg.helpText = "something else";
        pointAt(control);
        EXPECT_EQ(dlg.helpText, sentence);
        leave(control);
        // Leaving empties the text; it does not bring back the sentence that the dialog shows on
        // opening.
        EXPECT_EQ(dlg.helpText, QString());
    }
    // The time is taken at entering: a later entering shows the later time.
    DateClock::instance().advance(7);
    pointAt(dlg.secondsCheck);
    // Only the time is looked for, since the wording around it has been compared above.
    EXPECT_TRUE(dlg.helpText.contains(Date().LongTime())) << dlg.helpText.toStdString();
    // Controls without a sentence change nothing.
    for (Control *c : std::initializer_list<Control *>{dlg.tabPopup, dlg.openGroup, dlg.specialGroup, dlg.GroupBox6,
                                                      dlg.thinDotRadio, dlg.StaticText3, dlg.sectionFontPopup,
                                                      dlg.savePopup, dlg.saveCopyCheck, dlg.datePopup[1],
                                                      dlg.label[0], dlg.GroupBox1, dlg.nullGroup[0]}) {
        // The text has to outlast both events. A control that had only a leave handler would blank
        // it and be caught here.
        dlg.helpText = "kept";
        pointAt(c);
        leave(c);
        EXPECT_EQ(dlg.helpText, "kept") << c->Name().toStdString();
    }
    // The help area draws the sentence wrapped to its width less 10.
    pointAt(dlg.quoteCheck);
    RecordingGraphics g(dlg.hotHelp->Width(), dlg.hotHelp->Height());
    // quoteCheck has been entered but not left, so helpText still holds its sentence while the
    // area is drawn. The recording graphics keeps the calls with their arguments, which makes the
    // layout checkable as numbers.
    dlg.hotHelp->drawInto(g);
    const auto strings = g.callsNamed("DrawString");
    // Stops the test on any other count, because the first entry is read right after.
    ASSERT_EQ(strings.size(), 1);
    EXPECT_EQ(strings[0].text, dlg.helpText);
    // The area is 361 wide and the text starts 5 from the left, so a wrapping width of 351 leaves
    // 5 on the right too: 5 + 351 + 5 = 361.
    EXPECT_EQ(strings[0].args, (QList<double>{5, 16, 351, 0}));
}

// The date and time menus show every row whole, on the longest weekday and month, side by side
// inside their group.
TEST_F(PrefsTest, TheDateAndTimeMenusShowTheirRowsWhole)
{
    gGlossaryItems.append({QStringLiteral("sig"), QStringLiteral("Regards")});
    // The first day is a Wednesday in September, in English the longest names of both kinds, with
    // two digits for the day. Its 22:48 also needs two digits on a 12-hour clock, as 10:48.
    for (const Date &day : {Date(2026, 9, 30, 22, 48, 38), Date(2026, 12, 27, 21, 32, 38)}) {
        // The clock is set before the dialog is asked for, since the rows are formatted as it
        // opens.
        DateClock::instance().set(day);
        applicationPrefs &dlg = applicationPrefs::get();
        SCOPED_TRACE(day.LongDate().toStdString());
        const QRect group(dlg.dateGroup->Left(), dlg.dateGroup->Top(), dlg.dateGroup->Width(), dlg.dateGroup->Height());
        QList<QRect> menus;
        for (PopupMenu *menu : {dlg.datePopup[0], dlg.datePopup[1], dlg.timePopup[0], dlg.timePopup[1]}) {
            // The cast is not checked at run time; it relies on PopupMenu being shown by a
            // QComboBox.
            auto *box = static_cast<QComboBox *>(menu->qtWidget());
            QStyleOptionComboBox option;
            option.initFrom(box);
            option.rect = QRect(0, 0, menu->Width(), menu->Height());
            // The style in use is asked how much width remains for the text once the frame and the
            // arrow are taken off, so the limit follows the style and is narrower than the menu
            // itself. The option's rectangle is set from the menu's own size just above, replacing
            // the one initFrom copied from the widget.
            const int room = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width();
            const QFontMetrics metrics(box->font());
            for (int i = 0; i < menu->ListCount(); ++i)
                EXPECT_LE(metrics.horizontalAdvance(menu->List(i)), room) << menu->List(i).toStdString();
            const QRect place(menu->Left(), menu->Top(), menu->Width(), menu->Height());
            EXPECT_TRUE(group.contains(place)) << menu->Name().toStdString() << menu->Index();
            // Each menu is compared with the ones placed before it, so the four menus make six
            // pairs, each checked once. With the bounds of creation, the date menus end at 36 +
            // 234 = 270 and the time menus begin at 276.
            for (const QRect &other : menus)
                EXPECT_FALSE(other.intersects(place)) << menu->Name().toStdString() << menu->Index();
            menus << place;
        }
        dlg.Close();
        // Deferred deletions normally wait for the event loop, to which the test does not return
        // between rounds. Sending them now finishes whatever closing has scheduled before the next
        // round asks for the dialog under another date.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The pages of Preferences turn with the keys every tabbed window has.
TEST_F(PrefsTest, TheKeysOfTabbedWindowsTurnThePages)
{
    applicationPrefs &dlg = applicationPrefs::get();
    dlg.Show();
    dlg.Activate();
    // A window becomes active some time after it is asked to, so the test waits for it and stops
    // here if that does not happen, before the keys are tried.
    ASSERT_TRUE(waitUntilActive(dlg.qtWidget()));
    expectTheTabKeysTurnThePages(*dlg.TabPanel1);
    dlg.Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every sentence the help area shows, pointed at its control, stands whole in the area; the ctest
// run repeats this at twice the scale.
TEST_F(PrefsTest, EveryHelpSentenceShowsWhole)
{
    applicationPrefs &dlg = applicationPrefs::get();
    // The helper gets the dialog, its current sentence, the area and a way to paint it. The lambda
    // calls the paint handler directly on the Graphics it is handed, so what is measured is the
    // drawing the dialog itself performs, with no copy of the layout in the test.
    expectEverySentenceWithinTheHelpArea(dlg, dlg.helpText, *dlg.hotHelp, [&](Graphics &g) { dlg.hotHelp_Paint(g); });
}
