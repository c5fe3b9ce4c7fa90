/*
 * Paints a ListBox's cells and turns the mouse, key, drag, focus and resize events of its tree
 * view into calls on the owning ListBox. Rows, folder children included, are top-level items, so
 * an index's row() is the list's row number, and depth exists only as the indent the delegate
 * draws. The delegate asks the owner for font, indent, picture and alignment, and lets event
 * handlers replace a cell's background or text. Between events the widget remembers the pressed
 * row, from which a later move starts a drag, and the gap under a row drag, which paintEvent marks
 * with a line.
 */
#include "platform/ui/ListBoxWidget.h"

#include "platform/graphics/FontTable.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/AccessibleInterfaces.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/KeyMapping.h"
#include "platform/ui/ListBox.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace {

QColor gridColor()
{
    return QColor(192, 192, 192);
}

} // namespace

// --- ListBoxDelegate

QSize ListBoxDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // Only the height counts: the header sections are Fixed, so columns do not take their widths
    // from this hint, and with uniform row heights the view applies one row's height to the rest.
    return QSize(10, owner_.RowHeight());
}

// Paints in layers, each over the last: background, disclosure triangle, picture, text, grid line.
// x is the left edge of the text in cell coordinates and moves right as the indent and the picture
// take room.
void ListBoxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    const int row = index.row();
    const int column = index.column();
    const QRect cell = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const QFont font = owner_.cellFont(row, column);

    // Each event gets a context of its own on the cell, so that what one handler sets does not
    // carry over to the other.
    auto drawInCell = [&](auto &&draw) {
        painter->save();
        painter->translate(cell.topLeft());
        painter->setClipRect(QRect(0, 0, cell.width(), cell.height()), Qt::IntersectClip);
        bool handled = false;
        {
            // The block destroys the Graphics before restore, so whatever it does to the painter
            // stays inside the saved state.
            Graphics g(painter, cell.width(), cell.height());
            handled = draw(g);
        }
        painter->restore();
        return handled;
    };

    const bool ownBackground = drawInCell([&](Graphics &g) {
        return guarded(false, [&] { return owner_.Event_CellBackgroundPaint(g, row, column); });
    });
    if (!ownBackground && selected) {
        // The highlight follows the window's state: the palette's inactive colour is used while
        // the window is not active.
        const QPalette::ColorGroup group =
            option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
        painter->fillRect(cell, option.palette.brush(group, QPalette::Highlight));
    }

    int x = kListTextPadding;
    if (column == 0 && owner_.Hierarchical()) {
        const int indent = owner_.textIndent(row);
        // RowIsFolder throws for a row outside the list, hence the range test first.
        if (row >= 0 && row < owner_.ListCount() && owner_.RowIsFolder(row)) {
            // The disclosure triangle: pointing right when closed, down when open.
            const QPointF centre(cell.left() + indent - 8.0, cell.top() + cell.height() / 2.0);
            // Half the triangle's size. Closed, it spans 6 pixels across (-2 to 4) and 8 down;
            // open, 8 across and 6 down. Its centre lies 8 pixels left of where the indent ends,
            // so an indent of 20 puts it at 12.
            const double r = 4.0;
            QPolygonF triangle;
            if (owner_.Expanded(row))
                triangle << centre + QPointF(-r, -r / 2) << centre + QPointF(r, -r / 2) << centre + QPointF(0, r);
            else
                triangle << centre + QPointF(-r / 2, -r) << centre + QPointF(-r / 2, r) << centre + QPointF(r, 0);
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(selected ? option.palette.color(QPalette::HighlightedText)
                                       : option.palette.color(QPalette::Text));
            painter->drawPolygon(triangle);
            painter->restore();
        }
        x += indent;
    }
    if (column == 0 && row >= 0 && row < owner_.ListCount()) {
        if (const std::shared_ptr<Picture> picture = owner_.RowPicture(row)) {
            // Centres the picture vertically: 16 high in a cell of 20 gives top 2. One 20 high in
            // a cell of 16 gives -2, and the cell's clip cuts 2 pixels off at the top and the
            // bottom.
            const int top = (cell.height() - picture->Height()) / 2;
            const int left = x;
            drawInCell([&](Graphics &g) {
                g.DrawPicture(picture, left, top);
                return true;
            });
            x += picture->Width() + kListTextPadding;
        }
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    const QFontMetrics metrics(font);
    const int alignment = owner_.ColumnAlignment(column);
    if (alignment == ListBox::AlignRight || alignment == ListBox::AlignCenter) {
        const int width = metrics.horizontalAdvance(text);
        // In a cell 100 wide, a text of 40 is centred at 30. A centred text of 120 would start at
        // -10, so max keeps it at x, clear of the indent and picture, with its beginning in view.
        // Right alignment counts from the right edge alone, so there a text too wide loses its
        // beginning.
        x = alignment == ListBox::AlignRight ? cell.width() - kListTextPadding - width
                                             : std::max(x, (cell.width() - width) / 2);
    }
    // Centres the line of text and steps down to its baseline: a cell of 20 with a font 16 high
    // and an ascent of 12 gives 2 + 12 = 14.
    const int baseline = (cell.height() - metrics.height()) / 2 + metrics.ascent();
    // The highlighted text colour is used only over the highlight drawn above; over a handler's
    // own background the normal text colour applies.
    const QColor textColor = selected && !ownBackground ? option.palette.color(QPalette::HighlightedText)
                                                        : option.palette.color(QPalette::Text);

    const bool ownText = drawInCell([&](Graphics &g) {
        // Gives the handler the cell's font and colour to start from. These settings end with this
        // context, so the list's own drawing below sets font and pen again.
        g.setTextFont(owner_.TextFont());
        g.setTextSize(owner_.TextSize());
        g.setBold(font.bold());
        g.setItalic(font.italic());
        g.setUnderline(font.underline());
        g.setForeColor(Color(textColor.red(), textColor.green(), textColor.blue()));
        return guarded(false, [&] { return owner_.Event_CellTextPaint(g, row, column, x, baseline); });
    });
    if (!ownText && !text.isEmpty()) {
        painter->save();
        painter->setClipRect(cell, Qt::IntersectClip);
        painter->setFont(font);
        painter->setPen(textColor);
        // Here the painter is in viewport coordinates, so the cell's corner is added to x and
        // baseline, which the handler got relative to the cell.
        painter->drawText(cell.left() + x, cell.top() + baseline, text);
        painter->restore();
    }

    const int style = owner_.GridLinesHorizontal();
    // Relies on the order of GridLineStyle: values 2 to 4 draw a line, while GridDefault and
    // GridNone draw none.
    if (style >= ListBox::GridThinDotted && style <= ListBox::GridThickSolid) {
        painter->save();
        QPen pen(gridColor());
        pen.setWidth(style == ListBox::GridThickSolid ? 2 : 1);
        pen.setStyle(style == ListBox::GridThinDotted ? Qt::DotLine : Qt::SolidLine);
        painter->setPen(pen);
        painter->drawLine(cell.left(), cell.bottom(), cell.right(), cell.bottom());
        painter->restore();
    }
}

