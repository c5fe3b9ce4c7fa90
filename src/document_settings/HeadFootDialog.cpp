/*
 * Builds the window that edits a header and a footer on two tabs and explains its controls as the
 * pointer passes over them. The constructor makes the shared controls itself and calls
 * makeGroupFont and then makeTabControls for each tab; in the per-tab control arrays index 0
 * belongs to the header and 1 to the footer. The hover handlers share helpText: entering a control
 * sets its sentence, leaving blanks it, and hotHelp_Paint draws whatever it holds. Callers obtain
 * the window through get() and run it modally.
 */
#include "src/document_settings/HeadFootDialog.h"

#include "src/shared/HoverHelp.h"

#include "platform/graphics/Picture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/EditField.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/TabPanel.h"

namespace {

// The one window that get() hands out; isOpen() is false until it has been made.
WindowRef<HeadFootDialog> gInstance;

// The Label members of each tab: "Font:", "Size:", "Text:", "Color:", "Line Size:".
struct TabLabels {
    // Each member is an index into the Label control array, not a position or a size.
    int font, size, text, color, lineSize;
};
// Row 0 serves the header tab and row 1 the footer tab, so the footer's "Color:" is Label 6. The
// ten numbers must all differ, since both tabs put their labels into the same array; 9 is not
// used.
constexpr TabLabels kLabels[2] = {{8, 1, 0, 2, 10}, {3, 4, 5, 6, 7}};

} // namespace

// The constructor runs only when no window is open; otherwise the caller gets the existing window,
// with its controls in the state they were left in. The reference is good only while that window
// stays open, so fetch it again for each use.
HeadFootDialog &HeadFootDialog::get()
{
    if (!gInstance.isOpen())
        gInstance = WindowRef<HeadFootDialog>(newWindow<HeadFootDialog>());
    return *gInstance.get();
}

