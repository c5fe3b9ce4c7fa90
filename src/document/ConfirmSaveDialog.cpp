/*
 * Asks whether to save and turns each way of answering into one result string. The constructor
 * lays out a hidden sheet and connects its controls. The button handlers and the D key all end in
 * answer(), which hands the string to the application object and closes the window.
 */
#include "src/document/ConfirmSaveDialog.h"

#include "src/shared/ApplicationServices.h"

#include "platform/graphics/Graphics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/SingleWindow.h"
#include "platform/ui/StaticText.h"

ConfirmSaveDialog &ConfirmSaveDialog::get() { return singleWindow<ConfirmSaveDialog>(); }

ConfirmSaveDialog::ConfirmSaveDialog()
{
    applyLayout({.Title = QStringLiteral("Confirm"), .Width = 360, .Height = 130, .Kind = WindowKind::Sheet,
                 .Visible = false, .Resizeable = false, .CloseButton = false});
    Canvas1 = add<Canvas>({.Name = QStringLiteral("Canvas1"), .Left = 20, .Top = 19, .Width = 50, .Height = 50});
    ON_EVENT(Canvas1, Paint);
    question = add<StaticText>({.Name = QStringLiteral("question"), .Left = 89, .Top = 19, .Width = 244, .Height = 50});
    question->setMultiline(true);
    // The CR parts the question into two lines, which is why the field is set to multiline.
    question->setText(QStringLiteral("File has been changed.") + QChar(13) + QStringLiteral("Save before closing?"));
    nosaveButton = add<PushButton>({.Name = QStringLiteral("nosaveButton"), .Left = 20, .Top = 94, .Width = 100, .Height = 20});
    nosaveButton->setCaption(QStringLiteral("Don't Save"));
    ON_EVENT(nosaveButton, Action);
    cancelButton = add<PushButton>({.Name = QStringLiteral("cancelButton"), .Left = 181, .Top = 94, .Width = 72, .Height = 20});
    cancelButton->setCaption(QStringLiteral("Cancel"));
    cancelButton->setCancel(true);
    ON_EVENT(cancelButton, Action);
    saveButton = add<PushButton>({.Name = QStringLiteral("saveButton"), .Left = 271, .Top = 94, .Width = 72, .Height = 20});
    saveButton->setCaption(QStringLiteral("Save"));
    saveButton->setDefault(true);
    ON_EVENT(saveButton, Action);
}

void ConfirmSaveDialog::answer(const QString &result)
{
    // The result is stored before Close(), so code that goes on once the window has closed finds
    // this answer and not an earlier one. With no application object the window still closes, but
    // no answer is recorded.
    if (ApplicationServices *application = ApplicationServices::current())
        application->theResult = result;
    Close();
}

void ConfirmSaveDialog::Canvas1_Paint(Graphics &g) { g.DrawCautionIcon(5, 5); }

void ConfirmSaveDialog::saveButton_Action() { answer(QStringLiteral("Save")); }
void ConfirmSaveDialog::cancelButton_Action() { answer(QStringLiteral("Cancel")); }
// The stored word differs from the button's caption; it must stay the same string that the D key
// gives.
void ConfirmSaveDialog::nosaveButton_Action() { answer(QStringLiteral("Nosave")); }

bool ConfirmSaveDialog::Event_KeyDown(const QString &key)
{
    if (key.toUpper() == QLatin1String("D"))
        answer(QStringLiteral("Nosave"));
    return false;
}
