/*
 * Lets the user put the names of a document's sections into a new order, and hands the result over
 * as tab-separated text in gMoveSectionList. Until Done is pressed that global keeps the opening
 * order, which Revert reads back and Cancel leaves in place. The list box holds the working order.
 * Each move goes through moveStep, which copies the rows into theList and the selected names into
 * selectionList, rearranges theList, writes it back and selects the same names again. Sections are
 * tracked by name throughout, so names have to differ by more than letter case.
 */
#include "src/sections/MoveSectionsDialog.h"

#include "src/shared/DialogHelp.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/HoverHelp.h"

#include "platform/graphics/Graphics.h"
#include "platform/ui/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/KeyMapping.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/Separator.h"
#include "platform/ui/SingleWindow.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/Window.h"

#include <algorithm>

using namespace GlobalsModule;

namespace {

// Ends each name in gMoveSectionList, so a section name must not contain a tab itself.
const QChar kTab(9);

} // namespace

MoveSectionsDialog &MoveSectionsDialog::get() { return singleWindow<MoveSectionsDialog>(); }

MoveSectionsDialog::MoveSectionsDialog()
{
    applyLayout({.Title = QStringLiteral("Rearrange Sections"), .Width = 425, .Height = 260, .MinWidth = 350,
                 .MinHeight = 250, .MaxWidth = 32000, .MaxHeight = 32000, .Kind = WindowKind::MovableModal,
                 .Visible = false, .Resizeable = true, .CloseButton = false});

    // Ties a help sentence to a control by way of helpText, which hotHelp_Paint draws.
    auto describe = [this](Control *control, const QString &sentence) {
        Sections::describe(*this, helpText, *control, sentence);
    };
    auto button = [this, &describe](const char *name, int left, int top, int width, const char *caption,
                                    const char *sentence) {
        PushButton *b = add<PushButton>({.Name = QString::fromLatin1(name), .Left = left, .Top = top, .Width = width,
                                         .Height = 20, .LockTop = true, .LockRight = true});
        b->setCaption(QString::fromLatin1(caption));
        // The sentences are read as UTF-8 because one holds a curly apostrophe, which Latin-1
        // lacks; names and captions are plain ASCII.
        describe(b, QString::fromUtf8(sentence));
        return b;
    };

    ListBox1 = add<ListBox>({.Name = QStringLiteral("ListBox1"), .Left = 13, .Top = 18, .Width = 211, .Height = 179,
                             .LockLeft = true, .LockTop = true, .LockRight = true, .LockBottom = true});
    ListBox1->setColumnCount(1);
    ListBox1->setHasHeading(true);
    // Several rows can be selected, so the moves work on a set of rows that need not be adjacent.
    ListBox1->setSelectionType(ListBox::SelectionMultiple);
    ListBox1->setEnableDragReorder(true);
    ON_EVENT(ListBox1, Open);
    ON_EVENT(ListBox1, SortColumn);
    ON_EVENT(ListBox1, Change);
    ON_EVENT(ListBox1, KeyDown);
    ON_EVENT(ListBox1, DragReorderRows);
    ON_EVENT(ListBox1, CellBackgroundPaint);
    ON_EVENT(ListBox1, CellTextPaint);
    describe(ListBox1, QStringLiteral("List of Sections. Hold down {Shift} or {Command} to select more than one Section "
                                      "at a time."));

    UpButton = button("UpButton", 244, 18, 161, "Move Up", "Moves the selected Sections up one row.");
    ON_EVENT(UpButton, Action);
    DownButton = button("DownButton", 244, 47, 161, "Move Down", "Moves the selected Sections down one row.");
    ON_EVENT(DownButton, Action);
    StaticText1 = add<StaticText>({.Name = QStringLiteral("StaticText1"), .Left = 244, .Top = 79, .Width = 161,
                                   .Height = 13, .LockTop = true, .LockRight = true});
    StaticText1->setTextFont(QStringLiteral("SmallSystem"));
    StaticText1->setText(QStringLiteral("Move To:"));
    topButton = button("topButton", 244, 99, 72, "Top", "Moves selected Sections to the top of the List.");
    ON_EVENT(topButton, Action);
    botButton = button("botButton", 333, 98, 72, "Bottom", "Moves selected Sections to the bottom of the List.");
    ON_EVENT(botButton, Action);
    Separator1 = add<::Separator>({.Name = QStringLiteral("Separator1"), .Left = 244, .Top = 127, .Width = 161,
                                   .Height = 4, .LockTop = true, .LockRight = true});
    sortButton = button("sortButton", 242, 140, 72, "Sort",
                        "Sorts the Sections alphabetically. {OptionClick} for reverse sort.");
    ON_EVENT(sortButton, Action);
    revertButton = button("revertButton", 333, 139, 72, "Revert", "Reverts back to the original order.");
    ON_EVENT(revertButton, Action);
    CancelButton = button("CancelButton", 244, 175, 72, "Cancel", "Leaves the Sections in the order they had.");
    // Escape and Cancel leave the sections as they were.
    CancelButton->setCancel(true);
    ON_EVENT(CancelButton, Action);
    OKButton = button("OKButton", 333, 175, 72, "Done",
                      "Rearranges the Sections as you\u2019ve indicated. Leave them in the original order to do "
                      "nothing.");
    OKButton->setDefault(true);
    ON_EVENT(OKButton, Action);

    nullGroup = add<GroupBox>({.Name = QStringLiteral("nullGroup"), .Left = 11, .Top = 209, .Width = 394,
                               .Height = 38, .LockLeft = true, .LockRight = true, .LockBottom = true});
    nullGroup->setCaption(QString());
    // Made after nullGroup, which it needs as its parent.
    hotHelp = add<Canvas>({.Name = QStringLiteral("hotHelp"), .Left = 15, .Top = 210, .Width = 385, .Height = 37,
                           .LockLeft = true, .LockRight = true, .LockBottom = true, .Parent = nullGroup});
    describe(hotHelp, QStringLiteral("Point at buttons to learn what they do."));
    ON_EVENT(hotHelp, Paint);
}

