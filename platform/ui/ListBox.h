#pragma once

#include "platform/ui/Control.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

#include <functional>
#include <memory>

class Graphics;
class ListBoxWidget;
class Picture;
class QFont;
class QLineEdit;
class QMimeData;
class QTreeWidgetItem;

// A list of rows with one or more columns, on a QTreeWidget.
//
// Rows and columns are 0-based. ListIndex is the selected row (the first one when several are
// selected), -1 for none. Row and cell accessors given a row or column outside the list throw
// OutOfBoundsException, as the framework does; ListIndex and ScrollPosition clamp instead, since
// callers store them and set them back unchecked.
//
// Change is raised when the selection changes: by the user, by Selected, by removing a selected
// row, and by every assignment to ListIndex, also of the row already selected (synchronously,
// before the assignment returns). Inserting or moving rows keeps the selected rows selected and
// raises nothing.
//
// A hierarchical list holds folder rows, shown with a disclosure triangle before their text. A
// folder has no child rows while it is closed. Opening it (a click on its triangle, the Right key
// on the selected folder, or setExpanded(row, true)) raises ExpandRow, and the rows that handler
// adds (AddRow, AddFolder) become the folder's children, placed below it one level deeper, in the
// order added. Closing it (the triangle, Left, setExpanded(row, false)) removes every row below
// it that lies deeper (its children and theirs), then raises CollapseRow. Rows are numbered in the
// order shown, children included.
//
// Looking a row up by number, RemoveRow and ListIndex take constant time (apart from moving the
// row pointers that follow a removed row), so loops over a long list stay linear.
class ListBox : public Control {
public:
    // Horizontal grid lines between rows.
    enum GridLineStyle { GridDefault = 0, GridNone = 1, GridThinDotted = 2, GridThinSolid = 3, GridThickSolid = 4 };
    enum Alignment { AlignDefault = 0, AlignLeft = 1, AlignCenter = 2, AlignRight = 3 };
    enum SelectionTypes { SelectionSingle = 0, SelectionMultiple = 1 };
    // Column types; a check box column shows as a normal one.
    enum ColumnTypes { TypeDefault = 0, TypeNormal = 1, TypeCheckbox = 2, TypeEditable = 3 };
    enum SortDirection { SortAscending = 1, SortDescending = -1 };

    ListBox();
    ~ListBox() override;

    // --- Rows
    int ListCount() const;
    int ListIndex() const;
    // -1, or any row outside the list, selects none.
    void setListIndex(int row);
    // The row the last AddRow or InsertRow made; -1 before any.
    int LastIndex() const { return lastIndex_; }
    // A new last row with text in column 0.
    void AddRow(const QString &text);
    // A new last row with a cell per column, from column 0.
    void AddRow(const QStringList &cells);
    // The rows added as AddRow adds each, in order, the list told once: for filling a long list.
    void AddRows(const QList<QStringList> &rows);
    // A new row at that position (clamped to 0 .. ListCount) with text in column 0.
    void InsertRow(int row, const QString &text);
    // Removes the row; a folder's rows below it go with it.
    void RemoveRow(int row);
    void DeleteAllRows();
    // The text of column 0.
    QString List(int row) const;
    void setList(int row, const QString &text);
    QString Cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    // Gives every row's cell in the column the text made from its old one, telling the view once:
    // setting thousands of cells one by one costs the view a search per cell.
    void setColumnCells(int column, const std::function<QString(int row, const QString &old)> &text);
    bool CellBold(int row, int column) const;
    void setCellBold(int row, int column, bool b);
    bool CellItalic(int row, int column) const;
    void setCellItalic(int row, int column, bool b);
    bool CellUnderline(int row, int column) const;
    void setCellUnderline(int row, int column, bool b);
    QVariant RowTag(int row) const;
    void setRowTag(int row, const QVariant &tag);
    QVariant CellTag(int row, int column) const;
    void setCellTag(int row, int column, const QVariant &tag);
    // A picture drawn at the left of the row's column 0, before its text; nullptr for none.
    std::shared_ptr<Picture> RowPicture(int row) const;
    void setRowPicture(int row, std::shared_ptr<Picture> picture);
    bool Selected(int row) const;
    // Where a row, or one of its cells, lies in the control's coordinates; an empty rectangle for
    // a row or column that does not exist.
    QRect rowBounds(int row) const;
    QRect cellBounds(int row, int column) const;
    void setSelected(int row, bool b);
    int SelCount() const;
    // Moves a row (with its cells, tags and selection) so that it ends at newPosition. The row
    // moves alone: in a hierarchical list, a folder's children stay where they are.
    void moveRow(int row, int newPosition);

