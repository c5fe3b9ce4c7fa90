#pragma once

#include "platform/ui/ControlArray.h"
#include "platform/ui/Window.h"

class BevelButton;
class CheckBox;
class EditField;
class GroupBox;
class PushButton;
class RadioButton;
class StaticText;

// The find and replace dialog. It opens showing gFind, gReplace, gFindLimit, gCaseSensitive and
// gFindRegex; Find, Replace and Replace All store the controls back into them, set gReplaceAll
// (and, for Replace All, gFindFast), leave their caption in gFindPressed and close. With the
// regular-expression tick on, a find text that is no regular expression keeps the dialog open
// with the fault shown in errorText, and nothing is stored. Cancel, and closing it
// any other way, changes only gFindPressed. It searches nothing itself.
class FindDialog : public Window {
public:
    // The one dialog, made when none is open; every button closes it, so each use starts afresh
    // from the properties.
    static FindDialog &get();

    FindDialog();

    GroupBox *GroupBox1 = nullptr;
    EditField *FindEdit = nullptr;
    ControlArray<StaticText> Label;
    EditField *ReplaceEdit = nullptr;
    PushButton *ButtonOK = nullptr;
    PushButton *ButtonCancel = nullptr;
    RadioButton *RadioLimit = nullptr;
    RadioButton *RadioAll = nullptr;
    ControlArray<BevelButton> InsertMenu; // 0 inserts into FindEdit, 1 into ReplaceEdit
    PushButton *ButtonReplaceAll = nullptr;
    PushButton *ButtonReplace = nullptr;
    CheckBox *caseCheck = nullptr;
    CheckBox *regexCheck = nullptr;
    StaticText *errorText = nullptr;

    void FindEdit_Open();
    void ReplaceEdit_Open();
    void RadioLimit_Open();
    void caseCheck_Open();
    void regexCheck_Open();
    void regexCheck_Action();
    void InsertMenu_Open(int index);
    // The chosen row: "Tab" puts "^t" in place of the field's selection, "Paragraph" "^p".
    void InsertMenu_Action(int index);
    void ButtonOK_Action();
    void ButtonReplace_Action();
    // With Option held it beeps and asks for a replacement occurrence by occurrence.
    void ButtonReplaceAll_Action();
    void ButtonCancel_Action();
    void Event_Close() override;

private:
    // False when the find text is refused and the dialog stays open.
    bool storeAndClose(const QString &pressed, bool replaceAll);

    bool answered_ = false;
};
