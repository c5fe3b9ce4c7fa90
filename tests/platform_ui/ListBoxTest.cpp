/*
 * Drives a ListBox through its own methods and through synthetic mouse, key and drag events, and
 * checks rows, selection, painting, in-place editing, sorting, folders and column widths.
 * ListWindow shows a list with fixed row heights and counts its Change events; TreeWindow builds
 * on it with folders filled on demand. Mouse and drag events go to the tree widget's viewport,
 * keys to the widget itself or to the open cell editor. Drags run through a static hook that
 * stands in for the drag session and must be cleared afterwards.
 */
#include "platform/ui/ListBox.h"

#include "platform/core/RuntimeException.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/Window.h"
#include "platform/ui/drag/DragItem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Set as the list's default row height, so tests can compute a row's pixels: row r covers y from
// 20 * r to 20 * r + 19 in an unscrolled viewport.
constexpr int kRowHeight = 20;

// The change handler is in place before the rows are added, and tests expect the count to start at
// 0, so adding rows must raise no Change. The window is shown at once because clicks, grabs and
// visible editors depend on it.
class ListWindow : public Window {
public:
    explicit ListWindow(const QStringList &rows = {"Alpha", "Beta", "Gamma", "Delta"})
    {
        applyLayout({.Title = "Lists", .Width = 300, .Height = 300, .Visible = false});
        list = add<ListBox>({.Name = "list", .Left = 10, .Top = 10, .Width = 200, .Height = 200});
        list->setDefaultRowHeight(kRowHeight);
        list->onChange = [this] {
            ++changes;
            // Read inside the handler, to prove that ListIndex already has its new value when
            // Change is raised.
            indexAtChange = list->ListIndex();
        };
        for (const QString &row : rows)
            list->AddRow(row);
        open();
        Show();
    }

    // A Qt item view gets its mouse and drop events on the viewport, whose coordinates start
    // inside the frame and below any heading.
    QWidget *viewport() const { return static_cast<QTreeWidget *>(list->qtWidget())->viewport(); }
    // The centre of a row in viewport coordinates.
    QPoint rowPoint(int row) const { return QPoint(20, row * kRowHeight + kRowHeight / 2); }

    ListBox *list = nullptr;
    int changes = 0;
    // Starts at -2 because -1 is a real answer, meaning no selection; -2 shows that the handler
    // has not run.
    int indexAtChange = -2;
};

// The two button arguments differ: the first is the button that caused the event, which a move
// does not have, and buttons is the state after it. A release therefore passes NoButton for the
// state.
void mouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void click(QWidget *w, QPoint pos)
{
    mouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton);
    mouse(w, QEvent::MouseButtonRelease, pos, Qt::NoButton);
}

// Follows Qt's order for a double click: press, release, double-click event, release. The second
// press arrives as the double-click event, not as another press.
void doubleClick(QWidget *w, QPoint pos)
{
    click(w, pos);
    mouse(w, QEvent::MouseButtonDblClick, pos, Qt::LeftButton);
    mouse(w, QEvent::MouseButtonRelease, pos, Qt::NoButton);
}