HeadFootDialog::HeadFootDialog()
{
    // The window is built hidden, so the controls can be added before ShowModal() brings it up. It
    // has a fixed size, which the control positions below rely on: the tab panel starts at 20 and
    // is 510 wide, ending at 530 and leaving the same 20 at the right of the 550.
    applyLayout({.Title = QStringLiteral("Edit Header and Footer"), .Width = 550, .Height = 440,
                 .Kind = WindowKind::MovableModal, .Visible = false, .Resizeable = false, .CloseButton = false,
                 .MinimizeButton = false});

    TabPanel1 = add<TabPanel>({.Name = QStringLiteral("TabPanel1"), .Left = 20, .Top = 9, .Width = 510, .Height = 215});
    // The order of the captions fixes the panel numbers: panel 0 is the header, panel 1 the
    // footer, the same numbers that index the control arrays and kLabels.
    TabPanel1->setCaptions({QStringLiteral("Header"), QStringLiteral("Footer")});
    TabPanel1->setSmallTabs(true);
    ON_EVENT(TabPanel1, MouseEnter);
    ON_EVENT(TabPanel1, MouseExit);
    ON_EVENT(TabPanel1, Change);

    // The font group is made apart from the rest of a tab because makeTabControls() uses it as a
    // parent and expects to find it in the array.
    auto makeGroupFont = [this](int i) {
        // PanelIndex ties the group to one tab, so the two groups can share the same place in the
        // window. Positions count from the window and not from the parent: CheckBold at 274 lies
        // 10 inside GroupStyle, whose left edge is at 264.
        GroupBox *group = add(GroupFont, {.Name = QStringLiteral("GroupFont"), .Index = i, .Left = 31, .Top = 44,
                                          .Width = 200, .Height = 117, .Parent = TabPanel1, .PanelIndex = i});
        group->setCaption(QStringLiteral("Font Settings"));
        ON_ARRAY_EVENT(GroupFont, i, MouseEnter);
        ON_ARRAY_EVENT(GroupFont, i, MouseExit);
    };
    makeGroupFont(0);

    // The frame of the help strip, added before the canvas that names it as parent.
    GroupBox *frame = add(nullGroup, {.Name = QStringLiteral("nullGroup"), .Index = 0, .Left = 20, .Top = 382,
                                      .Width = 512, .Height = 38});
    frame->setTextFont(QStringLiteral("Geneva"));
    frame->setTextSize(10);

    // Lies 3 inside the frame at the left and top (23 against 20, 385 against 382), so painting
    // the help text leaves the frame's border visible.
    hotHelp = add<Canvas>({.Name = QStringLiteral("hotHelp"), .Left = 23, .Top = 385, .Width = 504, .Height = 32,
                           .Parent = frame});
    ON_EVENT(hotHelp, MouseEnter);
    ON_EVENT(hotHelp, MouseExit);
    ON_EVENT(hotHelp, Paint);

    ButtonOK = add<PushButton>({.Name = QStringLiteral("ButtonOK"), .Left = 458, .Top = 350, .Width = 72, .Height = 20});
    ButtonOK->setCaption(QStringLiteral("OK"));
    ButtonOK->setDefault(true);
    ON_EVENT(ButtonOK, MouseEnter);
    ON_EVENT(ButtonOK, MouseExit);
    ON_EVENT(ButtonOK, Action);

    ButtonCancel = add<PushButton>({.Name = QStringLiteral("ButtonCancel"), .Left = 375, .Top = 350, .Width = 72,
                                    .Height = 20});
    ButtonCancel->setCaption(QStringLiteral("Cancel"));
    ButtonCancel->setCancel(true);
    ON_EVENT(ButtonCancel, MouseEnter);
    ON_EVENT(ButtonCancel, MouseExit);
    ON_EVENT(ButtonCancel, Action);

    // Needs GroupFont[0], made above; the footer's pair of calls below keeps the same order.
    makeTabControls(0);
    makeGroupFont(1);
    makeTabControls(1);

    // There is one such button for both tabs, so what it acts on depends on the tab shown and not
    // on an index.
    resetButton = add<PushButton>({.Name = QStringLiteral("resetButton"), .Left = 20, .Top = 350, .Width = 130,
                                   .Height = 20});
    resetButton->setCaption(QStringLiteral("Restore Defaults"));
    ON_EVENT(resetButton, MouseEnter);
    ON_EVENT(resetButton, MouseExit);
    ON_EVENT(resetButton, Action);

    PopupMenu1 = add<PopupMenu>({.Name = QStringLiteral("PopupMenu1"), .Left = 172, .Top = 350, .Width = 165,
                                 .Height = 20});
    // Row 0 is a prompt and no variable, so code that handles a choice has to treat index 0 as
    // nothing chosen. It is selected before the Change event is connected.
    PopupMenu1->AddRow(QStringLiteral("Insert Print Variable"));
    PopupMenu1->setListIndex(0);
    ON_EVENT(PopupMenu1, Open);
    ON_EVENT(PopupMenu1, Change);
    ON_EVENT(PopupMenu1, MouseEnter);
    ON_EVENT(PopupMenu1, MouseExit);

    GroupBox1 = add<GroupBox>({.Name = QStringLiteral("GroupBox1"), .Left = 20, .Top = 235, .Width = 510,
                               .Height = 100});
    GroupBox1->setCaption(QStringLiteral("Preview"));
    ON_EVENT(GroupBox1, MouseEnter);
    ON_EVENT(GroupBox1, MouseExit);

    // The canvas and the scroll bar below it share their left edge and width (30 and 490), so the
    // bar lines up with the preview. The canvas ends at 258 + 51 = 309, and the bar follows 3
    // lower at 312.
    previewCanvas = add<Canvas>({.Name = QStringLiteral("previewCanvas"), .Left = 30, .Top = 258, .Width = 490,
                                 .Height = 51, .Parent = GroupBox1});
    ON_EVENT(previewCanvas, Paint);

    hScrollBar = add<ScrollBar>({.Name = QStringLiteral("hScrollBar"), .Left = 30, .Top = 312, .Width = 490,
                                 .Height = 16, .Parent = GroupBox1});
    // The range and the value are set before ValueChanged is connected, so setting them up does
    // not depend on the handler or on what it draws.
    hScrollBar->setMinimum(0);
    hScrollBar->setMaximum(1);
    hScrollBar->setValue(0);
    hScrollBar->setLineStep(50);
    hScrollBar->setPageStep(200);
    hScrollBar->setLiveScroll(true);
    ON_EVENT(hScrollBar, Open);
    ON_EVENT(hScrollBar, ValueChanged);
}

