/*
 * Runs the find and replace dialog, which can stay open while its buttons act on a document. The
 * controls are filled from gFindQuery when they open. A press of Find, Replace or Replace All goes
 * through storeAndAct, which checks a regular expression, stores the query and the pressed button
 * in the shared globals, and then calls the function given to actOn. The outcome is shown under
 * the buttons, and the dialog moves aside if it covers the match. Without such a function, a press
 * closes the dialog and leaves the globals as its answer.
 */
#include "src/findmarks/FindDialog.h"

#include "src/findmarks/FindGlobals.h"
#include "src/findmarks/FindReplaceModule.h"
#include "src/shared/FindState.h"


#include "platform/ui/Application.h"
#include "platform/ui/BevelButton.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/EditField.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SingleWindow.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/Window.h"

using namespace GlobalsModule;

FindDialog &FindDialog::get() { return singleWindow<FindDialog>(); }

FindDialog::FindDialog()
{
    applyLayout({.Title = QStringLiteral("Find"), .Width = 400, .Height = 290, .Kind = WindowKind::MovableModal,
                 .Visible = false, .Resizeable = false});
    // Created before the radio buttons because it is passed to them as their parent.
    GroupBox1 = add<GroupBox>({.Name = QStringLiteral("GroupBox1"), .Left = 13, .Top = 124, .Width = 367, .Height = 65});
    GroupBox1->setCaption(QStringLiteral("Search Within:"));

    FindEdit = add<EditField>({.Name = QStringLiteral("FindEdit"), .Left = 79, .Top = 14, .Width = 230, .Height = 22});
    StaticText *findLabel = add(Label, {.Name = QStringLiteral("Label"), .Index = 0, .Left = 10, .Top = 17,
                                        .Width = 60, .Height = 16});
    ReplaceEdit = add<EditField>({.Name = QStringLiteral("ReplaceEdit"), .Left = 79, .Top = 45, .Width = 230,
                                  .Height = 22});
    StaticText *replaceLabel = add(Label, {.Name = QStringLiteral("Label"), .Index = 1, .Left = 10, .Top = 48,
                                           .Width = 60, .Height = 16});
    findLabel->setText(QStringLiteral("Find:"));
    replaceLabel->setText(QStringLiteral("Replace:"));
    for (StaticText *label : {findLabel, replaceLabel})
        label->setTextAlign(StaticText::AlignRight);
    for (EditField *field : {FindEdit, ReplaceEdit}) {
        field->setMultiLine(false);
        field->setStyled(false);
    }
    ON_EVENT(FindEdit, Open);
    ON_EVENT(ReplaceEdit, Open);

    ButtonOK = add<PushButton>({.Name = QStringLiteral("ButtonOK"), .Left = 308, .Top = 202, .Width = 72, .Height = 20});
    ButtonOK->setCaption(QStringLiteral("Find"));
    ButtonOK->setDefault(true);
    ON_EVENT(ButtonOK, Action);
    ButtonCancel = add<PushButton>({.Name = QStringLiteral("ButtonCancel"), .Left = 13, .Top = 202, .Width = 72,
                                    .Height = 20});
    ButtonCancel->setCaption(QStringLiteral("Cancel"));
    ButtonCancel->setCancel(true);
    ON_EVENT(ButtonCancel, Action);

    RadioLimit = add<RadioButton>({.Name = QStringLiteral("RadioLimit"), .Left = 29, .Top = 154, .Width = 140,
                                   .Height = 20, .Parent = GroupBox1});
    RadioLimit->setCaption(QStringLiteral("Current section"));
    // This one handler sets whichever of the two radio buttons applies, so RadioAll needs no Open
    // event of its own.
    ON_EVENT(RadioLimit, Open);
    RadioAll = add<RadioButton>({.Name = QStringLiteral("RadioAll"), .Left = 182, .Top = 154, .Width = 140,
                                 .Height = 20, .Parent = GroupBox1});
    RadioAll->setCaption(QStringLiteral("All sections"));

    for (int i = 0; i < 2; ++i) {
        // Index 0 lands at top 14 and index 1 at 45, level with the Find and Replace fields.
        // InsertMenu_Action relies on the same numbering.
        BevelButton *insert = add(InsertMenu, {.Name = QStringLiteral("InsertMenu"), .Index = i, .Left = 325,
                                               .Top = 14 + 31 * i, .Width = 55, .Height = 22});
        insert->setCaption(QStringLiteral("Insert"));
        insert->setTextFont(QStringLiteral("SmallSystem"));
        insert->setHasMenu(BevelButton::NormalMenu);
        ON_ARRAY_EVENT(InsertMenu, i, Open);
        ON_ARRAY_EVENT(InsertMenu, i, Action);
    }

    ButtonReplaceAll = add<PushButton>({.Name = QStringLiteral("ButtonReplaceAll"), .Left = 108, .Top = 202,
                                        .Width = 100, .Height = 20});
    ButtonReplaceAll->setCaption(QStringLiteral("Replace All"));
    ON_EVENT(ButtonReplaceAll, Action);
    ButtonReplace = add<PushButton>({.Name = QStringLiteral("ButtonReplace"), .Left = 222, .Top = 202, .Width = 72,
                                     .Height = 20});
    ButtonReplace->setCaption(QStringLiteral("Replace"));
    ON_EVENT(ButtonReplace, Action);
    caseCheck = add<CheckBox>({.Name = QStringLiteral("caseCheck"), .Left = 79, .Top = 76, .Width = 301, .Height = 20});
    caseCheck->setCaption(QStringLiteral("Case sensitive search"));
    ON_EVENT(caseCheck, Open);
    regexCheck = add<CheckBox>({.Name = QStringLiteral("regexCheck"), .Left = 79, .Top = 98, .Width = 301,
                                .Height = 20});
    regexCheck->setCaption(QStringLiteral("Regular expression"));
    ON_EVENT(regexCheck, Open);
    ON_EVENT(regexCheck, Action);
    // Three lines: the longest message, why a pattern cannot be searched, takes two.
    resultText = add<StaticText>({.Name = QStringLiteral("resultText"), .Left = 13, .Top = 232, .Width = 367,
                                  .Height = 52});
    resultText->setMultiline(true);
}

