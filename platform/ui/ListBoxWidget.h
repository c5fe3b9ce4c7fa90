#pragma once

#include <QPoint>
#include <QStyledItemDelegate>
#include <QTreeWidget>

class ListBox;

// Pixels between a cell's edge and its text.
inline constexpr int kListTextPadding = 3;

// Draws a ListBox cell: the CellBackgroundPaint and CellTextPaint events first, then what they
// leave to the list, then the row's grid line.
class ListBoxDelegate : public QStyledItemDelegate {
public:
    ListBoxDelegate(ListBox &owner, QObject *parent) : QStyledItemDelegate(parent), owner_(owner) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    ListBox &owner_;
};

// The QTreeWidget under a ListBox: a flat list of top-level items, one per row. It raises the
// list's cell clicks and double clicks and runs row drags and reordering drops; other drops are
// the drop target's (DropTarget), which raises DropObject.
class ListBoxWidget : public QTreeWidget {
public:
    explicit ListBoxWidget(ListBox &owner);

    // The gap (0 .. row count) a drop at a viewport point falls into.
    int gapAt(const QPoint &viewportPos) const;
    // Puts the list's own watch on the viewport's drags in front of every other (drop targets
    // install theirs later), so that a row dragged within the list reorders it.
    void watchDragsFirst();
    // The widget is made before its ListBox's members exist and deleted after they are gone; it
    // reads none of them while the owner is not ready. Becoming ready installs the drag watch.
    void ownerReady(bool ready);

    bool eventFilter(QObject *watched, QEvent *event) override;
    // Typing does not select rows; the keys are the KeyDown event's.
    void keyboardSearch(const QString &) override {}

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // In a hierarchical list, Right opens the selected folder and Left closes it.
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // A list described for assistive technology (Accessible.h) names its current and selected
    // rows by the description's own numbering of its items.
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    // A drag of one of this list's rows over the viewport; false for every other event.
    bool ownRowDrag(QEvent *event);

    ListBox &owner_;
    bool ownerReady_ = false;
    QPoint pressPos_;
    int pressRow_ = -1;
    int dropGap_ = -1; // where the reorder indicator is drawn; -1 none
};