// Defined here, where the included headers make the control types complete.
HeadFootDialog::~HeadFootDialog() = default;

// Makes everything on tab i except its font group, which must already exist. i indexes kLabels and
// the control arrays, so only 0 and 1 are valid, and each is to be used once per window.
void HeadFootDialog::makeTabControls(int i)
{
    const TabLabels &labels = kLabels[i];
    GroupBox *fontGroup = GroupFont[i];
    // panel is the tab number for a label placed directly on TabPanel1. A label inside a group box
    // passes -1, because the group already belongs to a tab and the label goes with its parent.
    auto addLabel = [this](int index, const QString &text, int left, int top, int width, int align,
                           const QString &font, Control *parent, int panel) {
        StaticText *label = add(Label, {.Name = QStringLiteral("Label"), .Index = index, .Left = left, .Top = top,
                                        .Width = width, .Height = 16, .Parent = parent, .PanelIndex = panel});
        label->setText(text);
        label->setTextFont(font);
        label->setTextAlign(align);
    };
    // Returns the box so that the caller can go on to style it; the panel argument follows the
    // same rule as in addLabel.
    auto addCheck = [this](ControlArray<CheckBox> &array, const QString &name, int index, const QString &caption,
                           int left, int top, int width, Control *parent, int panel) {
        CheckBox *box = add(array, {.Name = name, .Index = index, .Left = left, .Top = top, .Width = width,
                                    .Height = 20, .Parent = parent, .PanelIndex = panel});
        box->setCaption(caption);
        box->setTextFont(QStringLiteral("SmallSystem"));
        return box;
    };
    const QString small = QStringLiteral("SmallSystem");

    // No rows are added here, unlike for PopupSize: the font, colour and line size menus each have
    // an Open event connected instead.
    add(PopupFont, {.Name = QStringLiteral("PopupFont"), .Index = i, .Left = 86, .Top = 70, .Width = 130,
                    .Height = 20, .Parent = fontGroup});
    ON_ARRAY_EVENT(PopupFont, i, Open);
    ON_ARRAY_EVENT(PopupFont, i, Change);
    ON_ARRAY_EVENT(PopupFont, i, MouseEnter);
    ON_ARRAY_EVENT(PopupFont, i, MouseExit);

    // The label's place in the array comes from kLabels: "Font:" is Label 8 on the header tab and
    // Label 3 on the footer tab.
    addLabel(labels.font, QStringLiteral("Font:"), 37, 71, 40, StaticText::AlignRight, small, fontGroup, -1);
    addLabel(labels.size, QStringLiteral("Size:"), 37, 102, 40, StaticText::AlignRight, small, fontGroup, -1);

    GroupBox *style = add(GroupStyle, {.Name = QStringLiteral("GroupStyle"), .Index = i, .Left = 264, .Top = 44,
                                       .Width = 106, .Height = 117, .Parent = TabPanel1, .PanelIndex = i});
    style->setCaption(QStringLiteral("Typestyle"));
    ON_ARRAY_EVENT(GroupStyle, i, MouseEnter);
    ON_ARRAY_EVENT(GroupStyle, i, MouseExit);

    PopupMenu *sizes = add(PopupSize, {.Name = QStringLiteral("PopupSize"), .Index = i, .Left = 86, .Top = 101,
                                       .Width = 75, .Height = 20, .Parent = fontGroup});
    // The steps are uneven, so a row number cannot be worked out from the size: 12 is row 4, but
    // 14 is row 5 and 18 is row 7. Sizes such as 13 have no row. Code that goes from a size to a
    // row has to search the texts.
    sizes->AddRows({QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"),
                    QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18")});
    // Selects "8" as a starting value before Change is connected.
    sizes->setListIndex(0);
    ON_ARRAY_EVENT(PopupSize, i, Change);
    ON_ARRAY_EVENT(PopupSize, i, MouseEnter);
    ON_ARRAY_EVENT(PopupSize, i, MouseExit);

    EditField *field = add(TextField, {.Name = QStringLiteral("TextField"), .Index = i, .Left = 75, .Top = 173,
                                       .Width = 445, .Height = 39, .Parent = TabPanel1, .PanelIndex = i});
    // One line only: a header or footer is a single text whose parts are divided by tabs, not by
    // line breaks.
    field->setMultiLine(false);
    field->setStyled(false);
    field->setScrollbarVertical(false);
    field->setBorder(true);
    // The Tab key has to reach the text, since tabs divide it into its left, centre and right
    // parts; as a key for moving between controls it could not do that.
    field->setAcceptTabs(true);
    // Caps the text at 100 characters. This and the other properties are set before TextChange is
    // connected.
    field->setLimitText(100);
    field->setTextFont(QStringLiteral("Geneva"));
    field->setTextSize(12);
    ON_ARRAY_EVENT(TextField, i, TextChange);
    ON_ARRAY_EVENT(TextField, i, KeyDown);
    ON_ARRAY_EVENT(TextField, i, MouseEnter);
    ON_ARRAY_EVENT(TextField, i, MouseExit);

    // This label stands on the tab panel itself, beside the text field, so it passes the tab
    // number where the labels within groups pass -1.
    addLabel(labels.text, QStringLiteral("Text:"), 31, 173, 35, StaticText::AlignRight, QStringLiteral("System"),
             TabPanel1, i);
    addLabel(labels.color, QStringLiteral("Color:"), 37, 133, 40, StaticText::AlignRight, small, fontGroup, -1);

    add(PopupColor, {.Name = QStringLiteral("PopupColor"), .Index = i, .Left = 86, .Top = 132, .Width = 100,
                     .Height = 20, .Parent = fontGroup});
    ON_ARRAY_EVENT(PopupColor, i, Open);
    ON_ARRAY_EVENT(PopupColor, i, Change);
    ON_ARRAY_EVENT(PopupColor, i, MouseEnter);
    ON_ARRAY_EVENT(PopupColor, i, MouseExit);

    // The caption is drawn in the style that the box switches on; the italic and underline boxes
    // do the same.
    addCheck(CheckBold, QStringLiteral("CheckBold"), i, QStringLiteral("Bold"), 274, 71, 50, style, -1)->setBold(true);
    ON_ARRAY_EVENT(CheckBold, i, Action);
    ON_ARRAY_EVENT(CheckBold, i, MouseEnter);
    ON_ARRAY_EVENT(CheckBold, i, MouseExit);
    addCheck(CheckItalic, QStringLiteral("CheckItalic"), i, QStringLiteral("Italic"), 274, 100, 50, style, -1)
        ->setItalic(true);
    ON_ARRAY_EVENT(CheckItalic, i, Action);
    ON_ARRAY_EVENT(CheckItalic, i, MouseEnter);
    ON_ARRAY_EVENT(CheckItalic, i, MouseExit);
    addCheck(CheckUnderline, QStringLiteral("CheckUnderline"), i, QStringLiteral("Underline"), 274, 130, 80, style,
             -1)
        ->setUnderline(true);
    ON_ARRAY_EVENT(CheckUnderline, i, Action);
    ON_ARRAY_EVENT(CheckUnderline, i, MouseEnter);
    ON_ARRAY_EVENT(CheckUnderline, i, MouseExit);
    // Belongs to the tab panel and not to GroupOptions, although it lies within that group's frame
    // (406 against 398 to 520). It therefore needs the tab number, or it would not be bound to its
    // own tab.
    addCheck(CheckDivider, QStringLiteral("CheckDivider"), i, QStringLiteral("Divider Line"), 406, 73, 85, TabPanel1,
             i);
    ON_ARRAY_EVENT(CheckDivider, i, Action);
    ON_ARRAY_EVENT(CheckDivider, i, MouseEnter);
    ON_ARRAY_EVENT(CheckDivider, i, MouseExit);

    GroupBox *options = add(GroupOptions, {.Name = QStringLiteral("GroupOptions"), .Index = i, .Left = 398,
                                           .Top = 44, .Width = 122, .Height = 117, .Parent = TabPanel1,
                                           .PanelIndex = i});
    options->setCaption(QStringLiteral("Options"));
    ON_ARRAY_EVENT(GroupOptions, i, MouseEnter);
    ON_ARRAY_EVENT(GroupOptions, i, MouseExit);

    // Set above its menu and not beside it, hence left-aligned, starting at the same 407 as the
    // menu.
    addLabel(labels.lineSize, QStringLiteral("Line Size:"), 407, 106, 50, StaticText::AlignLeft, small, options, -1);

    add(PopupLineSize, {.Name = QStringLiteral("PopupLineSize"), .Index = i, .Left = 407, .Top = 127, .Width = 105,
                        .Height = 20, .Parent = options});
    ON_ARRAY_EVENT(PopupLineSize, i, Open);
    ON_ARRAY_EVENT(PopupLineSize, i, Change);
    ON_ARRAY_EVENT(PopupLineSize, i, MouseEnter);
    ON_ARRAY_EVENT(PopupLineSize, i, MouseExit);
}

// --- Hover help. The sentences name the tab shown (currentMode) as it is when the pointer enters.

void HeadFootDialog::TabPanel1_MouseEnter()
{
    HoverHelp::show(*this, helpText, QStringLiteral("Change settings here for the page ") + currentMode + ".");
}
// Leaving a control empties the strip, so a sentence does not outlast the pointer's stay; the
// other exit handlers do the same.
void HeadFootDialog::TabPanel1_MouseExit() { HoverHelp::blank(*this, helpText); }
// The index is ignored here and in most handlers below: the pointer can only reach controls of the
// tab in front, and currentMode already names that one.
void HeadFootDialog::GroupFont_MouseEnter(int)
{
    HoverHelp::show(*this, helpText, QStringLiteral("Options for font characteristics of the ") + currentMode + ".");
}
void HeadFootDialog::GroupFont_MouseExit(int) { HoverHelp::blank(*this, helpText); }
void HeadFootDialog::PopupFont_MouseEnter(int)
{
    HoverHelp::show(*this, helpText, QStringLiteral("Set the font of the ") + currentMode + ".");
}
void HeadFootDialog::PopupFont_MouseExit(int) { HoverHelp::blank(*this, helpText); }
void HeadFootDialog::PopupSize_MouseEnter(int)
{
    HoverHelp::show(*this, helpText, QStringLiteral("Set the text size of the ") + currentMode + ".");
}
void HeadFootDialog::PopupSize_MouseExit(int) { HoverHelp::blank(*this, helpText); }
void HeadFootDialog::PopupColor_MouseEnter(int)
{
    HoverHelp::show(*this, helpText, QStringLiteral("The set color of the text of the ") + currentMode + ".");
}
void HeadFootDialog::PopupColor_MouseExit(int) { HoverHelp::blank(*this, helpText); }
void HeadFootDialog::GroupStyle_MouseEnter(int)
{
    HoverHelp::show(*this, helpText,
                    QStringLiteral("Options for typestyle characteristics of the ") + currentMode + ".");
}
void HeadFootDialog::GroupStyle_MouseExit(int) { HoverHelp::blank(*this, helpText); }
void HeadFootDialog::CheckBold_MouseEnter(int)
{
    HoverHelp::show(*this, helpText, QStringLiteral("Sets the style of the ") + currentMode + " to bold.");
}
void HeadFootDialog::CheckBold_MouseExit(int) { HoverHelp::blank(*this, helpText); }
void HeadFootDialog::CheckItalic_MouseEnter(int)
{
    HoverHelp::show(*this, helpText, QStringLiteral("Sets the style of the ") + currentMode + " to italic.");
}
void HeadFootDialog::CheckItalic_MouseExit(int) { HoverHelp::blank(*this, helpText); }
void HeadFootDialog::CheckUnderline_MouseEnter(int)
{
    HoverHelp::show(*this, helpText, QStringLiteral("Sets the style of the ") + currentMode + " to underline.");
}
void HeadFootDialog::CheckUnderline_MouseExit(int) { HoverHelp::blank(*this, helpText); }
void HeadFootDialog::GroupOptions_MouseEnter(int)
{
    HoverHelp::show(*this, helpText, QStringLiteral("Special printing options for the ") + currentMode + ".");
}
void HeadFootDialog::GroupOptions_MouseExit(int) { HoverHelp::blank(*this, helpText); }
void HeadFootDialog::CheckDivider_MouseEnter(int index)
{
    // The one sentence that follows the member rather than the tab shown.
    HoverHelp::show(*this, helpText,
                    index == 0 ? QStringLiteral("This option will add a horizontal line below the header.")
                               : QStringLiteral("This option will add a line above the footer."));
}
void HeadFootDialog::CheckDivider_MouseExit(int) { HoverHelp::blank(*this, helpText); }
void HeadFootDialog::PopupLineSize_MouseEnter(int)
{
    // The same sentence suits both tabs, so neither the index nor currentMode is needed.
    HoverHelp::show(*this, helpText, QStringLiteral("Sets the thickness of the divider line (in points)."));
}
void HeadFootDialog::PopupLineSize_MouseExit(int) { HoverHelp::blank(*this, helpText); }
// With the text A, TAB, B, TAB, C the three parts stand left, centred and right, which is the rule
// this sentence gives the user.
void HeadFootDialog::TextField_MouseEnter(int)
{
    HoverHelp::show(*this, helpText,
                    QStringLiteral("Enter the text you'd like for the ") + currentMode
                        + QStringLiteral(". Insert a TAB to shift alignment (the first is a center tab, the second "
                                         "an align right)."));
}
void HeadFootDialog::TextField_MouseExit(int) { HoverHelp::blank(*this, helpText); }
// A single menu serves both tabs, so the sentence names the tab shown to say which text receives
// the variable.
void HeadFootDialog::PopupMenu1_MouseEnter()
{
    HoverHelp::show(*this, helpText,
                    QStringLiteral("Inserts a print variable (page number, date/time, etc.) into the ") + currentMode
                        + QStringLiteral(". The primary date/time format from preferences is used."));
}
void HeadFootDialog::PopupMenu1_MouseExit() { HoverHelp::blank(*this, helpText); }
void HeadFootDialog::resetButton_MouseEnter()
{
    HoverHelp::show(*this, helpText,
                    QStringLiteral("This will replace the current ") + currentMode
                        + QStringLiteral(" settings and reset them to the default values (set within Preferences)."));
}
void HeadFootDialog::resetButton_MouseExit() { HoverHelp::blank(*this, helpText); }
void HeadFootDialog::GroupBox1_MouseEnter()
{
    HoverHelp::show(*this, helpText,
                    QStringLiteral("Shows you a graphical preview of your ") + currentMode
                        + QStringLiteral(". (Width is not necessarily accurate for your printing setup.)"));
}
void HeadFootDialog::GroupBox1_MouseExit() { HoverHelp::blank(*this, helpText); }
// OK and Cancel concern the whole dialog, header and footer together, so their sentences leave out
// currentMode.
void HeadFootDialog::ButtonOK_MouseEnter()
{
    HoverHelp::show(*this, helpText, QStringLiteral("Save all changes made within this dialog."));
}
void HeadFootDialog::ButtonOK_MouseExit() { HoverHelp::blank(*this, helpText); }
void HeadFootDialog::ButtonCancel_MouseEnter()
{
    HoverHelp::show(*this, helpText, QStringLiteral("Don't save any changes made within this dialog."));
}
void HeadFootDialog::ButtonCancel_MouseExit() { HoverHelp::blank(*this, helpText); }
// Over the strip itself there is no item to explain, so it shows the general hint to point at
// items.
void HeadFootDialog::hotHelp_MouseEnter() { HoverHelp::show(*this, helpText, HoverHelp::PointAtItems); }
void HeadFootDialog::hotHelp_MouseExit() { HoverHelp::blank(*this, helpText); }
// Draws from the stored helpText, so a repaint for any other reason shows the current sentence
// again.
void HeadFootDialog::hotHelp_Paint(Graphics &g) { HoverHelp::paint(g, helpText); }