// To be called before the dialog is shown. The first function carries out a query and returns its
// outcome; the second gives the match's rectangle in screen coordinates, empty when there is none
// to avoid.
void FindDialog::actOn(Action act, std::function<QRect()> matchOnScreen)
{
    act_ = std::move(act);
    matchOnScreen_ = std::move(matchOnScreen);
}

FindQuery FindDialog::query() const
{
    // The values are passed by position: find text, replacement, case, shown section only, regular
    // expression. Their order must match what FindQuery expects. RadioLimit alone decides the
    // scope.
    return {FindEdit->Text(), ReplaceEdit->Text(), caseCheck->Value(), RadioLimit->Value(), regexCheck->Value()};
}

void FindDialog::FindEdit_Open()
{
    FindEdit->setText(gFindQuery.find);
    // With everything selected, typing replaces the text of the previous search.
    FindEdit->SelectAll();
}

void FindDialog::ReplaceEdit_Open()
{
    ReplaceEdit->setText(gFindQuery.replace);
    ReplaceEdit->SelectAll();
}

void FindDialog::RadioLimit_Open()
{
    if (gFindQuery.shownSectionOnly)
        RadioLimit->setValue(true);
    else
        RadioAll->setValue(true);
}

void FindDialog::caseCheck_Open() { caseCheck->setValue(gFindQuery.caseSensitive); }

void FindDialog::regexCheck_Open() { regexCheck->setValue(gFindQuery.regex); }

// The message may be about a pattern that is no longer read as one, so switching the mode clears
// it.
void FindDialog::regexCheck_Action() { resultText->setText(QString()); }

void FindDialog::InsertMenu_Open(int index)
{
    BevelButton *insert = InsertMenu[index];
    // Emptied first, because the rows would otherwise pile up each time the menu opens. The row
    // order is what InsertMenu_Action switches on.
    insert->DeleteAllRows();
    insert->AddRow(QStringLiteral("Tab"));
    insert->AddRow(QStringLiteral("Paragraph"));
}

void FindDialog::InsertMenu_Action(int index)
{
    // The fields are single-line, so a tab or paragraph end is put in as the code ^t or ^p, at the
    // selection of the field beside the menu.
    EditField *field = index == 0 ? FindEdit : ReplaceEdit;
    switch (InsertMenu[index]->MenuValue()) {
    case 0:
        field->setSelText(QStringLiteral("^t"));
        break;
    case 1:
        field->setSelText(QStringLiteral("^p"));
        break;
    default:
        break;
    }
}

