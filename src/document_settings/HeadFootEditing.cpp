// The header and footer editor's handlers, its loading of the pair and its preview.
#include "src/document_settings/DocumentSettingsGlobals.h"
#include "src/document_settings/HeadFootDialog.h"

#include "src/document/records/PrintGlobals.h"
#include "src/document_settings/documentPrefs.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/FontMenus.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/TextHelpers.h"

#include "platform/core/Strings.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/InstalledFonts.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/EditField.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/KeyMapping.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/TabPanel.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <cmath>

using namespace GlobalsModule;
using PrintGlobals::gHeadFoot;
using PrintGlobals::gPrintHeadFoot;

namespace {

const QString kTabCode = QStringLiteral("<TAB>");
const QString kTab = QStringLiteral("\t");

// Indexed by the row of the colour pop-up, so this order and the rows added in PopupColor_Open
// must change together, as must the bounds in chooseColor and reverseColor.
constexpr Color kColors[7] = {{0, 0, 0},    {237, 24, 30}, {24, 34, 205}, {24, 117, 52},
                              {255, 204, 24}, {108, 24, 176}, {140, 96, 54}};

// A whole number the way this editor makes one: the fraction dropped.
int whole(double value) { return std::isfinite(value) ? int(std::trunc(value)) : 0; }

// The record i of a pair, made when the entry is empty, so that the editor always has both.
pSnippetClass &record(HeadFootPair &pair, int i)
{
    // The reference returned points into the pair itself, so writing through it changes the pair.
    if (!pair[size_t(i)])
        pair[size_t(i)].emplace();
    return *pair[size_t(i)];
}

} // namespace

QString HeadFootDialog::fieldTextOf(const QString &recordText) { return ReplaceAllExact(recordText, kTab, kTabCode); }

// ReplaceAll ignores letter case, so a hand-typed "<tab>" counts too: "A<tab>B" is stored as A, a
// tab character, B, and shows as "A<TAB>B" when loaded again.
QString HeadFootDialog::recordTextOf(const QString &fieldText) { return ReplaceAll(fieldText, kTabCode, kTab); }

int HeadFootDialog::tab() const { return TabPanel1->Value() == 0 ? 0 : 1; }

// --- Opening.

void HeadFootDialog::Event_Open()
{
    // The picture comes first because the tab switches below draw into it. When init cannot make
    // it, the window is already closed and nothing further may be set up.
    init();
    if (isClosed())
        return;
    // The editor stands 50 right of and below the document settings dialog that opened it.
    if (documentPrefs *settings = documentPrefs::openDialog()) {
        setLeft(settings->Left() + 50);
        setTop(settings->Top() + 50);
    }
    resetButton->setEnabled(!editingDefaultHeader);
    resetButton->setVisible(!editingDefaultHeader);
    // The controls must be filled before the tab switches, since TabPanel1_Change draws the
    // preview from the controls and not from the pair.
    setValues();
    // Switching to "Footer" and back leaves currentMode "Header" and the header's preview drawn.
    // Restore Defaults is not pressed here: the editor opens on the pair it was given.
    TabPanel1->setValue(1);
    TabPanel1->setValue(0);
}

void HeadFootDialog::init()
{
    p = NewPicture(previewWidth, previewHeight, 16);
    if (!p) {
        Beep();
        MsgBox(QStringLiteral("Sorry, there's not enough memory to create a preview."));
        Close();
    }
}

void HeadFootDialog::PopupFont_Open(int index)
{
    // The record keeps the font's name and not its row, so a different set of installed fonts does
    // not change which font a record means.
    for (int i = 0; i < InstalledFonts::FontCount(); ++i)
        PopupFont[index]->AddRow(InstalledFonts::Font(i));
}

void HeadFootDialog::PopupColor_Open(int index)
{
    PopupColor[index]->AddRows({QStringLiteral("Black"), QStringLiteral("Red"), QStringLiteral("Blue"),
                                QStringLiteral("Green"), QStringLiteral("Yellow"), QStringLiteral("Purple"),
                                QStringLiteral("Brown")});
}

void HeadFootDialog::PopupLineSize_Open(int index)
{
    // The row is the line weight less one: "Three Point" is row 2 and weight 3. setValues,
    // ButtonOK_Action and drawPreview all rely on this offset.
    PopupLineSize[index]->AddRows({QStringLiteral("One Point"), QStringLiteral("Two Point"),
                                   QStringLiteral("Three Point"), QStringLiteral("Four Point")});
}

void HeadFootDialog::PopupMenu1_Open()
{
    // The separator takes row 1, so the variables start at row 2. Their order must match the table
    // in PopupMenu1_Change.
    PopupMenu1->AddSeparator();
    PopupMenu1->AddRows({QStringLiteral("Print Date"), QStringLiteral("Print Time"), QStringLiteral("Page Number"),
                         QStringLiteral("Total Pages"), QStringLiteral("Section Name")});
    PopupMenu1->setListIndex(0);
}

