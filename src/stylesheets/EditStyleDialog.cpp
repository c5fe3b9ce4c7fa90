/*
 * Edits the style in gStyle through one modal window and reports the outcome in gDialogReturn.
 * Font, size and key number go into gStyle as soon as they are picked, while name, colour and the
 * three typestyles wait in the controls and theColor until Save. The names and key digits of other
 * styles arrive as TAB-separated text in gDialogString and fKeyList, which the caller fills
 * beforehand. Setting a popup's row from code can raise its Change event, so the flags init,
 * colorOpening_ and keyOpening_ mark such changes as not the user's. Save also updates the current
 * document's default style.
 */
#include "src/stylesheets/EditStyleDialog.h"

#include "src/stylesheets/StyleGlobals.h"
#include "src/stylesheets/Stylesheets.h"

#include "src/document/docWindow.h"
#include "src/shared/AppState.h"
#include "src/shared/ColorList.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/FontMenus.h"
#include "src/shared/PreferenceValues.h"

#include "platform/core/Strings.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/InstalledFonts.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/EditField.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SingleWindow.h"
#include "platform/ui/StaticText.h"

using namespace GlobalsModule;

namespace {

// Row of "Other..." in SizeMenu, right after the six fixed sizes in rows 0 to 5; it must move when
// a size is added to or removed from the constructor's list.
constexpr int kOtherSizeRow = 6;
constexpr int kWidth = 320;
constexpr int kHeight = 322;

} // namespace

editStyleDialog &editStyleDialog::get() { return singleWindow<editStyleDialog>(); }

editStyleDialog::editStyleDialog()
{
    applyLayout({.Title = QStringLiteral("Edit Style"), .Width = kWidth, .Height = kHeight,
                 .Kind = WindowKind::MovableModal, .Visible = false, .Resizeable = false, .CloseButton = false,
                 .MinimizeButton = false});
    auto addLabel = [this](int index, const QString &text, int top, int height) {
        StaticText *l = add<StaticText>(label, {.Name = QStringLiteral("label"), .Index = index, .Left = 13,
                                                .Top = top, .Width = 85, .Height = height});
        l->setText(text);
        l->setTextAlign(2); // right
    };
    addLabel(1, QStringLiteral("Style Name:"), 16, 13);
    nameEdit = add<EditField>({.Name = QStringLiteral("nameEdit"), .Left = 112, .Top = 13, .Width = 192, .Height = 22});
    nameEdit->setMultiLine(false);
    nameEdit->setStyled(false);
    ON_EVENT(nameEdit, Open);
    ON_EVENT(nameEdit, TextChange);
    defaultCheck = add<CheckBox>({.Name = QStringLiteral("defaultCheck"), .Left = 112, .Top = 42, .Width = 190,
                                  .Height = 20});
    defaultCheck->setCaption(QStringLiteral("This is the default style"));
    addLabel(0, QStringLiteral("Font:"), 76, 18);
    FontMenu = add<PopupMenu>({.Name = QStringLiteral("FontMenu"), .Left = 112, .Top = 74, .Width = 192, .Height = 22});
    ON_EVENT(FontMenu, Open);
    ON_EVENT(FontMenu, Change);
    addLabel(2, QStringLiteral("Size:"), 108, 18);
    SizeMenu = add<PopupMenu>({.Name = QStringLiteral("SizeMenu"), .Left = 112, .Top = 105, .Width = 72, .Height = 20});
    SizeMenu->AddRows({QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("14"),
                       QStringLiteral("18"), QStringLiteral("24"), QStringLiteral("Other...")});
    ON_EVENT(SizeMenu, Open);
    ON_EVENT(SizeMenu, Change);
    ON_EVENT(SizeMenu, MouseEnter);
    ON_EVENT(SizeMenu, MouseExit);
    addLabel(3, QStringLiteral("Color:"), 138, 18);
    colorCanvas = add<Canvas>({.Name = QStringLiteral("colorCanvas"), .Left = 112, .Top = 135, .Width = 22, .Height = 22});
    ON_EVENT(colorCanvas, Paint);
    colorPopup = add<PopupMenu>({.Name = QStringLiteral("colorPopup"), .Left = 143, .Top = 136, .Width = 161,
                                 .Height = 20});
    ON_EVENT(colorPopup, Open);
    ON_EVENT(colorPopup, Change);
    addLabel(4, QStringLiteral("Typestyles:"), 167, 18);
    const QStringList flagNames{QStringLiteral("Bold"), QStringLiteral("Italic"), QStringLiteral("Underline")};
    const int lefts[] = {112, 169, 226};
    const int widths[] = {50, 50, 80};
    // The index fixes the meaning of each box: 0 bold, 1 italic, 2 underline. Event_Open and
    // okButton_Action rely on the same numbering.
    for (int i = 0; i < 3; ++i) {
        CheckBox *box = add<CheckBox>(styleBox, {.Name = QStringLiteral("styleBox"), .Index = i, .Left = lefts[i],
                                                 .Top = 166, .Width = widths[i], .Height = 20});
        box->setCaption(flagNames[i]);
    }
    addLabel(5, QStringLiteral("Key Number:"), 200, 18);
    fkeyPopup = add<PopupMenu>({.Name = QStringLiteral("fkeyPopup"), .Left = 112, .Top = 197, .Width = 85, .Height = 20});
    ON_EVENT(fkeyPopup, Change);
    restyleCheck = add<CheckBox>({.Name = QStringLiteral("restyleCheck"), .Left = 112, .Top = 228, .Width = 200,
                                  .Height = 20});
    restyleCheck->setCaption(QStringLiteral("Change the text in this style"));
    restyleCheck->onAction = [this] { showTextInStyle(); };
    restyleCount = add<StaticText>({.Name = QStringLiteral("restyleCount"), .Left = 130, .Top = 249, .Width = 182,
                                    .Height = 14});
    debugText = add<StaticText>({.Name = QStringLiteral("debugText"), .Left = 13, .Top = 289, .Width = 117,
                                 .Height = 13, .Visible = false});
    debugText->setText(QStringLiteral("Label:"));
    cancelButton = add<PushButton>({.Name = QStringLiteral("cancelButton"), .Left = 134, .Top = 282, .Width = 72,
                                    .Height = 20});
    cancelButton->setCaption(QStringLiteral("Cancel"));
    ON_EVENT(cancelButton, Action);
    okButton = add<PushButton>({.Name = QStringLiteral("okButton"), .Left = 232, .Top = 282, .Width = 72, .Height = 20});
    okButton->setCaption(QStringLiteral("Save"));
    okButton->setDefault(true);
    ON_EVENT(okButton, Action);
}

