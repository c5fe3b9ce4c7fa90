#pragma once

#include "src/document/records/pSnippetClass.h"

#include "platform/core/Color.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Window.h"

#include <QString>

class Canvas;
class CheckBox;
class EditField;
class Graphics;
class GroupBox;
class PopupMenu;
class PushButton;
class StaticText;
class TabPanel;

// "Document Preferences": one document's print settings (margins, auto-resize, line spacing, a
// new page per section, header and footer use) and its text background colour, on the pages
// "General" and "Printing", with the header and footer editor a button away.
//
// The dialog works on the transfer properties only. The caller sets gPrintMargins, gTheLeading,
// gAutoReduce, gNewPageForSection, gUseHeader, gUseFooter, gReturnColor and both records of
// gPrintHeadFoot, gets the dialog and shows it modally. Afterwards gDialogReturn true means Save:
// the properties hold the dialog's values (margins in points, snapped to the nearest millionth so
// that unchanged inches give back the same points). False means Don't Save: only gPrintHeadFoot
// may have changed, through the editor.
class documentPrefs : public Window {
public:
    // The open dialog, or a new one (made and opened) when none is open.
    static documentPrefs &get();
    // The open dialog, or nullptr; never makes one.
    static documentPrefs *openDialog();

    documentPrefs();

    // --- Properties.
    QString helpText;
    HeadFootPair headerBackup; // the print header and footer as they were at the opening
    Color tempColor;           // the swatch's colour

    // --- Controls, in creation order.
    ControlArray<GroupBox> nullGroup;
    TabPanel *TabPanel1 = nullptr;
    Canvas *hotHelp = nullptr;
    PushButton *ButtonOK = nullptr;
    PushButton *ButtonCancel = nullptr;
    GroupBox *printGroupBox = nullptr;
    GroupBox *MarginGroupBox = nullptr;
    ControlArray<EditField> MarginEdit; // 0 left, 1 right, 2 top, 3 bottom; in MarginUnits
    ControlArray<StaticText> Label;
    CheckBox *CheckAutoResize = nullptr;
    CheckBox *CheckSectionNewPage = nullptr;
    GroupBox *GroupBox1 = nullptr;
    EditField *AutoResizeEdit = nullptr;
    PushButton *EditHeadFootButton = nullptr;
    CheckBox *CheckUseHeader = nullptr;
    CheckBox *CheckUseFooter = nullptr;
    PopupMenu *PopupLineSpacing = nullptr;
    GroupBox *GroupBox3 = nullptr;
    StaticText *StaticText2 = nullptr;
    Canvas *bgColorCanvas = nullptr;

    // --- Handlers.
    void TabPanel1_MouseExit();
    void TabPanel1_MouseEnter();
    void hotHelp_MouseExit();
    void hotHelp_MouseEnter();
    void hotHelp_Paint(Graphics &g);
    void ButtonOK_MouseExit();
    void ButtonOK_MouseEnter();
    void ButtonOK_Action();
    void ButtonCancel_MouseEnter();
    void ButtonCancel_MouseExit();
    void ButtonCancel_Action();
    void printGroupBox_MouseExit();
    void printGroupBox_MouseEnter();
    void MarginGroupBox_MouseEnter();
    void MarginGroupBox_MouseExit();
    bool MarginEdit_KeyDown(int index, const QString &key);
    void MarginEdit_TextChange(int index) {}
    void CheckAutoResize_MouseEnter();
    void CheckAutoResize_MouseExit();
    void CheckSectionNewPage_MouseExit();
    void CheckSectionNewPage_MouseEnter();
    bool AutoResizeEdit_KeyDown(const QString &key);
    void EditHeadFootButton_MouseEnter();
    void EditHeadFootButton_MouseExit();
    void EditHeadFootButton_Action();
    void PopupLineSpacing_MouseEnter();
    void PopupLineSpacing_MouseExit();
    void PopupLineSpacing_Change() {}
    void bgColorCanvas_MouseUp(int x, int y);
    bool bgColorCanvas_MouseDown(int x, int y);
    void bgColorCanvas_Open();
    void bgColorCanvas_Paint(Graphics &g);

    // --- Own operations.
    void Event_Open() override;
    // Ctrl+Tab shows the next tab, Ctrl+Shift+Tab the one before, round.
    bool Event_KeyDown(const QString &key) override;
    static double pixelsToInches(double points) { return points / 72.0; }
    static double InchesToPixels(double inches) { return inches * 72.0; }
    // The 0-based index of the first row whose text equals text (letter case ignored); -1 when none.
    static int getIndexNumber(const PopupMenu &popup, const QString &text);
    void backupHeader();
    void unbackupHeader();

    // The line spacing factors of the pop-up's rows 0 to 3 (row "1" stands for 1.2).
    static constexpr double lineSpacingFactors[4] = {1.2, 1.5, 2.0, 3.0};
    // The auto-resize range, in points (the margins' range is MarginUnits::largest()).
    static constexpr int maxAutoResize = 100;

private:
    // The message that refuses Save for out-of-range values; empty when every value may be stored.
    QString rangeProblem() const;
};
