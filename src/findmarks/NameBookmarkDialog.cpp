/*
 * Builds the dialog that names a bookmark and checks the name at each change of the text.
 * gSectionName carries data both ways: it brings in the names already taken, which
 * NameEdit_TextChange reads, and takes out the answer. The check therefore has to be finished
 * before a button handler overwrites the list. Each button sets answered_ before it closes the
 * window, which tells Event_Close to leave the answer alone.
 */
#include "src/findmarks/NameBookmarkDialog.h"

#include "src/shared/DialogHandOver.h"

#include "platform/ui/EditField.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/SingleWindow.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/Window.h"

using GlobalsModule::gSectionName;

NameBookmarkDialog &NameBookmarkDialog::get() { return singleWindow<NameBookmarkDialog>(); }

NameBookmarkDialog::NameBookmarkDialog()
{
    applyLayout({.Title = QStringLiteral("Name Bookmark"), .Width = 300, .Height = 122,
                 .Kind = WindowKind::MovableModal, .Visible = false, .Resizeable = false});
    Label = add<StaticText>({.Name = QStringLiteral("Label"), .Left = 18, .Top = 11, .Width = 264, .Height = 21});
    Label->setText(QStringLiteral("Bookmark name:"));
    NameEdit = add<EditField>({.Name = QStringLiteral("NameEdit"), .Left = 16, .Top = 33, .Width = 264, .Height = 22});
    NameEdit->setMultiLine(false);
    NameEdit->setStyled(false);
    NameEdit->setBorder(true);
    ON_EVENT(NameEdit, TextChange);
    Reason = add<StaticText>({.Name = QStringLiteral("Reason"), .Left = 18, .Top = 60, .Width = 264, .Height = 18});
    Reason->setTextFont(QStringLiteral("SmallSystem"));
    ButtonCancel = add<PushButton>({.Name = QStringLiteral("ButtonCancel"), .Left = 115, .Top = 89, .Width = 72,
                                    .Height = 20});
    ButtonCancel->setCaption(QStringLiteral("Cancel"));
    ButtonCancel->setCancel(true);
    ON_EVENT(ButtonCancel, Action);
    ButtonOK = add<PushButton>({.Name = QStringLiteral("ButtonOK"), .Left = 208, .Top = 89, .Width = 72, .Height = 20});
    ButtonOK->setCaption(QStringLiteral("OK"));
    ButtonOK->setDefault(true);
    ON_EVENT(ButtonOK, Action);
}

// The ">" test uses the text as typed, the comparison the trimmed name. With "One", TAB, "Two",
// TAB in gSectionName, " two " is refused as taken.
void NameBookmarkDialog::NameEdit_TextChange()
{
    const QString typed = NameEdit->Text();
    const QString name = typed.trimmed();
    QString why;
    // A ">" would end the code inside the name.
    if (typed.contains(u'>'))
        why = QStringLiteral("A bookmark name cannot contain \">\".");
    bool acceptable = !typed.isEmpty() && why.isEmpty();
    if (acceptable && !gSectionName.isEmpty()) {
        // The entry after the final TAB is empty, so a name of blanks only is refused too.
        for (const QString &taken : gSectionName.split(QChar(9))) {
            if (taken.compare(name, Qt::CaseInsensitive) == 0) {
                acceptable = false;
                // A name of blanks matches the empty last entry; it disables OK without claiming
                // that such a bookmark exists.
                if (!name.isEmpty())
                    why = QStringLiteral("This document has a bookmark of that name already.");
                break;
            }
        }
    }
    ButtonOK->setEnabled(acceptable);
    Reason->setText(why);
}

void NameBookmarkDialog::ButtonOK_Action()
{
    // While OK is disabled, gSectionName must keep the list of taken names, so nothing is stored
    // and the dialog stays open.
    if (!ButtonOK->Enabled())
        return;
    answered_ = true;
    gSectionName = NameEdit->Text().trimmed();
    Close();
}

void NameBookmarkDialog::ButtonCancel_Action()
{
    answered_ = true;
    gSectionName.clear();
    Close();
}

// A window closed without either button counts as cancelled. Otherwise the list of taken names
// would be left behind and read as the new name.
void NameBookmarkDialog::Event_Close()
{
    if (!answered_)
        gSectionName.clear();
}
