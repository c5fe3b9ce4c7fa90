#pragma once

#include "platform/core/Color.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Window.h"

#include <QString>

#include <memory>

class Canvas;
class CheckBox;
class EditField;
class Graphics;
class GroupBox;
class Picture;
class PopupMenu;
class PushButton;
class ScrollBar;
class StaticText;
class TabPanel;

// "Edit Header and Footer": edits the print-time pair gPrintHeadFoot in place, the "Header" tab
// record 0 and the "Footer" tab record 1. Every control of a tab is a control array whose member
// index is the tab's and the record's index. OK stores both tabs into the pair and sets
// gDialogReturn true; Cancel sets it false and stores nothing; Restore Defaults copies the default
// record of the tab shown (gHeadFoot) into the pair at once. The editor opens on the pair as it
// stands; the document settings dialog undoes a cancelled editing from its own backup.
//
// Below the tabs a preview picture (540 by 48) shows the tab's line with sample values in place
// of the print variables, drawn through a canvas that scrolls it sideways.
class HeadFootDialog : public Window {
public:
    // The open editor, or a new one (made and opened) when none is open.
    static HeadFootDialog &get();

    HeadFootDialog();
    ~HeadFootDialog() override;

    // --- Properties.
    QString currentMode; // "Header" or "Footer", the tab shown; empty until the first switch
    int cursorPosition = 0;
    QString helpText;
    std::shared_ptr<Picture> p; // the preview picture

    // The preview picture's size (the preview canvas's, so that a part at the right shows whole)
    // and the rows of the pop-ups.
    static constexpr int previewWidth = 490;
    static constexpr int previewHeight = 48;

    // --- Controls, in creation order (the arrays: member 0 on "Header", 1 on "Footer").
    TabPanel *TabPanel1 = nullptr;
    ControlArray<GroupBox> GroupFont;
    ControlArray<GroupBox> nullGroup;
    Canvas *hotHelp = nullptr;
    PushButton *ButtonOK = nullptr;
    PushButton *ButtonCancel = nullptr;
    ControlArray<PopupMenu> PopupFont;
    ControlArray<StaticText> Label;
    ControlArray<GroupBox> GroupStyle;
    ControlArray<PopupMenu> PopupSize;
    ControlArray<EditField> TextField;
    ControlArray<PopupMenu> PopupColor;
    ControlArray<CheckBox> CheckBold;
    ControlArray<CheckBox> CheckItalic;
    ControlArray<CheckBox> CheckUnderline;
    ControlArray<CheckBox> CheckDivider;
    ControlArray<GroupBox> GroupOptions;
    ControlArray<PopupMenu> PopupLineSize;
    PushButton *resetButton = nullptr;
    PopupMenu *PopupMenu1 = nullptr;
    GroupBox *GroupBox1 = nullptr;
    Canvas *previewCanvas = nullptr;
    ScrollBar *hScrollBar = nullptr;

    // --- Hover help: each entering shows the control's sentence, each leaving blanks the area.
    void TabPanel1_MouseEnter();
    void TabPanel1_MouseExit();
    void GroupFont_MouseEnter(int index);
    void GroupFont_MouseExit(int index);
    void PopupFont_MouseEnter(int index);
    void PopupFont_MouseExit(int index);
    void PopupSize_MouseEnter(int index);
    void PopupSize_MouseExit(int index);
    void PopupColor_MouseEnter(int index);
    void PopupColor_MouseExit(int index);
    void GroupStyle_MouseEnter(int index);
    void GroupStyle_MouseExit(int index);
    void CheckBold_MouseEnter(int index);
    void CheckBold_MouseExit(int index);
    void CheckItalic_MouseEnter(int index);
    void CheckItalic_MouseExit(int index);
    void CheckUnderline_MouseEnter(int index);
    void CheckUnderline_MouseExit(int index);
    void GroupOptions_MouseEnter(int index);
    void GroupOptions_MouseExit(int index);
    void CheckDivider_MouseEnter(int index);
    void CheckDivider_MouseExit(int index);
    void PopupLineSize_MouseEnter(int index);
    void PopupLineSize_MouseExit(int index);
    void TextField_MouseEnter(int index);
    void TextField_MouseExit(int index);
    void PopupMenu1_MouseEnter();
    void PopupMenu1_MouseExit();
    void resetButton_MouseEnter();
    void resetButton_MouseExit();
    void GroupBox1_MouseEnter();
    void GroupBox1_MouseExit();
    void ButtonOK_MouseEnter();
    void ButtonOK_MouseExit();
    void ButtonCancel_MouseEnter();
    void ButtonCancel_MouseExit();
    void hotHelp_MouseEnter();
    void hotHelp_MouseExit();
    void hotHelp_Paint(Graphics &g);

    // --- Editing.
    void ButtonOK_Action();
    void ButtonCancel_Action();
    void resetButton_Action();
    void TabPanel1_Change();
    bool TextField_KeyDown(int index, const QString &key);
    void TextField_TextChange(int index) { updatePreview(); }
    void PopupMenu1_Open();
    void PopupMenu1_Change();
    void PopupFont_Open(int index);
    void PopupColor_Open(int index);
    void PopupLineSize_Open(int index);
    void PopupFont_Change(int index) { updatePreview(); }
    void PopupSize_Change(int index) { updatePreview(); }
    void PopupColor_Change(int index) { updatePreview(); }
    void PopupLineSize_Change(int index) { updatePreview(); }
    void CheckBold_Action(int index) { updatePreview(); }
    void CheckItalic_Action(int index) { updatePreview(); }
    void CheckUnderline_Action(int index) { updatePreview(); }
    void CheckDivider_Action(int index) { updatePreview(); }
    void hScrollBar_Open();
    void hScrollBar_ValueChanged() { updatePreview(); }
    void previewCanvas_Paint(Graphics &g);

    // --- Own operations.
    void Event_Open() override;
    // The colour of a colour pop-up row: Black 0, Red 1, Blue 2, Green 3, Yellow 4, Purple 5,
    // Brown 6; every other row (none selected is -1) is black.
    static Color chooseColor(int index);
    // The row of one of those seven colours; any other colour gives 0 ("Black").
    static int reverseColor(Color colour);
    void selectAll(int index);
    void resetCursor(int index);
    void displayText(int index);
    // Loads both records of gPrintHeadFoot into the controls of both tabs.
    void setValues();
    // Draws the line of the tab shown into p and redraws the preview canvas.
    void updatePreview();
    // What updatePreview draws, into any context of the picture's size.
    void drawPreview(Graphics &g);
    // Makes the preview picture; when it cannot be made, says so and closes the editor.
    void init();

    // The text shown for a record's text, and back: a TAB character is "<TAB>" in the field.
    static QString fieldTextOf(const QString &recordText);
    static QString recordTextOf(const QString &fieldText);

private:
    // Builds the controls of one tab (member index and tab page index).
    void makeTabControls(int index);
    // The tab shown: 0 header, 1 footer.
    int tab() const;
};
