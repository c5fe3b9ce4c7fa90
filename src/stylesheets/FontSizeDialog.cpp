#include "src/stylesheets/FontSizeDialog.h"

#include "src/document/docWindow.h"
#include "src/shared/GlobalsModule.h"
#include "src/stylesheets/Stylesheets.h"

#include "platform/ui/Application.h"
#include "platform/ui/EditField.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/StaticText.h"

namespace {

// The size typed, or 0 when it is no whole number from 1 to 999.
int typedSize(const QString &text)
{
    bool ok = false;
    const int size = text.trimmed().toInt(&ok);
    return ok && size >= 1 && size <= 999 ? size : 0;
}

} // namespace

FontSizeDialog &FontSizeDialog::get()
{
    static WindowRef<FontSizeDialog> instance;
    if (!instance.isOpen())
        instance = WindowRef<FontSizeDialog>(newWindow<FontSizeDialog>());
    return *instance.get();
}

FontSizeDialog::FontSizeDialog()
{
    applyLayout({.Title = QStringLiteral("Font Size"), .Width = 220, .Height = 90,
                 .Kind = WindowKind::MovableModal, .Visible = false, .Resizeable = false});
    SizeLabel = add<StaticText>({.Name = QStringLiteral("SizeLabel"), .Left = 16, .Top = 14, .Width = 100, .Height = 20});
    SizeLabel->setText(QStringLiteral("Font size:"));
    SizeField = add<EditField>({.Name = QStringLiteral("SizeField"), .Left = 120, .Top = 12, .Width = 80, .Height = 22});
    SizeField->setMultiLine(false);
    SizeField->setStyled(false);
    ON_EVENT(SizeField, TextChange);
    CancelButton = add<PushButton>({.Name = QStringLiteral("CancelButton"), .Left = 40, .Top = 56, .Width = 72,
                                    .Height = 20});
    CancelButton->setCaption(QStringLiteral("Cancel"));
    CancelButton->setCancel(true);
    ON_EVENT(CancelButton, Action);
    OKButton = add<PushButton>({.Name = QStringLiteral("OKButton"), .Left = 128, .Top = 56, .Width = 72, .Height = 20});
    OKButton->setCaption(QStringLiteral("OK"));
    OKButton->setDefault(true);
    ON_EVENT(OKButton, Action);
    SizeField_TextChange();
}

void FontSizeDialog::SizeField_TextChange()
{
    OKButton->setEnabled(typedSize(SizeField->Text()) > 0);
}

void FontSizeDialog::OKButton_Action()
{
    const int size = typedSize(SizeField->Text());
    if (size == 0)
        return;
    answered_ = true;
    GlobalsModule::gFontSize = size;
    GlobalsModule::gDialogReturn = true;
    Close();
}

void FontSizeDialog::CancelButton_Action()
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

namespace Stylesheets {

bool showFontSizeDialog()
{
    GlobalsModule::gDialogReturn = false;
    FontSizeDialog &dialog = FontSizeDialog::get();
    dialog.SizeField->setText(QString::number(GlobalsModule::gFontSize));
    dialog.SizeField->SelectAll();
    dialog.ShowModal();
    return GlobalsModule::gDialogReturn;
}

void toggleStylePalette(docWindow &doc)
{
    using namespace GlobalsModule;
    // Without the palette window there is nothing to open or close.
    gCurrentDoc = gStylePaletteOpen ? WindowRef<docWindow>() : WindowRef<docWindow>(&doc);
    Beep();
}

} // namespace Stylesheets
