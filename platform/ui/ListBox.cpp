/*
 * Presents a Qt tree widget as a list of numbered rows, with hierarchy kept as a depth number on
 * each row and not as nested tree items, so a row's number is its top-level index. Expanding a
 * folder runs a handler that adds the child rows, steered into place by a stack of insertion
 * points; collapsing deletes them again. Selection changes made by code run under a quiet flag,
 * and the method then raises Change itself where one is due. Methods that move or remove rows
 * first end an open cell edit, whose handler may change the rows, so row numbers and items are
 * checked or looked up again afterwards.
 */
#include "platform/ui/ListBox.h"

#include "platform/core/RuntimeException.h"
#include "platform/graphics/FontTable.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/KeyMapping.h"
#include "platform/ui/ListBoxWidget.h"
#include "platform/ui/drag/DragItem.h"
#include "platform/ui/drag/DropTarget.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSet>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace {

// A role that was never set reads as an invalid QVariant, which converts to false or 0. A new row
// is therefore plain, at top level and not a folder without any data being written.
enum : int {
    kBoldRole = Qt::UserRole + 1,
    kItalicRole,
    kUnderlineRole,
    kCellTagRole,
    kRowTagRole,  // on column 0
    kPictureRole, // on column 0
    kDepthRole,   // on column 0: 0 for a top-level row
    kFolderRole,  // on column 0
    kExpandedRole, // on column 0
};

constexpr int kLevelIndent = 16; // pixels per level of a hierarchical list

// The private data type that marks a drag as a row of a list, for reordering.
const QString kRowDragType = QStringLiteral("orvella.listbox.row");

} // namespace

ListBox::ListBox()
    : Control(new ListBoxWidget(*this))
    , list_(static_cast<ListBoxWidget *>(qtWidget()))
{
    list_->setColumnCount(1);
    columnAlignments_ = {AlignDefault};
    columnTypes_ = {TypeDefault};
    // The connections name list_ as receiver although their lambdas capture this object. The
    // destructor relies on that: it cuts them by receiver.
    QObject::connect(list_, &QTreeWidget::itemSelectionChanged, list_, [this] { selectionChangedByQt(); });
    QObject::connect(list_->header(), &QHeaderView::sectionClicked, list_, [this](int column) {
        runGuarded([&] { headingClicked(column); });
    });
    // The editor's place is worked out from where its cell shows, so it has to be worked out again
    // after a scroll.
    QObject::connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, list_, [this] { placeEditor(); });
    watchWidget(list_->viewport());
    applyFont();
    // Only now are the members the widget's event handling reads in place.
    list_->ownerReady(true);
}

ListBox::~ListBox()
{
    // The widget outlives this object while the base tears down; it must not call back.
    quiet_ = true;
    // An edit still open is dropped here without finishEdit, so neither the cell text is written
    // nor CellAction raised while the object is being destroyed.
    if (qtWidget()) {
        list_->ownerReady(false);
        delete editor_;
        // The lambdas connected in the constructor hold a pointer to this object, and the widget
        // can still emit signals during its own teardown, so they are disconnected while both
        // exist.
        QObject::disconnect(list_->header(), nullptr, list_, nullptr);
        QObject::disconnect(list_->verticalScrollBar(), nullptr, list_, nullptr);
        QObject::disconnect(list_, nullptr, list_, nullptr);
    }
}

// --- Events

void ListBox::Event_Change()
{
    if (onChange)
        onChange();
}

void ListBox::Event_DoubleClick()
{
    if (onDoubleClick)
        onDoubleClick();
}

bool ListBox::Event_CellClick(int row, int column, int x, int y)
{
    return onCellClick ? onCellClick(row, column, x, y) : false;
}

bool ListBox::Event_CellBackgroundPaint(Graphics &g, int row, int column)
{
    return onCellBackgroundPaint ? onCellBackgroundPaint(g, row, column) : false;
}

bool ListBox::Event_CellTextPaint(Graphics &g, int row, int column, int x, int y)
{
    return onCellTextPaint ? onCellTextPaint(g, row, column, x, y) : false;
}

bool ListBox::Event_CellKeyDown(int row, int column, const QString &key)
{
    return onCellKeyDown ? onCellKeyDown(row, column, key) : false;
}

void ListBox::Event_CellTextChange(int row, int column)
{
    if (onCellTextChange)
        onCellTextChange(row, column);
}

void ListBox::Event_CellAction(int row, int column)
{
    if (onCellAction)
        onCellAction(row, column);
}

// True means the click is dealt with: headingClicked then neither asks Event_SortColumn nor sorts.
// With no handler set the answer is false, so the built-in sort goes ahead.
bool ListBox::Event_HeaderPressed(int column)
{
    return onHeaderPressed ? onHeaderPressed(column) : false;
}

bool ListBox::Event_SortColumn(int column)
{
    return onSortColumn ? onSortColumn(column) : false;
}

// True starts the drag with whatever the handler put into it. False, or no handler, leaves only
// the reordering drag, if that is enabled.
bool ListBox::Event_DragRow(DragItem &drag, int row)
{
    return onDragRow ? onDragRow(drag, row) : false;
}

// False, or no handler, lets dropRowInGap move the row itself; a handler that returns true has
// done the move or refused it. The position is the one the row would have after the move.
bool ListBox::Event_DragReorderRows(int newPosition, int parentRow)
{
    return onDragReorderRows ? onDragReorderRows(newPosition, parentRow) : false;
}

void ListBox::Event_ExpandRow(int row)
{
    if (onExpandRow)
        onExpandRow(row);
}