// --- ListBoxWidget

ListBoxWidget::ListBoxWidget(ListBox &owner) : owner_(owner)
{
    // The tree's own branches, expanding and indentation are turned off, because folders are
    // opened through the owner and the delegate draws both triangle and indent.
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setHeaderHidden(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt's own item drags stay off; mouseMoveEvent starts row drags through the owner.
    setDragEnabled(false);
    setAllColumnsShowFocus(true);
    setIndentation(0);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(true);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    // A view does not take ownership of its delegate; the parent passed here is what deletes it.
    setItemDelegate(new ListBoxDelegate(owner, this));
}

// While ready is false, eventFilter and resizeEvent leave the owner alone, so it must be complete
// before this is called with true.
void ListBoxWidget::ownerReady(bool ready)
{
    ownerReady_ = ready;
    if (ready)
        watchDragsFirst();
    else
        viewport()->removeEventFilter(this);
}

// The gap a drop at this point falls into, where gap n lies before row n. The upper half of a row
// gives the gap above it, the lower half the one below: with row 3 at 60 to 79, y 65 gives 3 and y
// 72 gives 4. Below the last row the result is the row count, above the viewport 0.
int ListBoxWidget::gapAt(const QPoint &viewportPos) const
{
    const QModelIndex index = indexAt(viewportPos);
    if (!index.isValid())
        return viewportPos.y() < 0 ? 0 : topLevelItemCount();
    const int row = index.row();
    const QRect rect = visualRect(index);
    return viewportPos.y() < rect.center().y() ? row : row + 1;
}

// Offers a left press in turn to the disclosure triangle, the CellClick handler and in-place
// editing. The first to take it ends the matter: the tree does not see the press, so the selection
// stays, and pressRow_ stays -1, so no drag can follow.
void ListBoxWidget::mousePressEvent(QMouseEvent *event)
{
    pressRow_ = -1;
    if (event->button() == Qt::LeftButton) {
        const QPoint pos = event->position().toPoint();
        QTreeWidgetItem *item = itemAt(pos);
        if (item) {
            const int row = indexFromItem(item).row();
            const int column = columnAt(pos.x());
            // columnAt gives -1 where no column lies; the rectangle is then that of column 0.
            const QRect rect = visualRect(indexFromItem(item, std::max(0, column)));
            if (column == 0 && owner_.inDisclosure(row, pos.x() - rect.left())) {
                runGuarded([&] { owner_.setExpanded(row, !owner_.Expanded(row)); });
                return;
            }
            const bool taken = guarded(false, [&] {
                return owner_.Event_CellClick(row, column, pos.x() - rect.left(), pos.y() - rect.top());
            });
            if (taken)
                return;
            // A click on an editable cell of the selected row edits it.
            if (item->isSelected() && owner_.ColumnType(column) == ListBox::TypeEditable
                && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
                // The tree selects only in the call at the end, so isSelected told the state
                // before this press: a first click selects the row, a second one edits. Clicks
                // with Shift or Control go on to the tree, to change the selection.
                runGuarded([&] { owner_.EditCell(row, column); });
                return;
            }
            pressRow_ = row;
            pressPos_ = pos;
        }
    }
    QTreeWidget::mousePressEvent(event);
}

void ListBoxWidget::mouseMoveEvent(QMouseEvent *event)
{
    // The distance is the sum of both directions: with a start distance of 10, moving 6 across and
    // 4 down starts the drag. Shorter moves go to the tree.
    if (pressRow_ >= 0 && (event->buttons() & Qt::LeftButton)
        && (owner_.enableDrag_ || owner_.enableDragReorder_)
        && (event->position().toPoint() - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
        const int row = pressRow_;
        // Cleared before the drag starts, so that one press starts at most one drag.
        pressRow_ = -1;
        owner_.startRowDrag(row);
        return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void ListBoxWidget::mouseReleaseEvent(QMouseEvent *event)
{
    pressRow_ = -1;
    QTreeWidget::mouseReleaseEvent(event);
}

void ListBoxWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The tree goes first, so the handler finds the selection as the tree leaves it. DoubleClick
    // is raised even when no row lies under the pointer.
    QTreeWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        runGuarded([this] { owner_.Event_DoubleClick(); });
}

// Right opens and Left closes the selected folder. On a folder already in that state the key is
// used up without effect; on plain rows, or with a modifier held, it goes to the tree.
void ListBoxWidget::keyPressEvent(QKeyEvent *event)
{
    const int row = owner_.ListIndex();
    const bool open = event->key() == Qt::Key_Right;
    if (owner_.Hierarchical() && row >= 0 && (open || event->key() == Qt::Key_Left)
        && event->modifiers() == Qt::NoModifier && owner_.RowIsFolder(row)) {
        if (owner_.Expanded(row) != open)
            runGuarded([&] { owner_.setExpanded(row, open); });
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

// Qt runs the filter installed last first, so taking this one off and putting it back moves it
// ahead of filters added to the viewport since.
void ListBoxWidget::watchDragsFirst()
{
    viewport()->removeEventFilter(this);
    viewport()->installEventFilter(this);
}

// Watches two objects: the viewport, for drags of the list's own rows, and the in-place editor,
// for keys and loss of focus.
bool ListBoxWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (!ownerReady_)
        return QTreeWidget::eventFilter(watched, event);
    if (watched == viewport() && ownRowDrag(event))
        return true;
    if (owner_.editor_ && watched == owner_.editor_) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // True keeps the key from the editor; false lets the editor type it.
            return owner_.editorKey(keyDownText(*key), key->key());
        }
        // Losing the focus ends the edit and keeps the typed text. The event still goes on to the
        // editor, which needs it for its own state.
        if (event->type() == QEvent::FocusOut)
            runGuarded([this] { owner_.finishEdit(false); });
        return false;
    }
    return QTreeWidget::eventFilter(watched, event);
}

// Handles drags of this list's own rows; true ends the event here. False passes other drags on to
// later filters and then to the handlers below, which refuse them.
bool ListBoxWidget::ownRowDrag(QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both.
        auto *e = static_cast<QDragMoveEvent *>(event);
        if (!owner_.isOwnRowDrag(*e->mimeData()))
            return false;
        e->setDropAction(Qt::MoveAction);
        e->accept();
        const int gap = gapAt(e->position().toPoint());
        // Moves come far more often than the gap changes, so the line is repainted only on a
        // change.
        if (gap != dropGap_) {
            dropGap_ = gap;
            viewport()->update();
        }
        return true;
    }
    case QEvent::DragLeave:
        if (dropGap_ >= 0) {
            dropGap_ = -1;
            viewport()->update();
        }
        // A leave event carries no data to tell whose drag it was, so others get to see it too.
        return false;
    case QEvent::Drop: {
        auto *e = static_cast<QDropEvent *>(event);
        if (!owner_.isOwnRowDrag(*e->mimeData()))
            return false;
        dropGap_ = -1;
        viewport()->update();
        e->setDropAction(Qt::MoveAction);
        e->accept();
        const int gap = gapAt(e->position().toPoint());
        // The mime data only shows that the drag is the list's own; which row it carries is kept
        // by the owner while the drag runs.
        const int row = owner_.draggedRow_;
        runGuarded([&] { owner_.dropRowInGap(row, gap); });
        return true;
    }
    default:
        return false;
    }
}

