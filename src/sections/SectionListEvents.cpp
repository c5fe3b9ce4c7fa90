// The section list's own events, its contextual menu and row colours.

#include "src/sections/Sections.h"

#include "src/document/canvasIconClass.h"
#include "src/document/docWindow.h"
#include "src/shared/ColorList.h"
#include "src/shared/PreferenceValues.h"

#include "platform/graphics/Graphics.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MouseCursor.h"
#include "platform/ui/dialogs/SelectColor.h"
#include "platform/ui/menus/MenuItem.h"

using namespace GlobalsModule;

namespace {

// Must stay the start of the two titles below and of the literals in doContextualMenuItem, which
// strips it from a chosen title to get the colour name: "Section Color: Blue" leaves "Blue".
const QString kColorPrefix = QStringLiteral("Section Color: ");
const QString kNone = QStringLiteral("Section Color: None");
const QString kCustom = QStringLiteral("Section Color: Custom");

bool is(const QString &title, const char *expected)
{
    return title.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

// A colour item carries its row as the tag. The other items keep the default invalid QVariant, and
// doContextualMenuItem tells the two kinds apart by Tag().isValid().
void append(MenuItem &base, const QString &title, const QVariant &tag = {}, bool checked = false)
{
    auto item = std::make_shared<MenuItem>(title);
    item->setTag(tag);
    item->setChecked(checked);
    base.Append(item);
}

// The range test comes first, so a row of -1 or one past the end gives false without a cell being
// read.
bool rowIsItalic(const docWindow &doc, int row)
{
    return row >= 0 && row < doc.topicsList->ListCount() && doc.topicsList->CellItalic(row, 0);
}

} // namespace

namespace Sections {

// Two rows are in play: the section commands depend on the selected row, while the colour items
// belong to the row under x, y, which may be another one.
void buildContextualMenu(docWindow &doc, MenuItem &base, int x, int y)
{
    ListBox *list = doc.topicsList;
    const int selected = list->ListIndex();
    if (selected >= 0 && !rowIsItalic(doc, selected)) {
        append(base, QStringLiteral("Open View Window"));
        append(base, QStringLiteral("-"));
    }
    append(base, QStringLiteral("New Section"));
    if (selected >= 0) {
        append(base, QStringLiteral("Rename Section"));
        append(base, QStringLiteral("Duplicate Section"));
    }
    if (list->ListCount() > 1) {
        append(base, QStringLiteral("Merge Sections"));
        append(base, QStringLiteral("Rearrange Sections"));
        if (selected >= 0)
            append(base, QStringLiteral("Delete Section"));
    }
    // Below the last row there is no section for the colour items to act on.
    const int row = list->RowFromXY(x, y);
    // Row r shows theText[r + 1], since record 0 has no row. With 4 records, rows 0 to 2 pass and
    // row 3 is turned away.
    if (row < 0 || row + 1 >= doc.theText.size())
        return;
    append(base, QStringLiteral("-"));
    const QString current = returnColorName(doc.theText[row + 1].bgColor);
    const int count = int(gColorByName.Count());
    // Index 0 is left out: with a Count() of 5 the items are made for 1 to 4.
    for (int i = 1; i <= count - 1; ++i) {
        const QString name = returnColorName(i);
        append(base, kColorPrefix + name, row, name.compare(current, Qt::CaseInsensitive) == 0);
    }
    // Choosing None stores Color(0, 0, 0), so a section without a colour is recognised here by the
    // name "Black".
    append(base, kNone, row, current.compare(QLatin1String("Black"), Qt::CaseInsensitive) == 0);
    append(base, kCustom, row, current.compare(QLatin1String("Custom Color"), Qt::CaseInsensitive) == 0);
}

// The index is that of the record, one more than the row. Index 0 and anything past the last
// record are ignored.
void setSectionColor(docWindow &doc, int index, const Color &colour)
{
    if (index < 1 || index >= doc.theText.size())
        return;
    // Compared before the assignment, as afterwards the two would always be equal and the document
    // would never be marked as changed.
    const bool changed = doc.theText[index].bgColor != colour;
    doc.theText[index].bgColor = colour;
    doc.topicsList->Refresh();
    // The colour is stored in the document.
    if (changed)
        doc.textHasChanged(true);
}

void doContextualMenuItem(docWindow &doc, const MenuItem &item)
{
    const QString title = item.Text();
    // Each item is a step of the undo history, named as the menu bar's item of the same command.
    QString step = title;
    if (is(title, "New Section"))
        step = QStringLiteral("Add Section");
    else if (is(title, "Delete Section"))
        step = QStringLiteral("Remove Section");
    else if (item.Tag().isValid())
        step = QStringLiteral("Section Color");
    // Built before any branch runs and kept until the function returns, so the change made by the
    // chosen command falls within its lifetime.
    const UndoHistory::Step undoStep(doc, step);
    if (is(title, "New Section")) {
        menuAddSection(doc);
    } else if (is(title, "Rename Section")) {
        doRenameSection(doc);
    } else if (is(title, "Duplicate Section")) {
        menuDuplicateSection(doc);
    } else if (is(title, "Merge Sections")) {
        menuMergeSections(doc);
    } else if (is(title, "Rearrange Sections")) {
        menuRearrangeSections(doc);
    } else if (is(title, "Delete Section")) {
        menuDeleteSection(doc, Keyboard::AsyncOptionKey());
    } else if (is(title, "Open View Window")) {
        doOpenViewWindow(doc, doc.topicsList->ListIndex() + 1);
    } else if (item.Tag().isValid()) {
        // The tag holds the row under the pointer when the menu was built: row 2 means record 3.
        // It is checked again here because the record is read before setSectionColor makes its own
        // check.
        const int index = item.Tag().toInt() + 1;
        if (index < 1 || index >= doc.theText.size())
            return;
        const Color current = doc.theText[index].bgColor;
        if (is(title, "Section Color: None")) {
            setSectionColor(doc, index, Color(0, 0, 0));
        } else if (is(title, "Section Color: Custom")) {
            // The dialog starts from the present colour, and when SelectColor returns false the
            // section keeps it.
            Color chosen = current;
            if (SelectColor(chosen, QStringLiteral("Choose a row color")))
                setSectionColor(doc, index, chosen);
        } else {
            QString name = title;
            const qsizetype at = name.indexOf(kColorPrefix, 0, Qt::CaseInsensitive);
            if (at >= 0)
                name.remove(at, kColorPrefix.size());
            // Black stands for no colour, so such a section passes white as the starting colour
            // instead.
            const Color start = current == Color(0, 0, 0) ? Color(255, 255, 255) : current;
            setSectionColor(doc, index, chooseColor(name, start));
        }
    }
}

} // namespace Sections

// --- The list's events

namespace Sections {

void WindowEvents::topicsList_Open(docWindow &doc)
{
    doc.topicsList->setEnableDrag(true);
    // "SCTN" is the private type topicsList_DragRow attaches to a dragged section. Together with
    // text and files it covers the kinds topicsList_DropObject tells apart.
    doc.topicsList->AcceptRawDataDrop(QStringLiteral("SCTN"));
    doc.topicsList->AcceptTextDrop();
    for (const char *type : {"exporttext", "exportrtf", "binary", "prc"})
        doc.topicsList->AcceptFileDrop(QString::fromLatin1(type));
    // An empty font name or a size of 0 leaves the list's own setting in place.
    if (!gSectionListFont.isEmpty())
        doc.topicsList->setTextFont(gSectionListFont);
    if (gSectionListFontSize > 0)
        doc.topicsList->setTextSize(gSectionListFontSize);
}


bool WindowEvents::topicsList_CellTextPaint(docWindow &doc, Graphics &g, int row, int /*column*/, int /*x*/, int /*y*/)
{
    const int w = g.Width();
    const int h = g.Height();
    if (row >= 0 && row + 1 < doc.theText.size() && !doc.theText[row + 1].hasNoRowColor()) {
        g.setForeColor(doc.theText[row + 1].bgColor);
        // The swatch keeps to the right end of the cell: at a width of 200 it runs from 175 to
        // 198.
        g.FillRoundRect(w - 25, 0, 23, h, 5, 5);
    }
    if (row == doc.topicsList->ListIndex()) {
        g.setForeColor(Color(85, 85, 85));
        g.DrawLine(0, 0, w, 0);
        // Raised by the pen height so that the line lies inside the cell: with a height of 18 and
        // a pen of 1 it is drawn at 17.
        g.DrawLine(0, h - g.PenHeight(), w, h - g.PenHeight());
    }
    // Set back to black so that neither the swatch colour nor the grey carries over to what is
    // drawn next with g.
    g.setForeColor(Color(0, 0, 0));
    return false;
}


void WindowEvents::topicsList_DoubleClick(docWindow &doc)
{
    const int row = doc.topicsList->ListIndex();
    if (row < 0)
        return;
    // Command is tested first and applies to italic rows too. With Option alone an italic row
    // falls through to renaming.
    if (Keyboard::AsyncCommandKey() || (Keyboard::AsyncOptionClick() && !doc.topicsList->CellItalic(row, 0)))
        Sections::doOpenViewWindow(doc, row + 1);
    else
        Sections::doRenameSection(doc);
}


// While no row is dragged, each move records the selection. The first move that finds the drag
// flag still set ends the drag and puts that selection back: if row 2 was recorded and the drag
// left row 4 selected, row 2 is selected again. A drop that went through endRowDrag has already
// cleared the flag and keeps its own selection.
void WindowEvents::topicsList_MouseMove(docWindow &doc, int /*x*/, int /*y*/)
{
    if (!doc.dragging) {
        doc.theOriginalDragSection = doc.topicsList->ListIndex();
        return;
    }
    doc.dragging = false;
    doc.topicsList->setListIndex(doc.theOriginalDragSection);
    // The Duplicate and Delete buttons, the same two that topicsList_DragRow refreshes when the
    // drag starts.
    for (int i : {2, 5}) {
        if (canvasIconClass *button = doc.sectionCanvas[i])
            button->Refresh();
    }
}


bool WindowEvents::topicsList_ConstructContextualMenu(docWindow &doc, MenuItem &base, int x, int y)
{
    Sections::buildContextualMenu(doc, base, x, y);
    return true;
}


// The item's title and tag, as set by buildContextualMenu, are all that identifies the command, so
// a title changed there must be changed in doContextualMenuItem too.
bool WindowEvents::topicsList_ContextualMenuAction(docWindow &doc, MenuItem &hitItem)
{
    Sections::doContextualMenuItem(doc, hitItem);
    return true;
}


void WindowEvents::topicsList_MouseUp(docWindow &doc, int /*x*/, int /*y*/)
{
    doc.clipDragging = false;
}


bool WindowEvents::topicsList_MouseDown(docWindow &doc, int /*x*/, int /*y*/)
{
    return false;
}


void WindowEvents::topicsList_MouseExit(docWindow &doc)
{
    doc.drawInfo(QString());
    doc.topicsList->setMouseCursor(MouseCursor::Arrow());
}


// The hyperlink comes from the "<link name>" text that topicsList_DragRow gives the drag; with
// Option held it is "<insert name>" instead.
void WindowEvents::topicsList_MouseEnter(docWindow &doc)
{
    doc.drawHoverHelp(*doc.topicsList, QStringLiteral("Section List. Double-click a name to rename it. Shift+double-click "
                                                      "to open a View Window. Drag a name into the document to insert "
                                                      "a hyperlink."));
}

} // namespace Sections
