#pragma once

#include "platform/files/FolderItem.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Window.h"

#include <QString>

class BevelButton;
class Canvas;
class CheckBox;
class EditField;
class Graphics;
class GroupBox;
class Placard;
class PopupMenu;
class PushButton;
class RadioButton;
class StaticText;
class TabPanel;

// "Application Preferences": the application-wide settings on five pages (General, Section,
// Launch, Saving, HTML) above the help area and the Save and Don't Save buttons.
//
// The dialog works on the GlobalsModule settings only: the opening copies every setting into its
// control and clears gDialogReturn; Save copies the controls back and sets gDialogReturn; Don't
// Save changes nothing. Two things take effect at once whichever button closes it: a words per
// page of 0 becomes 250, and an HTML editor added through "Select an HTML Editor..." joins
// gHTMLCreatorList. The preferences file is the caller's to write.
class applicationPrefs : public Window {
public:
    // The open dialog, or a new one (made and opened) when none is open.
    static applicationPrefs &get();

    applicationPrefs();

    // --- Properties.
    QString helpText;
    FolderItem tempFolderitem; // the backup folder until Save; none: the document's own folder

    // --- Controls, in creation order (page in brackets).
    TabPanel *TabPanel1 = nullptr;
    GroupBox *updateGroupBox = nullptr;            // [Launch]
    ControlArray<GroupBox> nullGroup;              // 0: the frame of the help area
    GroupBox *TabGroupBox = nullptr;               // [General]
    GroupBox *AutosaveGroupBox = nullptr;          // [Saving]
    Canvas *hotHelp = nullptr;
    PushButton *ButtonOK = nullptr;
    PushButton *ButtonCancel = nullptr;
    PopupMenu *tabPopup = nullptr;                 // [General] "1".."12", "<tab>"
    ControlArray<StaticText> label;                // 0-2, 8-10, 20
    CheckBox *secondsCheck = nullptr;
    ControlArray<StaticText> Label;                // 11, 12, 15-19
    PopupMenu *savePopup = nullptr;                // [Saving] minutes
    GroupBox *openGroup = nullptr;                 // [Launch]
    RadioButton *doNothingRadio = nullptr;
    RadioButton *doBlankRadio = nullptr;
    RadioButton *doLastFileRadio = nullptr;
    GroupBox *specialGroup = nullptr;              // [General]
    CheckBox *quoteCheck = nullptr;
    GroupBox *dateGroup = nullptr;
    ControlArray<PopupMenu> datePopup;             // 0 primary, 1 secondary date format
    ControlArray<PopupMenu> timePopup;             // 0 primary, 1 secondary time format
    GroupBox *GroupBox2 = nullptr;                 // [HTML]
    PopupMenu *HTMLFileTypePopup = nullptr;
    CheckBox *AutoGlossaryCheck = nullptr;         // [General]
    GroupBox *AutoBackGroup = nullptr;             // [Saving]
    PopupMenu *autoBakPopup = nullptr;             // minutes
    Placard *Placard1 = nullptr;
    PushButton *AutoBackLocButton = nullptr;
    PopupMenu *AutoBackMaxPopup = nullptr;
    StaticText *autoBackFolderLabel = nullptr;
    CheckBox *displayLinesCheck = nullptr;         // [Section]
    GroupBox *linesGroup = nullptr;
    RadioButton *thinDotRadio = nullptr;
    RadioButton *thinSolidRadio = nullptr;
    RadioButton *thickSolidRadio = nullptr;
    GroupBox *sectionTextDividerGroupBox = nullptr;
    EditField *sectionDividerEdit = nullptr;
    StaticText *StaticText3 = nullptr;
    RadioButton *doAllRadio = nullptr;             // [Launch]
    CheckBox *splashCheck = nullptr;               // outside the window's width: never seen
    GroupBox *sectionFontSizeGroupBox = nullptr;   // [Section]
    PopupMenu *sectionFontPopup = nullptr;
    PopupMenu *sectionSizePopup = nullptr;
    CheckBox *dateClockCheck = nullptr;            // [General]
    GroupBox *GroupBox6 = nullptr;
    CheckBox *styleInfoCheck = nullptr;
    CheckBox *infoDisplayCheck = nullptr;
    CheckBox *externalGlossariesCheck = nullptr;
    PopupMenu *dividerStylePopup = nullptr;        // [Section]
    GroupBox *pageGroupBox = nullptr;              // [General]
    EditField *pageEdit = nullptr;
    GroupBox *fullScreenGroupBox = nullptr;
    EditField *columnsEdit = nullptr;
    CheckBox *autoNameCheck = nullptr;
    CheckBox *autoUpdateCheck = nullptr;           // [Launch]
    PushButton *checkNowButton = nullptr;
    GroupBox *GroupBox1 = nullptr;                 // outside the window's width
    BevelButton *sectionInsertVariableButton = nullptr; // [Section]
    GroupBox *docSaveGroup = nullptr;              // [Saving]
    CheckBox *saveCopyCheck = nullptr;

    // --- Hover help.
    void hotHelp_MouseEnter();
    void hotHelp_MouseExit();
    void hotHelp_Paint(Graphics &g);
    void TabGroupBox_MouseEnter();
    void secondsCheck_MouseEnter();
    // Every other control with a sentence shares these two: the sentence is looked up by the
    // control's name (autoBakPopup and AutoBackMaxPopup blank the area on leaving like the rest).
    void showSentenceOf(const Control &control);
    void blankHelp();

    // --- Opening, Save, Don't Save.
    void Event_Open() override;
    void setupDateTimePopups();
    // The 0-based index of the first row whose text equals text (letter case ignored); -1 when none.
    static int getIndexNumber(const PopupMenu &menu, const QString &text);
    void ButtonOK_Action();
    void ButtonCancel_Action();

    // --- Control actions.
    void datePopup_Open(int index);
    void timePopup_Open(int index);
    void HTMLFileTypePopup_Open();
    void HTMLFileTypePopup_Change();
    void AutoBackLocButton_Action();
    void displayLinesCheck_Action();
    void dateClockCheck_Action();
    bool sectionDividerEdit_KeyDown(const QString &key);
    void sectionInsertVariableButton_Open();
    void sectionInsertVariableButton_Action();
    void checkNowButton_Action();

    // The sentence shown while the pointer is over a control; "" for a control without one.
    // TabGroupBox and secondsCheck are assembled when shown (see their handlers).
    static QString sentenceFor(const QString &controlName);

private:
    // The controls numbered 1 to 50, then 51 to 73, in the order of their numbers.
    void _CreateControls0();
    void _CreateControls1();
    void hover(Control *control, bool exitToo = true);
    int htmlChosen_ = -1; // the HTML menu's row before the last change
    bool fillingHTMLMenu_ = false;
};