// Drags the list does not run and no drop target took are refused (QTreeWidget's own item drops
// would rearrange rows behind the list's back).
void ListBoxWidget::dragEnterEvent(QDragEnterEvent *event)
{
    event->ignore();
}

void ListBoxWidget::dragMoveEvent(QDragMoveEvent *event)
{
    event->ignore();
}

void ListBoxWidget::dropEvent(QDropEvent *event)
{
    event->ignore();
}

void ListBoxWidget::paintEvent(QPaintEvent *event)
{
    // The rows are painted first, with a painter that is finished before the one below opens on
    // the same viewport; the drop line then lies over them.
    QTreeWidget::paintEvent(event);
    if (dropGap_ < 0)
        return;
    // Three unscrolled rows of 20 pixels put gap 1 at y 20 and gap 3, after the last row, at 59 +
    // 1 = 60. In an empty list the line is at 0.
    int y = 0;
    if (dropGap_ < topLevelItemCount())
        y = visualItemRect(topLevelItem(dropGap_)).top();
    else if (topLevelItemCount() > 0)
        y = visualItemRect(topLevelItem(topLevelItemCount() - 1)).bottom() + 1;
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawLine(0, y, viewport()->width(), y);
}

void ListBoxWidget::resizeEvent(QResizeEvent *event)
{
    QTreeWidget::resizeEvent(event);
    // Percentage and "*" column widths depend on the list's width, so they are worked out again at
    // each resize.
    if (ownerReady_)
        owner_.applyColumnWidths();
}