// The scroll range is the part of the picture that the canvas cannot show. With a canvas 300 wide
// it would be 190, and at 190 the picture's right edge meets the canvas's.
void HeadFootDialog::hScrollBar_Open() { hScrollBar->setMaximum(previewWidth - previewCanvas->Width()); }

// --- Loading and storing.

void HeadFootDialog::setValues()
{
    for (int i = 0; i < 2; ++i) {
        const pSnippetClass &r = record(gPrintHeadFoot, i);
        TextField[i]->setText(fieldTextOf(r.s.value(0)));
        CheckBold[i]->setValue(r.fontBold.value(0));
        CheckItalic[i]->setValue(r.fontItalic.value(0));
        CheckUnderline[i]->setValue(r.fontUnderline.value(0));
        CheckDivider[i]->setValue(r.line);
        PopupLineSize[i]->setListIndex(r.lineWeight - 1);
        PopupColor[i]->setListIndex(reverseColor(r.fontColor.value(0)));
        // A stored font that is not installed stays chosen, on a row of its own; no font leaves
        // the row as it was.
        if (const QString font = r.fontName.value(0); !font.isEmpty())
            FontMenus::selectFont(*PopupFont[i], font);
        const int size = r.fontSize.value(0);
        // Sizes are compared as numbers, not as text. When no row equals the stored size, the
        // pop-up keeps the row it had.
        for (int row = 0; row < PopupSize[i]->ListCount(); ++row) {
            if (Val(PopupSize[i]->List(row)) == size)
                PopupSize[i]->setListIndex(row);
        }
    }
}

void HeadFootDialog::ButtonOK_Action()
{
    for (int i = 0; i < 2; ++i) {
        pSnippetClass &r = record(gPrintHeadFoot, i);
        // Assigning element 0 of each list through the shared nine-value copy keeps further
        // elements as they are.
        AppPrefs::HeadFootPrefs values;
        values.s = recordTextOf(TextField[i]->Text());
        values.fontBold = CheckBold[i]->Value();
        values.fontItalic = CheckItalic[i]->Value();
        values.fontUnderline = CheckUnderline[i]->Value();
        values.line = CheckDivider[i]->Value();
        values.lineWeight = PopupLineSize[i]->ListIndex() + 1;
        values.fontColor = chooseColor(PopupColor[i]->ListIndex());
        values.fontName = PopupFont[i]->Text();
        // Val reads the number from the row's text and whole drops any fraction, so "12.5" would
        // be stored as 12.
        values.fontSize = whole(Val(PopupSize[i]->Text()));
        setHeadFootPrefs(r, values);
    }
    gDialogReturn = true;
    Close();
}

void HeadFootDialog::ButtonCancel_Action()
{
    gDialogReturn = false;
    Close();
}

void HeadFootDialog::resetButton_Action()
{
    const int t = tab();
    // The default goes into the pair before setValues runs, because setValues reads only the pair.
    // Only the shown tab's record is overwritten; an empty default entry is created first by
    // record.
    copyHeadFootValues(record(gPrintHeadFoot, t), record(gHeadFoot, t));
    setValues();
    updatePreview();
}

void HeadFootDialog::TabPanel1_Change()
{
    // The mode is set before the caption, which is built from it: "Header" gives "Header Preview".
    currentMode = TabPanel1->Value() == 0 ? QStringLiteral("Header") : QStringLiteral("Footer");
    GroupBox1->setCaption(currentMode + QStringLiteral(" Preview"));
    updatePreview();
}

bool HeadFootDialog::TextField_KeyDown(int index, const QString &key)
{
    // The Tab key is taken over to put the visible code at the selection; other keys return false
    // and are left to the field.
    if (Asc(key) != KeyCode::Tab)
        return false;
    TextField[index]->setSelText(kTabCode);
    return true;
}

void HeadFootDialog::PopupMenu1_Change()
{
    static const QString variables[] = {QStringLiteral(" #d "), QStringLiteral(" #t "), QStringLiteral(" #p "),
                                        QStringLiteral(" ## "), QStringLiteral(" #s ")};
    const int row = PopupMenu1->ListIndex();
    // Row 4, "Page Number", gives variables[2], " #p ". Rows outside 2 to 6, such as the
    // separator, give an empty text.
    const QString text = row >= 2 && row <= 6 ? variables[row - 2] : QString();
    TextField[tab()]->setSelText(text);
    // Going back to row 0 lets the same variable be picked twice in a row as a fresh change.
    PopupMenu1->setListIndex(0);
}

// --- Colours and the text fields' selection.

Color HeadFootDialog::chooseColor(int index)
{
    // The range test keeps -1 (nothing selected) from indexing the table; row 0 takes the fallback
    // too, which is the same black.
    return index >= 1 && index <= 6 ? kColors[index] : Color(0, 0, 0);
}

