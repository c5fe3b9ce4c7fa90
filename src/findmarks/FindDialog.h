#pragma once

#include "src/findmarks/Findmarks.h"

#include "platform/ui/ControlArray.h"
#include "platform/ui/Window.h"

#include <QRect>

#include <functional>

class BevelButton;
class CheckBox;
class EditField;
class GroupBox;
class PushButton;
class RadioButton;
class StaticText;

// The find and replace dialog. It opens showing the last query (gFindQuery); Find, Replace and
// Replace All make a query of the controls and store it there, set gReplaceAll (and, for Replace
// All, gFindFast) and leave their caption in gFindPressed. Given something to act on, it hands
// the query to it and stays open, showing in resultText what came of it ("Not found", "1
// occurrence replaced", why a pattern could not be searched), with the match it found left in view
// beside it; without, it closes. With the regular-expression tick on, a find text that is no
// regular expression keeps the dialog open with the fault shown in resultText, and nothing is
// stored. Cancel (Escape), and closing it any other way, changes gFindPressed to "Cancel" only
// when no button acted since it opened.
class FindDialog : public Window {
public:
    // The one dialog, made when none is open; it closes at Cancel, so each use starts afresh from
    // the last query.
    static FindDialog &get();

    FindDialog();

    using Action = std::function<Findmarks::FindOutcome(const FindQuery &query)>;
    // What Find, Replace and Replace All act on while the dialog is open, and where on the screen
    // the match they found or replaced then shows (none: nothing to keep in view).
    void actOn(Action act, std::function<QRect()> matchOnScreen = {});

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
    StaticText *resultText = nullptr;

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

    // The query the controls make.
    FindQuery query() const;

private:
    // False when the find text is refused and nothing was stored.
    bool storeAndAct(const QString &pressed, bool replaceAll);
    // Moves the dialog off the match, below it or, with no room there, above it.
    void keepClearOfTheMatch();

    bool answered_ = false;
    Action act_;
    std::function<QRect()> matchOnScreen_;
};
