/*
 * Shows a question as a modal sheet and leaves the answer in gTheResult. The buttons and the D key
 * all go through answer(), which stores the result and closes the window; closing by another way
 * stores "Cancel". askCancelFirst can therefore read gTheResult as soon as ShowModalWithin
 * returns.
 */
#include "src/shared/ConfirmDialog.h"

#include "src/shared/DialogHandOver.h"

#include "platform/graphics/Graphics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/SingleWindow.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/Window.h"

ConfirmDialog &ConfirmDialog::get() { return singleWindow<ConfirmDialog>(); }

bool ConfirmDialog::askCancelFirst(Window &within, const QString &question, const QString &okCaption)
{
    ConfirmDialog &dialog = get();
    dialog.question->setText(question);
    dialog.okButton->setCaption(okCaption);
    // The constructor makes OK the default; both buttons are switched so that Return does not
    // approve the change.
    dialog.okButton->setDefault(false);
    dialog.cancelButton->setDefault(true);
    dialog.ShowModalWithin(within);
    // "Nosave" from the D key counts as a refusal here, just like "Cancel".
    return GlobalsModule::gTheResult == QLatin1String("OK");
}

ConfirmDialog::ConfirmDialog()
{
    applyLayout({.Title = QStringLiteral("Confirm"), .Width = 360, .Height = 150, .Kind = WindowKind::Sheet,
                 .Visible = false, .Resizeable = false});
    Canvas1 = add<Canvas>({.Name = QStringLiteral("Canvas1"), .Left = 20, .Top = 20, .Width = 50, .Height = 50});
    ON_EVENT(Canvas1, Paint);
    question = add<StaticText>({.Name = QStringLiteral("question"), .Left = 82, .Top = 20, .Width = 253, .Height = 70});
    question->setMultiline(true);
    question->setText(QStringLiteral("Are you sure?"));
    cancelButton = add<PushButton>({.Name = QStringLiteral("cancelButton"), .Left = 175, .Top = 110, .Width = 72, .Height = 20});
    cancelButton->setCaption(QStringLiteral("Cancel"));
    cancelButton->setCancel(true);
    ON_EVENT(cancelButton, Action);
    okButton = add<PushButton>({.Name = QStringLiteral("okButton"), .Left = 268, .Top = 110, .Width = 72, .Height = 20});
    okButton->setCaption(QStringLiteral("OK"));
    okButton->setDefault(true);
    ON_EVENT(okButton, Action);
}

void ConfirmDialog::answer(const QString &result)
{
    // Must be set before Close(), or Event_Close would replace the result with "Cancel". Nothing
    // sets it back, so each question relies on a newly made dialog.
    answered_ = true;
    GlobalsModule::gTheResult = result;
    Close();
}

void ConfirmDialog::Canvas1_Paint(Graphics &g)
{
    g.DrawCautionIcon(5, 5);
}

void ConfirmDialog::okButton_Action() { answer(QStringLiteral("OK")); }

void ConfirmDialog::cancelButton_Action() { answer(QStringLiteral("Cancel")); }

bool ConfirmDialog::Event_KeyDown(const QString &key)
{
    // Upper-casing lets "d" and "D" both answer; other keys are reported as not handled.
    if (key.toUpper() == QLatin1String("D")) {
        answer(QStringLiteral("Nosave"));
        return true;
    }
    return false;
}

void ConfirmDialog::Event_Close()
{
    if (!answered_)
        GlobalsModule::gTheResult = QStringLiteral("Cancel");
}
