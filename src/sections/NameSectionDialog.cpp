/*
 * Builds a small modal window that takes one line of text as a section name and hands it back
 * through gSectionName. The constructor lays out the controls with OK disabled, and
 * NameEdit_TextChange then sets OK from what nameAcceptable says about the typed text. theSections
 * has to be filled before the text is set, because the check compares against it. OK and Cancel
 * both write gSectionName and set answered_ before closing, so Event_Close can tell an answer from
 * a window closed some other way.
 */
#include "src/sections/NameSectionDialog.h"

#include "src/shared/DialogHandOver.h"

#include "platform/ui/EditField.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/SingleWindow.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/Window.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

NameSectionDialog &NameSectionDialog::get() { return singleWindow<NameSectionDialog>(); }

NameSectionDialog::NameSectionDialog()
{
    applyLayout({.Title = QStringLiteral("Add Section"), .Width = 300, .Height = 100,
                 .Kind = WindowKind::MovableModal, .Visible = false, .Resizeable = false});
    StaticText *label = add(Label, {.Name = QStringLiteral("Label"), .Index = 0, .Left = 18, .Top = 10,
                                    .Width = 266, .Height = 21});
    label->setText(QStringLiteral("New section name:"));
    NameEdit = add<EditField>({.Name = QStringLiteral("NameEdit"), .Left = 16, .Top = 33, .Width = 266, .Height = 22});
    NameEdit->setMultiLine(false);
    NameEdit->setStyled(false);
    ON_EVENT(NameEdit, TextChange);
    ButtonCancel = add<PushButton>({.Name = QStringLiteral("ButtonCancel"), .Left = 117, .Top = 67, .Width = 72,
                                    .Height = 20});
    ButtonCancel->setCaption(QStringLiteral("Cancel"));
    ButtonCancel->setCancel(true);
    ON_EVENT(ButtonCancel, Action);
    ButtonOK = add<PushButton>({.Name = QStringLiteral("ButtonOK"), .Left = 211, .Top = 67, .Width = 72, .Height = 20});
    ButtonOK->setCaption(QStringLiteral("OK"));
    ButtonOK->setDefault(true);
    // The field starts empty, and an empty name is not acceptable.
    ButtonOK->setEnabled(false);
    ON_EVENT(ButtonOK, Action);
    Menus::addMenuHandler(*this, QStringLiteral("EditSelectAll"), Menus::PlainHandler([this] { return _EditSelectAll_Action(); }));
}

void NameSectionDialog::init()
{
    NameEdit->setText(GlobalsModule::gSectionName);
    NameEdit->SelectAll();
    // Called directly, so OK fits the new text without relying on setText to raise TextChange.
    NameEdit_TextChange();
}

bool NameSectionDialog::nameAcceptable(const QString &typed) const
{
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return false;
    // Starts at 1 because element 0 is a placeholder. With "Intro" taken, " intro " is trimmed,
    // matches and is refused.
    for (int i = 1; i < theSections.size(); ++i) {
        if (theSections[i].compare(name, Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

void NameSectionDialog::NameEdit_TextChange()
{
    ButtonOK->setEnabled(nameAcceptable(NameEdit->Text()));
}

void NameSectionDialog::ButtonOK_Action()
{
    // A disabled OK takes no answer, whatever presses it.
    if (!ButtonOK->Enabled())
        return;
    // Must be set before Close, or Event_Close would wipe the name stored below.
    answered_ = true;
    GlobalsModule::gSectionName = NameEdit->Text().trimmed();
    Close();
}

void NameSectionDialog::ButtonCancel_Action()
{
    answered_ = true;
    GlobalsModule::gSectionName.clear();
    Close();
}

void NameSectionDialog::Event_Close()
{
    if (!answered_)
        GlobalsModule::gSectionName.clear();
}

void NameSectionDialog::Event_EnableMenuItems()
{
    std::shared_ptr<MenuBar> bar = Menus::menuBarOf(this);
    if (!bar)
        return;
    // With 5 characters in the field, the item is on while 0 to 4 are selected and off at 5.
    if (std::shared_ptr<MenuItem> item = bar->Lookup(QStringLiteral("EditSelectAll")))
        item->setEnabled(!NameEdit->Text().isEmpty() && NameEdit->SelLength() < NameEdit->Text().size());
}

bool NameSectionDialog::_EditSelectAll_Action()
{
    NameEdit->SelectAll();
    return true;
}
