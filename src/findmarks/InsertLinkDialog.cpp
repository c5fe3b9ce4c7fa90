/*
 * Lays out a dialog for choosing a section and one of two tag kinds, and hands the answer over in
 * gDialogString. The constructor creates the controls and ties their Action events to the methods
 * below. OK writes a letter for the kind, a tab and the popup's text; Cancel leaves the string
 * empty. Both set the string before they close the window, so whoever showed the dialog reads the
 * answer from there afterwards.
 */
#include "src/findmarks/InsertLinkDialog.h"

#include "src/shared/DialogHandOver.h"

#include "platform/ui/GroupBox.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/SingleWindow.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/Window.h"

InsertLinkDialog &InsertLinkDialog::get() { return singleWindow<InsertLinkDialog>(); }

InsertLinkDialog::InsertLinkDialog()
{
    // Wide enough for the whole title beside the window manager's buttons.
    applyLayout({.Title = QStringLiteral("Insert Section or Link Tag"), .Width = 330, .Height = 186,
                 .Kind = WindowKind::MovableModal, .Visible = false, .Resizeable = false});
    // Created before the popup, label and radio buttons, which name it as their Parent.
    GroupBox1 = add<GroupBox>({.Name = QStringLiteral("GroupBox1"), .Left = 13, .Top = 16, .Width = 304, .Height = 115});
    GroupBox1->setCaption(QStringLiteral("Select a Section:"));
    listPopup = add<PopupMenu>({.Name = QStringLiteral("listPopup"), .Left = 28, .Top = 44, .Width = 266, .Height = 22,
                                .Parent = GroupBox1});
    StaticText1 = add<StaticText>({.Name = QStringLiteral("StaticText1"), .Left = 28, .Top = 89, .Width = 60,
                                   .Height = 13, .Parent = GroupBox1});
    StaticText1->setText(QStringLiteral("Insert:"));
    StaticText1->setTextFont(QStringLiteral("SmallSystem"));
    insertRadio = add<RadioButton>({.Name = QStringLiteral("insertRadio"), .Left = 98, .Top = 75, .Width = 80,
                                    .Height = 20, .Parent = GroupBox1});
    insertRadio->setCaption(QStringLiteral("Insert tag"));
    ON_EVENT(insertRadio, Action);
    linkRadio = add<RadioButton>({.Name = QStringLiteral("linkRadio"), .Left = 98, .Top = 101, .Width = 80,
                                  .Height = 20, .Parent = GroupBox1});
    linkRadio->setCaption(QStringLiteral("Link tag"));
    ON_EVENT(linkRadio, Action);
    PushButton2 = add<PushButton>({.Name = QStringLiteral("PushButton2"), .Left = 159, .Top = 146, .Width = 72,
                                   .Height = 20});
    PushButton2->setCaption(QStringLiteral("Cancel"));
    PushButton2->setCancel(true);
    ON_EVENT(PushButton2, Action);
    PushButton1 = add<PushButton>({.Name = QStringLiteral("PushButton1"), .Left = 245, .Top = 146, .Width = 72,
                                   .Height = 20});
    PushButton1->setCaption(QStringLiteral("OK"));
    PushButton1->setDefault(true);
    ON_EVENT(PushButton1, Action);
}

// The two radio buttons are one group: choosing one clears the other.
void InsertLinkDialog::insertRadio_Action()
{
    // Acts only when this button was turned on. Without the test, turning it off would clear the
    // other one too and leave neither chosen.
    if (insertRadio->Value())
        linkRadio->setValue(false);
}

void InsertLinkDialog::linkRadio_Action()
{
    if (linkRadio->Value())
        insertRadio->setValue(false);
}

void InsertLinkDialog::PushButton1_Action()
{
    // With "Insert tag" on and "Harbour" in the popup this gives "T", tab, "Harbour". Any other
    // state of the buttons gives "F", so linkRadio itself is not asked.
    GlobalsModule::gDialogString = QString(insertRadio->Value() ? QStringLiteral("T") : QStringLiteral("F"))
                                   + QChar(9) + listPopup->Text();
    Close();
}

void InsertLinkDialog::PushButton2_Action()
{
    // An empty string can only mean Cancel, since an answer from OK holds at least the letter and
    // the tab. Clearing it also keeps an earlier answer from being taken for this one.
    GlobalsModule::gDialogString.clear();
    Close();
}
