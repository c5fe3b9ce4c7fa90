/*
 * Answers Qt's accessibility requests for a drawn control from the description held on its widget.
 * The control's interface goes to the holder for its answers, so these follow the control's
 * present state; without a holder it falls back to the plain widget's answers or to empty ones.
 * Cells of lists and tables get interfaces on demand, which are registered with Qt and remembered
 * by position until the model is reset or the control's interface goes. A cell stores no content
 * and asks through its container each time. Row -1 stands for the heading row throughout.
 */
#include "platform/ui/AccessibleInterfaces.h"

#include "platform/ui/Control.h"

#include <QTimer>
#include <QWidget>

namespace {

// The constructor gives the holder this name and of() searches by it, so a widget should have no
// other direct child with the same name.
const char kHolderName[] = "orvella-accessible-description";

using Role = AccessibleDescription::Role;

// Row in the upper 32 bits, column in the lower. The unsigned cast keeps the column's sign from
// spreading into the row. Heading cell (-1, 2) gets -4294967294 and cell (0, 2) gets 2, so the two
// never meet.
qint64 cellKey(int row, int column) { return (qint64(row) << 32) | quint32(column); }

} // namespace

// --- The holder

AccessibleDescriptionHolder::AccessibleDescriptionHolder(QWidget *widget, Control *c) : QObject(widget), control(c)
{
    // With the widget as its QObject parent, the holder is deleted together with the widget.
    setObjectName(QString::fromLatin1(kHolderName));
}

AccessibleDescriptionHolder *AccessibleDescriptionHolder::of(const QObject *widget)
{
    if (!widget)
        return nullptr;
    // Only direct children are searched: otherwise a container without a description could answer
    // with that of a control inside it.
    return dynamic_cast<AccessibleDescriptionHolder *>(
        widget->findChild<QObject *>(QString::fromLatin1(kHolderName), Qt::FindDirectChildrenOnly));
}

QString AccessibleDescriptionHolder::name() const
{
    return description.name ? description.name() : control->Name();
}

QString AccessibleDescriptionHolder::helpText() const
{
    return description.description ? description.description() : control->HelpTag();
}

bool AccessibleDescriptionHolder::available() const
{
    return description.available ? description.available() : control->Enabled();
}

bool AccessibleDescriptionHolder::on() const { return description.on && description.on(); }

int AccessibleDescriptionHolder::rows() const { return description.rowCount ? std::max(0, description.rowCount()) : 0; }

int AccessibleDescriptionHolder::columns() const
{
    // A list has one column whatever columnCount says; a table may report none.
    if (description.role == Role::List)
        return 1;
    return description.columnCount ? std::max(0, description.columnCount()) : 1;
}

QString AccessibleDescriptionHolder::cell(int row, int column) const
{
    // Positions past the end read as empty, so a cell interface that outlived its row gets an
    // empty text and the description's functions are not asked for it.
    if (column < 0 || column >= columns() || row >= rows())
        return QString();
    if (row < 0)
        return description.heading ? description.heading(column) : QString();
    return description.cell ? description.cell(row, column) : QString();
}

QString AccessibleDescriptionHolder::text() const
{
    if (description.role == Role::StatusBar || description.role == Role::Label)
        return name();
    return description.text ? description.text() : QString();
}

AccessibleDescriptionHolder::Told AccessibleDescriptionHolder::snapshot() const
{
    Told t;
    t.name = name();
    t.available = available();
    t.on = on();
    if (description.role == Role::List || description.role == Role::Table) {
        t.columns = columns();
        // Row by row, the heading first: two rows of three columns under a heading give nine
        // texts. Every cell is read, so the cost grows with the whole table.
        const int n = rows();
        for (int r = hasHeading() ? -1 : 0; r < n; ++r)
            for (int c = 0; c < t.columns; ++c)
                t.cells.append(cell(r, c));
    }
    if (description.role == Role::Text) {
        t.text = text();
        t.caret = description.caret ? description.caret() : 0;
        if (description.selection)
            description.selection(&t.selectionStart, &t.selectionEnd);
    }
    return t;
}

// --- The control

DrawnControlInterface::DrawnControlInterface(QWidget *widget) : QAccessibleWidget(widget) {}

// The cells are registered with Qt on their own and would stay behind in its cache after this
// interface is gone.
DrawnControlInterface::~DrawnControlInterface() { dropCells(); }

// Falls back to PushButton without a holder, so a caller for whom that matters has to check
// holder() as well, as role() and isCellContainer() do.
AccessibleDescription::Role DrawnControlInterface::describedRole() const
{
    AccessibleDescriptionHolder *h = holder();
    return h ? h->description.role : Role::PushButton;
}

