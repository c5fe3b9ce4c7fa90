/*
 * Builds the modal settings dialog, fills it from shared transfer properties and writes them back
 * only when Save accepts every value. Event_Open copies the properties into the controls, the
 * handlers then work on those controls and on tempColor, and ButtonOK_Action checks the ranges
 * before storing anything. The header and footer are the exception: their editor changes the
 * shared pair directly, so a backup taken at opening stands ready to be copied back. The caller
 * must set the properties before asking for the dialog and read gDialogReturn once it has closed.
 */
#include "src/document_settings/documentPrefs.h"

#include "src/document/records/PrintGlobals.h"
#include "src/document_settings/DocumentSettings.h"
#include "src/document_settings/HeadFootDialog.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/HoverHelp.h"
#include "src/shared/MarginUnits.h"
#include "src/shared/PreferenceValues.h"

#include "platform/core/Strings.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/EditField.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/KeyMapping.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/TabPanel.h"
#include "platform/ui/Window.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/dialogs/SelectColor.h"

#include <cmath>

using namespace GlobalsModule;

namespace {

// The one dialog that get and openDialog share. Both ask isOpen before using it, so a dialog that
// has been closed is never handed out again.
WindowRef<documentPrefs> gInstance;

// A margin as Save stores it: the points of the value shown (inches or centimetres), snapped to
// the nearest millionth of a point. The value is shown in the shortest form that reads back
// exactly, so an unchanged field gives back the points it was opened with, whole or not.
double marginPoints(double shown)
{
    // With inches shown, 1.1 becomes about 79.2 points; times 1e6 and rounded that is 79200000,
    // and dividing gives 79.2 without the tail of digits that binary multiplication can leave.
    return std::round(MarginUnits::toPoints(shown) * 1e6) / 1e6;
}

// The number read from a field: its leading number, 0 when it starts with none.
double fieldNumber(const EditField *field) { return MarginUnits::parse(field->Text()); }

// The margins in the order of gPrintMargins' fields and of the MarginEdit members.
double *marginField(int i)
{
    // The pointer leads to the live property, so Event_Open reads through it and ButtonOK_Action
    // writes through it. Callers must stay within 0 to 3, because the default case answers any
    // other index with the bottom margin.
    switch (i) {
    case 0: return &gPrintMargins.left;
    case 1: return &gPrintMargins.right;
    case 2: return &gPrintMargins.top;
    default: return &gPrintMargins.bottom;
    }
}

// The key filter of a number field: true consumes the key. Tab, Backspace, the digits and the
// field's one extra character (the margins' "." or the auto-resize amount's "-") go through, and
// so do Command shortcuts (paste, undo and select all work as usual) and Return, Enter and Escape,
// which press the dialog's Save and Don't Save buttons. The filter looks at the key alone, never
// at the text.
bool numberFieldConsumes(const QString &key, QChar extra)
{
    // This test has to come first: the V of a paste shortcut is no digit, so the last line would
    // consume it.
    if (Keyboard::AsyncCommandKey())
        return false;
    const int code = Asc(key);
    if (code == KeyCode::Return || code == KeyCode::Enter || code == KeyCode::Escape)
        return false;
    // The extra character is compared with the whole key, so each field accepts only its own: "."
    // passes in a margin but is consumed in the auto-resize field.
    if (code == KeyCode::Tab || key == QString(extra) || code == KeyCode::Backspace)
        return false;
    // Codes 48 to 57 are the digits: "5" is 53 and passes, "a" is 97 and is consumed.
    return code < '0' || code > '9';
}

} // namespace

documentPrefs &documentPrefs::get()
{
    // Calling get while the dialog is open returns the same window with whatever has been typed so
    // far; a new one starts again from the transfer properties.
    if (!gInstance.isOpen())
        gInstance = WindowRef<documentPrefs>(newWindow<documentPrefs>());
    return *gInstance.get();
}

documentPrefs *documentPrefs::openDialog() { return gInstance.isOpen() ? gInstance.get() : nullptr; }