    // --- Hierarchy (see the class comment)
    bool Hierarchical() const { return hierarchical_; }
    void setHierarchical(bool b);
    // A new closed folder row, where AddRow would put a row; makes the list hierarchical.
    void AddFolder(const QString &text);
    bool RowIsFolder(int row) const;
    // Turning a folder into a plain row closes it first.
    void setRowIsFolder(int row, bool b);
    // Whether a folder row is open; false for a plain row.
    bool Expanded(int row) const;
    // Opens or closes a folder row (raising ExpandRow or CollapseRow); nothing for a plain row or
    // a folder already in that state.
    void setExpanded(int row, bool b);
    // 0 for a top-level row, 1 for a child of one, and so on.
    int RowDepth(int row) const;
    // The width the list needs to show text whole in a row of that depth: the text in the list's
    // font, its padding and indent, the frame and a vertical scroll bar.
    int widthToShow(const QString &text, int depth = 0) const;

    // --- Columns
    int ColumnCount() const { return columnCount_; }
    void setColumnCount(int count);
    // Comma-separated widths, one per column: pixels ("30"), a percentage of the list's width
    // ("75%"), or a share of what is left ("*", "2*"); blanks around entries are ignored, and a
    // missing or empty entry is "*".
    QString ColumnWidths() const { return columnWidths_; }
    void setColumnWidths(const QString &widths);
    // The pixel widths a ColumnWidths text gives count columns in a list width pixels wide. With
    // headings shown, a column too narrow for its heading borrows from columns with room to spare.
    static QList<int> columnWidthsFor(const QString &widthsText, int count, int width);
    // The pixel width a column needs to show its heading and every cell's text whole, each in its
    // own font, with the room the list keeps between a cell's edge and its text.
    int ColumnWidthToFit(int column) const;
    int ColumnAlignment(int column) const;
    void setColumnAlignment(int column, int alignment);
    // An editable column's cells are edited in place: a click on such a cell of the selected row,
    // or EditCell.
    int ColumnType(int column) const;
    void setColumnType(int column, int type);
    bool HasHeading() const { return hasHeading_; }
    void setHasHeading(bool b);
    QString Heading(int column) const;
    void setHeading(int column, const QString &text);

    // --- Editing in place. While a cell is edited, Cell gives the text being typed and setCell
    // changes it; the edit ends with Return, Enter, Tab, Escape (which restores the text the cell
    // had), a click elsewhere, or any change to the rows.
    void EditCell(int row, int column);
    // The edited cell, or -1, -1.
    int EditedRow() const;
    int EditedColumn() const { return EditedRow() >= 0 ? editColumn_ : -1; }

    // --- Sorting. A click on a heading raises HeaderPressed, then SortColumn; unless one returns
    // true the rows are sorted by that column's text (ignoring case), the direction turning on a
    // second click of the same column. Sorting keeps the selected rows selected. In a
    // hierarchical list the top-level rows are sorted, each taking its open folder's rows along.
    int SortedColumn() const { return sortedColumn_; }
    void setSortedColumn(int column) { sortedColumn_ = column; }
    int ColumnSortDirection() const { return sortDirection_; }
    void setColumnSortDirection(int direction) { sortDirection_ = direction < 0 ? SortDescending : SortAscending; }
    // Sorts by SortedColumn in ColumnSortDirection; nothing when no column is set.
    void Sort();