void ListBox::Event_CollapseRow(int row)
{
    if (onCollapseRow)
        onCollapseRow(row);
}

void ListBox::raiseChange()
{
    runGuarded([this] { Event_Change(); });
}

// Qt reports selection changes made by the user and by code alike. Those made by code happen while
// quiet_ is set and are skipped here, so one operation does not raise several Change events.
void ListBox::selectionChangedByQt()
{
    if (!quiet_)
        raiseChange();
}

// --- Rows

QTreeWidgetItem *ListBox::rowItem(int row) const
{
    // Both a negative row and one past the end leave the item null and end in the exception, so
    // callers can use the result without a test.
    QTreeWidgetItem *item = row >= 0 ? list_->topLevelItem(row) : nullptr;
    if (!item)
        throw OutOfBoundsException(QStringLiteral("Row %1 does not exist").arg(row));
    return item;
}

void ListBox::checkColumn(int column) const
{
    if (column < 0 || column >= columnCount_)
        throw OutOfBoundsException(QStringLiteral("Column %1 does not exist").arg(column));
}

int ListBox::ListCount() const
{
    return list_->topLevelItemCount();
}

int ListBox::rowOf(const QTreeWidgetItem *item) const
{
    return item ? list_->indexFromItem(item).row() : -1;
}

int ListBox::ListIndex() const
{
    // The selection's ranges carry their rows: no search through the list.
    int first = -1;
    // The ranges come in no set order, hence the search for the smallest top: rows 7-9 and 2-3
    // selected give 2. With nothing selected the loop does not run and -1 remains.
    const QItemSelection selection = list_->selectionModel()->selection();
    for (const QItemSelectionRange &range : selection) {
        if (first < 0 || range.top() < first)
            first = range.top();
    }
    return first;
}

// A row that does not exist clears the selection instead of throwing. Change is raised once at the
// end in either case, even when the selection was already as asked.
void ListBox::setListIndex(int row)
{
    quiet_ = true;
    QTreeWidgetItem *item = row >= 0 ? list_->topLevelItem(row) : nullptr;
    if (item) {
        list_->selectionModel()->setCurrentIndex(list_->indexFromItem(item),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        list_->scrollToItem(item);
    } else {
        list_->clearSelection();
    }
    quiet_ = false;
    raiseChange();
}

void ListBox::AddRow(const QString &text)
{
    AddRow(QStringList{text});
}

void ListBox::AddRow(const QStringList &cells)
{
    addRow(cells, false);
}

void ListBox::AddRows(const QList<QStringList> &rows)
{
    // While an ExpandRow handler runs, insertions_ is not empty and new rows must go below the
    // folder, which the bulk append further down cannot do.
    if (!insertions_.isEmpty()) {
        // Rows going below an opening folder take its place and depth one by one.
        for (const QStringList &cells : rows)
            addRow(cells, false);
        return;
    }
    // Leaving here keeps lastIndex_ at the row added before; an empty batch adds none.
    if (rows.isEmpty())
        return;
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const QStringList &cells : rows)
        items.append(newRowItem(cells, false));
    list_->addTopLevelItems(items);
    lastIndex_ = ListCount() - 1;
}

void ListBox::AddFolder(const QString &text)
{
    hierarchical_ = true;
    addRow(QStringList{text}, true);
}

// Cells beyond the column count are dropped and missing ones stay empty. The item belongs to no
// list yet, so the caller has to insert it.
QTreeWidgetItem *ListBox::newRowItem(const QStringList &cells, bool folder) const
{
    auto *item = new QTreeWidgetItem;
    for (int c = 0; c < std::min(int(cells.size()), columnCount_); ++c)
        item->setText(c, cells.at(c));
    if (folder)
        item->setData(0, kFolderRole, true);
    return item;
}

// Appends at the end unless a folder is being expanded, in which case the innermost insertion
// point decides place and depth. Expanding row 4 of depth 1 pushes place 5 and depth 2: the first
// added row goes to 5 and moves the place to 6, where the next one goes.
void ListBox::addRow(const QStringList &cells, bool folder)
{
    QTreeWidgetItem *item = newRowItem(cells, folder);
    if (insertions_.isEmpty()) {
        list_->addTopLevelItem(item);
        lastIndex_ = ListCount() - 1;
        return;
    }
    finishEdit();
    // Read only after finishEdit, since a CellAction handler may add or remove rows and so shift
    // the insertion points.
    const Insertion here = insertions_.last();
    const int row = std::clamp(here.at, 0, ListCount());
    item->setData(0, kDepthRole, here.depth);
    keepSelectionAround({}, [&] { list_->insertTopLevelItem(row, item); });
    // The outer points move as well as the innermost. If a handler filling a folder expands the
    // row it has just added at 5, both points stand at 6, and each grandchild pushes both on, so
    // the outer folder's next row lands below the grandchildren.
    for (Insertion &i : insertions_) {
        if (i.at >= row)
            ++i.at;
    }
    lastIndex_ = row;
}

void ListBox::InsertRow(int row, const QString &text)
{
    finishEdit();
    row = std::clamp(row, 0, ListCount());
    auto *item = new QTreeWidgetItem;
    item->setText(0, text);
    // The new row takes the depth of the row it pushes down and so joins that row's level. At the
    // end of the list there is no such row, and it stays at depth 0.
    if (row < ListCount())
        item->setData(0, kDepthRole, RowDepth(row));
    keepSelectionAround({}, [&] { list_->insertTopLevelItem(row, item); });
    // A point equal to the inserted row stays put, unlike in addRow: the next row added by a
    // running expand handler then goes above the one inserted here.
    for (Insertion &i : insertions_) {
        if (i.at > row)
            ++i.at;
    }
    lastIndex_ = row;
}