bool DrawnControlInterface::isCellContainer() const
{
    const Role r = describedRole();
    return holder() && (r == Role::List || r == Role::Table);
}

QAccessible::Role DrawnControlInterface::role() const
{
    if (!holder())
        return QAccessible::Client;
    switch (describedRole()) {
    // Both read as a plain button; state() tells them apart by marking the toggle button
    // checkable.
    case Role::PushButton:
    case Role::ToggleButton:
        return QAccessible::Button;
    case Role::MenuButton:
        return QAccessible::ButtonMenu;
    case Role::Separator:
        return QAccessible::Separator;
    case Role::ToolBar:
        return QAccessible::ToolBar;
    case Role::Label:
        return QAccessible::StaticText;
    case Role::StatusBar:
        return QAccessible::StatusBar;
    case Role::Splitter:
        return QAccessible::Splitter;
    case Role::List:
        return QAccessible::List;
    case Role::Table:
        return QAccessible::Table;
    case Role::Text:
        return QAccessible::EditableText;
    }
    return QAccessible::Client;
}

QAccessible::State DrawnControlInterface::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    AccessibleDescriptionHolder *h = holder();
    if (!h)
        return s;
    // Replaces the widget's own answer: a description may call a control unavailable while its
    // widget is enabled.
    s.disabled = !h->available();
    switch (h->description.role) {
    case Role::ToggleButton:
        s.checkable = true;
        s.checked = s.pressed = h->on();
        break;
    case Role::MenuButton:
        s.hasPopup = true;
        break;
    case Role::StatusBar:
    case Role::Label:
        s.readOnly = true;
        break;
    case Role::Text:
        s.editable = !h->description.readOnly;
        s.readOnly = h->description.readOnly;
        s.multiLine = true;
        s.selectableText = true;
        s.focusable = true;
        break;
    default:
        break;
    }
    // The toolbar's items take the keyboard by their own key, outside the Tab order.
    if (h->description.press && h->description.role != Role::Text)
        s.focusable = true;
    return s;
}

QString DrawnControlInterface::text(QAccessible::Text t) const
{
    AccessibleDescriptionHolder *h = holder();
    if (!h)
        return QAccessibleWidget::text(t);
    switch (t) {
    case QAccessible::Name:
        return h->name();
    case QAccessible::Description:
        return h->helpText();
    case QAccessible::Value:
        // An editable text gives its content through the text interface, so its value is left
        // empty.
        return describedRole() == Role::Text ? QString() : QAccessibleWidget::text(t);
    default:
        return QAccessibleWidget::text(t);
    }
}

int DrawnControlInterface::childCount() const
{
    if (!holder())
        return QAccessibleWidget::childCount();
    if (!isCellContainer())
        return 0; // the drawn control has no parts; a drawing overlay is none
    AccessibleDescriptionHolder *h = holder();
    // The heading row counts as children too: three rows of two columns under a heading make (3 +
    // 1) * 2 = 8.
    return (h->rows() + (h->hasHeading() ? 1 : 0)) * h->columns();
}

QAccessibleInterface *DrawnControlInterface::child(int index) const
{
    if (!holder())
        return QAccessibleWidget::child(index);
    if (!isCellContainer() || index < 0 || index >= childCount())
        return nullptr;
    AccessibleDescriptionHolder *h = holder();
    const int columns = h->columns();
    // Children run row by row from the heading. In a table of two columns with a heading, index 5
    // is row 5 / 2 - 1 = 1, column 1. A table without columns has no children, so the range check
    // above has already returned before this division.
    const int row = index / columns - (h->hasHeading() ? 1 : 0);
    return cellInterface(row, index % columns);
}

int DrawnControlInterface::indexOfChild(const QAccessibleInterface *child) const
{
    if (!holder())
        return QAccessibleWidget::indexOfChild(child);
    if (!child || !isCellContainer())
        return -1;
    const QAccessibleTableCellInterface *cell = const_cast<QAccessibleInterface *>(child)->tableCellInterface();
    // A cell of another control also has a row and a column and would yield a plausible index
    // here, so its parent is compared first.
    if (!cell || child->parent() != this)
        return -1;
    const auto *drawn = dynamic_cast<const DrawnCellInterface *>(child);
    if (!drawn)
        return -1;
    return indexOfCell(cell->rowIndex(), cell->columnIndex());
}