// Creates the controls and connects their handlers; the stored settings come later, in Event_Open.
// A container must be added before the controls inside it, because each child takes its parent's
// pointer at that moment and the members are nullptr until then.
documentPrefs::documentPrefs()
{
    // The window starts hidden because the caller shows it modally. Without a close box, it is
    // left through Save or Don't Save, which both set gDialogReturn.
    applyLayout({.Title = QStringLiteral("Document Settings"), .Width = 600, .Height = 420,
                 .MinWidth = 64, .MinHeight = 64, .MaxWidth = 32000, .MaxHeight = 32000,
                 .Kind = WindowKind::MovableModal, .Visible = false, .Resizeable = false,
                 .CloseButton = false, .MinimizeButton = false});

    GroupBox *frame = add(nullGroup, {.Name = QStringLiteral("nullGroup"), .Index = 0, .Left = 17, .Top = 335,
                                      .Width = 373, .Height = 62});
    frame->setTextFont(QStringLiteral("Geneva"));
    frame->setTextSize(10);

    TabPanel1 = add<TabPanel>({.Name = QStringLiteral("TabPanel1"), .Left = 17, .Top = 14, .Width = 565, .Height = 314});
    TabPanel1->setCaptions({QStringLiteral("General"), QStringLiteral("Printing")});
    ON_EVENT(TabPanel1, MouseExit);
    ON_EVENT(TabPanel1, MouseEnter);

    // The help area lies over the frame made above, which is kept as its parent. It draws nothing
    // by itself: its Paint handler puts helpText on it.
    hotHelp = add<Canvas>({.Name = QStringLiteral("hotHelp"), .Left = 23, .Top = 338, .Width = 361, .Height = 59,
                           .Parent = frame});
    ON_EVENT(hotHelp, MouseExit);
    ON_EVENT(hotHelp, MouseEnter);
    ON_EVENT(hotHelp, Paint);

    ButtonOK = add<PushButton>({.Name = QStringLiteral("ButtonOK"), .Left = 512, .Top = 377, .Width = 72, .Height = 20});
    ButtonOK->setCaption(QStringLiteral("Save"));
    ButtonOK->setDefault(true);
    ON_EVENT(ButtonOK, MouseExit);
    ON_EVENT(ButtonOK, MouseEnter);
    ON_EVENT(ButtonOK, Action);

    ButtonCancel = add<PushButton>({.Name = QStringLiteral("ButtonCancel"), .Left = 409, .Top = 377, .Width = 90,
                                    .Height = 20});
    ButtonCancel->setCaption(QStringLiteral("Don't Save"));
    ButtonCancel->setCancel(true);
    ON_EVENT(ButtonCancel, MouseEnter);
    ON_EVENT(ButtonCancel, MouseExit);
    ON_EVENT(ButtonCancel, Action);

    // Page 2, "Printing".
    printGroupBox = add<GroupBox>({.Name = QStringLiteral("printGroupBox"), .Left = 30, .Top = 58, .Width = 194,
                                   .Height = 123, .Parent = TabPanel1, .PanelIndex = 1});
    printGroupBox->setCaption(QStringLiteral("Header/Footer"));
    ON_EVENT(printGroupBox, MouseExit);
    ON_EVENT(printGroupBox, MouseEnter);

    MarginGroupBox = add<GroupBox>({.Name = QStringLiteral("MarginGroupBox"), .Left = 240, .Top = 58, .Width = 250,
                                    .Height = 90, .Parent = TabPanel1, .PanelIndex = 1});
    MarginGroupBox->setCaption(QStringLiteral("Margins"));
    ON_EVENT(MarginGroupBox, MouseEnter);
    ON_EVENT(MarginGroupBox, MouseExit);

    // The index is what ties a field to its margin, through marginField, so it must follow that
    // function's order whatever the position on screen. Positions count from the window, not from
    // the group box: 279 would lie outside a group only 250 wide, but falls inside one that starts
    // at 240.
    auto addMarginEdit = [this](int index, int left, int top) {
        EditField *field = add(MarginEdit, {.Name = QStringLiteral("MarginEdit"), .Index = index, .Left = left,
                                            .Top = top, .Width = 58, .Height = 22, .Parent = MarginGroupBox});
        field->setMultiLine(false);
        field->setStyled(false);
        field->setScrollbarVertical(false);
        field->setTextFont(QStringLiteral("System"));
        field->setTextSize(0);
        ON_ARRAY_EVENT(MarginEdit, index, KeyDown);
        ON_ARRAY_EVENT(MarginEdit, index, TextChange);
    };
    auto addLabel = [this](int index, const QString &text, int left, int top, int width, int align, Control *parent) {
        StaticText *label = add(Label, {.Name = QStringLiteral("Label"), .Index = index, .Left = left, .Top = top,
                                        .Width = width, .Height = 16, .Parent = parent});
        label->setText(text);
        label->setTextFont(QStringLiteral("SmallSystem"));
        label->setTextAlign(align);
    };
    // Room for the whole unit sign ("cm") beside each field, inside the group's frame.
    addMarginEdit(0, 279, 82);
    addLabel(0, QStringLiteral("Left:"), 249, 85, 25, StaticText::AlignRight, MarginGroupBox);
    // Index 2 is the top margin although this field is made second: the fields are created column
    // by column, while the indexes run left, right, top, bottom.
    addMarginEdit(2, 279, 115);
    addLabel(1, QStringLiteral("Top:"), 249, 118, 25, StaticText::AlignRight, MarginGroupBox);
    addMarginEdit(1, 404, 82);
    addLabel(2, QStringLiteral("Right:"), 356, 85, 44, StaticText::AlignRight, MarginGroupBox);
    addMarginEdit(3, 404, 115);
    addLabel(3, QStringLiteral("Bottom:"), 356, 118, 44, StaticText::AlignRight, MarginGroupBox);
    // The left fields end at 279 + 58 = 337, so their signs start at 340. The right fields end at
    // 462 and their signs run from 465 to 487, just inside the group's edge at 490.
    addLabel(4, MarginUnits::sign(), 340, 85, 22, StaticText::AlignLeft, MarginGroupBox);
    addLabel(5, MarginUnits::sign(), 465, 85, 22, StaticText::AlignLeft, MarginGroupBox);
    addLabel(6, MarginUnits::sign(), 340, 118, 22, StaticText::AlignLeft, MarginGroupBox);
    addLabel(7, MarginUnits::sign(), 465, 118, 22, StaticText::AlignLeft, MarginGroupBox);

    // A direct child of the tab panel names its page with PanelIndex, 1 being "Printing". Controls
    // placed in a group box name only the group, which carries the page.
    CheckAutoResize = add<CheckBox>({.Name = QStringLiteral("CheckAutoResize"), .Left = 40, .Top = 222, .Width = 90,
                                     .Height = 20, .Parent = TabPanel1, .PanelIndex = 1});
    CheckAutoResize->setCaption(QStringLiteral("Auto-Resize:"));
    CheckAutoResize->setTextFont(QStringLiteral("SmallSystem"));
    ON_EVENT(CheckAutoResize, MouseEnter);
    ON_EVENT(CheckAutoResize, MouseExit);

    CheckSectionNewPage = add<CheckBox>({.Name = QStringLiteral("CheckSectionNewPage"), .Left = 40, .Top = 248,
                                         .Width = 200, .Height = 20, .Parent = TabPanel1, .PanelIndex = 1});
    CheckSectionNewPage->setCaption(QStringLiteral("Sections Start On New Page"));
    CheckSectionNewPage->setTextFont(QStringLiteral("SmallSystem"));
    ON_EVENT(CheckSectionNewPage, MouseExit);
    ON_EVENT(CheckSectionNewPage, MouseEnter);

    GroupBox1 = add<GroupBox>({.Name = QStringLiteral("GroupBox1"), .Left = 30, .Top = 198, .Width = 376, .Height = 80,
                               .Parent = TabPanel1, .PanelIndex = 1});
    GroupBox1->setCaption(QStringLiteral("Printing Options"));

    // This field belongs to CheckAutoResize: its content is checked and stored only while that box
    // is ticked.
    AutoResizeEdit = add<EditField>({.Name = QStringLiteral("AutoResizeEdit"), .Left = 134, .Top = 221, .Width = 50,
                                     .Height = 22, .Parent = GroupBox1});
    AutoResizeEdit->setMultiLine(false);
    AutoResizeEdit->setStyled(false);
    AutoResizeEdit->setScrollbarVertical(false);
    AutoResizeEdit->setTextFont(QStringLiteral("System"));
    AutoResizeEdit->setTextSize(0);
    ON_EVENT(AutoResizeEdit, KeyDown);

    addLabel(13, QStringLiteral("pts"), 190, 223, 20, StaticText::AlignLeft, GroupBox1);

    EditHeadFootButton = add<PushButton>({.Name = QStringLiteral("EditHeadFootButton"), .Left = 44, .Top = 89,
                                          .Width = 165, .Height = 20, .Parent = printGroupBox});
    EditHeadFootButton->setCaption(QStringLiteral("Edit Header/Footer..."));
    ON_EVENT(EditHeadFootButton, MouseEnter);
    ON_EVENT(EditHeadFootButton, MouseExit);
    ON_EVENT(EditHeadFootButton, Action);

    CheckUseHeader = add<CheckBox>({.Name = QStringLiteral("CheckUseHeader"), .Left = 43, .Top = 121, .Width = 100,
                                    .Height = 20, .Parent = printGroupBox});
    CheckUseHeader->setCaption(QStringLiteral("Use Header"));
    CheckUseHeader->setTextFont(QStringLiteral("SmallSystem"));
    CheckUseFooter = add<CheckBox>({.Name = QStringLiteral("CheckUseFooter"), .Left = 43, .Top = 147, .Width = 100,
                                    .Height = 20, .Parent = printGroupBox});
    CheckUseFooter->setCaption(QStringLiteral("Use Footer"));
    CheckUseFooter->setTextFont(QStringLiteral("SmallSystem"));

    addLabel(14, QStringLiteral("Line Spacing:"), 249, 225, 70, StaticText::AlignLeft, GroupBox1);

    PopupLineSpacing = add<PopupMenu>({.Name = QStringLiteral("PopupLineSpacing"), .Left = 325, .Top = 224,
                                       .Width = 65, .Height = 20, .Parent = GroupBox1});
    // The rows must stay in step with lineSpacingFactors, since opening and saving translate
    // between them by position alone. Another row would also need another factor and a higher
    // limit than the 4 written in Event_Open and ButtonOK_Action.
    PopupLineSpacing->AddRows({QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2"), QStringLiteral("3")});
    // Row 0 remains selected when Event_Open finds no factor equal to the stored leading.
    PopupLineSpacing->setListIndex(0);
    ON_EVENT(PopupLineSpacing, MouseEnter);
    ON_EVENT(PopupLineSpacing, MouseExit);
    ON_EVENT(PopupLineSpacing, Change);

    // Page 1, "General".
    GroupBox3 = add<GroupBox>({.Name = QStringLiteral("GroupBox3"), .Left = 30, .Top = 58, .Width = 305, .Height = 95,
                               .Parent = TabPanel1, .PanelIndex = 0});
    GroupBox3->setCaption(QStringLiteral("Text Background"));

    StaticText2 = add<StaticText>({.Name = QStringLiteral("StaticText2"), .Left = 41, .Top = 85, .Width = 213,
                                   .Height = 59, .Parent = GroupBox3});
    StaticText2->setText(QStringLiteral("Click to select a text background color for this document. You set the "
                                        "text color via the Default Style in the Stylesheet Palette."));
    StaticText2->setTextFont(QStringLiteral("SmallSystem"));
    StaticText2->setMultiline(true);

    bgColorCanvas = add<Canvas>({.Name = QStringLiteral("bgColorCanvas"), .Left = 271, .Top = 86, .Width = 48,
                                 .Height = 48, .Parent = GroupBox3});
    ON_EVENT(bgColorCanvas, MouseUp);
    ON_EVENT(bgColorCanvas, MouseDown);
    ON_EVENT(bgColorCanvas, Open);
    ON_EVENT(bgColorCanvas, Paint);
}

// --- Hover help.

void documentPrefs::TabPanel1_MouseExit() { HoverHelp::blank(*this, helpText); }
// The hover handlers work in pairs: entering hands HoverHelp a text, leaving blanks it. All of
// them pass the same helpText, the string that hotHelp_Paint draws.
void documentPrefs::TabPanel1_MouseEnter()
{
    HoverHelp::show(*this, helpText,
                    QStringLiteral("The tab panel allows you to choose between several sets of Preferences. Click "
                                   "the tab name to switch between sets."));
}
void documentPrefs::hotHelp_MouseExit() { HoverHelp::blank(*this, helpText); }
// Pointing at the help area itself brings back the general hint that Event_Open sets at the start.
void documentPrefs::hotHelp_MouseEnter() { HoverHelp::show(*this, helpText, HoverHelp::PointAtItems); }
void documentPrefs::hotHelp_Paint(Graphics &g) { HoverHelp::paint(g, helpText); }
void documentPrefs::ButtonOK_MouseExit() { HoverHelp::blank(*this, helpText); }
void documentPrefs::ButtonOK_MouseEnter()
{
    HoverHelp::show(*this, helpText, QStringLiteral("Save all changes made within this dialog."));
}
void documentPrefs::ButtonCancel_MouseEnter()
{
    HoverHelp::show(*this, helpText, QStringLiteral("Don't save any changes made within this dialog."));
}
void documentPrefs::ButtonCancel_MouseExit() { HoverHelp::blank(*this, helpText); }
void documentPrefs::printGroupBox_MouseExit() { HoverHelp::blank(*this, helpText); }
void documentPrefs::printGroupBox_MouseEnter()
{
    HoverHelp::show(*this, helpText, QStringLiteral("Set options for the header used when printing."));
}
void documentPrefs::MarginGroupBox_MouseEnter()
{
    HoverHelp::show(*this, helpText,
                    QStringLiteral("Define the top, left, right, and bottom margins used for printing your document."));
}
void documentPrefs::MarginGroupBox_MouseExit() { HoverHelp::blank(*this, helpText); }
void documentPrefs::CheckAutoResize_MouseEnter()
{
    HoverHelp::show(*this, helpText,
                    QStringLiteral("This will resize ALL text at print time (i.e. with -2 as the value, 14 point text "
                                   "would print as 12). Useful for editing text at a larger size. Note:  does not "
                                   "affect headers and footers."));
}
void documentPrefs::CheckAutoResize_MouseExit() { HoverHelp::blank(*this, helpText); }
void documentPrefs::CheckSectionNewPage_MouseExit() { HoverHelp::blank(*this, helpText); }
void documentPrefs::CheckSectionNewPage_MouseEnter()
{
    HoverHelp::show(*this, helpText, QStringLiteral("Enable this to ensure all Sections start on a fresh page."));
}
void documentPrefs::EditHeadFootButton_MouseEnter()
{
    HoverHelp::show(*this, helpText,
                    QStringLiteral("Brings up the Edit Header/Footer dialog box so you can customize your settings."));
}
void documentPrefs::EditHeadFootButton_MouseExit() { HoverHelp::blank(*this, helpText); }
void documentPrefs::PopupLineSpacing_MouseEnter()
{
    HoverHelp::show(*this, helpText,
                    QStringLiteral("Sets the line spacing (leading) for the entire document (i.e. 2 = double space)."));
}
void documentPrefs::PopupLineSpacing_MouseExit() { HoverHelp::blank(*this, helpText); }

// Returning true consumes the key. Other keys give false, and so does a Tab without the Command
// key.
bool documentPrefs::Event_KeyDown(const QString &key)
{
    if (Asc(key) != KeyCode::Tab || !Keyboard::AsyncCommandKey())
        return false;
    const int pages = TabPanel1->PanelCount();
    // Going back adds pages - 1 instead of subtracting 1, so the sum never turns negative: with 3
    // pages, back from page 0 is (0 + 2) % 3 = 2. The test for pages keeps the remainder from
    // dividing by zero.
    if (pages > 0)
        TabPanel1->setValue((TabPanel1->Value() + (Keyboard::AsyncShiftKey() ? pages - 1 : 1)) % pages);
    return true;
}

// --- Number fields.

bool documentPrefs::MarginEdit_KeyDown(int, const QString &key) { return numberFieldConsumes(key, QLatin1Char('.')); }

// The minus sign is let through because negative amounts shrink the text. A decimal point can
// still arrive by pasting, which is why the amount is truncated when it is checked and stored.
bool documentPrefs::AutoResizeEdit_KeyDown(const QString &key) { return numberFieldConsumes(key, QLatin1Char('-')); }

// --- The colour swatch.

bool documentPrefs::bgColorCanvas_MouseDown(int, int) { return true; }

void documentPrefs::bgColorCanvas_MouseUp(int, int)
{
    // The picker works on a copy, so cancelling it leaves the swatch as it was. A chosen colour
    // goes to tempColor only; gReturnColor waits for Save.
    Color chosen = tempColor;
    if (SelectColor(chosen, QStringLiteral("Select a new text background color"))) {
        tempColor = chosen;
        bgColorCanvas->Refresh(true);
    }
}

void documentPrefs::bgColorCanvas_Open()
{
    // Takes the document's colour as the starting point, so gReturnColor must be set before the
    // dialog opens. Otherwise the swatch shows, and Save stores, an outdated colour.
    tempColor = gReturnColor;
    bgColorCanvas->Refresh(true);
}

void documentPrefs::bgColorCanvas_Paint(Graphics &g)
{
    const int w = bgColorCanvas->Width();
    const int h = bgColorCanvas->Height();
    // The fill comes first, since it would cover anything drawn before it. The sample word then
    // appears once in black and once in white, showing how both extremes read on the chosen
    // background.
    g.setForeColor(tempColor);
    g.FillRoundRect(0, 0, w, h, 10, 10);
    g.setForeColor(Color(0, 0, 0));
    g.DrawString(QStringLiteral("text"), 10, 20, 0, false);
    g.setForeColor(Color(255, 255, 255));
    g.DrawString(QStringLiteral("text"), 10, 40, 0, false);
    g.setForeColor(Color(0, 0, 0));
    // One less each way keeps the outline's right and bottom edges on the canvas: 47 by 47 on a
    // canvas of 48 by 48.
    g.DrawRoundRect(0, 0, w - 1, h - 1, 10, 10);
}

// --- Opening, Save, Don't Save.

void documentPrefs::Event_Open()
{
    // Starts as false so that nothing counts as saved until ButtonOK_Action has stored the values.
    gDialogReturn = false;
    // The backup gets fresh records of its own before backupHeader copies the current header and
    // footer into them.
    headerBackup = {pSnippetClass(), pSnippetClass()};
    backupHeader();
    for (int i = 0; i < 4; ++i)
        MarginEdit[i]->setText(MarginUnits::format(MarginUnits::fromPoints(*marginField(i))));
    for (int row = 0; row < 4; ++row) {
        // The exact comparison works because Save stores these very constants, so a leading chosen
        // here is found again without a tolerance.
        if (PrintGlobals::gTheLeading == lineSpacingFactors[row]) {
            PopupLineSpacing->setListIndex(row);
            break;
        }
    }
    // There is no separate on/off setting: an amount of 0 means off. Ticking the box and saving 0
    // therefore shows it cleared at the next opening.
    CheckAutoResize->setValue(gAutoReduce != 0);
    AutoResizeEdit->setText(Str(gAutoReduce));
    CheckUseHeader->setValue(gUseHeader);
    CheckUseFooter->setValue(gUseFooter);
    CheckSectionNewPage->setValue(gNewPageForSection);
    helpText = HoverHelp::PointAtItems;
}

// Reads the controls and changes nothing, so Save can call it before touching any property. It
// stops at the first problem, margins before auto-resize, and so reports one message at a time.
QString documentPrefs::rangeProblem() const
{
    for (int i = 0; i < 4; ++i) {
        const double shown = fieldNumber(MarginEdit[i]);
        // Written as a negated "in range" so that a value that is not a number is refused too, as
        // every comparison with it is false. An empty field reads as 0 and passes.
        if (!(shown >= 0 && shown <= MarginUnits::largest()))
            return MarginUnits::rangeMessage();
    }
    // With the box cleared, Save stores 0 whatever the field holds, so a leftover number there
    // must not block it.
    if (CheckAutoResize->Value()) {
        // Truncated exactly as Save does it, so the value tested is the value stored: 100.9 counts
        // as 100 and passes, 101 is refused.
        const double amount = std::trunc(fieldNumber(AutoResizeEdit));
        if (!(amount >= -maxAutoResize && amount <= maxAutoResize))
            return QStringLiteral("The Auto-Resize amount must be between -100 and 100 points.");
    }
    return QString();
}

void documentPrefs::ButtonOK_Action()
{
    // Everything is checked before the first assignment. A refused Save thus leaves all the
    // properties as they were and the dialog open for correction.
    const QString problem = rangeProblem();
    if (!problem.isEmpty()) {
        MsgBox(problem);
        return;
    }
    gReturnColor = tempColor;
    for (int i = 0; i < 4; ++i)
        *marginField(i) = marginPoints(fieldNumber(MarginEdit[i]));
    const int row = PopupLineSpacing->ListIndex();
    // Guards the array against a pop-up with no row selected; the leading then keeps its value.
    if (row >= 0 && row < 4)
        PrintGlobals::gTheLeading = lineSpacingFactors[row];
    // The conversion to int relies on rangeProblem having limited the amount to -100 to 100. The
    // fraction is dropped toward zero, so -2.7 becomes -2.
    gAutoReduce = CheckAutoResize->Value() ? int(std::trunc(fieldNumber(AutoResizeEdit))) : 0;
    gNewPageForSection = CheckSectionNewPage->Value();
    gUseHeader = CheckUseHeader->Value();
    gUseFooter = CheckUseFooter->Value();
    // Set once all values are stored and before Close, so the caller finds the answer ready when
    // the modal call returns.
    gDialogReturn = true;
    Close();
}

void documentPrefs::ButtonCancel_Action()
{
    // Must be set here although Event_Open cleared it: the header and footer editor answers
    // through the same flag, which may still be true from an edit that was accepted.
    gDialogReturn = false;
    Close();
}

// --- The header and footer editor and the backup of the pair it edits.

void documentPrefs::EditHeadFootButton_Action()
{
    HeadFootDialog &editor = HeadFootDialog::get();
    editor.ShowModal();
    // The editor reports through gDialogReturn as well. Unless it was confirmed, the pair is
    // overwritten with the backup from the opening.
    if (!gDialogReturn)
        unbackupHeader();
}

int documentPrefs::getIndexNumber(const PopupMenu &popup, const QString &text)
{
    // The search runs from the top, so the first of several equal rows wins, and an empty pop-up
    // gives -1.
    for (int row = 0; row < popup.ListCount(); ++row) {
        if (SameText(popup.List(row), text))
            return row;
    }
    return -1;
}

// copyHeadFootPair takes the target first and the source second. Swapping them here would
// overwrite the document's header and footer with the blank records just made.
void documentPrefs::backupHeader() { DocumentSettings::copyHeadFootPair(headerBackup, PrintGlobals::gPrintHeadFoot); }

// The same copy in the other direction. The backup itself stays unchanged and can be used again.
void documentPrefs::unbackupHeader() { DocumentSettings::copyHeadFootPair(PrintGlobals::gPrintHeadFoot, headerBackup); }