// Runs a change of the rows and puts selection and current row back as they were, less the items
// in gone. Both are remembered as items, not row numbers, so they survive moves. No Change is
// raised; callers decide that. Since quiet_ is a plain flag cleared at the end, the change passed
// in must not call a method that sets and clears it too.
void ListBox::keepSelectionAround(const QList<QTreeWidgetItem *> &gone, const std::function<void()> &change)
{
    // Qt hands the selection of a removed current row to its neighbour; the framework does not.
    const QSet<QTreeWidgetItem *> goneSet(gone.begin(), gone.end());
    QList<QTreeWidgetItem *> selected = list_->selectedItems();
    // The change may delete these items, so they have to leave the list before it runs; afterwards
    // the pointers could not be used.
    selected.removeIf([&](QTreeWidgetItem *item) { return goneSet.contains(item); });
    QTreeWidgetItem *current = list_->currentItem();
    if (goneSet.contains(current))
        current = nullptr;
    quiet_ = true;
    change();
    // Selecting makes the view lay out every row again, so the selection is only put back when Qt
    // moved it: removing or inserting rows one by one in a long list stays linear.
    const QList<QTreeWidgetItem *> now = list_->selectedItems();
    const QSet<QTreeWidgetItem *> wanted(selected.begin(), selected.end());
    const bool kept = now.size() == wanted.size()
        && std::all_of(now.begin(), now.end(), [&](QTreeWidgetItem *item) { return wanted.contains(item); });
    if (!kept) {
        list_->clearSelection();
        for (QTreeWidgetItem *item : std::as_const(selected))
            item->setSelected(true);
    }
    // NoUpdate moves just the current row. Any other flag could alter the selection that was
    // restored above.
    if (list_->currentItem() != current)
        list_->selectionModel()->setCurrentIndex(current ? list_->indexFromItem(current) : QModelIndex(),
                                                 QItemSelectionModel::NoUpdate);
    quiet_ = false;
}

void ListBox::RemoveRow(int row)
{
    // This first check makes a bad row throw before the open edit is ended, so a failing call
    // leaves the edit alone.
    rowItem(row);
    // Ending an edit raises CellAction, whose handler may change the rows: look the row up after.
    finishEdit();
    rowItem(row);
    // Deeper rows below go with their folder: row 2 followed by three deeper rows means four rows,
    // 2 to 5, are removed.
    removeRows(row, 1 + descendantCount(row));
}

void ListBox::removeRows(int first, int count)
{
    if (count <= 0)
        return;
    QList<QTreeWidgetItem *> gone;
    gone.reserve(count);
    bool wasSelected = false;
    // Whether a selected row is among them has to be noted now, since the items are deleted below
    // and the selection is put back without them.
    for (int r = first; r < first + count; ++r) {
        QTreeWidgetItem *item = list_->topLevelItem(r);
        gone.append(item);
        wasSelected = wasSelected || item->isSelected();
    }
    // Taken by position, from the last: deleting an item still in the list would search for it.
    keepSelectionAround(gone, [&] {
        for (int r = first + count - 1; r >= first; --r)
            delete list_->takeTopLevelItem(r);
    });
    // Insertion points move up by the number of removed rows above them. With rows 3 to 5 removed,
    // a point at 8 goes to 5; one at 4, inside the block, goes to 3; one at 3 or above stays.
    for (Insertion &i : insertions_) {
        if (i.at > first)
            i.at -= std::min(count, i.at - first);
    }
    if (wasSelected)
        raiseChange();
}

// Descendants are the unbroken run of deeper rows right below. For depths 0, 1, 2, 1, 0, row 0 has
// three and row 1 has one; a row of equal or smaller depth ends the run.
int ListBox::descendantCount(int row) const
{
    const int depth = RowDepth(row);
    int last = row;
    while (last + 1 < ListCount() && list_->topLevelItem(last + 1)->data(0, kDepthRole).toInt() > depth)
        ++last;
    return last - row;
}

// --- Hierarchy

void ListBox::setHierarchical(bool b)
{
    hierarchical_ = b;
    list_->viewport()->update();
}

bool ListBox::RowIsFolder(int row) const
{
    return rowItem(row)->data(0, kFolderRole).toBool();
}

void ListBox::setRowIsFolder(int row, bool b)
{
    QTreeWidgetItem *item = rowItem(row);
    // The collapse must come before the folder mark is cleared, because setExpanded ignores rows
    // that are not folders and the child rows would stay in the list.
    if (!b && Expanded(row)) {
        setExpanded(row, false);
        row = rowOf(item);
        if (row < 0)
            return;
    }
    item->setData(0, kFolderRole, b);
}

bool ListBox::Expanded(int row) const
{
    QTreeWidgetItem *item = rowItem(row);
    return item->data(0, kFolderRole).toBool() && item->data(0, kExpandedRole).toBool();
}

int ListBox::RowDepth(int row) const
{
    return rowItem(row)->data(0, kDepthRole).toInt();
}