QAccessibleInterface *DrawnControlInterface::childAt(int x, int y) const
{
    if (!holder())
        return QAccessibleWidget::childAt(x, y);
    // Goes through the cells in order and makes an interface for each one it passes. Heading cells
    // have an empty rectangle and are never hit.
    for (int i = 0; i < childCount(); ++i) {
        QAccessibleInterface *c = child(i);
        if (c && c->rect().contains(x, y))
            return c;
    }
    return nullptr;
}

void *DrawnControlInterface::interface_cast(QAccessible::InterfaceType t)
{
    if (!holder())
        return QAccessibleWidget::interface_cast(t);
    // The class implements all of these interfaces, but offers the text and table ones only to the
    // roles they fit; a list's rows are reached as children. Each cast has to name the exact base,
    // because the pointer travels as void * and the caller turns it back into that type.
    const Role r = describedRole();
    if (t == QAccessible::TextInterface && (r == Role::Text || r == Role::StatusBar || r == Role::Label))
        return static_cast<QAccessibleTextInterface *>(this);
    if (t == QAccessible::TableInterface && r == Role::Table)
        return static_cast<QAccessibleTableInterface *>(this);
    if (t == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
    return nullptr;
}

QStringList DrawnControlInterface::actionNames() const
{
    AccessibleDescriptionHolder *h = holder();
    if (!h)
        return QAccessibleWidget::actionNames();
    QStringList names;
    if (h->description.press) {
        names << pressAction();
        if (h->description.role == Role::ToggleButton)
            names << toggleAction();
        if (h->description.role == Role::MenuButton)
            names << showMenuAction();
    }
    // The widget's own actions follow, without repeating a name already listed.
    for (const QString &name : QAccessibleWidget::actionNames())
        if (!names.contains(name))
            names << name;
    return names;
}

void DrawnControlInterface::doAction(const QString &actionName)
{
    AccessibleDescriptionHolder *h = holder();
    // The three names all run the one press function; other names, and a control without a holder,
    // go to the widget's own handling.
    if (!h || !(actionName == pressAction() || actionName == toggleAction() || actionName == showMenuAction())) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    if (!h->description.press || !h->available())
        return;
    // After the request's answer: a menu the press pops up keeps the caller waiting otherwise.
    QPointer<QWidget> widget = this->widget();
    // The widget is the timer's context, so nothing runs once it is destroyed. Description and
    // availability are looked up again because either may have changed between the request and the
    // event loop's next turn.
    QTimer::singleShot(0, widget, [widget] {
        if (AccessibleDescriptionHolder *holder = AccessibleDescriptionHolder::of(widget))
            if (holder->description.press && holder->available())
                holder->description.press();
    });
}

QStringList DrawnControlInterface::keyBindingsForAction(const QString &actionName) const
{
    if (holder() && actionName == pressAction() && holder()->description.press)
        return {QStringLiteral("Space")};
    return QAccessibleWidget::keyBindingsForAction(actionName);
}

// --- Text

void DrawnControlInterface::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    // Both offsets are already 0 here, so an early return reads as no selection.
    AccessibleDescriptionHolder *h = holder();
    if (selectionIndex != 0 || !h || !h->description.selection)
        return;
    h->description.selection(startOffset, endOffset);
}

int DrawnControlInterface::selectionCount() const
{
    int start = 0, end = 0;
    selection(0, &start, &end);
    // A selection from 4 to 9 counts as one, while 4 to 4 is the caret alone and counts as none.
    return start != end ? 1 : 0;
}

void DrawnControlInterface::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void DrawnControlInterface::removeSelection(int)
{
    // Collapses the selection onto the caret, which stays in place: with 4 to 9 selected and the
    // caret at 9, select gets 9 and 9.
    const int caret = cursorPosition();
    setSelection(0, caret, caret);
}

// There is a single selection, so the index is ignored and adding a selection replaces the present
// one. Offsets are cut to the text: in ten characters, 4 to 25 becomes 4 to 10. Equal offsets
// place the caret, which is how setCursorPosition() works.
void DrawnControlInterface::setSelection(int, int startOffset, int endOffset)
{
    AccessibleDescriptionHolder *h = holder();
    if (!h || !h->description.select)
        return;
    const int n = characterCount();
    h->description.select(std::clamp(startOffset, 0, n), std::clamp(endOffset, 0, n));
}

int DrawnControlInterface::cursorPosition() const
{
    AccessibleDescriptionHolder *h = holder();
    return h && h->description.caret ? h->description.caret() : 0;
}

void DrawnControlInterface::setCursorPosition(int position) { setSelection(0, position, position); }