namespace {

// The child a described list's interface gives for a row's name cell (AccessibleInterfaces.h).
int describedChild(const QAbstractItemView &view, const QModelIndex &index)
{
    // Gives -1 when the view's interface is of another kind or the index is invalid; an event with
    // child -1 speaks of the widget itself. In the List role a row counts as one child, so the
    // column is taken as 0.
    auto *drawn = dynamic_cast<DrawnControlInterface *>(QAccessible::queryAccessibleInterface(const_cast<QAbstractItemView *>(&view)));
    if (!drawn || !index.isValid())
        return -1;
    return drawn->indexOfCell(index.row(), drawn->describedRole() == AccessibleDescription::Role::List ? 0 : index.column());
}

} // namespace

// Without an accessible description the tree does its usual work. With one, the tree's step is
// skipped and the focus event is sent here, with the child number the described interface uses.
void ListBoxWidget::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (!AccessibleDescriptionHolder::of(this)) {
        QTreeWidget::currentChanged(current, previous);
        return;
    }
    // The tree's own step, but for its announcement, which counts children its own way.
    QAbstractItemView::currentChanged(current, previous);
    // Skipping the tree's step also skips its repaint of the old and new current rows, whose focus
    // mark spans all columns, so the whole viewport is repainted.
    viewport()->update();
    if (QAccessible::isActive() && current.isValid() && hasFocus()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(describedChild(*this, current));
        QAccessible::updateAccessibility(&event);
    }
}

void ListBoxWidget::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    if (!AccessibleDescriptionHolder::of(this)) {
        QTreeWidget::selectionChanged(selected, deselected);
        return;
    }
    QAbstractItemView::selectionChanged(selected, deselected);
    if (!QAccessible::isActive())
        return;
    // Only the first index of each change is announced, however many rows it covers. value(0) of
    // an empty list is an invalid index, so a change that only removes announces no addition, and
    // the other way round.
    const QModelIndex added = selected.indexes().value(0);
    if (added.isValid()) {
        QAccessibleEvent event(this, QAccessible::SelectionAdd);
        event.setChild(describedChild(*this, added));
        QAccessible::updateAccessibility(&event);
    }
    const QModelIndex removed = deselected.indexes().value(0);
    if (removed.isValid()) {
        QAccessibleEvent event(this, QAccessible::SelectionRemove);
        event.setChild(describedChild(*this, removed));
        QAccessible::updateAccessibility(&event);
    }
}