    // --- Look
    QString TextFont() const { return textFont_; }
    void setTextFont(const QString &name);
    // Points; 0 is the font's default size.
    int TextSize() const { return textSize_; }
    void setTextSize(int size);
    // Pixels; -1 (the default) derives it from the font.
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void setDefaultRowHeight(int height);
    // The height every row has.
    int RowHeight() const;
    int GridLinesHorizontal() const { return gridLinesHorizontal_; }
    void setGridLinesHorizontal(int style);
    int SelectionType() const { return selectionType_; }
    void setSelectionType(int type);

    // --- Positions (control coordinates)
    // The row under the point, -1 when none.
    int RowFromXY(int x, int y) const;
    int ColumnFromXY(int x, int y) const;
    // The first visible row.
    int ScrollPosition() const;
    void setScrollPosition(int row);

    // --- Drag and drop
    // Rows can be dragged out of the list (DragRow fills the drag).
    bool EnableDrag() const { return enableDrag_; }
    void setEnableDrag(bool b);
    // Rows can be dragged to another place in the list (DragReorderRows).
    bool EnableDragReorder() const { return enableDragReorder_; }
    void setEnableDragReorder(bool b);
    // Drops the list accepts (see DropTarget): text, files of a file-type name (compared ignoring
    // case), data of a type ("dragSection", private "SCTN"; compared exactly). An accepted drop
    // raises DropObject.
    void AcceptTextDrop();
    void AcceptFileDrop(const QString &fileType);
    void AcceptRawDataDrop(const QString &type);
    void AcceptMacDataDrop(const QString &type) { AcceptRawDataDrop(type); }
    // What a reorder drop does: the row dropped in the gap before row gap (0 .. ListCount).
    // Raises DragReorderRows with the row's new position; unless it returns true, moves the row.
    void dropRowInGap(int row, int gap);

    // --- Events
    virtual void Event_Change();
    virtual void Event_DoubleClick();
    // A press on a cell; x, y are relative to the cell. True keeps the list from selecting.
    virtual bool Event_CellClick(int row, int column, int x, int y);
    // g covers the cell, origin at its top-left corner. True: the handler drew the background and
    // the list draws none (no selection highlight either).
    virtual bool Event_CellBackgroundPaint(Graphics &g, int row, int column);
    // g covers the cell and starts in the cell's font and text colour; x, y are where the list
    // would put the text (y the baseline). True: the handler drew the text.
    virtual bool Event_CellTextPaint(Graphics &g, int row, int column, int x, int y);
    // A key typed into a cell being edited. True swallows it.
    virtual bool Event_CellKeyDown(int row, int column, const QString &key);
    // The text of a cell being edited changed.
    virtual void Event_CellTextChange(int row, int column);
    // Editing of a cell ended with its text changed.
    virtual void Event_CellAction(int row, int column);
    // A heading was clicked. True: no sorting.
    virtual bool Event_HeaderPressed(int column);
    // The rows are about to be sorted by column. True: no sorting.
    virtual bool Event_SortColumn(int column);
    // A row drag starts; the handler fills drag. False cancels the drag.
    virtual bool Event_DragRow(DragItem &drag, int row);
    // A row was dropped elsewhere in the list; newPosition is the row it will have. parentRow is
    // -1 (the list is flat). False lets the list move the row itself.
    virtual bool Event_DragReorderRows(int newPosition, int parentRow);
    // A folder row was opened; the handler adds its children.
    virtual void Event_ExpandRow(int row);
    // A folder row was closed; its children are already gone.
    virtual void Event_CollapseRow(int row);