void editStyleDialog::FontMenu_Open()
{
    // A font that is not installed stays the style's font: it is offered after the others.
    FontMenus::fillFonts(*FontMenu, gStyle ? gStyle->textFont : QString());
}

void editStyleDialog::FontMenu_Change()
{
    // A ListIndex of -1 means no font is selected, and the style then keeps the one it has.
    if (gStyle && FontMenu->ListIndex() >= 0)
        gStyle->textFont = FontMenu->Text();
}

void editStyleDialog::SizeMenu_Open()
{
    initSizePopup();
}

// Selects the row that matches the style's size: 12 gives row 2, while 13 matches no row and gives
// "Other...". init stays true until SizeMenu_Change has run, so that showing "Other..." from here
// does not open the font size dialog.
void editStyleDialog::initSizePopup()
{
    init = true;
    int found = -1;
    for (int row = 0; row < kOtherSizeRow; ++row) {
        if (gStyle && SizeMenu->List(row).toInt() == gStyle->textSize)
            found = row;
    }
    const int wanted = found < 0 ? kOtherSizeRow : found;
    if (SizeMenu->ListIndex() == wanted)
        init = false; // no change follows to clear it
    else
        SizeMenu->setListIndex(wanted);
}

void editStyleDialog::SizeMenu_Change()
{
    const int row = SizeMenu->ListIndex();
    // Only a user's choice of "Other..." opens the dialog. gFontSize carries the current size in
    // and the new one out, and the style's size stays as it was when the dialog returns false.
    if (row == kOtherSizeRow && !init && gStyle) {
        gFontSize = gStyle->textSize;
        // The -1 set by SizeMenu_MouseEnter matches neither branch, so clearing the selection
        // leaves the size alone.
        if (Stylesheets::showFontSizeDialog())
            gStyle->textSize = gFontSize;
    } else if (row >= 0 && row < kOtherSizeRow && gStyle) {
        gStyle->textSize = SizeMenu->List(row).toInt();
    }
    init = false;
}