// Child rows exist only while their folder is open. Expanding raises ExpandRow, whose handler adds
// them through AddRow or AddFolder; collapsing deletes the whole run of deeper rows and then
// raises CollapseRow, so the next expansion asks the handler afresh. Rows that are not folders, or
// already in the wanted state, raise nothing.
void ListBox::setExpanded(int row, bool b)
{
    QTreeWidgetItem *item = rowItem(row);
    if (!item->data(0, kFolderRole).toBool() || Expanded(row) == b)
        return;
    // Stored before the event, so a handler sees the row as expanded already, and asking again for
    // the same state from inside it does nothing.
    item->setData(0, kExpandedRole, b);
    if (b) {
        // Pushed for the time of the handler only. Being a stack, it lets the handler expand a
        // folder it has just added and then go on with its own level.
        insertions_.append({row + 1, RowDepth(row) + 1});
        runGuarded([&] { Event_ExpandRow(row); });
        insertions_.removeLast();
        return;
    }
    finishEdit(); // may change the rows (see RemoveRow)
    row = rowOf(item);
    if (row < 0)
        return;
    removeRows(row + 1, descendantCount(row));
    row = rowOf(item); // a Change handler may have moved it
    if (row >= 0)
        runGuarded([&] { Event_CollapseRow(row); });
}

// Text 100 pixels wide at depth 1 of a hierarchical list needs 100 + 6 + 32, plus the scroll bar
// and both frame edges. The scroll bar counts even while hidden, so the text still fits when it
// appears.
int ListBox::widthToShow(const QString &text, int depth) const
{
    constexpr int kPadding = 3; // each side, as the cells draw their text
    const QFontMetrics metrics(FontTable::font(textFont_, textSize_));
    const int indent = hierarchical_ ? (depth + 1) * kLevelIndent : 0;
    return metrics.horizontalAdvance(text) + 2 * kPadding + indent + list_->verticalScrollBar()->sizeHint().width()
         + 2 * list_->frameWidth();
}

int ListBox::textIndent(int row) const
{
    // Unlike rowItem this does not throw; a row that does not exist has no indent.
    if (!hierarchical_ || row < 0 || row >= ListCount())
        return 0;
    // The extra level leaves room for the disclosure mark left of the text: depth 0 starts its
    // text at 16 and depth 2 at 48.
    return (list_->topLevelItem(row)->data(0, kDepthRole).toInt() + 1) * kLevelIndent;
}

bool ListBox::inDisclosure(int row, int x) const
{
    if (!hierarchical_ || row < 0 || row >= ListCount() || !list_->topLevelItem(row)->data(0, kFolderRole).toBool())
        return false;
    // The mark takes the level just before the text. At depth 2 that is 32 up to and including 47;
    // 48 already belongs to the text.
    const int left = textIndent(row) - kLevelIndent;
    return x >= left && x < left + kLevelIndent;
}

void ListBox::DeleteAllRows()
{
    // Must come first: the editor refers to an item that clear() deletes.
    finishEdit();
    const bool hadSelection = list_->selectionModel()->hasSelection();
    quiet_ = true;
    list_->clear();
    quiet_ = false;
    lastIndex_ = -1;
    // A handler that empties the list while filling a folder goes on adding from the top, still at
    // the folder's child depth.
    for (Insertion &i : insertions_)
        i.at = 0;
    if (hadSelection)
        raiseChange();
}

QString ListBox::List(int row) const
{
    return rowItem(row)->text(0);
}

void ListBox::setList(int row, const QString &text)
{
    setCell(row, 0, text);
}

QString ListBox::Cell(int row, int column) const
{
    QTreeWidgetItem *item = rowItem(row);
    checkColumn(column);
    return item->text(column);
}

void ListBox::setCell(int row, int column, const QString &text)
{
    QTreeWidgetItem *item = rowItem(row);
    checkColumn(column);
    item->setText(column, text);
    // An open editor on this cell has to follow, or finishEdit would write its older text back
    // over the new one. QLineEdit::setText does not emit textEdited, so this raises no
    // CellTextChange. The caret stays where it was, or moves to the end of a shorter text.
    if (editor_ && item == editItem_ && column == editColumn_ && editor_->text() != text) {
        const int caret = editor_->cursorPosition();
        editor_->setText(text);
        editor_->setCursorPosition(std::min(caret, int(text.size())));
    }
}

void ListBox::setColumnCells(int column, const std::function<QString(int row, const QString &old)> &text)
{
    checkColumn(column);
    QAbstractItemModel *model = list_->model();
    const int rows = list_->topLevelItemCount();
    {
        // With the model's signals blocked the view is not told of each row; the single
        // dataChanged below covers the column. The callback must not add or remove rows, as the
        // view would not hear of that and the row count was read beforehand.
        const QSignalBlocker quiet(model);
        for (int r = 0; r < rows; ++r) {
            QTreeWidgetItem *item = list_->topLevelItem(r);
            item->setText(column, text(r, item->text(column)));
        }
    }
    // An empty list has no first and last index to report.
    if (rows > 0)
        emit model->dataChanged(model->index(0, column), model->index(rows - 1, column));
    if (editor_ && editItem_ && editColumn_ == column && editor_->text() != editItem_->text(column))
        editor_->setText(editItem_->text(column));
}

void ListBox::setCellFlag(int row, int column, int role, bool b)
{
    QTreeWidgetItem *item = rowItem(row);
    checkColumn(column);
    item->setData(column, role, b);
}

bool ListBox::CellBold(int row, int column) const
{
    QTreeWidgetItem *item = rowItem(row);
    checkColumn(column);
    return item->data(column, kBoldRole).toBool();
}

void ListBox::setCellBold(int row, int column, bool b)
{
    setCellFlag(row, column, kBoldRole, b);
}

bool ListBox::CellItalic(int row, int column) const
{
    QTreeWidgetItem *item = rowItem(row);
    checkColumn(column);
    return item->data(column, kItalicRole).toBool();
}

void ListBox::setCellItalic(int row, int column, bool b)
{
    setCellFlag(row, column, kItalicRole, b);
}