    std::function<void()> onChange;
    std::function<void()> onDoubleClick;
    std::function<bool(int, int, int, int)> onCellClick;
    std::function<bool(Graphics &, int, int)> onCellBackgroundPaint;
    std::function<bool(Graphics &, int, int, int, int)> onCellTextPaint;
    std::function<bool(int, int, const QString &)> onCellKeyDown;
    std::function<void(int, int)> onCellTextChange;
    std::function<void(int, int)> onCellAction;
    std::function<bool(int)> onHeaderPressed;
    std::function<bool(int)> onSortColumn;
    std::function<bool(DragItem &, int)> onDragRow;
    std::function<bool(int, int)> onDragReorderRows;
    std::function<void(int)> onExpandRow;
    std::function<void(int)> onCollapseRow;

protected:
    void geometryChanged() override;

private:
    friend class ListBoxWidget;
    friend class ListBoxDelegate;

    QTreeWidgetItem *rowItem(int row) const;
    // The row an item of this list shows; -1 for none. Constant time while rows are only added
    // and removed around it (Qt keeps each item's last row as a guess).
    int rowOf(const QTreeWidgetItem *item) const;
    // A new row with cells from column 0, where AddRow puts it.
    void addRow(const QStringList &cells, bool folder);
    // A row item holding cells from column 0, not yet in the list.
    QTreeWidgetItem *newRowItem(const QStringList &cells, bool folder) const;
    // The number of rows below row that lie deeper than it.
    int descendantCount(int row) const;
    // Removes count rows from first on, keeping the selection of the others; raises Change when a
    // removed row was selected.
    void removeRows(int first, int count);
    // The x offset of column 0's text and the disclosure triangle's area, in cell coordinates.
    int textIndent(int row) const;
    bool inDisclosure(int row, int x) const;
    void checkColumn(int column) const;
    void raiseChange();
    void selectionChangedByQt();
    void applyFont();
    void applyColumnWidths();
    void widenForHeadings(QList<int> &widths) const;
    QFont cellFont(int row, int column) const;
    void setCellFlag(int row, int column, int role, bool b);
    // Runs change (which may delete gone) and gives the rows selected before it, but gone, their
    // selection back; raises nothing.
    void keepSelectionAround(const QList<QTreeWidgetItem *> &gone, const std::function<void()> &change);
    void startRowDrag(int row);
    void headingClicked(int column);
    void placeEditor();
    // Ends editing in place; restore puts back the text the cell had.
    void finishEdit(bool restore = false);
    // A key typed into the editor; true when it is used up.
    bool editorKey(const QString &key, int qtKey);
    bool isOwnRowDrag(const QMimeData &mime) const;

    ListBoxWidget *list_;
    // While set, selection changes come from the list's own operations, which raise Change
    // themselves where they must.
    bool quiet_ = false;
    int lastIndex_ = -1;
    int columnCount_ = 1;
    QString columnWidths_;
    QList<int> columnAlignments_;
    QList<int> columnTypes_;
    int sortedColumn_ = -1;
    int sortDirection_ = SortAscending;
    // Editing in place: the editor over the cell, the row's item and column, the text before.
    QLineEdit *editor_ = nullptr;
    QTreeWidgetItem *editItem_ = nullptr;
    int editColumn_ = -1;
    QString editOriginal_;
    bool hasHeading_ = false;
    QString textFont_ = QStringLiteral("System");
    int textSize_ = 0;
    int defaultRowHeight_ = -1;
    int gridLinesHorizontal_ = GridDefault;
    int selectionType_ = SelectionSingle;
    bool enableDrag_ = false;
    bool enableDragReorder_ = false;
    // The row being dragged while a row drag runs; -1 otherwise.
    int draggedRow_ = -1;
    bool hierarchical_ = false;
    // While ExpandRow handlers run (nested ones included, innermost last): where the next child
    // row goes and its depth. Rows inserted or removed before a position move it along.
    struct Insertion {
        int at;
        int depth;
    };
    QList<Insertion> insertions_;
};