QString DrawnControlInterface::text(int startOffset, int endOffset) const
{
    AccessibleDescriptionHolder *h = holder();
    if (!h)
        return QString();
    const QString all = h->text();
    // The start is clamped first because it is the lower bound for the end, and std::clamp needs
    // bounds in order. A negative end means the end of the text. A reversed range such as 7 to 3
    // ends at 7 and gives an empty string.
    startOffset = std::clamp(startOffset, 0, int(all.size()));
    endOffset = endOffset < 0 ? int(all.size()) : std::clamp(endOffset, startOffset, int(all.size()));
    return all.mid(startOffset, endOffset - startOffset);
}

int DrawnControlInterface::characterCount() const
{
    AccessibleDescriptionHolder *h = holder();
    return h ? int(h->text().size()) : 0;
}

QRect DrawnControlInterface::characterRect(int offset) const
{
    AccessibleDescriptionHolder *h = holder();
    if (!h || !h->description.characterRect)
        return QRect();
    return globalRect(h->description.characterRect(offset));
}

int DrawnControlInterface::offsetAtPoint(const QPoint &point) const
{
    AccessibleDescriptionHolder *h = holder();
    if (!h || !h->description.offsetAt || !widget())
        return -1;
    // The request comes in screen coordinates, the description works in the control's own;
    // characterRect() converts the other way through globalRect().
    return h->description.offsetAt(widget()->mapFromGlobal(point));
}

void DrawnControlInterface::scrollToSubstring(int startIndex, int endIndex)
{
    // Selecting the stretch brings it into view.
    setSelection(0, startIndex, endIndex);
}

QString DrawnControlInterface::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = offset;
    return QString();
}

// --- Table

int DrawnControlInterface::indexOfCell(int row, int column) const
{
    AccessibleDescriptionHolder *h = holder();
    if (!h)
        return -1;
    // The inverse of child(): row 1, column 1 of a two-column table with a heading is (1 + 1) * 2
    // + 1 = 5, and the heading's first cell is 0.
    return (row + (h->hasHeading() ? 1 : 0)) * h->columns() + column;
}