bool ListBox::CellUnderline(int row, int column) const
{
    QTreeWidgetItem *item = rowItem(row);
    checkColumn(column);
    return item->data(column, kUnderlineRole).toBool();
}

void ListBox::setCellUnderline(int row, int column, bool b)
{
    setCellFlag(row, column, kUnderlineRole, b);
}

QVariant ListBox::RowTag(int row) const
{
    return rowItem(row)->data(0, kRowTagRole);
}

void ListBox::setRowTag(int row, const QVariant &tag)
{
    rowItem(row)->setData(0, kRowTagRole, tag);
}

QVariant ListBox::CellTag(int row, int column) const
{
    QTreeWidgetItem *item = rowItem(row);
    checkColumn(column);
    return item->data(column, kCellTagRole);
}

void ListBox::setCellTag(int row, int column, const QVariant &tag)
{
    QTreeWidgetItem *item = rowItem(row);
    checkColumn(column);
    item->setData(column, kCellTagRole, tag);
}

std::shared_ptr<Picture> ListBox::RowPicture(int row) const
{
    return rowItem(row)->data(0, kPictureRole).value<std::shared_ptr<Picture>>();
}

void ListBox::setRowPicture(int row, std::shared_ptr<Picture> picture)
{
    rowItem(row)->setData(0, kPictureRole, picture ? QVariant::fromValue(picture) : QVariant());
}

bool ListBox::Selected(int row) const
{
    return rowItem(row)->isSelected();
}

QRect ListBox::rowBounds(int row) const
{
    QTreeWidgetItem *item = row >= 0 ? list_->topLevelItem(row) : nullptr;
    if (!item)
        return QRect();
    // visualItemRect measures from the viewport, which lies inside the frame and below the
    // heading, so the result is shifted into the list widget's own coordinates.
    return list_->visualItemRect(item).translated(list_->viewport()->mapTo(list_, QPoint()));
}

QRect ListBox::cellBounds(int row, int column) const
{
    const QRect r = rowBounds(row);
    if (r.isNull() || column < 0 || column >= list_->columnCount())
        return QRect();
    const QHeaderView *header = list_->header();
    const QPoint origin = list_->viewport()->mapTo(list_, QPoint());
    return QRect(origin.x() + header->sectionViewportPosition(column), r.y(), header->sectionSize(column), r.height());
}

void ListBox::setSelected(int row, bool b)
{
    QTreeWidgetItem *item = rowItem(row);
    if (item->isSelected() == b)
        return;
    quiet_ = true;
    // In single selection the earlier row is deselected first. Both steps run under quiet_, so the
    // switch from one row to another raises one Change and not two.
    if (b && selectionType_ == SelectionSingle)
        list_->clearSelection();
    item->setSelected(b);
    quiet_ = false;
    raiseChange();
}

int ListBox::SelCount() const
{
    int count = 0;
    // Adds up the ranges' heights, so rows 2-3 and 7-9 count as 5. This relies on rows being
    // selected whole, with each row in one range.
    const QItemSelection selection = list_->selectionModel()->selection();
    for (const QItemSelectionRange &range : selection)
        count += range.height();
    return count;
}

void ListBox::moveRow(int row, int newPosition)
{
    // Besides checking the row, this guarantees a list that is not empty; std::clamp needs an
    // upper bound that is not below 0.
    rowItem(row);
    if (std::clamp(newPosition, 0, ListCount() - 1) == row)
        return;
    finishEdit(); // may change the rows (see RemoveRow)
    QTreeWidgetItem *item = rowItem(row);
    newPosition = std::clamp(newPosition, 0, ListCount() - 1);
    if (newPosition == row)
        return;
    // newPosition is the row's number after the move, because the item is taken out before it is
    // inserted. Moving row 1 to 3 in A B C D E gives A C D B E.
    keepSelectionAround({}, [&] {
        list_->takeTopLevelItem(row);
        list_->insertTopLevelItem(newPosition, item);
    });
}

// --- Columns

QList<int> ListBox::columnWidthsFor(const QString &widthsText, int count, int width)
{
    // Pixel and percent columns are settled first, and star columns share what is left by weight.
    // "100,25%,*,2*" in 500 pixels gives 100 and 125, leaving 275 for weights 1 and 2: 91 and 183,
    // and the pixel lost to rounding goes to the last star, making 184. Entries beyond the count
    // are ignored.
    QList<int> widths(std::max(0, count), 0);
    QList<double> weights(widths.size(), 0.0);
    const QStringList entries = widthsText.split(QLatin1Char(','));
    int fixed = 0;
    for (int i = 0; i < int(widths.size()); ++i) {
        const QString entry = i < int(entries.size()) ? entries.at(i).trimmed() : QString();
        bool ok = false;
        if (entry.endsWith(QLatin1Char('%'))) {
            const double percent = entry.chopped(1).trimmed().toDouble(&ok);
            if (ok) {
                widths[i] = std::max(0, int(std::lround(width * percent / 100.0)));
                fixed += widths[i];
                continue;
            }
        } else if (entry.endsWith(QLatin1Char('*'))) {
            const QString factor = entry.chopped(1).trimmed();
            const double weight = factor.isEmpty() ? 1.0 : factor.toDouble(&ok);
            // A bare star weighs 1, and so does one whose factor is unreadable, zero or negative.
            weights[i] = factor.isEmpty() || (ok && weight > 0) ? weight : 1.0;
            continue;
        } else if (!entry.isEmpty()) {
            const int pixels = entry.toInt(&ok);
            if (ok) {
                widths[i] = std::max(0, pixels);
                fixed += widths[i];
                continue;
            }
        }
        // Reached by empty, missing and unreadable entries, which all behave like a bare star. An
        // empty text therefore divides the width evenly.
        weights[i] = 1.0;
    }
    double totalWeight = 0;
    for (double w : weights)
        totalWeight += w;
    // Without a star column nothing takes up the slack, so the widths may add up to less or more
    // than the list's.
    if (totalWeight <= 0)
        return widths;
    // Fixed columns wider than the list leave 0 for the stars, not a negative width.
    const int remaining = std::max(0, width - fixed);
    int given = 0;
    int lastStar = -1;
    for (int i = 0; i < int(widths.size()); ++i) {
        if (weights[i] <= 0)
            continue;
        widths[i] = int(remaining * weights[i] / totalWeight);
        given += widths[i];
        lastStar = i;
    }
    widths[lastStar] += remaining - given; // rounding leftovers
    return widths;
}

