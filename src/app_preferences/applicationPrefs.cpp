/*
 * Shows the application's settings in a modal tabbed dialog and writes them back to the global
 * preference values on Save. The constructor builds the controls; Event_Open() then loads them
 * from the globals, and ButtonOK_Action() does the reverse, so the two must agree on what each
 * menu row stands for. Until Save, the chosen backup folder is held in a member. gDialogReturn
 * tells the caller whether Save closed the dialog. Apart from that, the mouse handlers put a
 * sentence about the control under the pointer into helpText, which the canvas at the bottom
 * paints.
 */
#include "src/app_preferences/applicationPrefs.h"

#include "src/app_preferences/HTMLOpener.h"
#include "src/app_preferences/updateWindow.h"
#include "src/document/docWindow.h"
#include "src/shared/AppState.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/FontMenus.h"
#include "src/shared/FullScreenColumns.h"
#include "src/shared/HoverHelp.h"
#include "src/shared/PreferenceValues.h"

#include "platform/core/Date.h"
#include "platform/core/Strings.h"
#include "platform/graphics/InstalledFonts.h"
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
#include "platform/ui/dialogs/FileDialogs.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace GlobalsModule;

namespace {

// Holds the one dialog; get() builds a new one when this reference no longer leads to an open
// window.
WindowRef<applicationPrefs> gInstance;

// The pages of TabPanel1 (0-based Value).
enum Page { General = 0, Section = 1, Launch = 2, Saving = 3, HTML = 4 };

const QString kSystem = QStringLiteral("System");
const QString kSmallSystem = QStringLiteral("SmallSystem");
const QString kSelectEditor = QStringLiteral("Select an HTML Editor...");
const QString kDefaultStylesheet = QStringLiteral("Default Stylesheet");
const QString kNoStylesheet = QStringLiteral("No Stylesheet");
const QString kTab = QStringLiteral("\t");
const QString kQuote = QStringLiteral("\"");

// Words per page that Save stores for an empty, non-numeric, zero or negative entry.
constexpr int kStandardWordsPerPage = 250;

// The fixed sentences, by control name.
const QHash<QString, QString> &sentences()
{
    // Built on the first call and kept. The keys are control names, so renaming a control means
    // renaming its key here; a name without an entry yields an empty sentence.
    static const QHash<QString, QString> table = {
        {"quoteCheck", "Turns automatic generation of smart (curly) quotes on or off. If on, quotes will be "
                       "converted as you type."},
        {"dateGroup", "The date/time insert commands use the primary format by default. You may use a glossary "
                      "entry as a secondary date or time format."},
        {"AutoGlossaryCheck", "Checking this will cause glossary items to expand automatically as you type them. "
                              "Enabling can slow typing."},
        {"dateClockCheck", "Check to display the date and clock items in the lower right corner of document "
                           "windows."},
        {"styleInfoCheck", "This displays the font, size, and other characteristics of the selected text at the "
                           "bottom of document windows."},
        {"infoDisplayCheck", "This displays character, word, and paragraph count of the current text at the bottom "
                             "of document windows when you pause typing."},
        {"externalGlossariesCheck", "Checking this enables any glossary files in your Glossaries Folder. You must "
                                    "restart Orvella for new files to function."},
        {"pageGroupBox", "For page count estimates, Orvella divides the number of words in your document by the "
                         "number of words per page you enter here."},
        {"pageEdit", "Enter how many words (on average) are on a page. A typical letter-size page has about 250 "
                     "words."},
        {"fullScreenGroupBox", "In full screen (Window menu, F11) the text stands in a column in the middle of the "
                               "screen."},
        {"columnsEdit", "How many characters of the default font a line of the full-screen column holds: 40 to 120 "
                        "(70 is standard)."},
        {"autoNameCheck", "If checked, Orvella will automatically name new Sections. Otherwise, it will prompt you "
                          "for the name."},
        {"displayLinesCheck", "Displays dotted divider lines between Sections in List."},
        {"linesGroup", "Use this to display lines between items in the Section List."},
        {"sectionTextDividerGroupBox", "This is where you control what text Orvella inserts between Sections when "
                                       "you merge them during exporting."},
        {"sectionDividerEdit", "This is the text that will appear between Sections when they are merged for export. "
                               "Leave blank for no division."},
        {"sectionFontSizeGroupBox", "This sets the font and text size of the Section List."},
        {"dividerStylePopup", "Select a stylesheet that will be used to format the divider text. If you set this to "
                              "a stylesheet that isn't in the current document, the document's default style will "
                              "be used."},
        {"sectionInsertVariableButton", "Use this menu to insert blank lines or the Section Name."},
        {"updateGroupBox", "Controls automatic checking the CVW website for Orvella updates. No information about "
                           "your machine is transferred. This feature requires an Internet connection."},
        {"doNothingRadio", "With this checked, Orvella opens no blank or default document upon launch."},
        {"doBlankRadio", "This option opens a blank, untitled document when you launch Orvella."},
        {"doLastFileRadio", "This option allows Orvella to reopen the last used file the next time you launch the "
                            "program."},
        {"doAllRadio", "This option allows Orvella to reopen the last used file the next time you launch the "
                       "program."},
        {"autoUpdateCheck", "If checked, Orvella checks for updates on launch. You should only enable this if you "
                            "have a full-time Internet connection. You can manually check for updates via the "
                            "'Check for Updates' command on the Help menu."},
        {"checkNowButton", "This will check for new versions right now."},
        {"AutosaveGroupBox", "Set the number of minutes between automatic saves. If set to zero, autosave is off."},
        {"AutoBackGroup", "Orvella can automatically save backups of your documents to a particular folder. Set "
                          "frequency to 0 to turn off this feature."},
        {"autoBakPopup", "Set the number of minutes between automatic backups. If set to zero, autobackup is off."},
        {"Placard1", "The backup folder location."},
        {"AutoBackLocButton", "Click to choose a folder where backup documents will be saved."},
        {"AutoBackMaxPopup", "This will save this many backup versions of each document before overwriting the "
                             "oldest backup."},
        {"docSaveGroup", "For security, saves a backup copy of the file before each save. The drawback is saving "
                         "files takes longer."},
        {"GroupBox2", "This chooses the application that opens the pages exported as HTML. You may add your own "
                      "applications to the list."},
        {"HTMLFileTypePopup", "Choose an installed application or add one of your own (by choosing its program)."},
        {"TabPanel1", "The tab panel allows you to choose between several sets of Preferences. Click the tab name "
                      "to switch between sets."},
        {"ButtonOK", "Save all changes made within this dialog."},
        {"ButtonCancel", "Don't save any changes made within this dialog."},
        {"splashCheck", "Turns off Orvella's opening 'splash' screen during launch."},
    };
    return table;
}

// A pop-up menu's chosen row read as a number (its leading number), made whole.
int chosenNumber(const PopupMenu *menu) { return int(Val(menu->Text())); }

// The row whose text is value written in decimal; a stored number the menu does not list gets a
// row of its own, so the dialog saves it back unchanged.
void chooseNumber(PopupMenu *menu, int value)
{
    FontMenus::selectNumber(*menu, value);
}

// Field n (1-based) of gDefaultDateFormats as a code.
int dateFormatField(int n) { return int(Val(NthField(gDefaultDateFormats, QStringLiteral(","), n))); }

// Two names share this string with a tab between them: field 1 is the glossary item for dates,
// field 2 the one for times.
QString glossaryField(int n) { return NthField(gDateTimeGlossaryItem, kTab, n); }

void setGlossaryFields(const QString &dateName, const QString &timeName)
{
    // Without a time name no tab is written, and reading field 2 later gives an empty name. With
    // "Today" and "Noon" the result is "Today", a tab, "Noon".
    gDateTimeGlossaryItem = timeName.isEmpty() ? dateName : dateName + kTab + timeName;
}

// The words per page an entry stands for: its leading number made whole, or the standard count
// when that is not a positive number.
// The full-screen column's width in characters for what was typed: the standard for nothing
// usable, the nearest bound for a number outside them.
int columnsFrom(const QString &text)
{
    // Made whole before the test, so "0.9" counts as 0 and gives the standard width. The negated
    // comparison below would also catch a value that is not a number.
    const double number = std::trunc(Val(text));
    if (!(number > 0))
        return kStandardColumns;
    // Clamped while still a double, because turning a double beyond the range of int into an int
    // is undefined in C++.
    return int(std::clamp(number, double(kFewestColumns), double(kMostColumns)));
}

// Gives the number of words for what was typed in pageEdit: "300.7" becomes 300, while "0.5", "-3"
// and an empty field become 250.
int wordsPerPageFrom(const QString &text)
{
    const double number = std::trunc(Val(text));
    if (!(number > 0))
        return kStandardWordsPerPage;
    // Huge entries stop at the largest int; the comparison comes before the conversion, which
    // would be undefined for them.
    return number >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(number);
}

// The launch choice as the launch reads it: any case.
bool opensAtLaunch(const QString &stored, const char *word)
{
    return stored.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

} // namespace

// Callers share one dialog through this. The window is created on demand, so a reference from an
// earlier call should not be kept past its closing.
applicationPrefs &applicationPrefs::get()
{
    if (!gInstance.isOpen())
        gInstance = WindowRef<applicationPrefs>(newWindow<applicationPrefs>());
    return *gInstance.get();
}

applicationPrefs::applicationPrefs()
{
    applyLayout({.Title = QStringLiteral("Application Preferences"), .Width = 600, .Height = 420,
                 .MinWidth = 64, .MinHeight = 64, .MaxWidth = 32000, .MaxHeight = 32000,
                 .Kind = WindowKind::MovableModal, .Visible = false, .Resizeable = false,
                 .CloseButton = false, .MinimizeButton = false});
    // The order matters: the second step places controls on TabPanel1 and in updateGroupBox, both
    // of which the first step creates.
    _CreateControls0();
    _CreateControls1();
}

// Connects a control to the help area: entering it shows the sentence filed under its name, and
// with exitToo leaving it blanks the area. Controls whose sentence is put together at run time
// have a MouseEnter handler of their own instead.
void applicationPrefs::hover(Control *control, bool exitToo)
{
    control->onMouseEnter = [this, control] { showSentenceOf(*control); };
    if (exitToo)
        control->onMouseExit = [this] { blankHelp(); };
}

void applicationPrefs::_CreateControls0()
{
    // TabPanel1 is read when the lambda runs, not here, so the lambda may be defined before the
    // panel exists. Calls to it have to come after the panel is created.
    auto onPage = [this](const QString &name, int page, int left, int top, int width, int height) {
        return ControlSpec{.Name = name, .Left = left, .Top = top, .Width = width, .Height = height,
                           .Parent = TabPanel1, .PanelIndex = page};
    };
    auto groupBox = [this, &onPage](const QString &name, int page, const QString &caption, int left, int top,
                                     int width, int height) {
        GroupBox *box = add<GroupBox>(onPage(name, page, left, top, width, height));
        box->setCaption(caption);
        return box;
    };
    auto checkBox = [this, &onPage](const QString &name, int page, const QString &caption, int left, int top,
                                     int width, int height, Control *parent = nullptr) {
        ControlSpec placement = onPage(name, page, left, top, width, height);
        if (parent) {
            placement.Parent = parent;
            placement.PanelIndex = -1;
        }
        CheckBox *box = add<CheckBox>(placement);
        box->setCaption(caption);
        box->setTextFont(kSmallSystem);
        return box;
    };
    // The array is a parameter because label and Label, which differ just in their first letter's
    // case, are two separate control arrays.
    auto text = [this](ControlArray<StaticText> &array, const QString &name, int index, const QString &caption,
                       int page, int left, int top, int width, int height) {
        StaticText *t = add(array, {.Name = name, .Index = index, .Left = left, .Top = top, .Width = width,
                                    .Height = height, .Parent = TabPanel1, .PanelIndex = page});
        t->setText(caption);
        t->setTextFont(kSmallSystem);
        return t;
    };
    // An empty row list leaves the menu without rows or selection, for a handler to fill;
    // HTMLFileTypePopup is made that way.
    auto popup = [this, &onPage](const QString &name, int page, const QStringList &rows, int left, int top,
                                  int width, int height) {
        PopupMenu *menu = add<PopupMenu>(onPage(name, page, left, top, width, height));
        if (!rows.isEmpty()) {
            menu->AddRows(rows);
            menu->setListIndex(0);
        }
        return menu;
    };
    auto radio = [this](const QString &name, const QString &caption, Control *parent, int left, int top,
                        int width, int height) {
        // The three line style buttons sit directly on the panel and need its Section page. The
        // launch buttons sit in openGroup, which carries the page itself, so they get -1.
        const int page = parent == TabPanel1 ? Section : -1;
        RadioButton *r = add<RadioButton>({.Name = name, .Left = left, .Top = top, .Width = width, .Height = height,
                                           .Parent = parent, .PanelIndex = page});
        r->setCaption(caption);
        r->setTextFont(kSmallSystem);
        return r;
    };

    // Comes before the controls below, which name the panel as their parent.
    TabPanel1 = add<TabPanel>({.Name = QStringLiteral("TabPanel1"), .Left = 15, .Top = 14, .Width = 565,
                               .Height = 314});
    TabPanel1->setCaptions({QStringLiteral("General"), QStringLiteral("Section"), QStringLiteral("Launch"),
                            QStringLiteral("Saving"), QStringLiteral("HTML")});
    TabPanel1->setValue(General);
    hover(TabPanel1);

    updateGroupBox = groupBox(QStringLiteral("updateGroupBox"), Launch, QStringLiteral("Software Update"), 293, 59,
                              269, 94);
    hover(updateGroupBox);

    GroupBox *frame = add(nullGroup, {.Name = QStringLiteral("nullGroup"), .Index = 0, .Left = 15, .Top = 335,
                                      .Width = 368, .Height = 65});
    frame->setTextFont(QStringLiteral("Geneva"));
    frame->setTextSize(10);

    TabGroupBox = groupBox(QStringLiteral("TabGroupBox"), General, QStringLiteral("Tab Key Inserts"), 28, 56, 140, 60);
    // Not connected through hover(), as this sentence contains quotation marks added in
    // TabGroupBox_MouseEnter(); the exit handler is therefore set by hand.
    ON_EVENT(TabGroupBox, MouseEnter);
    TabGroupBox->onMouseExit = [this] { blankHelp(); };

    AutosaveGroupBox = groupBox(QStringLiteral("AutosaveGroupBox"), Saving, QStringLiteral("Automatic Document Save"),
                                34, 59, 375, 60);
    hover(AutosaveGroupBox);

    // The help area. It lies inside the frame and shows whatever helpText holds when
    // hotHelp_Paint() runs.
    hotHelp = add<Canvas>({.Name = QStringLiteral("hotHelp"), .Left = 19, .Top = 338, .Width = 361, .Height = 59,
                           .Parent = frame});
    hotHelp->setEraseBackground(true);
    hotHelp->setAcceptFocus(false);
    ON_EVENT(hotHelp, MouseEnter);
    ON_EVENT(hotHelp, MouseExit);
    ON_EVENT(hotHelp, Paint);

    ButtonOK = add<PushButton>({.Name = QStringLiteral("ButtonOK"), .Left = 510, .Top = 377, .Width = 72, .Height = 20});
    ButtonOK->setCaption(QStringLiteral("Save"));
    ButtonOK->setDefault(true);
    hover(ButtonOK);
    ON_EVENT(ButtonOK, Action);

    ButtonCancel = add<PushButton>({.Name = QStringLiteral("ButtonCancel"), .Left = 408, .Top = 377, .Width = 90,
                                    .Height = 20});
    ButtonCancel->setCaption(QStringLiteral("Don't Save"));
    ButtonCancel->setCancel(true);
    hover(ButtonCancel);
    ON_EVENT(ButtonCancel, Action);

    // Rows 0 to 11 stand for 1 to 12 spaces and row 12 for a real tab. Event_Open() and
    // ButtonOK_Action() count on these positions, so a row added in between would change what is
    // loaded and saved.
    QStringList tabRows;
    for (int n = 1; n <= 12; ++n)
        tabRows << Str(n);
    tabRows << QStringLiteral("<tab>");
    tabPopup = popup(QStringLiteral("tabPopup"), General, tabRows, 42, 85, 50, 20);

    text(label, QStringLiteral("label"), 1, QStringLiteral("spaces"), General, 109, 87, 40, 16);

    secondsCheck = checkBox(QStringLiteral("secondsCheck"), General, QStringLiteral("Clock with Seconds"), 418, 109,
                            130, 20);
    ON_EVENT(secondsCheck, MouseEnter);
    secondsCheck->onMouseExit = [this] { blankHelp(); };

    text(Label, QStringLiteral("Label"), 16, QStringLiteral("minutes."), Saving, 334, 88, 60, 16);

    // The rows are read back as numbers by chosenNumber(), so their text must begin with the
    // number. An interval that is not listed gets a row of its own when the dialog opens.
    savePopup = popup(QStringLiteral("savePopup"), Saving,
                      {"0", "1", "2", "3", "4", "5", "8", "10", "12", "15", "20", "25", "30"}, 219, 86, 100, 20);

    openGroup = groupBox(QStringLiteral("openGroup"), Launch, QStringLiteral("When Orvella opens:"), 34, 59, 233, 151);
    doNothingRadio = radio(QStringLiteral("doNothingRadio"), QStringLiteral("Do nothing"), openGroup, 47, 88, 200, 20);
    hover(doNothingRadio);
    doBlankRadio = radio(QStringLiteral("doBlankRadio"), QStringLiteral("Open blank document"), openGroup, 47, 113,
                         200, 20);
    hover(doBlankRadio);
    doLastFileRadio = radio(QStringLiteral("doLastFileRadio"), QStringLiteral("Open last frontmost file"), openGroup,
                            47, 140, 200, 20);
    hover(doLastFileRadio);

    specialGroup = groupBox(QStringLiteral("specialGroup"), General, QStringLiteral("Special Features"), 183, 56, 200,
                            138);
    quoteCheck = checkBox(QStringLiteral("quoteCheck"), General,
                          QStringLiteral("Automatic ") + kQuote + QStringLiteral("Smart") + kQuote +
                              QStringLiteral(" Quotes"),
                          199, 85, 170, 20);
    hover(quoteCheck);

    // Each format's name stands over its row, so that the long date has the group's width beside
    // the time.
    dateGroup = groupBox(QStringLiteral("dateGroup"), General, QStringLiteral("Date and Time Formats"), 27, 213, 365,
                         100);
    hover(dateGroup);
    text(Label, QStringLiteral("Label"), 11, QStringLiteral("Primary:"), General, 37, 231, 150, 13);
    text(Label, QStringLiteral("Label"), 12, QStringLiteral("Secondary:"), General, 37, 270, 150, 13);
    // Index 0 is the primary format and index 1 the secondary one, in both arrays. The rows come
    // from the Open handlers, and setupDateTimePopups() can choose among them once they are there.
    for (int i = 0; i < 2; ++i) {
        add(datePopup, {.Name = QStringLiteral("datePopup"), .Index = i, .Left = 36, .Top = i == 0 ? 243 : 283,
                        .Width = 234, .Height = 22, .Parent = TabPanel1, .PanelIndex = General});
        ON_ARRAY_EVENT(datePopup, i, Open);
    }
    for (int i = 0; i < 2; ++i) {
        add(timePopup, {.Name = QStringLiteral("timePopup"), .Index = i, .Left = 276, .Top = i == 0 ? 243 : 283,
                        .Width = 110, .Height = 22, .Parent = TabPanel1, .PanelIndex = General});
        ON_ARRAY_EVENT(timePopup, i, Open);
    }

    GroupBox2 = groupBox(QStringLiteral("GroupBox2"), HTML, QStringLiteral("Open Exported Pages With"), 28, 62, 260, 75);
    hover(GroupBox2);
    // Starts empty. HTMLFileTypePopup_Open() adds the stored applications, a separator and the row
    // for choosing another program.
    HTMLFileTypePopup = popup(QStringLiteral("HTMLFileTypePopup"), HTML, {}, 44, 97, 225, 22);
    hover(HTMLFileTypePopup);
    ON_EVENT(HTMLFileTypePopup, Open);
    ON_EVENT(HTMLFileTypePopup, Change);

    AutoGlossaryCheck = checkBox(QStringLiteral("AutoGlossaryCheck"), General, QStringLiteral("Auto-Expand Glossary"),
                                 199, 111, 170, 20);
    hover(AutoGlossaryCheck);

    AutoBackGroup = groupBox(QStringLiteral("AutoBackGroup"), Saving, QStringLiteral("Automatic Document Backup"), 34,
                             143, 377, 172);
    hover(AutoBackGroup);
    autoBakPopup = popup(QStringLiteral("autoBakPopup"), Saving, {"0", "15", "30", "45", "60"}, 234, 172, 100, 20);
    hover(autoBakPopup);
    // A backdrop for the folder path: autoBackFolderLabel, 340 by 36 at (53, 271), lies within
    // this 350 by 40 area at (49, 269).
    Placard1 = add<Placard>({.Name = QStringLiteral("Placard1"), .Left = 49, .Top = 269, .Width = 350, .Height = 40,
                             .Parent = TabPanel1, .PanelIndex = Saving, .Enabled = false});
    hover(Placard1);
    AutoBackLocButton = add<PushButton>(onPage(QStringLiteral("AutoBackLocButton"), Saving, 50, 237, 160, 20));
    AutoBackLocButton->setCaption(QStringLiteral("Select Backup Folder:"));
    hover(AutoBackLocButton);
    ON_EVENT(AutoBackLocButton, Action);
    text(Label, QStringLiteral("Label"), 15, QStringLiteral("Maximum number of Backups:"), Saving, 49, 206, 165, 16);
    AutoBackMaxPopup = popup(QStringLiteral("AutoBackMaxPopup"), Saving,
                             {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "20", "50", "100"}, 227, 204, 100, 20);
    hover(AutoBackMaxPopup);
    autoBackFolderLabel = add<StaticText>(onPage(QStringLiteral("autoBackFolderLabel"), Saving, 53, 271, 340, 36));
    autoBackFolderLabel->setText(QStringLiteral("Label:"));
    autoBackFolderLabel->setTextFont(kSmallSystem);
    autoBackFolderLabel->setMultiline(true);
    text(Label, QStringLiteral("Label"), 17, QStringLiteral("Save current document every"), Saving, 48, 88, 160, 16);
    text(Label, QStringLiteral("Label"), 18, QStringLiteral("minutes."), Saving, 345, 174, 60, 16);
    text(Label, QStringLiteral("Label"), 19, QStringLiteral("Backup current document every"), Saving, 49, 174, 175, 16);

    displayLinesCheck = checkBox(QStringLiteral("displayLinesCheck"), Section, QStringLiteral("Display Lines"), 50, 89,
                                 170, 20);
    hover(displayLinesCheck);
    // The action enables or greys the three style buttons below as the box is switched.
    ON_EVENT(displayLinesCheck, Action);
    linesGroup = groupBox(QStringLiteral("linesGroup"), Section, QStringLiteral("Section List Divider Lines"), 34, 59,
                          200, 135);
    hover(linesGroup);
    thinDotRadio = radio(QStringLiteral("thinDotRadio"), QStringLiteral("Thin Dotted"), TabPanel1, 69, 115, 140, 20);
    thinSolidRadio = radio(QStringLiteral("thinSolidRadio"), QStringLiteral("Thin Solid"), TabPanel1, 69, 139, 140, 20);
    thickSolidRadio = radio(QStringLiteral("thickSolidRadio"), QStringLiteral("Thick Solid"), TabPanel1, 69, 163, 140,
                            20);
    sectionTextDividerGroupBox = groupBox(QStringLiteral("sectionTextDividerGroupBox"), Section,
                                          QStringLiteral("Section Text Divider"), 264, 59, 301, 251);
    hover(sectionTextDividerGroupBox);
    sectionDividerEdit = add<EditField>(onPage(QStringLiteral("sectionDividerEdit"), Section, 280, 189, 270, 22));
    // A single line, so a Return typed here cannot become a line break;
    // sectionDividerEdit_KeyDown() inserts "<r>" in its place.
    sectionDividerEdit->setMultiLine(false);
    sectionDividerEdit->setStyled(false);
    sectionDividerEdit->setBorder(true);
    sectionDividerEdit->setTextFont(kSystem);
    sectionDividerEdit->setTextSize(0);
    // Stands until Event_Open() replaces it with gSectionDividerText.
    sectionDividerEdit->setText(QStringLiteral("Section: <Name><r>"));
    hover(sectionDividerEdit);
    ON_EVENT(sectionDividerEdit, KeyDown);
    StaticText3 = add<StaticText>(onPage(QStringLiteral("StaticText3"), Section, 280, 89, 269, 70));
    StaticText3->setText(QStringLiteral(
        "This is the text that separates Sections when Sections are combined when exporting. Leave blank for no text "
        "between Sections. Use <Name> for the current Section name and <r> to insert blank lines."));
    StaticText3->setTextFont(kSmallSystem);
    StaticText3->setMultiline(true);

    doAllRadio = radio(QStringLiteral("doAllRadio"), QStringLiteral("Open all previously open files"), openGroup, 47,
                       167, 200, 20);
    hover(doAllRadio);

    // Placed at 669 in a window 600 wide that cannot be resized, so it is out of sight. It still
    // takes part in loading and saving, which carries gNoSplashScreen through the dialog.
    splashCheck = add<CheckBox>({.Name = QStringLiteral("splashCheck"), .Left = 669, .Top = 69, .Width = 220,
                                 .Height = 20});
    splashCheck->setCaption(QStringLiteral("Don't Display Splash Screen"));
    hover(splashCheck);

    sectionFontSizeGroupBox = groupBox(QStringLiteral("sectionFontSizeGroupBox"), Section,
                                       QStringLiteral("Section List Font/Size"), 34, 210, 200, 100);
    hover(sectionFontSizeGroupBox);
}

void applicationPrefs::_CreateControls1()
{
    auto onPage = [this](const QString &name, int page, int left, int top, int width, int height) {
        return ControlSpec{.Name = name, .Left = left, .Top = top, .Width = width, .Height = height,
                           .Parent = TabPanel1, .PanelIndex = page};
    };
    // Adds to the label array that _CreateControls0() began, where index 1 is already "spaces"; a
    // new label needs an index that is not in use.
    auto text = [this](const QString &caption, int index, int page, int left, int top, int width, int height) {
        StaticText *t = add(label, {.Name = QStringLiteral("label"), .Index = index, .Left = left, .Top = top,
                                    .Width = width, .Height = height, .Parent = TabPanel1, .PanelIndex = page});
        t->setText(caption);
        t->setTextFont(kSmallSystem);
        return t;
    };
    // A one-line field for a number on the General page.
    auto numberEdit = [this, &onPage](const QString &name, int left, int top, int width) {
        EditField *field = add<EditField>(onPage(name, General, left, top, width, 22));
        field->setMultiLine(false);
        field->setStyled(false);
        field->setBorder(true);
        field->setTextFont(kSystem);
        field->setTextSize(0);
        hover(field);
        return field;
    };
    auto checkBox = [this, &onPage](const QString &name, int page, const QString &caption, int left, int top,
                                     int width, int height) {
        CheckBox *box = add<CheckBox>(onPage(name, page, left, top, width, height));
        box->setCaption(caption);
        box->setTextFont(kSmallSystem);
        hover(box);
        return box;
    };

    text(QStringLiteral("Font:"), 8, Section, 43, 240, 50, 20);
    text(QStringLiteral("Size:"), 9, Section, 43, 278, 50, 20);
    // Both menus are created without rows. Event_Open() fills them, since the stored font and size
    // decide whether an extra row is needed.
    sectionFontPopup = add<PopupMenu>(onPage(QStringLiteral("sectionFontPopup"), Section, 90, 240, 130, 20));
    sectionSizePopup = add<PopupMenu>(onPage(QStringLiteral("sectionSizePopup"), Section, 90, 277, 130, 20));

    dateClockCheck = checkBox(QStringLiteral("dateClockCheck"), General, QStringLiteral("Date/Clock"), 418, 84, 130, 20);
    // The action makes secondsCheck available just while the clock is shown.
    ON_EVENT(dateClockCheck, Action);
    GroupBox6 = add<GroupBox>(onPage(QStringLiteral("GroupBox6"), General, 402, 56, 165, 138));
    GroupBox6->setCaption(QStringLiteral("Display"));
    styleInfoCheck = checkBox(QStringLiteral("styleInfoCheck"), General, QStringLiteral("Text Styling Info"), 418, 135,
                              130, 20);
    infoDisplayCheck = checkBox(QStringLiteral("infoDisplayCheck"), General, QStringLiteral("Live Stats"), 418, 161,
                                130, 20);
    externalGlossariesCheck = checkBox(QStringLiteral("externalGlossariesCheck"), General,
                                       QStringLiteral("Use External Glossaries"), 199, 137, 170, 20);

    text(QStringLiteral("Format Divider Using Stylesheet:"), 10, Section, 280, 220, 270, 20);
    // Its rows depend on the current document's stylesheets and are therefore filled in
    // Event_Open().
    dividerStylePopup = add<PopupMenu>(onPage(QStringLiteral("dividerStylePopup"), Section, 280, 245, 270, 20));
    hover(dividerStylePopup);
    text(QStringLiteral("(If this is set to a stylesheet that isn't in your document, the Default Stylesheet is "
                        "used.)"),
         20, Section, 280, 273, 270, 28)
        ->setMultiline(true);

    pageGroupBox = add<GroupBox>(onPage(QStringLiteral("pageGroupBox"), General, 402, 210, 165, 100));
    pageGroupBox->setCaption(QStringLiteral("Page Calculations"));
    hover(pageGroupBox);
    text(QStringLiteral("Words Per Page:"), 0, General, 418, 240, 130, 16);
    pageEdit = numberEdit(QStringLiteral("pageEdit"), 418, 261, 130);
    text(QStringLiteral("(250 is standard)"), 2, General, 418, 287, 130, 16)->setTextAlign(StaticText::AlignCenter);
    autoNameCheck = checkBox(QStringLiteral("autoNameCheck"), General, QStringLiteral("Auto-Name New Sections"), 199,
                             163, 170, 20);

    // Left and Top count from the window, not from the parent: the group box begins at 293 and
    // this box at 306, thirteen pixels inside it.
    autoUpdateCheck = add<CheckBox>({.Name = QStringLiteral("autoUpdateCheck"), .Left = 306, .Top = 87, .Width = 242,
                                     .Height = 20, .Parent = updateGroupBox});
    autoUpdateCheck->setCaption(QStringLiteral("Automatically check for updates"));
    hover(autoUpdateCheck);
    checkNowButton = add<PushButton>({.Name = QStringLiteral("checkNowButton"), .Left = 377, .Top = 119, .Width = 100,
                                      .Height = 20, .Parent = updateGroupBox});
    checkNowButton->setCaption(QStringLiteral("Check Now"));
    hover(checkNowButton);
    ON_EVENT(checkNowButton, Action);

    GroupBox1 = add<GroupBox>({.Name = QStringLiteral("GroupBox1"), .Left = 645, .Top = 28, .Width = 269,
                               .Height = 140});
    GroupBox1->setCaption(QStringLiteral("Misc"));

    // The chosen menu row is inserted into sectionDividerEdit at its selection, so a variable can
    // go into the middle of the text.
    sectionInsertVariableButton = add<BevelButton>(
        onPage(QStringLiteral("sectionInsertVariableButton"), Section, 439, 161, 110, 22));
    sectionInsertVariableButton->setCaption(QStringLiteral("Insert Variable:"));
    sectionInsertVariableButton->setTextFont(kSmallSystem);
    sectionInsertVariableButton->setHasMenu(BevelButton::NormalMenu);
    hover(sectionInsertVariableButton);
    ON_EVENT(sectionInsertVariableButton, Open);
    ON_EVENT(sectionInsertVariableButton, Action);

    docSaveGroup = add<GroupBox>(onPage(QStringLiteral("docSaveGroup"), Saving, 421, 59, 144, 60));
    docSaveGroup->setCaption(QStringLiteral("On Document Save"));
    hover(docSaveGroup);
    saveCopyCheck = add<CheckBox>(onPage(QStringLiteral("saveCopyCheck"), Saving, 432, 86, 117, 18));
    saveCopyCheck->setCaption(QStringLiteral("Save Copy"));
    // A first value, replaced by gSaveCopyFirst in Event_Open().
    saveCopyCheck->setValue(true);

    // The full-screen column, after the dialog's first controls.
    fullScreenGroupBox = add<GroupBox>(onPage(QStringLiteral("fullScreenGroupBox"), General, 28, 126, 140, 78));
    fullScreenGroupBox->setCaption(QStringLiteral("Full Screen"));
    hover(fullScreenGroupBox);
    text(QStringLiteral("Column width:"), 21, General, 40, 148, 120, 16);
    // Takes free text; the limits are applied by columnsFrom() on Save and not while typing.
    columnsEdit = numberEdit(QStringLiteral("columnsEdit"), 40, 168, 44);
    text(QStringLiteral("characters"), 22, General, 90, 171, 72, 16);
}

// --- Hover help.

QString applicationPrefs::sentenceFor(const QString &controlName) { return sentences().value(controlName); }

// The control's name is the key into the sentence table, and the text goes through helpText so
// that hotHelp_Paint() can draw it again at any repaint.
void applicationPrefs::showSentenceOf(const Control &control)
{
    HoverHelp::show(*this, helpText, sentenceFor(control.Name()));
}

void applicationPrefs::blankHelp() { HoverHelp::blank(*this, helpText); }

void applicationPrefs::hotHelp_MouseEnter() { HoverHelp::show(*this, helpText, HoverHelp::PointAtItems); }
void applicationPrefs::hotHelp_MouseExit() { blankHelp(); }
void applicationPrefs::hotHelp_Paint(Graphics &g) { HoverHelp::paint(g, helpText); }

// Builds the sentence here because quotation marks surround the key's name.
void applicationPrefs::TabGroupBox_MouseEnter()
{
    HoverHelp::show(*this, helpText,
                    QStringLiteral("Set the number of spaces inserted when you press the ") + kQuote +
                        QStringLiteral("tab") + kQuote + QStringLiteral(" key."));
}

void applicationPrefs::secondsCheck_MouseEnter()
{
    // Created at each entry, so the example in the sentence shows the time at which the pointer
    // came in.
    const Date now;
    HoverHelp::show(*this, helpText,
                    QStringLiteral("Check this box if you want the on-screen clock to show seconds: ") + now.LongTime() +
                        QStringLiteral(". (Updating the clock every second can slow down slower Macs.)"));
}

// --- Opening, Save, Don't Save.

int applicationPrefs::getIndexNumber(const PopupMenu &menu, const QString &text)
{
    // Compares row by row and returns the first match. The -1 for no match is passed on to
    // setListIndex() as no selection, which ButtonOK_Action() takes as leaving the stored code
    // alone.
    for (int row = 0; row < menu.ListCount(); ++row) {
        if (SameText(menu.List(row), text))
            return row;
    }
    return -1;
}

// Loads the controls from the global preference values. Settings are read here and written in
// ButtonOK_Action(), so a new setting needs a line in both; the two action handlers called near
// the end bring the enabled states into line with the loaded values.
void applicationPrefs::Event_Open()
{
    // Cleared at the start, so that the dialog counts as not saved until ButtonOK_Action() says
    // otherwise.
    gDialogReturn = false;

    // The stored value is the inserted text itself: "<tab>", or as many blanks as the key gives.
    // Four blanks have size 4 and choose row 3; an empty string or more than 12 characters chooses
    // no row.
    if (gTabWidth == QLatin1String("<tab>"))
        tabPopup->setListIndex(12);
    else
        tabPopup->setListIndex(gTabWidth.size() >= 1 && gTabWidth.size() <= 12 ? int(gTabWidth.size()) - 1 : -1);

    secondsCheck->setValue(gSecondsClock);
    quoteCheck->setValue(gSmartQuotes);
    autoUpdateCheck->setValue(gAutomaticUpdate);
    saveCopyCheck->setValue(gSaveCopyFirst);

    // The stored codes are 1 for no lines, 2 for thin dotted, 3 for thin solid and 4 for thick
    // solid.
    displayLinesCheck->setValue(gDisplayLines != 1);
    // Off (1) keeps the first style ready for when the lines come back on; a value no version
    // wrote reads as that style too, so one of the three is always set.
    thinSolidRadio->setValue(gDisplayLines == 3);
    thickSolidRadio->setValue(gDisplayLines == 4);
    thinDotRadio->setValue(gDisplayLines != 3 && gDisplayLines != 4);

    chooseNumber(savePopup, gAutosave);

    // Read as the launch reads it: any case, and what it does not know opens nothing.
    auto opens = [](const char *word) { return opensAtLaunch(gDefaultOpen, word); };
    doBlankRadio->setValue(opens("Blank"));
    doLastFileRadio->setValue(opens("Last"));
    doAllRadio->setValue(opens("All"));
    // The exact opposite of the three tests above, so one of the four buttons is set whatever the
    // stored word is.
    doNothingRadio->setValue(!opens("Blank") && !opens("Last") && !opens("All"));

    sectionDividerEdit->setText(gSectionDividerText);
    // Puts the insertion point behind the text, where a variable chosen from the button's menu is
    // then added.
    sectionDividerEdit->setSelStart(int(gSectionDividerText.size()));

    // A zero is replaced in the global itself, not just in the field, so 250 remains even after
    // Don't Save.
    if (gWordsPerPage == 0)
        gWordsPerPage = kStandardWordsPerPage;
    pageEdit->setText(Str(gWordsPerPage));
    pageEdit->SelectAll();
    columnsEdit->setText(Str(gFullScreenColumns));

    AutoGlossaryCheck->setValue(gAutoExpandGlossary);
    externalGlossariesCheck->setValue(gGlobalGlossaryExpand);
    styleInfoCheck->setValue(gDisplayStyleinfo);
    infoDisplayCheck->setValue(gInfoDisplay);
    dateClockCheck->setValue(gDateClockOn);
    splashCheck->setValue(gNoSplashScreen);

    setupDateTimePopups();

    autoNameCheck->setValue(gAutoName);

    // A working copy: AutoBackLocButton_Action() changes this one, and the global follows on Save.
    // Without a folder the label is left empty.
    tempFolderitem = gAutoBackupLocation;
    autoBackFolderLabel->setText(tempFolderitem ? tempFolderitem.AbsolutePath() : QString());

    chooseNumber(autoBakPopup, gAutoBackup);
    chooseNumber(AutoBackMaxPopup, gMaxAutoBackup);

    // Emptied before filling, so that a repeated filling cannot double the rows; the same holds
    // for the size and stylesheet menus.
    sectionFontPopup->DeleteAllRows();
    // A stored font that is not installed stays chosen, on a row of its own.
    FontMenus::fillFonts(*sectionFontPopup, gSectionListFont);
    sectionSizePopup->DeleteAllRows();
    // Offers 8 to 32. A stored size of 40 would get a row of its own from chooseNumber() and so
    // survive Save.
    for (int size = 8; size <= 32; ++size)
        sectionSizePopup->AddRow(Str(size));
    chooseNumber(sectionSizePopup, gSectionListFontSize);

    // The positions are fixed: row 0 is the default, row 1 no stylesheet, row 2 the separator and
    // row 3 the first stylesheet of the document. ButtonOK_Action() tells the cases apart by these
    // numbers.
    dividerStylePopup->DeleteAllRows();
    dividerStylePopup->AddRow(kDefaultStylesheet);
    dividerStylePopup->AddRow(kNoStylesheet);
    int styleRow = -1;
    // Without an open document the menu ends after its two fixed rows.
    if (docWindow *doc = gCurrentDoc.get(); doc && !doc->isClosed()) {
        dividerStylePopup->AddSeparator();
        // Entry 0 of the stylesheet list is passed over, as the list counts from 1.
        for (int i = 1; i < doc->theStylesheet.size(); ++i) {
            dividerStylePopup->AddRow(doc->theStylesheet[i].name);
            // The first match is kept; a later stylesheet of the same name does not move the
            // choice.
            if (styleRow < 0 && SameText(doc->theStylesheet[i].name, gDefaultDividerStyle))
                styleRow = dividerStylePopup->ListCount() - 1;
        }
    }
    // The fixed rows are considered after the document's own stylesheets. "<None>" is the stored
    // form of row 1 and an empty string that of row 0.
    if (styleRow < 0) {
        if (gDefaultDividerStyle == QLatin1String("<None>"))
            styleRow = 1;
        else if (gDefaultDividerStyle.isEmpty())
            styleRow = 0;
    }
    dividerStylePopup->setListIndex(styleRow);

    // The dependent controls follow their boxes from the first showing on.
    displayLinesCheck_Action();
    dateClockCheck_Action();

    // Starts with the general hint, shown until the pointer enters a control.
    helpText = HoverHelp::PointAtItems;
}

// Chooses the rows for the four comma-separated codes: primary date, secondary date, primary time,
// secondary time. Date codes 0 to 2 are row numbers, and time codes 3 and 4 are rows 0 and 1 after
// taking off 3. Higher codes stand for a glossary item, found by name. For "0,7,3,8" the primary
// menus take row 0, and the secondary ones look for the two names in gDateTimeGlossaryItem.
void applicationPrefs::setupDateTimePopups()
{
    int d1 = dateFormatField(1);
    int d2 = dateFormatField(2);
    // The primary menu has no glossary rows, so a code above 2 normally ends as -1 here, which
    // leaves it unselected.
    if (d1 > 2)
        d1 = getIndexNumber(*datePopup[0], glossaryField(1));
    if (d2 > 2)
        d2 = getIndexNumber(*datePopup[1], glossaryField(1));
    datePopup[0]->setListIndex(d1);
    datePopup[1]->setListIndex(d2);

    // Moves time codes to menu rows: 4 becomes row 1, and 8 becomes 5, which is above 1 and so
    // leads to the search by name.
    int t1 = dateFormatField(3) - 3;
    int t2 = dateFormatField(4) - 3;
    if (t1 > 1)
        t1 = getIndexNumber(*timePopup[0], glossaryField(2));
    if (t2 > 1)
        t2 = getIndexNumber(*timePopup[1], glossaryField(2));
    timePopup[0]->setListIndex(t1);
    timePopup[1]->setListIndex(t2);
}

// Copies the controls into the global preference values, then reports success and closes. Several
// values are compared with or built from what is stored, so those globals are read before they are
// overwritten. Writing the preferences to disk is left to whoever showed the dialog.
void applicationPrefs::ButtonOK_Action()
{
    const int tabRow = tabPopup->ListIndex();
    // The reverse of the loading: row 3 gives four blanks and row 12 the word "<tab>". No
    // selection gives an empty string, which loads as no selection again.
    gTabWidth = tabRow == 12 ? QStringLiteral("<tab>") : tabRow >= 0 ? QString(tabRow + 1, QLatin1Char(' ')) : QString();
    gSecondsClock = secondsCheck->Value();
    gAutosave = chosenNumber(savePopup);
    gSmartQuotes = quoteCheck->Value();
    gGlobalGlossaryExpand = externalGlossariesCheck->Value();
    gDisplayStyleinfo = styleInfoCheck->Value();
    gInfoDisplay = infoDisplayCheck->Value();
    gDateClockOn = dateClockCheck->Value();
    gAutoName = autoNameCheck->Value();
    gAutomaticUpdate = autoUpdateCheck->Value();
    gSaveCopyFirst = saveCopyCheck->Value();
    // The entry is turned into a usable count here, so gWordsPerPage is at least 1 after Save.
    gWordsPerPage = wordsPerPageFrom(pageEdit->Text());
    gFullScreenColumns = columnsFrom(columnsEdit->Text());

    // A stored value that already opens nothing stays as it was written.
    if (doNothingRadio->Value()) {
        // A stored "blank" becomes "Nothing" here, whereas a word that the launch does not know is
        // left alone, as it already opens nothing.
        if (opensAtLaunch(gDefaultOpen, "Blank") || opensAtLaunch(gDefaultOpen, "Last") ||
            opensAtLaunch(gDefaultOpen, "All"))
            gDefaultOpen = QStringLiteral("Nothing");
    } else {
        // The chosen one, kept as it was written when it already says so.
        for (const auto &[radio, word] : {std::pair{doBlankRadio, "Blank"}, std::pair{doLastFileRadio, "Last"},
                                          std::pair{doAllRadio, "All"}})
            if (radio->Value() && !opensAtLaunch(gDefaultOpen, word))
                gDefaultOpen = QLatin1String(word);
    }

    // The date and time codes. A menu with no chosen row keeps its field's code; a glossary item
    // replaces only its own name field (1 for dates, 2 for times).
    QStringList codes;
    // Starts from the four stored codes, and the loops below replace those whose menu has a chosen
    // row. With "0,1,3,4" stored and a glossary date chosen as secondary, the result is "0,7,3,4".
    for (int n = 1; n <= 4; ++n)
        codes << Str(dateFormatField(n));
    for (int i = 0; i < 2; ++i) {
        const int row = datePopup[i]->ListIndex();
        // Rows 0 to 2 are the built-in dates, so anything above is a glossary item. Its code is 5
        // in the primary field and 7 in the secondary one.
        if (row > 2) {
            codes[i] = Str(i == 0 ? 5 : 7);
            // The time name is read from the old string before the assignment, so it is carried
            // over. The time loop runs later and in turn carries over the date name set here.
            setGlossaryFields(datePopup[i]->Text(), glossaryField(2));
        } else if (row >= 0) {
            codes[i] = Str(row);
        }
    }
    for (int i = 0; i < 2; ++i) {
        const int row = timePopup[i]->ListIndex();
        // For times there are two built-in rows, so glossary items begin at row 2.
        if (row > 1) {
            codes[2 + i] = Str(i == 0 ? 6 : 8);
            setGlossaryFields(glossaryField(1), timePopup[i]->Text());
        } else if (row >= 0) {
            // Adds back the 3 that setupDateTimePopups() takes off: rows 0 and 1 are stored as 3
            // and 4.
            codes[2 + i] = Str(row + 3);
        }
    }
    gDefaultDateFormats = codes.join(QLatin1Char(','));

    // Switching the box off stores 1, and the chosen style is not remembered beyond that: at the
    // next opening the dotted style is the one set.
    if (!displayLinesCheck->Value())
        gDisplayLines = 1;
    else if (thinDotRadio->Value()) {
        // The first style stands also for a value no version wrote, which stays as it was.
        if (gDisplayLines == 1 || gDisplayLines == 3 || gDisplayLines == 4)
            gDisplayLines = 2;
    }
    else if (thinSolidRadio->Value())
        gDisplayLines = 3;
    else if (thickSolidRadio->Value())
        gDisplayLines = 4;

    gNoSplashScreen = splashCheck->Value();
    // With no row chosen the stored font stays, instead of being replaced by an empty name.
    if (sectionFontPopup->ListIndex() >= 0)
        gSectionListFont = sectionFontPopup->Text();
    gSectionListFontSize = chosenNumber(sectionSizePopup);
    gSectionDividerText = sectionDividerEdit->Text();

    const int styleRow = dividerStylePopup->ListIndex();
    // Row 0 is stored as an empty string, row 1 as "<None>", and rows from 3 on by the
    // stylesheet's name, the form in which Event_Open() looks them up.
    gDefaultDividerStyle = styleRow == 1 ? QStringLiteral("<None>") : styleRow >= 3 ? dividerStylePopup->Text()
                                                                                    : QString();
    gAutoExpandGlossary = AutoGlossaryCheck->Value();

    // Only an entry of the list is a creator; the separator and "Select an HTML Editor..." are not.
    const int htmlRow = HTMLFileTypePopup->ListIndex();
    // The last two rows are left out. With three applications the menu has five rows, 5 - 2 is 3,
    // and rows 0 to 2 are accepted.
    if (htmlRow >= 0 && htmlRow < HTMLFileTypePopup->ListCount() - 2)
        gHTMLCreator = HTMLFileTypePopup->Text();

    // The folder picked in this dialog takes effect now; an untouched one is written back as it
    // was loaded.
    gAutoBackupLocation = tempFolderitem;
    gAutoBackup = chosenNumber(autoBakPopup);
    gMaxAutoBackup = chosenNumber(AutoBackMaxPopup);
    // Set before Close(), because showApplicationPrefs() reads it as soon as the modal call
    // returns.
    gDialogReturn = true;
    Close();
}

void applicationPrefs::ButtonCancel_Action()
{
    // The values of the controls are dropped, as nothing has copied them into the globals.
    gDialogReturn = false;
    Close();
}

// --- Control actions.

void applicationPrefs::datePopup_Open(int index)
{
    PopupMenu *menu = datePopup[index];
    const Date now;
    // The order of these rows is the stored code: 0 abbreviated, 1 long, 2 short. Today's date
    // serves as the sample text, so a row is recognised by its position and not by its words.
    menu->AddRow(now.AbbreviatedDate());
    menu->AddRow(now.LongDate());
    menu->AddRow(now.ShortDate());
    // Glossary items are offered for the secondary format alone. They follow the three dates, from
    // list index 1, so the first one is row 3.
    if (index > 0) {
        for (int i = 1; i < gGlossaryItems.size(); ++i)
            menu->AddRow(gGlossaryItems[i].name);
    }
}

void applicationPrefs::timePopup_Open(int index)
{
    PopupMenu *menu = timePopup[index];
    const Date now;
    // The long time is row 0 and the short one row 1, stored as 3 and 4; reordering them would
    // swap the meaning of stored preferences.
    menu->AddRow(now.LongTime());
    menu->AddRow(now.ShortTime());
    // As with the dates, the secondary menu alone gets the glossary items, here from row 2 on.
    if (index > 0) {
        for (int i = 1; i < gGlossaryItems.size(); ++i)
            menu->AddRow(gGlossaryItems[i].name);
    }
}

// Fills the menu from gHTMLCreatorList, whose entry 0 is passed over, and selects the stored
// application. The separator and the row for choosing a program come last, which both
// HTMLFileTypePopup_Change() and ButtonOK_Action() rely on.
void applicationPrefs::HTMLFileTypePopup_Open()
{
    // The rows' own selection while filling is no choice of the user's.
    fillingHTMLMenu_ = true;
    int chosen = -1;
    for (int i = 1; i < gHTMLCreatorList.size(); ++i) {
        HTMLFileTypePopup->AddRow(gHTMLCreatorList[i]);
        if (gHTMLCreatorList[i] == gHTMLCreator)
            chosen = HTMLFileTypePopup->ListCount() - 1;
    }
    // Has to be read before the separator is added, since that counts as a row too.
    const bool hasEntries = HTMLFileTypePopup->ListCount() > 0;
    HTMLFileTypePopup->AddSeparator();
    HTMLFileTypePopup->AddRow(kSelectEditor);
    // Falls back to the first application when the stored one is not in the list, and to no
    // selection when there are no applications.
    HTMLFileTypePopup->setListIndex(chosen >= 0 ? chosen : hasEntries ? 0 : -1);
    fillingHTMLMenu_ = false;
    // Remembered so that a cancelled or refused program choice can return to this row.
    htmlChosen_ = HTMLFileTypePopup->ListIndex();
}

// Takes note of an ordinary choice. For the last row it asks for a program instead, and either
// adds that as a new selected entry or goes back to the row chosen before.
void applicationPrefs::HTMLFileTypePopup_Change()
{
    // Selections made while HTMLFileTypePopup_Open() runs are ignored, as the last row is not in
    // its final place until the filling ends.
    if (fillingHTMLMenu_)
        return;
    const int last = HTMLFileTypePopup->ListCount() - 1;
    const int row = HTMLFileTypePopup->ListIndex();
    if (row != last) {
        htmlChosen_ = row;
        return;
    }
    // Every file is offered: applications carry no type of their own here. Only a program can
    // open the pages.
    const FolderItem app = GetOpenFolderItem(QString());
    // Cancelling the file dialog gives no item and restores the selection silently; a file that is
    // not a program is named in a message first.
    if (!app || !HTMLOpener::isProgram(app.NativePath())) {
        if (app)
            MsgBox(QStringLiteral("\u201C") + app.Name() + QStringLiteral("\u201D is no program that can open web pages."));
        // Should this raise another change, the row differs from the last one and is simply noted
        // again, so no second file dialog opens.
        HTMLFileTypePopup->setListIndex(htmlChosen_);
        return;
    }
    const QString entry = HTMLOpener::programChoice(app.NativePath());
    // The list gets the same text as the menu, so that the next filling of the menu finds the
    // entry and can match it with gHTMLCreator.
    gHTMLCreatorList.append(entry);
    // With five rows last is 4 and the separator is row 3. The new entry takes row 3 and pushes
    // the separator to 4 and the choosing row to 5, so the special rows stay at the end.
    const int at = last - 1; // just before the separator
    HTMLFileTypePopup->InsertRow(at, entry);
    HTMLFileTypePopup->setListIndex(at);
}

void applicationPrefs::AutoBackLocButton_Action()
{
    const FolderItem folder = SelectFolder();
    // Cancelling the folder dialog keeps the folder picked before; the label is refreshed in both
    // cases.
    if (folder)
        tempFolderitem = folder;
    autoBackFolderLabel->setText(tempFolderitem ? tempFolderitem.AbsolutePath() : QString());
}

void applicationPrefs::displayLinesCheck_Action()
{
    // Changes just whether the buttons can be used, not which one is set, so the style is still
    // there when the box is switched on again. Event_Open() calls this too, to start with matching
    // states.
    const bool on = displayLinesCheck->Value();
    for (RadioButton *r : {thinDotRadio, thinSolidRadio, thickSolidRadio})
        r->setEnabled(on);
}

// The box for seconds keeps its value while greyed, and Save stores it either way.
void applicationPrefs::dateClockCheck_Action() { secondsCheck->setEnabled(dateClockCheck->Value()); }

bool applicationPrefs::sectionDividerEdit_KeyDown(const QString &key)
{
    // Code 13 is the carriage return. Returning true reports the key as handled, and other keys go
    // on to the field as usual.
    if (Asc(key) != 13)
        return false;
    sectionDividerEdit->setSelText(QStringLiteral("<r>"));
    return true;
}

void applicationPrefs::sectionInsertVariableButton_Open()
{
    // The two rows are told apart by number in sectionInsertVariableButton_Action(), so their
    // order has to match its cases.
    sectionInsertVariableButton->AddRow(QStringLiteral("Name of the next Section"));
    sectionInsertVariableButton->AddRow(QStringLiteral("Return (blank line)"));
}

void applicationPrefs::sectionInsertVariableButton_Action()
{
    // Row 0 inserts the name variable and row 1 the line break, each in place of the selected
    // text; another value, such as one for no choice, inserts nothing.
    switch (sectionInsertVariableButton->MenuValue()) {
    case 0: sectionDividerEdit->setSelText(QStringLiteral("<Name>")); break;
    case 1: sectionDividerEdit->setSelText(QStringLiteral("<r>")); break;
    default: break;
    }
}

// Runs the check in its own modal window while this dialog stays open with its unsaved entries.
void applicationPrefs::checkNowButton_Action() { updateWindow::get().ShowModal(); }