void MoveSectionsDialog::Event_Open()
{
    // The Move buttons start disabled; enableMoveButtons turns them on once a selection allows a
    // move.
    for (PushButton *b : {UpButton, DownButton, topButton, botButton})
        b->setEnabled(false);
    ListBox1->SetFocus(); // Up and Down select from the start
}

void MoveSectionsDialog::ListBox1_Open()
{
    ListBox1->setHeading(0, QStringLiteral("Section Name"));
}

// The row order is the dialog's result, so a click on the heading must not sort it. The sorted
// column is cleared and the click reported as handled; sorting is left to sortButton.
bool MoveSectionsDialog::ListBox1_SortColumn(int /*column*/)
{
    ListBox1->setSortedColumn(-1);
    return true;
}

void MoveSectionsDialog::ListBox1_Change()
{
    enableMoveButtons();
}

// Moving up needs row 0 unselected and moving down needs the last row unselected, however many
// other rows are selected. With rows 0 and 2 of 5 selected, only Move Down and Bottom are enabled.
// An empty list is caught first, since the tests below read rows 0 and count - 1.
void MoveSectionsDialog::enableMoveButtons()
{
    const int count = ListBox1->ListCount();
    if (ListBox1->SelCount() == 0 || count == 0) {
        for (PushButton *b : {UpButton, DownButton, topButton, botButton})
            b->setEnabled(false);
        return;
    }
    const bool upward = !ListBox1->Selected(0);
    const bool downward = !ListBox1->Selected(count - 1);
    UpButton->setEnabled(upward);
    topButton->setEnabled(upward);
    DownButton->setEnabled(downward);
    botButton->setEnabled(downward);
}