int ListBox::ColumnWidthToFit(int column) const
{
    checkColumn(column);
    // The heading counts only when it is shown and has a title. A column with no such heading and
    // no text in its cells comes out as 0.
    int widest = hasHeading_ && !list_->headerItem()->text(column).isEmpty() ? list_->header()->sectionSizeHint(column) : 0;
    for (int row = 0; row < ListCount(); ++row) {
        const QString text = Cell(row, column);
        if (!text.isEmpty())
            widest = std::max(widest, QFontMetrics(cellFont(row, column)).horizontalAdvance(text) + 2 * kListTextPadding);
    }
    return widest;
}

void ListBox::setColumnCount(int count)
{
    // The cell being edited may lie in a column that is about to go.
    finishEdit();
    columnCount_ = std::max(1, count);
    // Types and alignments are only ever extended, so a column taken away and added again has its
    // earlier settings.
    while (int(columnTypes_.size()) < columnCount_)
        columnTypes_.append(TypeDefault);
    list_->setColumnCount(columnCount_);
    while (int(columnAlignments_.size()) < columnCount_)
        columnAlignments_.append(AlignDefault);
    applyColumnWidths();
}

void ListBox::setColumnWidths(const QString &widths)
{
    columnWidths_ = widths;
    applyColumnWidths();
}

void ListBox::applyColumnWidths()
{
    QList<int> widths = columnWidthsFor(columnWidths_, columnCount_, list_->viewport()->width());
    if (hasHeading_)
        widenForHeadings(widths);
    for (int c = 0; c < int(widths.size()); ++c)
        list_->header()->resizeSection(c, widths.at(c));
}

void ListBox::widenForHeadings(QList<int> &widths) const
{
    // A heading narrower than its title takes the room it lacks from the columns whose titles
    // leave room to spare, the roomiest first, so the titles show whole while the list is wide
    // enough for all of them.
    const QHeaderView *header = list_->header();
    const int count = int(widths.size());
    QList<int> needed(count, 0);
    for (int c = 0; c < count; ++c)
        if (!list_->headerItem()->text(c).isEmpty())
            needed[c] = header->sectionSizeHint(c);
    // With widths 20, 100, 80 and needs 70, 60, 65, the first column lacks 50. The second has 40
    // to spare and gives it all, the third gives the remaining 10, and the result is 70, 60, 70.
    // No donor falls below its own need and the sum stays the same.
    for (int c = 0; c < count; ++c) {
        int lacking = needed[c] - widths[c];
        while (lacking > 0) {
            int donor = -1;
            for (int k = 0; k < count; ++k)
                if (k != c && widths[k] - needed[k] > 0 && (donor < 0 || widths[k] - needed[k] > widths[donor] - needed[donor]))
                    donor = k;
            // Nobody has room left, so this title and later ones that lack room stay cut.
            if (donor < 0)
                break;
            const int given = std::min(lacking, widths[donor] - needed[donor]);
            widths[donor] -= given;
            widths[c] += given;
            lacking -= given;
        }
    }
}

void ListBox::geometryChanged()
{
    // Percent and star widths depend on the viewport's width, so they are worked out again from
    // the stored text.
    applyColumnWidths();
}

int ListBox::ColumnAlignment(int column) const
{
    return column >= 0 && column < int(columnAlignments_.size()) ? columnAlignments_.at(column) : AlignDefault;
}

void ListBox::setColumnAlignment(int column, int alignment)
{
    checkColumn(column);
    columnAlignments_[column] = alignment;
    list_->viewport()->update();
}

int ListBox::ColumnType(int column) const
{
    return column >= 0 && column < int(columnTypes_.size()) ? columnTypes_.at(column) : TypeDefault;
}

void ListBox::setColumnType(int column, int type)
{
    checkColumn(column);
    columnTypes_[column] = type;
}

void ListBox::setHasHeading(bool b)
{
    hasHeading_ = b;
    list_->setHeaderHidden(!b);
    applyColumnWidths();
}

QString ListBox::Heading(int column) const
{
    checkColumn(column);
    return list_->headerItem()->text(column);
}

void ListBox::setHeading(int column, const QString &text)
{
    checkColumn(column);
    list_->headerItem()->setText(column, text);
    // A new title can need more room than the old one, which widenForHeadings takes from the other
    // columns.
    applyColumnWidths();
}

// --- Look

QFont ListBox::cellFont(int row, int column) const
{
    const QTreeWidgetItem *item = list_->topLevelItem(row);
    const bool bold = item && item->data(column, kBoldRole).toBool();
    const bool italic = item && item->data(column, kItalicRole).toBool();
    const bool underline = item && item->data(column, kUnderlineRole).toBool();
    return FontTable::font(textFont_, textSize_, bold, italic, underline);
}

