/*
 * Presents a described control to assistive technology through Qt's accessibility interfaces. A
 * holder object on the control's widget carries the description and the state last reported, and
 * the control's interface finds it through object() whenever it is needed. For lists and tables
 * the control's interface hands out cell interfaces, which store just the widget, a row and a
 * column. The cells made so far are remembered by accessibility id and have to be dropped when the
 * rows change, because a cell's position is fixed at construction.
 */
#pragma once

// Platform-internal: the framework's accessibility interfaces of the controls described with
// Accessible::describe (Accessible.h).

#include "platform/ui/Accessible.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

class Control;

// Kept on the control's widget (a child object): the description, and what assistive technology
// was last told of the control.
class AccessibleDescriptionHolder : public QObject {
public:
    AccessibleDescriptionHolder(QWidget *widget, Control *control);

    static AccessibleDescriptionHolder *of(const QObject *widget);

    // The defaults stand for an available control that is off, with no cells and no text. cells is
    // one flat list, so columns is needed to know its shape: six entries may be two rows of three
    // or three rows of two.
    struct Told {
        QString name;
        bool available = true;
        bool on = false;
        int columns = 0;
        QStringList cells;
        QString text;
        int caret = 0;
        int selectionStart = 0;
        int selectionEnd = 0;
    };
    // Being const, this cannot update told; a caller that reports a change has to store the new
    // snapshot there itself.
    Told snapshot() const;

    QString name() const;
    QString helpText() const;
    bool available() const;
    bool on() const;
    int rows() const;
    int columns() const;
    QString cell(int row, int column) const;
    bool hasHeading() const { return bool(this->description.heading); }
    QString text() const;

    Control *control;
    AccessibleDescription description;
    Told told;
};

// A described control.
class DrawnControlInterface : public QAccessibleWidget, public QAccessibleTextInterface, public QAccessibleTableInterface {
public:
    explicit DrawnControlInterface(QWidget *widget);
    ~DrawnControlInterface() override;

    // Looked up again on each call, so no pointer to the holder is kept here. object() turns null
    // once the widget is destroyed, and of() is then called with null.
    AccessibleDescriptionHolder *holder() const { return AccessibleDescriptionHolder::of(object()); }
    AccessibleDescription::Role describedRole() const;
    bool isCellContainer() const;

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    // Headings take the first indices: with three columns and a heading row, children 0 to 2 are
    // the headings and row 0 begins at child 3.
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    // Qt casts the returned void pointer straight to the requested interface type. The text and
    // table bases lie at different addresses within this object, so the pointer must be converted
    // to the matching base before it is returned.
    void *interface_cast(QAccessible::InterfaceType t) override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

    // Text.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // Table.
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override;
    int columnCount() const override;
    int rowCount() const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int) const override { return QString(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    // This and the next three refuse, so assistive technology cannot change the selection through
    // the table interface. Selected rows can still be reported; columns never count as selected.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

    // A cell's interface, made once and kept until the rows change; row -1 is the heading row.
    QAccessibleInterface *cellInterface(int row, int column) const;
    // The child index of a cell (headings first, then the rows).
    int indexOfCell(int row, int column) const;
    QRect globalRect(const QRect &local) const;
    void dropCells() const;

private:
    // Mutable because cells are asked for through const methods, which fill this store. It holds
    // ids rather than pointers: registered interfaces belong to Qt's accessibility cache and are
    // released through it, not with delete.
    mutable QHash<qint64, QAccessible::Id> cells_;
};

// A cell of a described list or table (a list item, a table cell or a column heading).
class DrawnCellInterface : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    DrawnCellInterface(QWidget *container, int row, int column) : container_(container), row_(row), column_(column) {}

    bool isValid() const override;
    // A cell has no QObject behind it, so it is reached through its parent or its id, not through
    // an object.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    bool isSelected() const override;
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    // A heading cell answers -1, the row it was made with.
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    DrawnControlInterface *container() const;

    // Clears itself when the widget is destroyed, so a cell that is still held elsewhere can tell
    // that its container is gone.
    QPointer<QWidget> container_;
    int row_;
    int column_;
};