bool MoveSectionsDialog::ListBox1_KeyDown(const QString &key)
{
    // Up and Down move the selection, as in any list; with Alt held they move the selected
    // sections, as the Move buttons do.
    const bool up = key == QString(QChar(KeyCode::Up));
    // Keys other than these two are left to the list.
    const bool down = key == QString(QChar(KeyCode::Down));
    if (!up && !down)
        return false;
    const int count = ListBox1->ListCount();
    if (!Keyboard::AsyncOptionKey()) {
        if (Keyboard::AsyncShiftKey() || count == 0)
            return false; // Shift extends the selection as in any list
        // From the selected rows, which the moves have carried along: the row after the last or
        // before the first; with nothing selected the first (or last) row.
        int first = -1;
        // After the loop, first and last are the outermost selected rows, or both -1 when none is
        // selected.
        int last = -1;
        for (int r = 0; r < count; ++r) {
            if (ListBox1->Selected(r)) {
                first = first < 0 ? r : first;
                last = r;
            }
        }
        // With rows 2 and 4 of 6 selected, Down goes to row 5 and Up to row 1. At either end the
        // index is clamped, so the selection stays on the edge row instead of wrapping.
        const int row = first < 0 ? (down ? 0 : count - 1) : down ? std::min(last + 1, count - 1) : std::max(first - 1, 0);
        ListBox1->setListIndex(row);
        // Called directly, so the buttons are right whether or not setListIndex raises the Change
        // event.
        enableMoveButtons();
        return true;
    }
    if (count == 0)
        return true;
    // The tests mirror enableMoveButtons: where the Move button would be disabled, the key beeps.
    // With nothing selected there is no beep, and the move does nothing because topmostSelected
    // gives -1.
    if (up) {
        if (ListBox1->Selected(0))
            Beep();
        else
            doMoveUp();
    } else {
        if (ListBox1->Selected(count - 1))
            Beep();
        else
            doMoveDown();
    }
    return true;
}

bool MoveSectionsDialog::ListBox1_DragReorderRows(int /*newPosition*/, int /*parentRow*/)
{
    // Nothing needs recording here: the moves and Done read the rows afresh from the list box, so
    // an order made by dragging counts like any other.
    return false;
}

bool MoveSectionsDialog::ListBox1_CellBackgroundPaint(Graphics &g, int row, int /*column*/)
{
    // Black means no label, so nothing is filled for it.
    const Color colour = labelColour(row);
    if (colour != Color(0, 0, 0)) {
        g.setForeColor(colour);
        g.FillRect(0, 0, g.Width(), g.Height());
    }
    return false;
}

// The colour is looked up by the row's name and not its number, so it follows a section wherever
// it is moved. A row outside the list, a missing bgColorList and a name without an entry give
// black.
Color MoveSectionsDialog::labelColour(int row) const
{
    if (row < 0 || row >= ListBox1->ListCount() || !bgColorList)
        return Color(0, 0, 0);
    return bgColorList->value(ListBox1->List(row), Color(0, 0, 0));
}

// The weights add up to 1000, so the result stays within 0 to 255. Pure red gives 299 * 255 / 1000
// = 76 and gets white text; yellow gives 886 * 255 / 1000 = 225 and gets black.
Color MoveSectionsDialog::textColourOn(Color label)
{
    // Perceived lightness, 0 to 255: white text on the dark labels, black on the light ones.
    const int lightness = (299 * label.Red + 587 * label.Green + 114 * label.Blue) / 1000;
    return lightness < 140 ? Color(255, 255, 255) : Color(0, 0, 0);
}

bool MoveSectionsDialog::ListBox1_CellTextPaint(Graphics &g, int row, int /*column*/, int x, int y)
{
    const Color label = labelColour(row);
    if (label == Color(0, 0, 0) || ListBox1->Selected(row))
        return false; // the list's own colours: no label, or the selection's highlight
    g.setForeColor(textColourOn(label));
    g.DrawString(ListBox1->List(row), x, y);
    return true;
}