void ListBox::applyFont()
{
    list_->setFont(FontTable::font(textFont_, textSize_));
    // Rows are all one height; make the view ask the delegate again.
    list_->setUniformRowHeights(false);
    list_->setUniformRowHeights(true);
    list_->doItemsLayout();
    list_->viewport()->update();
}

void ListBox::setTextFont(const QString &name)
{
    textFont_ = name;
    applyFont();
}

void ListBox::setTextSize(int size)
{
    textSize_ = std::max(0, size);
    applyFont();
}

void ListBox::setDefaultRowHeight(int height)
{
    // Zero or less makes RowHeight follow the font again. applyFont is called for its new layout,
    // which asks for the row height anew.
    defaultRowHeight_ = height;
    applyFont();
}

int ListBox::RowHeight() const
{
    if (defaultRowHeight_ > 0)
        return defaultRowHeight_;
    return QFontMetrics(FontTable::font(textFont_, textSize_)).height() + 4;
}

void ListBox::setGridLinesHorizontal(int style)
{
    gridLinesHorizontal_ = style;
    list_->viewport()->update();
}

void ListBox::setSelectionType(int type)
{
    selectionType_ = type == SelectionMultiple ? SelectionMultiple : SelectionSingle;
    list_->setSelectionMode(selectionType_ == SelectionMultiple ? QAbstractItemView::ExtendedSelection
                                                                : QAbstractItemView::SingleSelection);
}

// --- Positions

int ListBox::RowFromXY(int x, int y) const
{
    const QPoint p = list_->viewport()->mapFrom(list_, QPoint(x, y));
    // Points on the heading, the scroll bars or the frame lie outside the viewport and belong to
    // no row. Below the last row indexAt gives an invalid index, whose row is -1 too.
    if (!list_->viewport()->rect().contains(p))
        return -1;
    return list_->indexAt(p).row();
}

int ListBox::ColumnFromXY(int x, int y) const
{
    const QPoint p = list_->viewport()->mapFrom(list_, QPoint(x, y));
    if (!list_->viewport()->rect().contains(p))
        return -1;
    return list_->columnAt(p.x());
}

int ListBox::ScrollPosition() const
{
    return list_->verticalScrollBar()->value();
}

void ListBox::setScrollPosition(int row)
{
    QScrollBar *bar = list_->verticalScrollBar();
    // The row is used directly as the scroll bar's value, which fits a view that scrolls by whole
    // items. Near the end the maximum wins, so the given row need not end up on top.
    bar->setValue(std::clamp(row, bar->minimum(), bar->maximum()));
}

// --- Drag and drop

void ListBox::setEnableDrag(bool b)
{
    enableDrag_ = b;
}

// Accepting drops stays on when b is false; isOwnRowDrag tests the flag and so stops recognising
// the list's own rows.
void ListBox::setEnableDragReorder(bool b)
{
    enableDragReorder_ = b;
    list_->setAcceptDrops(true);
    list_->viewport()->setAcceptDrops(true);
}

void ListBox::AcceptTextDrop()
{
    DropTarget::acceptTextDrop(*this);
    list_->watchDragsFirst();
}

void ListBox::AcceptFileDrop(const QString &fileType)
{
    DropTarget::acceptFileDrop(*this, fileType);
    list_->watchDragsFirst();
}

void ListBox::AcceptRawDataDrop(const QString &type)
{
    DropTarget::acceptRawDataDrop(*this, type);
    list_->watchDragsFirst();
}

void ListBox::startRowDrag(int row)
{
    if (row < 0 || row >= ListCount())
        return;
    const QRect rect = list_->visualItemRect(list_->topLevelItem(row));
    const QPoint corner = list_->viewport()->mapTo(list_, rect.topLeft());
    DragItem drag(this, corner.x(), corner.y(), rect.width(), rect.height());
    if (enableDrag_) {
        const bool go = guarded(false, [&] { return Event_DragRow(drag, row); });
        if (!go && !enableDragReorder_)
            return;
        // The handler declined, but the row may still be dragged to reorder. A fresh item drops
        // anything the handler had already put into the old one.
        if (!go)
            drag = DragItem(this, corner.x(), corner.y(), rect.width(), rect.height());
    }
    if (enableDragReorder_)
        drag.setPrivateRawData(QByteArray::number(row), kRowDragType);
    // Set only while Drag() runs; this is how isOwnRowDrag tells this list's drag from one that
    // carries the same mark from another list.
    draggedRow_ = row;
    runGuarded([&] { drag.Drag(); });
    draggedRow_ = -1;
}

bool ListBox::isOwnRowDrag(const QMimeData &mime) const
{
    // Drags run modally: while one of this list's rows is being dragged, data carrying the row
    // mark is that drag.
    if (draggedRow_ < 0 || !enableDragReorder_)
        return false;
    DragItem item = DragItem::fromMimeData(mime);
    do {
        if (item.DataAvailable(kRowDragType))
            return true;
    } while (item.NextItem());
    return false;
}

// Gaps are counted between rows, 0 above the first and ListCount() below the last. Dropping row 2
// into gap 5 gives position 4, since taking the row out moves the later ones up; gaps 2 and 3 both
// leave it in place.
void ListBox::dropRowInGap(int row, int gap)
{
    if (row < 0 || row >= ListCount())
        return;
    gap = std::clamp(gap, 0, ListCount());
    const int newPosition = gap > row ? gap - 1 : gap;
    if (newPosition == row)
        return;
    const bool handled = Event_DragReorderRows(newPosition, -1);
    // The handler may have removed rows, so the row is tested again before it is moved.
    if (!handled && row < ListCount())
        moveRow(row, newPosition);
}