int HeadFootDialog::reverseColor(Color colour)
{
    for (int row = 0; row < 7; ++row) {
        if (kColors[row] == colour)
            return row;
    }
    return 0;
}

void HeadFootDialog::selectAll(int index)
{
    EditField *field = TextField[index];
    // The position must be read before the selection moves to 0. The one cursorPosition serves
    // both fields, so resetCursor belongs after a selectAll of the same index.
    cursorPosition = field->SelStart();
    field->setSelStart(0);
    field->setSelLength(field->Text().size());
}

void HeadFootDialog::resetCursor(int index)
{
    TextField[index]->setSelStart(cursorPosition);
    TextField[index]->Refresh(true);
}

void HeadFootDialog::displayText(int index)
{
    // Selects the whole text as selectAll does, but leaves cursorPosition untouched.
    EditField *field = TextField[index];
    field->setSelStart(0);
    field->setSelLength(field->Text().size());
}

// --- The preview.

void HeadFootDialog::updatePreview()
{
    // A missing picture gets one more attempt here. If that fails too, init has reported it and
    // closed the editor, and the second test stops the drawing.
    if (!p)
        init();
    if (!p)
        return;
    drawPreview(*p->Graphics());
    previewCanvas->Refresh(true);
}

void HeadFootDialog::drawPreview(Graphics &g)
{
    const int i = tab();
    const int width = g.Width();
    // The same picture is drawn on again at each update, so the previous line has to be wiped
    // first.
    g.ClearRect(0, 0, width, g.Height());
    // Font, size and styles are set before any text is measured, because StringWidth below decides
    // where the centred and right parts start.
    g.setTextFont(PopupFont[i]->Text());
    g.setTextSize(whole(Val(PopupSize[i]->Text())));
    g.setForeColor(chooseColor(PopupColor[i]->ListIndex()));
    g.setBold(CheckBold[i]->Value());
    g.setItalic(CheckItalic[i]->Value());
    g.setUnderline(CheckUnderline[i]->Value());
    const int mid = g.Height() / 2;

    const QString date = returnDateOrTime(whole(Val(NthField(gDefaultDateFormats, QStringLiteral(","), 1))));
    const QString time = returnDateOrTime(whole(Val(NthField(gDefaultDateFormats, QStringLiteral(","), 3))));
    // Each replacement ignores letter case, so "#d" stands for "#D" as well; "#p" goes before "##".
    QString text = ReplaceAll(TextField[i]->Text(), kTabCode, kTab);
    text = ReplaceAll(text, QStringLiteral("#d"), date);
    text = ReplaceAll(text, QStringLiteral("#t"), time);
    // With "##p" this order gives "#34"; replacing "##" first would give "43p". The numbers 34 and
    // 43 are only samples.
    text = ReplaceAll(text, QStringLiteral("#p"), QStringLiteral("34"));
    text = ReplaceAll(text, QStringLiteral("##"), QStringLiteral("43"));
    text = ReplaceAll(text, QStringLiteral("#s"), QStringLiteral("Section Name"));

    // Tabs divide the line into left, centred and right parts; a fourth and later part is not
    // drawn. A text starting with a tab has an empty left part, which is skipped, and its next
    // part is centred.
    const QStringList parts = Split(text, kTab);
    for (int k = 0; k < qMin(3, int(parts.size())); ++k) {
        const QString &part = parts[k];
        if (part.isEmpty())
            continue;
        // In a width of 490, a part 100 wide starts at 195 when centred and at 390 when
        // right-aligned. A part wider than the picture gets a negative start and runs off the left
        // edge.
        int x = 0;
        if (k == 1)
            x = whole(width - g.StringWidth(part)) / 2;
        else if (k == 2)
            x = whole(width - g.StringWidth(part));
        g.DrawString(part, x, mid, 0, false);
    }

    if (CheckDivider[i]->Value()) {
        const int w = PopupLineSize[i]->ListIndex() + 1;
        g.setForeColor(Color(0, 0, 0));
        g.setPenWidth(w);
        g.setPenHeight(w);
        // The header's divider lies below the text and the footer's above it. At height 48, mid is
        // 24: a one-point header line is at 27, and a footer line over 12-point text at 9.
        const int y = i == 0 ? mid + 2 + w : mid - whole(g.TextSize()) - 2 - w;
        g.DrawLine(0, y, width, y);
        // The pen goes back to 1 so that the divider's thickness does not carry over to later
        // drawing in this context.
        g.setPenWidth(1);
        g.setPenHeight(1);
    }
}

void HeadFootDialog::previewCanvas_Paint(Graphics &g)
{
    if (!p)
        return;
    // Scrolling right moves the picture left, hence the minus sign. Vertically it is centred: a
    // canvas 60 high would leave 6 above the 48-high picture.
    const int x = -hScrollBar->Value();
    const int y = (previewCanvas->Height() - p->Height()) / 2;
    g.DrawPicture(p.get(), x, y);
}