QAccessibleInterface *DrawnControlInterface::cellInterface(int row, int column) const
{
    AccessibleDescriptionHolder *h = holder();
    // Row -1 passes only when there is a heading.
    if (!h || column < 0 || column >= h->columns() || row >= h->rows() || row < (h->hasHeading() ? -1 : 0))
        return nullptr;
    // Ids are remembered, not pointers: when Qt no longer knows an id, the lookup gives null and a
    // new cell takes its place under the same key. The same position thus keeps the same interface
    // for as long as that is alive.
    const qint64 key = cellKey(row, column);
    if (QAccessible::Id id = cells_.value(key))
        if (QAccessibleInterface *known = QAccessible::accessibleInterface(id))
            return known;
    auto *cell = new DrawnCellInterface(widget(), row, column);
    // Registration hands the cell to Qt's cache, so it must be deleted through QAccessible, as
    // dropCells() does, and never directly.
    cells_.insert(key, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

QAccessibleInterface *DrawnControlInterface::cellAt(int row, int column) const
{
    // Table coordinates count data rows only; heading cells are reached as children or through a
    // cell's columnHeaderCells().
    return row >= 0 ? cellInterface(row, column) : nullptr;
}

int DrawnControlInterface::columnCount() const
{
    AccessibleDescriptionHolder *h = holder();
    return h ? h->columns() : 0;
}

int DrawnControlInterface::rowCount() const
{
    AccessibleDescriptionHolder *h = holder();
    return h ? h->rows() : 0;
}

QList<int> DrawnControlInterface::selectedRows() const
{
    QList<int> rows;
    AccessibleDescriptionHolder *h = holder();
    if (!h || !h->description.rowSelected)
        return rows;
    for (int r = 0; r < h->rows(); ++r)
        if (h->description.rowSelected(r))
            rows.append(r);
    return rows;
}

int DrawnControlInterface::selectedRowCount() const { return int(selectedRows().size()); }

// Selection goes by whole rows: two selected rows of three columns make six cells, and the heading
// is not among them.
int DrawnControlInterface::selectedCellCount() const { return selectedRowCount() * columnCount(); }

QList<QAccessibleInterface *> DrawnControlInterface::selectedCells() const
{
    QList<QAccessibleInterface *> cells;
    for (int r : selectedRows())
        for (int c = 0; c < columnCount(); ++c)
            cells.append(cellInterface(r, c));
    return cells;
}

QString DrawnControlInterface::columnDescription(int column) const
{
    AccessibleDescriptionHolder *h = holder();
    return h && h->hasHeading() ? h->cell(-1, column) : QString();
}

bool DrawnControlInterface::isRowSelected(int row) const
{
    AccessibleDescriptionHolder *h = holder();
    // The range is checked before the call, so a cell left over from a longer table does not make
    // the description look up a row that is gone.
    return h && h->description.rowSelected && row >= 0 && row < h->rows() && h->description.rowSelected(row);
}

// After a reset a position may mean another cell, so the interfaces are dropped and made anew when
// next asked for.
void DrawnControlInterface::modelChange(QAccessibleTableModelChangeEvent *) { dropCells(); }

void DrawnControlInterface::dropCells() const
{
    // The ids are copied and the map emptied before the first deletion, so a lookup made while
    // cells are being deleted cannot return one that is about to go.
    const QList<QAccessible::Id> ids = cells_.values();
    cells_.clear();
    for (QAccessible::Id id : ids)
        QAccessible::deleteAccessibleInterface(id);
}

QRect DrawnControlInterface::globalRect(const QRect &local) const
{
    // An empty rectangle must stay empty: moved to the screen it would no longer tell a cell's
    // state() or a caller that there is nothing to show.
    if (!widget() || local.isNull())
        return QRect();
    return QRect(widget()->mapToGlobal(local.topLeft()), local.size());
}

// --- Cells

DrawnControlInterface *DrawnCellInterface::container() const
{
    if (!container_)
        return nullptr;
    // Looked up on each call because describe() may have replaced the widget's interface. The cast
    // gives null when the widget answers with some other kind of interface.
    return dynamic_cast<DrawnControlInterface *>(QAccessible::queryAccessibleInterface(container_));
}

bool DrawnCellInterface::isValid() const
{
    DrawnControlInterface *c = container();
    AccessibleDescriptionHolder *h = c ? c->holder() : nullptr;
    // Turns false once the table shrinks past the cell: row 2 is valid among three rows, but not
    // among two.
    return h && column_ < h->columns() && row_ < h->rows() && (row_ >= 0 || h->hasHeading());
}

QWindow *DrawnCellInterface::window() const
{
    DrawnControlInterface *c = container();
    return c ? c->window() : nullptr;
}

QAccessibleInterface *DrawnCellInterface::parent() const { return container(); }

QString DrawnCellInterface::text(QAccessible::Text t) const
{
    DrawnControlInterface *c = container();
    // Name and value both read as the cell's text; the other kinds are empty.
    if (!c || !c->holder() || (t != QAccessible::Name && t != QAccessible::Value))
        return QString();
    return c->holder()->cell(row_, column_);
}

QRect DrawnCellInterface::rect() const
{
    DrawnControlInterface *c = container();
    AccessibleDescriptionHolder *h = c ? c->holder() : nullptr;
    // Heading cells have no rectangle, since cellRect is asked for data rows only.
    if (!h || !h->description.cellRect || row_ < 0)
        return QRect();
    return c->globalRect(h->description.cellRect(row_, column_));
}

QAccessible::Role DrawnCellInterface::role() const
{
    DrawnControlInterface *c = container();
    if (row_ < 0)
        return QAccessible::ColumnHeader;
    return c && c->describedRole() == AccessibleDescription::Role::List ? QAccessible::ListItem : QAccessible::Cell;
}

QAccessible::State DrawnCellInterface::state() const
{
    QAccessible::State s;
    DrawnControlInterface *c = container();
    if (!c || row_ < 0)
        return s;
    s.selectable = true;
    s.selected = isSelected();
    // A cell whose cellRect comes back null, or a description without cellRect, is reported as
    // invisible.
    if (rect().isNull())
        s.invisible = true;
    return s;
}

void *DrawnCellInterface::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TableCellInterface)
        return static_cast<QAccessibleTableCellInterface *>(this);
    return nullptr;
}

bool DrawnCellInterface::isSelected() const
{
    DrawnControlInterface *c = container();
    return c && row_ >= 0 && c->isRowSelected(row_);
}

QList<QAccessibleInterface *> DrawnCellInterface::columnHeaderCells() const
{
    DrawnControlInterface *c = container();
    if (!c || !c->holder() || !c->holder()->hasHeading() || row_ < 0)
        return {};
    // The same remembered interface that child() returns for the heading, so a client sees one
    // object by either way. A heading cell has no header of its own.
    if (QAccessibleInterface *heading = c->cellInterface(-1, column_))
        return {heading};
    return {};
}