// --- Sorting

void ListBox::headingClicked(int column)
{
    if (Event_HeaderPressed(column) || Event_SortColumn(column))
        return;
    if (column == sortedColumn_) {
        // Sort multiplies its comparison by the direction, so a change of sign turns the order
        // round. A first click on a column sorts it ascending, a second click reverses it.
        sortDirection_ = -sortDirection_;
    } else {
        sortedColumn_ = column;
        sortDirection_ = SortAscending;
    }
    Sort();
}

void ListBox::Sort()
{
    if (sortedColumn_ < 0 || sortedColumn_ >= columnCount_)
        return;
    finishEdit();
    const int column = sortedColumn_;
    const int direction = sortDirection_;
    // Rows are taken out, grouped, sorted and added back as the same items, so their data and the
    // remembered selection stay valid. With B and its child b1 followed by A and its child a1, the
    // result is A, a1, B, b1.
    keepSelectionAround({}, [&] {
        // Each top-level row with the deeper rows below it is one block.
        const QList<QTreeWidgetItem *> rows = list_->invisibleRootItem()->takeChildren();
        QList<QList<QTreeWidgetItem *>> blocks;
        for (QTreeWidgetItem *item : rows) {
            // The test for emptiness opens a block even if the first row is not at depth 0, so
            // that last() below has something to return.
            if (blocks.isEmpty() || item->data(0, kDepthRole).toInt() == 0)
                blocks.append(QList<QTreeWidgetItem *>());
            blocks.last().append(item);
        }
        std::stable_sort(blocks.begin(), blocks.end(), [&](const auto &a, const auto &b) {
            // Compares text without regard to case, so "10" comes before "9" when ascending. The
            // sort is stable: blocks with equal text keep their order in either direction.
            return direction * a.first()->text(column).compare(b.first()->text(column), Qt::CaseInsensitive) < 0;
        });
        QList<QTreeWidgetItem *> sorted;
        sorted.reserve(rows.size());
        for (const auto &block : std::as_const(blocks))
            sorted += block;
        list_->invisibleRootItem()->addChildren(sorted);
    });
}

// --- Editing in place

int ListBox::EditedRow() const
{
    // Looked up from the item each time, because rows may be inserted or moved above it during the
    // edit.
    return editor_ && editItem_ ? rowOf(editItem_) : -1;
}

void ListBox::EditCell(int row, int column)
{
    rowItem(row);
    checkColumn(column);
    finishEdit(); // may change the rows (see RemoveRow)
    QTreeWidgetItem *item = rowItem(row);
    editItem_ = item;
    editColumn_ = column;
    editOriginal_ = item->text(column);
    editor_ = new QLineEdit(list_->viewport());
    editor_->setFrame(false);
    editor_->setFont(cellFont(row, column));
    editor_->setText(editOriginal_);
    editor_->selectAll();
    // The list widget sees the editor's events first.
    editor_->installEventFilter(list_);
    // textEdited comes from the user's editing and not from setText, so text set by code raises no
    // CellTextChange. The cell is updated before the event, letting the handler read the new text
    // from the list.
    QObject::connect(editor_, &QLineEdit::textEdited, list_, [this](const QString &text) {
        if (!editItem_)
            return;
        editItem_->setText(editColumn_, text);
        // Row and column are copied before the event, since the handler may end this edit or begin
        // another.
        const int editedRow = EditedRow();
        const int editedColumn = editColumn_;
        runGuarded([&] { Event_CellTextChange(editedRow, editedColumn); });
    });
    // Scrolling comes before placing, as the cell's rectangle depends on the scroll position.
    list_->scrollToItem(item);
    placeEditor();
    editor_->show();
    editor_->setFocus(Qt::OtherFocusReason);
}

void ListBox::placeEditor()
{
    if (editor_ && editItem_)
        editor_->setGeometry(list_->visualRect(list_->indexFromItem(editItem_, editColumn_)));
}

// Ends the edit, if there is one, by keeping the typed text or, with restore, putting the original
// back. CellAction is raised only for kept text that differs from the original: typing a letter
// and deleting it again raises nothing.
void ListBox::finishEdit(bool restore)
{
    if (!editor_)
        return;
    // Cleared first: hiding the editor moves the focus, which would end the edit again.
    QLineEdit *editor = editor_;
    QTreeWidgetItem *item = editItem_;
    editor_ = nullptr;
    editItem_ = nullptr;
    const QString text = editor->text();
    editor->removeEventFilter(list_);
    editor->hide();
    // This can be called while the editor is still handling a key, so it is deleted only once
    // control is back in the event loop.
    editor->deleteLater();
    item->setText(editColumn_, restore ? editOriginal_ : text);
    if (!restore && text != editOriginal_) {
        // The row is looked up after the text is stored, so the handler gets the item's present
        // position and finds the cell already changed.
        const int row = rowOf(item);
        const int column = editColumn_;
        runGuarded([&] { Event_CellAction(row, column); });
    }
}

bool ListBox::editorKey(const QString &key, int qtKey)
{
    const int row = EditedRow();
    const int column = editColumn_;
    // The handler comes before the editing keys, so by returning true it can take over even Return
    // or Escape. A key without text does not reach it.
    if (!key.isEmpty() && guarded(false, [&] { return Event_CellKeyDown(row, column, key); }))
        return true;
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        finishEdit(false);
        // The hidden editor can no longer hold the keyboard, so the list takes the focus and
        // further keys go to it.
        list_->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Escape:
        finishEdit(true);
        list_->setFocus(Qt::OtherFocusReason);
        return true;
    default:
        return false;
    }
}