void editStyleDialog::SizeMenu_MouseEnter()
{
    // With "Other..." shown, choosing it again must count as a change.
    if (SizeMenu->ListIndex() == kOtherSizeRow)
        SizeMenu->setListIndex(-1);
}

void editStyleDialog::SizeMenu_MouseExit()
{
    // Still at -1, the user picked nothing after SizeMenu_MouseEnter cleared the row, so the row
    // for the style's size is put back.
    if (SizeMenu->ListIndex() == -1)
        initSizePopup();
}

void editStyleDialog::nameEdit_Open()
{
    nameEdit->setText(gStyle ? gStyle->name : QString());
    // Called directly so that the Save button matches the initial name whether or not setText
    // raises a change.
    nameEdit_TextChange();
}

void editStyleDialog::nameEdit_TextChange()
{
    const QString name = nameEdit->Text();
    okButton->setEnabled(!name.isEmpty() && isOK(name));
}

// Compares the name with each TAB-separated entry of gDialogString, ignoring case: with "Title"
// and "Body" listed, "body" is refused. The list has to leave out the edited style's own name, or
// Save would be disabled for an unchanged name.
bool editStyleDialog::isOK(const QString &name) const
{
    const QStringList taken = gDialogString.split(QChar(9));
    for (const QString &other : taken) {
        if (other.compare(name, Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

void editStyleDialog::colorPopup_Open()
{
    const int count = gColorByName.Count();
    for (int i = 0; i < count; ++i)
        colorPopup->AddRow(returnColorName(i));
    // Comes after the named colours, so its row number equals gColorByName.Count().
    colorPopup->AddRow(QStringLiteral("Custom Color"));
    // Without this flag, selecting the initial row could run chooseColor for a colour the user
    // never picked.
    colorOpening_ = true;
    colorPopup->setListIndex(returnColorMenuItem(gStyle ? gStyle->textColor : Color()));
    colorOpening_ = false;
}

void editStyleDialog::colorPopup_Change()
{
    if (colorOpening_)
        return;
    const int row = colorPopup->ListIndex();
    if (row < 0)
        return;
    // The choice is kept in theColor and shown on the canvas; gStyle receives it only on Save.
    theColor = chooseColor(row, theColor);
    colorCanvas->Refresh();
}

void editStyleDialog::colorCanvas_Paint(Graphics &g)
{
    g.setForeColor(theColor);
    g.FillRect(0, 0, colorCanvas->Width(), colorCanvas->Height());
}

// Rebuilds the key popup from fKeyList and gStyle, so both must be set before the call. Digits
// start at row 2, after "None" and the separator. With 1 and 3 taken and an own key of 4, the
// digit rows begin 0, 2, 4, and row 4 is selected.
void editStyleDialog::buildFkey()
{
    debugText->setText(QString());
    fkeyPopup->DeleteAllRows();
    fkeyPopup->AddRow(QStringLiteral("None"));
    fkeyPopup->AddSeparator();
    QList<int> taken;
    // An empty fKeyList splits into one empty field, which is skipped so that it cannot count as a
    // taken digit.
    for (const QString &field : fKeyList.split(QChar(9)))
        if (!field.isEmpty())
            taken.append(int(Val(field)));
    const int own = gStyle ? gStyle->fkey : -1;
    // Stays -1 for a style without a key, and the popup then opens with no row selected.
    int select = -1;
    for (int d = 0; d <= 9; ++d) {
        if (taken.contains(d))
            continue;
        fkeyPopup->AddRow(QString::number(d));
        if (own == d)
            select = fkeyPopup->ListCount() - 1;
    }
    // A digit another style holds is not offered: "None" is shown, and the style keeps its digit
    // until the user picks a row.
    if (select < 0 && own >= 0 && own <= 9)
        select = 0;
    // Without the flag, showing "None" for a digit that another style holds would run
    // fkeyPopup_Change and overwrite the style's key with -1.
    keyOpening_ = true;
    fkeyPopup->setListIndex(select);
    keyOpening_ = false;
}

void editStyleDialog::fkeyPopup_Change()
{
    if (keyOpening_ || !gStyle)
        return;
    const int row = fkeyPopup->ListIndex();
    // Rows below 2 are "None", the separator and no selection at all; each of them stores -1,
    // meaning no key.
    gStyle->fkey = row < 2 ? -1 : fkeyPopup->List(row).toInt();
}

// Without a value, the check box and its count are hidden and the counts fall back to a default
// TextInStyle, so numbers from an earlier style do not linger.
void editStyleDialog::offerRestyle(std::optional<Stylesheets::TextInStyle> text)
{
    restyleCheck->setVisible(text.has_value());
    restyleCount->setVisible(text.has_value());
    textInStyle_ = text.value_or(Stylesheets::TextInStyle());
    showTextInStyle();
}

void editStyleDialog::showTextInStyle()
{
    // An unticked box and a style that no run uses read the same, since in both cases no text
    // would change.
    if (!restyleCheck->Value() || textInStyle_.runs == 0) {
        restyleCount->setText(QStringLiteral("Changes only the style"));
        return;
    }
    const int runs = textInStyle_.runs, sections = textInStyle_.sections;
    // Each noun follows its own count, as in "Changes 5 runs in 1 section".
    restyleCount->setText(QStringLiteral("Changes %1 %2 in %3 %4")
                              .arg(runs)
                              .arg(runs == 1 ? QStringLiteral("run") : QStringLiteral("runs"))
                              .arg(sections)
                              .arg(sections == 1 ? QStringLiteral("section") : QStringLiteral("sections")));
}

void editStyleDialog::Event_Open()
{
    // Closed in any way but Save, the editor reports a cancel.
    gDialogReturn = false;
    theColor = gStyle ? gStyle->textColor : Color();
    // With no style set, the && yields false and all three boxes are cleared, which also removes
    // values left from an earlier use of the window.
    for (int i = 0; i < 3; ++i)
        styleBox[i]->setValue(gStyle && (i == 0 ? gStyle->bold : i == 1 ? gStyle->italic : gStyle->underline));
    const Screen first(0);
    // Centres the window in the available area of screen 0: a width of 1440 puts the 320 wide
    // window at 560.
    setLeft((first.AvailableWidth() - Width()) / 2);
    setTop((first.AvailableHeight() - Height()) / 2);
    docWindow *doc = gCurrentDoc.get();
    defaultCheck->setValue(doc && gStyle && doc->defaultStyle.compare(gStyle->name, Qt::CaseInsensitive) == 0);
    // Remembered so that Save can tell a box the user unticked from one that was never ticked.
    wasDefaultStyle = defaultCheck->Value();
    restyleCheck->setValue(true);
}

void editStyleDialog::okButton_Action()
{
    // A press that arrives while the button is disabled must not store a name that
    // nameEdit_TextChange turned down.
    if (!okButton->Enabled())
        return;
    if (gStyle) {
        // The name is stored before the default style is set below, so a default style renamed
        // from "Body" to "Text" leaves the document's default as "Text".
        gStyle->name = nameEdit->Text();
        gStyle->textColor = theColor;
        gStyle->bold = styleBox[0]->Value();
        gStyle->italic = styleBox[1]->Value();
        gStyle->underline = styleBox[2]->Value();
    }
    gDialogReturn = true;
    if (docWindow *doc = gCurrentDoc.get()) {
        // Ticked, the document's default becomes this style; unticked after being ticked, it is
        // emptied; never ticked, another style's default stays untouched.
        if (defaultCheck->Value())
            doc->defaultStyle = gStyle ? gStyle->name : QString();
        else if (wasDefaultStyle)
            doc->defaultStyle = QString();
    }
    Close();
}

void editStyleDialog::cancelButton_Action()
{
    // Nothing in gStyle is rolled back here: a font, size or key already picked remains in it, and
    // gDialogReturn is what tells the caller of the cancel.
    gDialogReturn = false;
    Close();
}