// Common path of the three action buttons. Returns false only when the pattern is refused, in
// which case the shared globals set below are unchanged; true says nothing about whether text was
// found.
bool FindDialog::storeAndAct(const QString &pressed, bool replaceAll)
{
    // Only a regular expression can be malformed, so a literal search skips this check. An empty
    // error string also clears an earlier message.
    if (regexCheck->Value()) {
        const QString error = FindReplaceModule::patternError(FindEdit->Text());
        resultText->setText(error);
        if (!error.isEmpty()) {
            Beep();
            FindEdit->SetFocus();
            return false;
        }
    }
    // Set before any closing, or Event_Close would overwrite the pressed button with "Cancel".
    answered_ = true;
    gFindQuery = query();
    gReplaceAll = replaceAll;
    // Must be stored before act_ runs: Findmarks::actOnQuery chooses between finding and replacing
    // by this global, not by an argument.
    gFindPressed = pressed;
    if (!act_) {
        Close();
        return true;
    }
    resultText->setText(QString());
    // The action can show message boxes and let events run, during which this dialog may be
    // closed. Its controls are touched again only if it is still open.
    WindowRef<FindDialog> self(this);
    const Findmarks::FindOutcome outcome = act_(gFindQuery);
    if (!self.isOpen())
        return true;
    resultText->setText(outcome.text());
    // Other outcomes select no new match, so the dialog stays where it is.
    if (outcome.kind == Findmarks::FindOutcome::Found || outcome.kind == Findmarks::FindOutcome::Replaced)
        keepClearOfTheMatch();
    return true;
}

// Moves the dialog vertically, and only when it overlaps the match; its left edge never changes.
void FindDialog::keepClearOfTheMatch()
{
    if (!matchOnScreen_ || !Visible())
        return;
    const QRect match = matchOnScreen_();
    if (match.isEmpty() || !QRect(Left(), Top(), Width(), Height()).intersects(match))
        return;
    constexpr int kGap = 24; // room for the dialog's title bar above its content
    const Screen main;
    const QRect screen(main.AvailableLeft(), main.AvailableTop(), main.AvailableWidth(), main.AvailableHeight());
    // Below the match is preferred, above it is second, and below is also the fallback when
    // neither fits. With a dialog height of 290 and a screen from 25 to 899, a match ending at 500
    // puts the top at 524. A match from 684 to 700 would need 1014 below, so the dialog goes
    // above, at 684 - 24 - 290 = 370.
    if (match.bottom() + kGap + Height() <= screen.bottom() || match.top() - kGap - Height() < screen.top())
        setTop(match.bottom() + kGap);
    else
        setTop(match.top() - kGap - Height());
}

void FindDialog::ButtonOK_Action() { storeAndAct(QStringLiteral("Find"), false); }

void FindDialog::ButtonReplace_Action() { storeAndAct(QStringLiteral("Replace"), false); }

void FindDialog::ButtonReplaceAll_Action()
{
    // Kept so that a refused pattern can put the previous mode back.
    const bool fast = gFindFast;
    // Holding Option selects the slower way, occurrence by occurrence through the text area.
    // Otherwise Replace All makes one pass over each section's stored text. The mode must be set
    // before storeAndAct, which runs the replacement.
    if (Keyboard::AsyncOptionKey()) {
        Beep();
        gFindFast = false;
    } else {
        gFindFast = true;
    }
    if (!storeAndAct(QStringLiteral("Replace All"), true))
        gFindFast = fast; // the dialog stays open: nothing was stored
}

void FindDialog::ButtonCancel_Action()
{
    // After an earlier Find or Replace, the global keeps that action, so findAgain can still
    // repeat it once the dialog is closed.
    if (!answered_)
        gFindPressed = QStringLiteral("Cancel");
    // Tells Event_Close that the answer has been recorded.
    answered_ = true;
    Close();
}

void FindDialog::Event_Close()
{
    // Covers a close that went through none of the buttons, which counts as Cancel too.
    if (!answered_)
        gFindPressed = QStringLiteral("Cancel");
}