// Sorts a copy of the names and refills the list from it, which leaves nothing selected; hence the
// selection and the Move buttons are cleared first.
void MoveSectionsDialog::sortButton_Action()
{
    // Read before any other work, while the key is most likely still held from the click.
    const bool descending = Keyboard::AsyncOptionClick();
    deselectAll();
    enableMoveButtons();
    QStringList names;
    for (int r = 0; r < ListBox1->ListCount(); ++r)
        names.append(ListBox1->List(r));
    // Ignores letter case, so "apple" comes before "Banana". The sort is stable: names that
    // compare equal keep their present order, until a descending sort reverses the whole list.
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    if (descending)
        std::reverse(names.begin(), names.end());
    ListBox1->DeleteAllRows();
    for (const QString &name : names)
        ListBox1->AddRow(name);
}

// Goes back to the order the dialog opened with, undoing sorts, moves and drags together, because
// gMoveSectionList is not written before Done.
void MoveSectionsDialog::revertButton_Action()
{
    deselectAll();
    enableMoveButtons();
    ListBox1->DeleteAllRows();
    // Each name in the text written by Done ends with a tab, so splitting leaves an empty last
    // part; skipping empty parts keeps it from becoming a blank row.
    for (const QString &name : gMoveSectionList.split(kTab, Qt::SkipEmptyParts))
        ListBox1->AddRow(name);
}

void MoveSectionsDialog::OKButton_Action()
{
    QString order;
    for (int r = 0; r < ListBox1->ListCount(); ++r)
        order += ListBox1->List(r) + kTab;
    // Replaces the opening order, so from here on there is nothing left for Revert to go back to.
    gMoveSectionList = order;
    Close();
}

void MoveSectionsDialog::CancelButton_Action()
{
    // gMoveSectionList still holds the order the dialog opened with.
    Close();
}

void MoveSectionsDialog::hotHelp_Paint(Graphics &g)
{
    HoverHelp::paint(g, helpText);
}

// --- Moving

void MoveSectionsDialog::rebuildList()
{
    // Overwrites the row texts in place without adding or removing rows, so theList must have been
    // taken from the same rows. The selection does not travel with the texts; moveStep sets it
    // anew.
    for (int r = 0; r < ListBox1->ListCount() && r < theList.size(); ++r)
        ListBox1->setList(r, theList[r]);
}

// Goes from the top down, so each selected name swaps with the unselected one that the block is
// passing. From A B C D with B and C selected, the swaps give B A C D, then B C A D. returnRow
// reads the list box, which is still unchanged at this point, so the rows are the original ones.
void MoveSectionsDialog::moveUp(int top)
{
    if (top < 0)
        return;
    for (int i = 1; i < selectionList.size(); ++i) {
        const int r = returnRow(selectionList[i]);
        if (r >= 1)
            swap(r - 1, r);
    }
}

// Goes from the bottom up, so a lower selected name is out of the way before the one above it
// moves. From A B C D with B and C selected, the swaps give A B D C, then A D B C. Starting at the
// top would take B past C and lose their order.
void MoveSectionsDialog::moveDown(int top)
{
    if (top < 0)
        return;
    for (int i = int(selectionList.size()) - 1; i >= 1; --i) {
        const int r = returnRow(selectionList[i]);
        if (r + 1 < theList.size())
            swap(r, r + 1);
    }
}

void MoveSectionsDialog::moveTop(int top)
{
    // Nothing to do without a selection, or when the topmost selected row is already row 0.
    if (top <= 0)
        return;
    // target is the next free place at the top. With B and D selected in A B C D, B rises to row 0
    // and D then to row 1, giving B D A C. Moving by neighbouring swaps keeps the other names in
    // their order, and a finished move disturbs only rows above the next selected one, so its
    // original row still holds.
    int target = 0;
    for (int i = 1; i < selectionList.size(); ++i) {
        for (int r = returnRow(selectionList[i]); r > target; --r)
            swap(r - 1, r);
        ++target;
    }
}

