#include "src/interchange/ManuscriptDialog.h"

#include "platform/ui/CheckBox.h"
#include "platform/ui/EditField.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/StaticText.h"

ManuscriptDialog &ManuscriptDialog::get()
{
    static WindowRef<ManuscriptDialog> instance;
    if (!instance.isOpen())
        instance = WindowRef<ManuscriptDialog>(newWindow<ManuscriptDialog>());
    return *instance.get();
}

ManuscriptDialog::ManuscriptDialog()
{
    applyLayout({.Title = QStringLiteral("Export"), .Width = 400, .Height = 128, .Kind = WindowKind::MovableModal,
                 .Visible = false, .Resizeable = false, .CloseButton = false, .MinimizeButton = false});
    authorLabel = add<StaticText>({.Name = QStringLiteral("authorLabel"), .Left = 13, .Top = 16, .Width = 60, .Height = 16});
    authorLabel->setText(QStringLiteral("Author:"));
    authorEdit = add<EditField>({.Name = QStringLiteral("authorEdit"), .Left = 80, .Top = 13, .Width = 305, .Height = 22});
    authorEdit->setMultiLine(false);
    authorEdit->setStyled(false);
    newPageCheck = add<CheckBox>({.Name = QStringLiteral("newPageCheck"), .Left = 80, .Top = 46, .Width = 305, .Height = 20});
    newPageCheck->setCaption(QStringLiteral("Start each section on a new page"));
    cancelButton = add<PushButton>({.Name = QStringLiteral("cancelButton"), .Left = 205, .Top = 88, .Width = 80, .Height = 20});
    cancelButton->setCaption(QStringLiteral("Cancel"));
    cancelButton->setCancel(true);
    ON_EVENT(cancelButton, Action);
    exportButton = add<PushButton>({.Name = QStringLiteral("exportButton"), .Left = 305, .Top = 88, .Width = 80, .Height = 20});
    exportButton->setCaption(QStringLiteral("Export..."));
    exportButton->setDefault(true);
    ON_EVENT(exportButton, Action);
}

void ManuscriptDialog::setUp(const QString &title, bool withPageTick, Answer &answer)
{
    setTitle(title);
    authorEdit->setText(answer.author);
    newPageCheck->setValue(answer.newPagePerSection);
    newPageCheck->setVisible(withPageTick);
    answer.confirmed = false;
    answer_ = &answer;
}

void ManuscriptDialog::exportButton_Action()
{
    if (answer_) {
        answer_->confirmed = true;
        answer_->author = authorEdit->Text().trimmed();
        answer_->newPagePerSection = newPageCheck->Value();
        answer_ = nullptr;
    }
    Close();
}

void ManuscriptDialog::cancelButton_Action()
{
    answer_ = nullptr;
    Close();
}