// Hovers the data over a point of the widget and drops it there; returns whether it was taken.
bool dropOn(QWidget *w, const QMimeData &mime, QPoint pos)
{
    // Sends enter, move and drop in the order of a real drag. The answer is that of the drop
    // alone; whether enter and move were accepted is not looked at.
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(pos, actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    QDragMoveEvent move(pos, actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QDropEvent drop(QPointF(pos), actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
    return drop.isAccepted();
}

// Reads the first column of each row, top to bottom.
QStringList rowsOf(const ListBox &list)
{
    QStringList rows;
    for (int i = 0; i < list.ListCount(); ++i)
        rows << list.List(i);
    return rows;
}

} // namespace

TEST(ListBoxSelection, AssigningListIndexRaisesChangeEvenForTheSameRow)
{
    ListWindow w;
    w.list->setListIndex(1);
    EXPECT_EQ(w.changes, 1);
    EXPECT_EQ(w.indexAtChange, 1);
    w.list->setListIndex(1);
    EXPECT_EQ(w.changes, 2);
    EXPECT_EQ(w.list->ListIndex(), 1);
    w.list->setListIndex(-1);
    EXPECT_EQ(w.changes, 3);
    EXPECT_EQ(w.indexAtChange, -1);
    w.list->setListIndex(-1);
    EXPECT_EQ(w.changes, 4);
    // Out of range: no row, still the event, no crash.
    w.list->setListIndex(2);
    // Row 2 was selected just before, so the -1 that follows proves that an index out of range
    // clears the selection instead of leaving it. The two assignments bring the count from 4 to 6.
    w.list->setListIndex(99);
    EXPECT_EQ(w.list->ListIndex(), -1);
    EXPECT_EQ(w.changes, 6);
}

TEST(ListBoxSelection, UserClicksRaiseChange)
{
    ListWindow w;
    click(w.viewport(), w.rowPoint(2));
    EXPECT_EQ(w.list->ListIndex(), 2);
    EXPECT_EQ(w.changes, 1);
    // The key goes to the widget, not the viewport, and moves the selection from row 2 to row 3
    // with one Change.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(w.list->qtWidget(), &down);
    EXPECT_EQ(w.list->ListIndex(), 3);
    EXPECT_EQ(w.changes, 2);
}

TEST(ListBoxSelection, InsertAndRemoveKeepTheSelectionSensible)
{
    struct Case {
        const char *name;
        std::function<void(ListBox &)> act;
        int listIndex;
        int changes;
    };
    // Each case starts with Gamma selected at index 2. The index follows the row without an event:
    // after inserting at 0 it is 3, and moving Delta from 3 to 1 gives Alpha, Delta, Beta, Gamma,
    // again 3. Change is expected just where the selected row itself goes.
    const Case cases[] = {
        {"insert before", [](ListBox &l) { l.InsertRow(0, "New"); }, 3, 0},
        {"insert after", [](ListBox &l) { l.InsertRow(3, "New"); }, 2, 0},
        {"append", [](ListBox &l) { l.AddRow("New"); }, 2, 0},
        {"remove before", [](ListBox &l) { l.RemoveRow(0); }, 1, 0},
        {"remove after", [](ListBox &l) { l.RemoveRow(3); }, 2, 0},
        {"remove selected", [](ListBox &l) { l.RemoveRow(2); }, -1, 1},
        {"delete all", [](ListBox &l) { l.DeleteAllRows(); }, -1, 1},
        {"move selected", [](ListBox &l) { l.moveRow(2, 0); }, 0, 0},
        {"move other over it", [](ListBox &l) { l.moveRow(3, 1); }, 3, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ListWindow w;
        w.list->setListIndex(2);
        // Selecting the row raised a Change of its own; the reset leaves the count to the action
        // alone.
        w.changes = 0;
        c.act(*w.list);
        EXPECT_EQ(w.list->ListIndex(), c.listIndex);
        EXPECT_EQ(w.changes, c.changes);
        // An index of -1 has no row to read, and List would be out of range. For the others the
        // text proves that the same row is still selected, not merely the same number.
        if (c.listIndex >= 0) {
            EXPECT_EQ(w.list->List(c.listIndex), "Gamma");
        }
    }
}

TEST(ListBoxSelection, MultipleSelection)
{
    ListWindow w;
    w.list->setSelectionType(ListBox::SelectionMultiple);
    w.list->setSelected(3, true);
    w.list->setSelected(1, true);
    EXPECT_EQ(w.changes, 2);
    EXPECT_EQ(w.list->SelCount(), 2);
    // With rows 1 and 3 selected ListIndex gives 1, the upper one, although row 3 was chosen
    // first. Assigning ListIndex afterwards replaces the whole selection with one row.
    EXPECT_EQ(w.list->ListIndex(), 1);
    EXPECT_TRUE(w.list->Selected(3));
    EXPECT_FALSE(w.list->Selected(2));
    w.list->setListIndex(2);
    EXPECT_EQ(w.list->SelCount(), 1);
}

TEST(ListBoxRows, CellsTagsAndStyles)
{
    // The explicit empty list is needed: with no argument the window would start with its four
    // default rows.
    ListWindow w(QStringList{});
    w.list->setColumnCount(3);
    EXPECT_EQ(w.list->LastIndex(), -1);
    w.list->AddRow(QStringList{"a0", "a1", "a2"});
    w.list->AddRow("b0");
    EXPECT_EQ(w.list->LastIndex(), 1);
    w.list->InsertRow(1, "between");
    // LastIndex is the row added most recently, not the bottom one: after inserting at 1 it is 1
    // although the list now ends at 2. Before the first row it is -1.
    EXPECT_EQ(w.list->LastIndex(), 1);
    EXPECT_EQ(rowsOf(*w.list), QStringList({"a0", "between", "b0"}));

    EXPECT_EQ(w.list->Cell(0, 2), "a2");
    // Row "b0" was added from a single string, which fills column 0; its other cells read as empty
    // text, not as an error.
    EXPECT_EQ(w.list->Cell(2, 1), "");
    w.list->setCell(2, 1, "b1");
    EXPECT_EQ(w.list->Cell(2, 1), "b1");
    w.list->setList(2, "B0");
    EXPECT_EQ(w.list->Cell(2, 0), "B0");

    w.list->setCellItalic(0, 0, true);
    w.list->setCellBold(0, 1, true);
    w.list->setCellUnderline(0, 1, true);
    EXPECT_TRUE(w.list->CellItalic(0, 0));
    EXPECT_FALSE(w.list->CellItalic(0, 1));
    EXPECT_TRUE(w.list->CellBold(0, 1));
    EXPECT_TRUE(w.list->CellUnderline(0, 1));
    w.list->setCellItalic(0, 0, false);
    EXPECT_FALSE(w.list->CellItalic(0, 0));

    w.list->setRowTag(1, 42);
    w.list->setCellTag(1, 2, QStringLiteral("tag"));
    EXPECT_EQ(w.list->RowTag(1).toInt(), 42);
    EXPECT_EQ(w.list->CellTag(1, 2).toString(), "tag");
    // A tag that was not set comes back as an invalid QVariant, so it can be told from a stored
    // empty value.
    EXPECT_FALSE(w.list->CellTag(1, 0).isValid());
    // Tags travel with their row.
    w.list->RemoveRow(0);
    EXPECT_EQ(w.list->RowTag(0).toInt(), 42);

    // Two rows and three columns remain, so valid rows are 0 to 1 and valid columns 0 to 2. The
    // calls below step outside at both ends, with row 2 and column 3 just past the limit.
    EXPECT_THROW(w.list->Cell(5, 0), OutOfBoundsException);
    EXPECT_THROW(w.list->Cell(0, 3), OutOfBoundsException);
    EXPECT_THROW(w.list->RemoveRow(-1), OutOfBoundsException);
    EXPECT_THROW(w.list->RowTag(2), OutOfBoundsException);
}

TEST(ListBoxGeometry, RowFromXY)
{
    ListWindow w;
    // RowFromXY takes coordinates of the whole widget, while the rows are laid out in the
    // viewport. The offset between the two is added so the cases can be written from the first
    // row's top.
    const QPoint offset = w.viewport()->mapTo(w.list->qtWidget(), QPoint(0, 0));
    // Row edges belong to the row below: y = 19 is still row 0 and y = 20 is row 1. Four rows end
    // at 80, so 81 lies in the empty space and gives -1, as does -3 above the viewport.
    struct Case {
        int y;
        int row;
    } cases[] = {{0, 0}, {kRowHeight - 1, 0}, {kRowHeight, 1}, {3 * kRowHeight + 5, 3}, {4 * kRowHeight + 1, -1}, {-3, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(w.list->RowFromXY(offset.x() + 5, offset.y() + c.y), c.row);
    }
    EXPECT_EQ(w.list->RowFromXY(-5, offset.y() + 1), -1);
}

TEST(ListBoxGeometry, ScrollPositionIsTheFirstVisibleRow)
{
    // Fifty rows of 20 pixels make 1000, far more than the list's height of 200, so there is room
    // to scroll to row 10.
    QStringList rows;
    for (int i = 0; i < 50; ++i)
        rows << QString::number(i);
    ListWindow w(rows);
    w.list->setScrollPosition(10);
    EXPECT_EQ(w.list->ScrollPosition(), 10);
    const QPoint offset = w.viewport()->mapTo(w.list->qtWidget(), QPoint(0, 0));
    // One pixel below the viewport's top lies row 10, not row 0: the answer takes the scrolling
    // into account.
    EXPECT_EQ(w.list->RowFromXY(offset.x() + 5, offset.y() + 1), 10);
    // A negative position is held at the first row.
    w.list->setScrollPosition(-4);
    EXPECT_EQ(w.list->ScrollPosition(), 0);
}

TEST(ListBoxGeometry, ColumnWidths)
{
    // Fixed numbers are pixels and percentages refer to the full width: 75% of 400 is 300. Stars
    // share what is left by weight: 400 - 100 leaves 300, split 1 to 2 as 100 and 200. Columns
    // with no usable width share the rest equally, the odd pixel going to the last, so 101 becomes
    // 50 and 51. Fixed widths are not shrunk to fit: 300 and 200 stay in a list 100 wide.
    struct Case {
        const char *widthsText;
        int count;
        int width;
        QList<int> widths;
    } cases[] = {
        {"30,75%,25", 3, 400, {30, 300, 25}},
        {"40%,12%,12%,12%,12%, 12%", 6, 500, {200, 60, 60, 60, 60, 60}},
        {"", 2, 101, {50, 51}},
        {"100,*,2*", 3, 400, {100, 100, 200}},
        {"100", 3, 300, {100, 100, 100}},
        {"nonsense", 1, 80, {80}},
        {"300,200", 2, 100, {300, 200}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.widthsText);
        EXPECT_EQ(ListBox::columnWidthsFor(c.widthsText, c.count, c.width), c.widths);
    }
}

TEST(ListBoxPaint, CellEventsDrawInTheCell)
{
    ListWindow w;
    QList<QPair<int, int>> textCells;
    int seenX = -1;
    int seenY = -1;
    // The Graphics is local to the cell: (0, 0) is the cell's corner and Width and Height are the
    // cell's size, so the same code would paint any row.
    w.list->onCellBackgroundPaint = [](Graphics &g, int row, int) {
        if (row != 1)
            return false;
        g.setForeColor(Color(255, 0, 0));
        g.FillRect(0, 0, g.Width(), g.Height());
        return true;
    };
    w.list->onCellTextPaint = [&](Graphics &g, int row, int column, int x, int y) {
        textCells << qMakePair(row, column);
        if (row == 2) {
            seenX = x;
            seenY = y;
            g.setForeColor(Color(0, 0, 255));
            g.FillRect(0, 0, 4, 4);
            return true;
        }
        return false;
    };
    // The grab paints the viewport within this call, so the handlers have filled textCells, seenX
    // and seenY when it returns.
    const QImage image = w.viewport()->grab().toImage();
    EXPECT_TRUE(textCells.contains(qMakePair(0, 0)));
    EXPECT_TRUE(textCells.contains(qMakePair(3, 0)));
    // (100, 30) is the middle of row 1's height, far right of the short text. (1, 41) falls in the
    // 4 by 4 square drawn at the corner of row 2, which starts at y = 40.
    EXPECT_EQ(image.pixelColor(100, kRowHeight + 10), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(1, 2 * kRowHeight + 1), QColor(0, 0, 255));
    EXPECT_GT(seenX, 0);
    EXPECT_GT(seenY, 0);
    EXPECT_LT(seenY, kRowHeight);
}

TEST(ListBoxDrag, ReorderMovesTheRowUnlessTheHandlerDoes)
{
    ListWindow w;
    w.list->setEnableDragReorder(true);
    QList<int> positions;
    bool handlerMoves = false;
    w.list->onDragReorderRows = [&](int newPosition, int parentRow) {
        positions << newPosition;
        EXPECT_EQ(parentRow, -1);
        return handlerMoves;
    };
    w.list->setListIndex(0);
    w.changes = 0;
    // The gap is counted while the row is still in place, from 0 above the first row to 4 below
    // the last. The handler gets the index after the row was taken out: row 0 into gap 3 becomes
    // position 2.
    w.list->dropRowInGap(0, 3); // Alpha between Gamma and Delta
    EXPECT_EQ(rowsOf(*w.list), QStringList({"Beta", "Gamma", "Alpha", "Delta"}));
    EXPECT_EQ(w.list->ListIndex(), 2);
    // The selected row moved from 0 to 2, but it is still the same row, so no Change is raised.
    EXPECT_EQ(w.changes, 0);
    w.list->dropRowInGap(3, 0); // Delta to the top
    EXPECT_EQ(rowsOf(*w.list), QStringList({"Delta", "Beta", "Gamma", "Alpha"}));
    w.list->dropRowInGap(1, 1); // its own place: nothing
    // Gaps 1 and 2 both touch row 1, so neither drop moves it, and the handler is not asked.
    w.list->dropRowInGap(1, 2);
    handlerMoves = true;
    // The handler is told position 3 but returns true, meaning it does the move itself, so the
    // list leaves its rows alone.
    w.list->dropRowInGap(0, 4);
    EXPECT_EQ(rowsOf(*w.list), QStringList({"Delta", "Beta", "Gamma", "Alpha"}));
    EXPECT_EQ(positions, QList<int>({2, 0, 3}));
}

TEST(ListBoxDrag, DraggingARowRaisesDragRow)
{
    ListWindow w;
    w.list->setEnableDrag(true);
    int draggedRow = -1;
    // The handler fills the item with what the row carries, and the hook below then sees that same
    // text.
    w.list->onDragRow = [&](DragItem &drag, int row) {
        draggedRow = row;
        drag.setText("<link " + w.list->List(row) + ">");
        return true;
    };
    QString carried;
    // Receives the filled item in place of a real drag and answers at once with the action. It is
    // static and refers to the local carried, so it is cleared before the test ends.
    DragItem::setDragHook([&](DragItem &drag) {
        carried = drag.Text();
        return int(DragItem::DragActionCopy);
    });
    const QPoint start = w.rowPoint(1);
    mouse(w.viewport(), QEvent::MouseButtonPress, start, Qt::LeftButton);
    // Five pixels more than Qt's start distance; a shorter move with the button down would count
    // as a click.
    const QPoint to = start + QPoint(0, QApplication::startDragDistance() + 5);
    mouse(w.viewport(), QEvent::MouseMove, to, Qt::LeftButton);
    mouse(w.viewport(), QEvent::MouseButtonRelease, to, Qt::NoButton);
    DragItem::setDragHook(nullptr);
    EXPECT_EQ(draggedRow, 1);
    EXPECT_EQ(carried, "<link Beta>");
}

TEST(ListBoxEvents, DoubleClickAndCellClick)
{
    ListWindow w;
    int doubleClicks = 0;
    w.list->onDoubleClick = [&] { ++doubleClicks; };
    doubleClick(w.viewport(), w.rowPoint(1));
    EXPECT_EQ(doubleClicks, 1);
    // The double click's first press also selected the row, as a plain click does.
    EXPECT_EQ(w.list->ListIndex(), 1);

    int clickedRow = -1;
    // x and y are relative to the cell: the click at y = 70 in the viewport arrives as 10 for row
    // 3. Returning true takes the click over, so the selection stays at row 1 and no Change
    // follows.
    w.list->onCellClick = [&](int row, int column, int x, int y) {
        clickedRow = row;
        EXPECT_EQ(column, 0);
        EXPECT_EQ(y, kRowHeight / 2);
        EXPECT_EQ(x, 20);
        return true;
    };
    w.changes = 0;
    click(w.viewport(), w.rowPoint(3));
    EXPECT_EQ(clickedRow, 3);
    EXPECT_EQ(w.list->ListIndex(), 1);
    EXPECT_EQ(w.changes, 0);
}

TEST(ListBoxDrag, RowDroppedInItsOwnListReordersEvenWhenTheListTakesItsData)
{
    ListWindow w;
    w.list->setEnableDrag(true);
    w.list->setEnableDragReorder(true);
    w.list->AcceptRawDataDrop("SCTN");
    int drops = 0;
    w.list->onDropObject = [&](DragItem &, int) { ++drops; };
    // The row is given data of the very type the list accepts as a drop. The list could take it
    // either way, and for its own row reordering must win.
    w.list->onDragRow = [&](DragItem &drag, int row) {
        drag.setPrivateRawData(w.list->List(row).toUtf8(), "SCTN");
        return true;
    };
    QList<int> positions;
    w.list->onDragReorderRows = [&](int newPosition, int) {
        positions << newPosition;
        return false;
    };
    bool taken = false;
    DragItem::setDragHook([&](DragItem &drag) {
        const std::unique_ptr<QMimeData> mime = drag.toMimeData();
        // The drop happens inside the hook, while the row drag is still running; that is how it
        // differs from the drop at the end. The point is y = 75, in the lower half of row 3, so it
        // means the gap below Delta, and row 0 ends at position 3.
        taken = dropOn(w.viewport(), *mime, w.rowPoint(3) + QPoint(0, 5)); // below Delta's middle
        return int(DragItem::DragActionMove);
    });
    const QPoint start = w.rowPoint(0);
    mouse(w.viewport(), QEvent::MouseButtonPress, start, Qt::LeftButton);
    // This move starts the drag, and the hook with its drop runs inside the call. The results can
    // be checked as soon as it returns.
    mouse(w.viewport(), QEvent::MouseMove, start + QPoint(0, QApplication::startDragDistance() + 5), Qt::LeftButton);
    DragItem::setDragHook(nullptr);
    EXPECT_TRUE(taken);
    EXPECT_EQ(positions, QList<int>({3}));
    EXPECT_EQ(rowsOf(*w.list), QStringList({"Beta", "Gamma", "Delta", "Alpha"}));
    EXPECT_EQ(drops, 0);

    // The same data from elsewhere (no row drag running) is a drop.
    DragItem other;
    other.setPrivateRawData("Beta", "SCTN");
    const std::unique_ptr<QMimeData> mime = other.toMimeData();
    // With no drag running the same kind of data goes to onDropObject, and the rows and their
    // order stay untouched.
    EXPECT_TRUE(dropOn(w.viewport(), *mime, w.rowPoint(1)));
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(rowsOf(*w.list), QStringList({"Beta", "Gamma", "Delta", "Alpha"}));
}

namespace {

// Sends a press without a release. The text is left empty for keys that type nothing, such as
// Escape.
void press(QWidget *w, int key, const QString &text = {})
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &e);
}

// Builds the key code from the character: 'b' becomes Key_A + 1, and a space keeps its code 32,
// which is Qt's Key_Space. The arithmetic holds for the letters a to z in either case, not for
// accented ones.
void type(QWidget *w, const QString &text)
{
    for (QChar c : text)
        press(w, c.isLetter() ? Qt::Key_A + (c.toLower().unicode() - 'a') : c.unicode(), QString(c));
}

// The editor over the cell being edited (ended editors linger hidden until deleted).
QWidget *cellEditor(const ListWindow &w)
{
    // An earlier edit may have left its hidden line edit among the viewport's children, so the
    // first child found need not be the current one.
    for (QLineEdit *e : w.viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            return e;
    return nullptr;
}

} // namespace

TEST(ListBoxEditing, EditingInPlaceRaisesTheCellEvents)
{
    ListWindow w;
    w.list->setColumnType(0, ListBox::TypeEditable);
    QStringList keys;
    // Runs before the character reaches the text. Returning true swallows the key, so the space is
    // logged in keys but the cell becomes "AB" and just two text changes are counted. EditedRow is
    // already valid at this point.
    w.list->onCellKeyDown = [&](int row, int column, const QString &key) {
        EXPECT_EQ(row, w.list->EditedRow());
        EXPECT_EQ(column, 0);
        keys << key;
        return key == " ";
    };
    int textChanges = 0;
    w.list->onCellTextChange = [&](int row, int column) {
        // Writing the cell from inside its own change event must not raise the event again, or the
        // count would exceed the two typed letters.
        ++textChanges;
        // The handler sees the text being typed and may rewrite it.
        w.list->setCell(row, column, w.list->Cell(row, column).toUpper());
    };
    QList<int> actions;
    w.list->onCellAction = [&](int row, int) { actions << row; };

    // A click on the selected row's editable cell starts the edit.
    w.list->setListIndex(1);
    click(w.viewport(), w.rowPoint(1));
    ASSERT_EQ(w.list->EditedRow(), 1);
    QWidget *editor = cellEditor(w);
    ASSERT_NE(editor, nullptr);
    type(editor, "a b");
    EXPECT_EQ(w.list->Cell(1, 0), "AB");
    EXPECT_EQ(textChanges, 2);
    EXPECT_EQ(keys, QStringList({"a", " ", "b"}));
    // Return keeps the text, closes the edit and raises CellAction once.
    press(editor, Qt::Key_Return, "\r");
    EXPECT_EQ(w.list->EditedRow(), -1);
    EXPECT_EQ(w.list->Cell(1, 0), "AB");
    EXPECT_EQ(actions, QList<int>({1}));

    // Escape puts the text back and raises no CellAction.
    w.list->EditCell(2, 0);
    // Fetched again because every edit is looked up afresh; the pointer from the first edit may
    // belong to an editor that is due for deletion.
    editor = cellEditor(w);
    ASSERT_NE(editor, nullptr);
    type(editor, "x");
    press(editor, Qt::Key_Escape);
    // The handler had already written an uppercase text into the cell, yet Escape restores the
    // text from before the edit. The list of actions still holds the one entry from Return.
    EXPECT_EQ(w.list->Cell(2, 0), "Gamma");
    EXPECT_EQ(actions, QList<int>({1}));

    // A row change ends the edit.
    w.list->EditCell(3, 0);
    // Removing row 0, above the edited row 3, is enough to end the edit.
    w.list->RemoveRow(0);
    EXPECT_EQ(w.list->EditedRow(), -1);
}

TEST(ListBoxSorting, HeadingClicksSortUnlessVetoed)
{
    // The mixed case is deliberate: the sort ignores it, giving Alpha, beta, delta, Gamma, whereas
    // plain character order would put both capitals first.
    ListWindow w({"beta", "Alpha", "delta", "Gamma"});
    w.list->setHasHeading(true);
    w.list->setHeading(0, "Name");
    w.list->setListIndex(2); // delta
    QHeaderView *header = static_cast<QTreeWidget *>(w.list->qtWidget())->header();
    bool veto = true;
    QList<int> pressed;
    w.list->onHeaderPressed = [&](int column) {
        pressed << column;
        return veto;
    };
    // Emits the header's signal directly, which spares the test from working out where a section
    // lies. The handler returns true here, so nothing is sorted and the direction does not advance
    // either.
    emit header->sectionClicked(0);
    EXPECT_EQ(rowsOf(*w.list), QStringList({"beta", "Alpha", "delta", "Gamma"}));
    veto = false;
    emit header->sectionClicked(0);
    EXPECT_EQ(rowsOf(*w.list), QStringList({"Alpha", "beta", "delta", "Gamma"}));
    // The selection was set on delta at index 2, and it is checked by text because it must follow
    // the row through the sort.
    EXPECT_EQ(w.list->List(w.list->ListIndex()), "delta");
    // A second accepted click on the same heading turns the order round.
    emit header->sectionClicked(0);
    EXPECT_EQ(rowsOf(*w.list), QStringList({"Gamma", "delta", "beta", "Alpha"}));
    EXPECT_EQ(w.list->ColumnSortDirection(), ListBox::SortDescending);
    EXPECT_EQ(pressed, QList<int>({0, 0, 0}));
    // Returning true from onSortColumn leaves the ordering to the handler. This one does nothing,
    // so the rows stay as they were.
    w.list->onSortColumn = [](int) { return true; };
    emit header->sectionClicked(0);
    EXPECT_EQ(rowsOf(*w.list), QStringList({"Gamma", "delta", "beta", "Alpha"}));
}

TEST(ListBoxPaint, RowPictureSitsBeforeTheText)
{
    ListWindow w;
    auto picture = std::make_shared<Picture>(8, 8);
    picture->Graphics()->setForeColor(Color(0, 160, 0));
    picture->Graphics()->FillRect(0, 0, 8, 8);
    w.list->setRowPicture(1, picture);
    EXPECT_EQ(w.list->RowPicture(1), picture);
    EXPECT_EQ(w.list->RowPicture(0), nullptr);
    int textX = -1;
    w.list->onCellTextPaint = [&](Graphics &, int row, int column, int x, int) {
        if (row == 1 && column == 0)
            textX = x;
        return false;
    };
    const QImage image = w.viewport()->grab().toImage();
    // The picture starts 3 pixels from the left and is centred in the row. The sample at x = 7, y
    // = 30 is the middle of its 8 by 8 square, and the text may not begin before x = 11.
    EXPECT_EQ(image.pixelColor(3 + 4, kRowHeight + kRowHeight / 2), QColor(0, 160, 0));
    EXPECT_GE(textX, 3 + 8);
}

TEST(ListBoxEditing, EndingTheEditBeforeARowChangeMayChangeTheRows)
{
    // The CellAction that ends the edit rebuilds the list; the change then applies to the new rows.
    struct Case {
        const char *name;
        std::function<void(ListBox &)> act;
        QStringList rows;
        int editedRow;
    };
    // The act is called while row 1 is being edited. Ending that edit runs the handler, which
    // swaps Alpha to Delta for x, y, z; index 2 then means z. So RemoveRow(2) leaves x and y,
    // moveRow(2, 0) puts z on top, and EditCell(2, 0) opens its editor on z.
    const Case cases[] = {
        {"RemoveRow", [](ListBox &l) { l.RemoveRow(2); }, {"x", "y"}, -1},
        {"moveRow", [](ListBox &l) { l.moveRow(2, 0); }, {"z", "x", "y"}, -1},
        {"EditCell", [](ListBox &l) { l.EditCell(2, 0); }, {"x", "y", "z"}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ListWindow w;
        w.list->setColumnType(0, ListBox::TypeEditable);
        // Rebuilds the list from within the event, so a row looked up before the edit ended would
        // no longer exist when the change is applied.
        w.list->onCellAction = [&](int, int) {
            w.list->DeleteAllRows();
            w.list->AddRow("x");
            w.list->AddRow("y");
            w.list->AddRow("z");
        };
        w.list->EditCell(1, 0);
        QWidget *editor = cellEditor(w);
        ASSERT_NE(editor, nullptr);
        // Types something first, so that there is a changed text when the edit ends.
        type(editor, "q");
        c.act(*w.list);
        EXPECT_EQ(rowsOf(*w.list), c.rows);
        EXPECT_EQ(w.list->EditedRow(), c.editedRow);
        if (c.editedRow >= 0) {
            EXPECT_EQ(w.list->Cell(c.editedRow, 0), "z");
        }
    }
}

// Nanoseconds for count removals and insertions near the end of a list of size rows, with a row
// in the middle selected and read back each time; the best of three runs.
qint64 editNearTheEnd(int size, int count)
{
    qint64 best = std::numeric_limits<qint64>::max();
    for (int run = 0; run < 3; ++run) {
        ListWindow w(QStringList{});
        for (int i = 0; i < size; ++i)
            w.list->AddRow(QString::number(i));
        // The edits happen below the middle, so the selected row must keep its index throughout.
        // This needs size to be well above count: 10000 rows less 1000 still reach far past row
        // 5000.
        const int selected = size / 2;
        w.list->setListIndex(selected);
        w.list->setRowTag(selected, "kept");
        w.changes = 0;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < count; ++i) {
            // Takes the last row but one. The insertions below go in just before that same last
            // row, and bring the list back to its full size.
            w.list->RemoveRow(w.list->ListCount() - 2);
            EXPECT_EQ(w.list->ListIndex(), selected);
        }
        for (int i = 0; i < count; ++i) {
            w.list->InsertRow(w.list->ListCount() - 1, "new");
            EXPECT_EQ(w.list->ListIndex(), selected);
        }
        // The time is taken before the final checks, so those do not count. Keeping the smallest
        // run drops delays that come from other load on the machine.
        best = std::min(best, timer.nsecsElapsed());
        EXPECT_EQ(w.list->List(selected), QString::number(selected));
        EXPECT_EQ(w.list->RowTag(selected).toString(), "kept");
        EXPECT_EQ(w.list->ListCount(), size);
        EXPECT_EQ(w.changes, 0);
    }
    return best;
}

TEST(ListBoxRows, RemoveRowAndListIndexDoNotGrowWithTheList)
{
    // Searching for the row on each call made a 4x longer list about 4x slower per call. Measured
    // again, up to three times, while over: a burst of load on one size does not decide.
    qint64 small = std::numeric_limits<qint64>::max();
    qint64 large = std::numeric_limits<qint64>::max();
    // The attempt == 0 test is needed: both values start at the same maximum, their ratio is 1,
    // and the loop would otherwise end without measuring anything. Later attempts keep the smaller
    // times, and the loop stops once the ratio is below 2.5.
    for (int attempt = 0; attempt < 3 && (attempt == 0 || double(large) / double(small) >= 2.5); ++attempt) {
        small = std::min(small, editNearTheEnd(10000, 1000));
        large = std::min(large, editNearTheEnd(40000, 1000));
    }
    // The larger list is 4 times as long, so a cost that grows with the length gives a ratio near
    // 4 and a constant cost one near 1. The limit of 2.5 lies between them.
    EXPECT_LT(double(large) / double(small), 2.5) << small << " ns vs " << large << " ns";
}

TEST(ListBoxRows, TagsAndCellStylesTravelWithTheirRows)
{
    ListWindow w({"delta", "alpha", "charlie", "bravo"});
    w.list->setColumnCount(2);
    // Tags and bold are derived from the row's own text, so after any reordering each row can be
    // checked against its name without tracking where it went.
    for (int i = 0; i < w.list->ListCount(); ++i) {
        w.list->setRowTag(i, w.list->List(i));
        w.list->setCellTag(i, 1, w.list->List(i).toUpper());
        w.list->setCellBold(i, 1, w.list->List(i) == "charlie");
    }
    // Echo gets no tags. The insertion makes delta, echo, alpha, charlie, bravo, and the move then
    // puts delta at index 3, before the sort mixes the rows once more.
    w.list->InsertRow(1, "echo");
    w.list->moveRow(0, 3);
    w.list->setSortedColumn(0);
    w.list->Sort();
    EXPECT_EQ(rowsOf(*w.list), QStringList({"alpha", "bravo", "charlie", "delta", "echo"}));
    for (int i = 0; i < w.list->ListCount(); ++i) {
        SCOPED_TRACE(i);
        const QString name = w.list->List(i);
        // An unset tag turns into an empty string, which is what echo must show; anything else
        // would be a neighbour's tag.
        EXPECT_EQ(w.list->RowTag(i).toString(), name == "echo" ? QString() : name);
        EXPECT_EQ(w.list->CellTag(i, 1).toString(), name == "echo" ? QString() : name.toUpper());
        EXPECT_EQ(w.list->CellBold(i, 1), name == "charlie");
    }
}

namespace {

// A hierarchical list whose folder "X" holds X.1, X.2 and the folder "X.3", and so on, three
// levels deep; opening a folder named in autoOpen opens it from inside its parent's ExpandRow.
class TreeWindow : public ListWindow {
public:
    TreeWindow() : ListWindow(QStringList{})
    {
        list->onExpandRow = [this](int row) {
            expanded << list->List(row);
            const QString name = list->List(row);
            // Name and depth are read before the first row is added, and describe the folder being
            // opened.
            const int depth = list->RowDepth(row);
            list->AddRow(name + ".1");
            list->AddRow(name + ".2");
            // Folders at depth 0 and 1 get a subfolder; one at depth 2 gets plain rows, which ends
            // the nesting.
            if (depth < 2) {
                list->AddFolder(name + ".3");
                if (autoOpen.contains(name + ".3"))
                    list->setExpanded(list->LastIndex(), true);
            }
            // If the subfolder was opened just above, its own handler has already run to the end
            // inside this one. This row must still land at the outer folder's level, after the
            // inner rows.
            list->AddRow(name + ".4");
        };
        list->onCollapseRow = [this](int row) { collapsed << list->List(row); };
        list->AddFolder("A");
        list->AddRow("plain");
        list->AddFolder("B");
    }

    QStringList autoOpen;
    QStringList expanded;
    QStringList collapsed;
};

// Pairs with rowsOf: the same index in both lists describes the same row.
QList<int> depthsOf(const ListBox &list)
{
    QList<int> depths;
    for (int i = 0; i < list.ListCount(); ++i)
        depths << list.RowDepth(i);
    return depths;
}

} // namespace

TEST(ListBoxHierarchy, OpeningAFolderPutsTheRowsItsHandlerAddsBelowIt)
{
    TreeWindow w;
    EXPECT_TRUE(w.list->Hierarchical());
    EXPECT_TRUE(w.list->RowIsFolder(0));
    EXPECT_FALSE(w.list->RowIsFolder(1));
    EXPECT_FALSE(w.list->Expanded(0));

    w.autoOpen = QStringList{"A.3"};
    w.list->setExpanded(0, true);
    // The inner folder is opened while the handler of A is still running, so A is logged first.
    // Both finish before setExpanded returns.
    EXPECT_EQ(w.expanded, QStringList({"A", "A.3"}));
    EXPECT_EQ(rowsOf(*w.list), QStringList({"A", "A.1", "A.2", "A.3", "A.3.1", "A.3.2", "A.3.3", "A.3.4",
                                            "A.4", "plain", "B"}));
    EXPECT_EQ(depthsOf(*w.list), QList<int>({0, 1, 1, 1, 2, 2, 2, 2, 1, 0, 0}));
    EXPECT_TRUE(w.list->Expanded(0));
    EXPECT_TRUE(w.list->Expanded(3));
    EXPECT_FALSE(w.list->Expanded(6)); // A.3.3, a folder left closed
    // The last row added is A.4, at index 8, not the bottom row: the outer folder's position must
    // be restored after the inner one was filled.
    EXPECT_EQ(w.list->LastIndex(), 8);

    // Opening an open folder, or a plain row, does nothing.
    w.list->setExpanded(0, true);
    // Row 9 is the plain row, pushed down from index 1 by the eight rows opened above it.
    w.list->setExpanded(9, true);
    EXPECT_EQ(w.expanded.size(), 2);
    EXPECT_FALSE(w.list->Expanded(9));

    // Outside ExpandRow rows go to the end, at the top level.
    w.list->AddRow("last");
    EXPECT_EQ(w.list->RowDepth(w.list->ListCount() - 1), 0);
    EXPECT_THROW(w.list->Expanded(99), OutOfBoundsException);
    EXPECT_THROW(w.list->setExpanded(-1, true), OutOfBoundsException);
}

TEST(ListBoxRows, AddRowsAddsEachRowAsAddRowWould)
{
    ListWindow w(QStringList{});
    w.list->setColumnCount(2);
    w.list->AddRow("x");
    w.list->setListIndex(0);
    EXPECT_EQ(w.changes, 1);
    // The three inputs are a row with a cell too many, which is dropped, a row that is too short,
    // and an empty one, which still adds a blank row.
    w.list->AddRows({{"a0", "a1", "beyond the columns"}, {"b0"}, {}});
    EXPECT_EQ(rowsOf(*w.list), QStringList({"x", "a0", "b0", ""}));
    EXPECT_EQ(w.list->Cell(1, 1), "a1");
    EXPECT_EQ(w.list->Cell(2, 1), "");
    EXPECT_THROW(w.list->Cell(1, 2), OutOfBoundsException);
    EXPECT_EQ(w.list->LastIndex(), 3);
    // The selection stays where it was, with no Change event.
    EXPECT_EQ(w.list->ListIndex(), 0);
    EXPECT_EQ(w.changes, 1);
    // Adding no rows leaves the count and LastIndex alone; LastIndex does not go back to -1.
    w.list->AddRows({});
    EXPECT_EQ(w.list->ListCount(), 4);
    EXPECT_EQ(w.list->LastIndex(), 3);

    // Below an opening folder the rows go where AddRow puts them, a level deeper.
    TreeWindow t;
    // Replaces the handler that TreeWindow installed, so opening a folder adds two rows through
    // AddRows and no subfolder.
    t.list->onExpandRow = [&t](int row) {
        const QString name = t.list->List(row);
        t.list->AddRows({{name + ".1"}, {name + ".2"}});
    };
    // B is opened first, while it is still row 2; opening A would push it to row 4. LastIndex ends
    // at 2, which is A.2, the row added last.
    t.list->setExpanded(2, true);
    t.list->setExpanded(0, true);
    EXPECT_EQ(rowsOf(*t.list), QStringList({"A", "A.1", "A.2", "plain", "B", "B.1", "B.2"}));
    EXPECT_EQ(depthsOf(*t.list), QList<int>({0, 1, 1, 0, 0, 1, 1}));
    EXPECT_EQ(t.list->LastIndex(), 2);
}

TEST(ListBoxHierarchy, ClosingRemovesEveryDeeperRowBelowAndRaisesCollapseRow)
{
    TreeWindow w;
    w.autoOpen = QStringList{"A.3"};
    w.list->setExpanded(0, true);
    w.list->setListIndex(5); // A.3.2
    w.changes = 0;
    // A.3 is open as well, and its rows go too, but CollapseRow is raised for A alone. The
    // selected row A.3.2 is among those removed, which gives one Change and no selection.
    w.list->setExpanded(0, false);
    EXPECT_EQ(rowsOf(*w.list), QStringList({"A", "plain", "B"}));
    EXPECT_EQ(w.collapsed, QStringList({"A"}));
    EXPECT_EQ(w.changes, 1); // the selected row went
    EXPECT_EQ(w.list->ListIndex(), -1);

    // Opened again, the handler fills it again; removing the folder takes its rows along.
    w.autoOpen.clear();
    w.list->setExpanded(0, true);
    // A with its four children, then plain and B make 7; A.3 stays closed because autoOpen was
    // emptied.
    EXPECT_EQ(w.list->ListCount(), 7);
    w.list->setListIndex(w.list->ListCount() - 1); // B
    // Takes out A and its four children, so B moves from index 6 to 1 and stays selected.
    w.list->RemoveRow(0);
    EXPECT_EQ(rowsOf(*w.list), QStringList({"plain", "B"}));
    EXPECT_EQ(w.list->ListIndex(), 1);

    // A folder made a plain row is closed first.
    w.list->setExpanded(1, true);
    w.list->setRowIsFolder(1, false);
    EXPECT_EQ(rowsOf(*w.list), QStringList({"plain", "B"}));
    EXPECT_FALSE(w.list->RowIsFolder(1));
    // B was logged when it became a plain row. A appears once, so removing it while open raised no
    // CollapseRow.
    EXPECT_EQ(w.collapsed, QStringList({"A", "B"}));
}

TEST(ListBoxHierarchy, ATriangleClickTogglesAndSortingKeepsChildrenWithTheirFolder)
{
    TreeWindow w;
    // The triangle of a top-level folder lies at the row's left edge; a click on the text selects.
    click(w.viewport(), QPoint(8, w.rowPoint(2).y()));
    EXPECT_TRUE(w.list->Expanded(2));
    // A click on the triangle opens the folder without selecting the row.
    EXPECT_EQ(w.list->ListIndex(), -1);
    EXPECT_EQ(rowsOf(*w.list), QStringList({"A", "plain", "B", "B.1", "B.2", "B.3", "B.4"}));
    click(w.viewport(), QPoint(60, w.rowPoint(1).y()));
    EXPECT_EQ(w.list->ListIndex(), 1);
    EXPECT_FALSE(w.list->Expanded(1));

    w.list->setSortedColumn(0);
    w.list->setColumnSortDirection(ListBox::SortDescending);
    w.list->Sort();
    // Only the top level is reversed against its first order: plain, B, A. The children of B
    // travel with it and keep their own order from B.1 to B.4, even though the sort is descending.
    EXPECT_EQ(rowsOf(*w.list), QStringList({"plain", "B", "B.1", "B.2", "B.3", "B.4", "A"}));
    EXPECT_EQ(w.list->ListIndex(), 0);

    // B moved up to row 1 in the sort, so its triangle is now there.
    click(w.viewport(), QPoint(8, w.rowPoint(1).y()));
    EXPECT_FALSE(w.list->Expanded(1));
    EXPECT_EQ(w.collapsed, QStringList({"B"}));
    EXPECT_EQ(rowsOf(*w.list), QStringList({"plain", "B", "A"}));

    // Right opens the selected folder, Left closes it; on a plain row they do nothing.
    w.list->setListIndex(2);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(w.list->qtWidget(), &right);
    EXPECT_TRUE(w.list->Expanded(2));
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(w.list->qtWidget(), &left);
    EXPECT_FALSE(w.list->Expanded(2));
    // The rows came and went below the selected folder, so its index has not changed.
    EXPECT_EQ(w.list->ListIndex(), 2);
}

TEST(ListBoxOwnership, TheItemDelegateBelongsToTheList)
{
    ListWindow w;
    auto *tree = static_cast<QTreeWidget *>(w.list->qtWidget());
    // A Qt item view does not take ownership of its delegate. With the tree as its parent the
    // delegate is deleted together with it and needs no other owner.
    EXPECT_EQ(tree->itemDelegate()->parent(), tree);
}

// Headings show whole: a column its percentage leaves too narrow for its title borrows from the
// columns with room to spare, and the list keeps its width.
TEST(ListBoxHeadings, ATitleWiderThanItsColumnBorrowsFromRoomierColumns)
{
    // In each case at least one title has a column too narrow for it. In the second, 10% of a list
    // 320 wide is about 32 pixels for "Abbreviations", while the 70% column has plenty to give.
    const struct {
        const char *widths;
        int listWidth;
        QStringList titles;
    } cases[] = {
        {"40%,12%,12%,12%,12%, 12%", 400, {"Section Title", "Chars", "Words", "Paras", "Sentences", "Pages"}},
        {"70%,10%,20%", 320, {"Name", "Abbreviations", "Key"}},
        {"30,*", 240, {"Frequently", "Text"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.widths);
        ListWindow w({"one"});
        w.list->setWidth(c.listWidth);
        w.list->setColumnCount(int(c.titles.size()));
        w.list->setHasHeading(true);
        w.list->setColumnWidths(QString::fromLatin1(c.widths));
        for (int i = 0; i < c.titles.size(); ++i)
            w.list->setHeading(i, c.titles[i]);
        // Lets queued layout and resize events run before the header sections are measured.
        QCoreApplication::processEvents();
        auto *tree = static_cast<QTreeWidget *>(w.list->qtWidget());
        const QFontMetrics metrics(tree->header()->font());
        int total = 0;
        for (int i = 0; i < c.titles.size(); ++i) {
            // Strictly greater, measured in the header's own font: a section exactly as wide as
            // its text would leave no margin.
            EXPECT_GT(tree->header()->sectionSize(i), metrics.horizontalAdvance(c.titles[i])) << c.titles[i].toStdString();
            total += tree->header()->sectionSize(i);
        }
        // The widths as asked for, before any borrowing, worked out for the viewport's real width.
        // Comparing just the sums allows pixels to pass between columns: at 300 wide, 210, 30 and
        // 60 may shift, but must still add up to 300.
        const QList<int> asked = ListBox::columnWidthsFor(QString::fromLatin1(c.widths), int(c.titles.size()),
                                                          tree->viewport()->width());
        int askedTotal = 0;
        for (int width : asked)
            askedTotal += width;
        EXPECT_EQ(total, askedTotal);
    }
}
