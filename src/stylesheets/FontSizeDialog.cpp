/*
 * Runs the modal font size dialog, which trades its values with the caller through the globals
 * gFontSize and gDialogReturn. showFontSizeDialog clears gDialogReturn, shows the window and
 * returns what the buttons or Event_Close left there; Event_Open fills the field from gFontSize,
 * so the caller must set that first. Keys are filtered as they are typed, and enteredSize checks
 * the whole entry when OK is pressed.
 */
#include "src/stylesheets/FontSizeDialog.h"

#include "src/shared/DialogHandOver.h"
#include "src/stylesheets/Stylesheets.h"

#include "platform/ui/Application.h"
#include "platform/ui/EditField.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/KeyMapping.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/SingleWindow.h"
#include "platform/ui/Window.h"
#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"

#include <optional>

namespace {

// What OK makes of the field: 0 for an empty field or one reading 0 (keep the caller's size), the
// size for 1 to 1000, nothing for any other entry. Digits are read one by one, so no length of
// entry can overflow.
std::optional<int> enteredSize(const QString &entry)
{
    qint64 value = 0;
    for (const QChar c : entry) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        // Checked after each digit, so value cannot pass 10009: "1001" goes 1, 10, 100, 1001 and
        // is refused, while "0012" gives 12.
        if (value > FontSizeDialog::kLargestSize)
            return std::nullopt;
    }
    return int(value);
}

} // namespace

FontSizeDialog &FontSizeDialog::get() { return singleWindow<FontSizeDialog>(); }

FontSizeDialog::FontSizeDialog()
{
    applyLayout({.Title = QStringLiteral("Font Size"), .Width = 200, .Height = 120,
                 .Kind = WindowKind::MovableModal, .Visible = false, .Resizeable = false});
    GroupBox1 = add<GroupBox>({.Name = QStringLiteral("GroupBox1"), .Left = 17, .Top = 13, .Width = 169, .Height = 59});
    GroupBox1->setCaption(QStringLiteral("Size:"));
    EditField1 = add<EditField>({.Name = QStringLiteral("EditField1"), .Left = 28, .Top = 40, .Width = 145,
                                 .Height = 22, .Parent = GroupBox1});
    EditField1->setMultiLine(false);
    EditField1->setStyled(false);
    ON_EVENT(EditField1, KeyDown);
    PushButton1 = add<PushButton>({.Name = QStringLiteral("PushButton1"), .Left = 114, .Top = 84, .Width = 72,
                                   .Height = 20});
    PushButton1->setCaption(QStringLiteral("OK"));
    PushButton1->setDefault(true);
    ON_EVENT(PushButton1, Action);
    PushButton2 = add<PushButton>({.Name = QStringLiteral("PushButton2"), .Left = 17, .Top = 84, .Width = 72,
                                   .Height = 20});
    PushButton2->setCaption(QStringLiteral("Cancel"));
    PushButton2->setCancel(true);
    ON_EVENT(PushButton2, Action);
}

void FontSizeDialog::Event_Open()
{
    // A selection of several sizes has none to show.
    const int size = GlobalsModule::gFontSize;
    EditField1->setText(size >= kSmallestSize ? QString::number(size) : QString());
    EditField1->SelectAll();
}

bool FontSizeDialog::EditField1_KeyDown(const QString &key)
{
    // An empty key becomes 0, which matches none of the allowed characters and is refused like a
    // letter.
    const char16_t c = key.isEmpty() ? 0 : key.at(0).unicode();
    if (c == KeyCode::Return || c == KeyCode::Enter || c == KeyCode::Backspace || (c >= u'0' && c <= u'9'))
        return false;
    Beep();
    return true;
}

void FontSizeDialog::PushButton1_Action()
{
    // Trimmed first, because enteredSize refuses spaces: " 12 " is read as 12.
    const std::optional<int> size = enteredSize(EditField1->Text().trimmed());
    if (!size) {
        Beep();
        EditField1->SelectAll();
        return;
    }
    // An entry of 0 or an empty field leaves gFontSize alone but still counts as OK, so the caller
    // sees true with its own size.
    if (*size != 0)
        GlobalsModule::gFontSize = *size;
    // Set before Close, because Event_Close turns gDialogReturn to false while answered_ is still
    // false.
    answered_ = true;
    GlobalsModule::gDialogReturn = true;
    Close();
}

void FontSizeDialog::PushButton2_Action()
{
    answered_ = true;
    GlobalsModule::gDialogReturn = false;
    Close();
}

void FontSizeDialog::Event_Close()
{
    if (!answered_)
        GlobalsModule::gDialogReturn = false;
}

void FontSizeDialog::Event_EnableMenuItems()
{
    // EditField1_KeyDown looks at just the first character of a key, so it is no filter for whole
    // pasted strings; the Paste items are disabled when the window has a menu bar.
    if (std::shared_ptr<MenuBar> bar = Menus::menuBarOf(this)) {
        for (const std::shared_ptr<MenuItem> &item : bar->LookupAll(QStringLiteral("EditPaste")))
            item->setEnabled(false);
    }
}

namespace Stylesheets {

bool showFontSizeDialog()
{
    // Cleared up front so that an earlier dialog's answer cannot be returned.
    GlobalsModule::gDialogReturn = false;
    FontSizeDialog::get().ShowModal();
    return GlobalsModule::gDialogReturn;
}

} // namespace Stylesheets