void MoveSectionsDialog::moveBottom(int top)
{
    // Stops when nothing is selected or the last row is the topmost selected one, which also
    // covers an empty list.
    if (top < 0 || top >= theList.size() - 1)
        return;
    // The mirror image of moveTop: target is the last free place and the selected names are taken
    // from the bottom. With A and C selected in A B C D, C sinks to row 3 and A then to row 2,
    // giving B D A C.
    int target = int(theList.size()) - 1;
    for (int i = int(selectionList.size()) - 1; i >= 1; --i) {
        for (int r = returnRow(selectionList[i]); r < target; ++r)
            swap(r, r + 1);
        --target;
    }
}

// Has to run while the rows are still selected. It refreshes theList as well, so both lists
// describe the same moment.
void MoveSectionsDialog::buildSelectionList()
{
    createList();
    // Entry 0 is an empty placeholder; the selected names start at 1, which is why the loops over
    // selectionList begin there.
    selectionList = QStringList{QString()};
    for (int r = 0; r < ListBox1->ListCount(); ++r) {
        if (ListBox1->Selected(r))
            selectionList.append(ListBox1->List(r));
    }
}

// Rows out of range are ignored. Only theList changes; the list box follows in rebuildList.
void MoveSectionsDialog::swap(int a, int b)
{
    if (a < 0 || b < 0 || a >= theList.size() || b >= theList.size())
        return;
    theList.swapItemsAt(a, b);
}

void MoveSectionsDialog::createList()
{
    theList.clear();
    for (int r = 0; r < ListBox1->ListCount(); ++r)
        theList.append(ListBox1->List(r));
}

// Gives the first row whose name matches, ignoring case. An unknown name gives 0, the same as a
// match in the first row, so callers should pass only names that are in the list.
int MoveSectionsDialog::returnRow(const QString &name) const
{
    for (int r = 0; r < ListBox1->ListCount(); ++r) {
        if (ListBox1->List(r).compare(name, Qt::CaseInsensitive) == 0)
            return r;
    }
    return 0;
}

// Looks the names up in the list box, so it finds their new rows only after rebuildList has
// written them.
void MoveSectionsDialog::reselectList()
{
    for (int i = 1; i < selectionList.size(); ++i)
        ListBox1->setSelected(returnRow(selectionList[i]), true);
}

void MoveSectionsDialog::deselectAll()
{
    for (int r = 0; r < ListBox1->ListCount(); ++r) {
        if (ListBox1->Selected(r))
            ListBox1->setSelected(r, false);
    }
}

// Returns -1 when nothing is selected, which each move takes as a sign to do nothing.
int MoveSectionsDialog::topmostSelected() const
{
    for (int r = 0; r < ListBox1->ListCount(); ++r) {
        if (ListBox1->Selected(r))
            return r;
    }
    return -1;
}

// The order matters. The top row and the names are read before deselectAll wipes the selection,
// the move works on theList alone, and the rows are rewritten before the names are looked up to be
// selected again. The buttons come last, as they depend on the final selection: a block that has
// reached row 0 disables Move Up and Top.
void MoveSectionsDialog::moveStep(void (MoveSectionsDialog::*move)(int))
{
    const int top = topmostSelected();
    buildSelectionList();
    deselectAll();
    (this->*move)(top);
    rebuildList();
    reselectList();
    enableMoveButtons();
}

void MoveSectionsDialog::doBottom() { moveStep(&MoveSectionsDialog::moveBottom); }

void MoveSectionsDialog::doTop() { moveStep(&MoveSectionsDialog::moveTop); }

void MoveSectionsDialog::doMoveUp() { moveStep(&MoveSectionsDialog::moveUp); }

void MoveSectionsDialog::doMoveDown() { moveStep(&MoveSectionsDialog::moveDown); }
