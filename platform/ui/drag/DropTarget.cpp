/*
 * Turns Qt drag events on a control's widget into calls on the control's own drag handlers,
 * limited to what that control has declared it accepts. Each accept function records the
 * declaration in one shared table and then makes sure the widget has an event filter. The filter
 * asks the table again at each enter, move and drop, so declaring more or clearing everything
 * takes effect without touching the filter. A drag that offers nothing acceptable is handed back
 * to the widget untouched. The public drop function runs the same test and delivery without a Qt
 * event.
 */
#include "platform/ui/drag/DropTarget.h"

#include "platform/files/FileType.h"
#include "platform/ui/Control.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/drag/DragItem.h"

#include <QAbstractScrollArea>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <unordered_map>

namespace DropTarget {
namespace {

struct Accepts {
    QPointer<QWidget> widget; // the widget the entry was made for (see acceptsFor)
    QStringList types;
    QStringList fileTypes;
    bool text = false;
    bool empty() const { return types.isEmpty() && fileTypes.isEmpty() && !text; }
};

// References into an unordered_map survive later insertions, which is what lets acceptsFor hand
// one out.
std::unordered_map<const Control *, Accepts> &table()
{
    static std::unordered_map<const Control *, Accepts> t;
    return t;
}

// Entries are keyed by the control's address; an entry made for another widget belongs to a
// control that has gone (a new control may reuse the address) and counts as none.
const Accepts *acceptsOf(const Control &control)
{
    auto it = table().find(&control);
    // The null test is needed beside the comparison: a QPointer clears itself when its widget is
    // destroyed, and would then equal the null widget of a control that has none.
    if (it == table().end() || !it->second.widget || it->second.widget != control.qtWidget())
        return nullptr;
    return &it->second;
}

Accepts &acceptsFor(Control &control)
{
    Accepts &a = table()[&control];
    // Replaces the whole record, so nothing declared for an earlier widget carries over to the new
    // one.
    if (a.widget != control.qtWidget())
        a = Accepts{control.qtWidget(), {}, {}, false};
    return a;
}

bool fileAccepted(const Accepts &a, const FolderItem &file)
{
    for (const QString &name : a.fileTypes) {
        if (name.isEmpty() || name.compare(QLatin1String("any"), Qt::CaseInsensitive) == 0)
            return true;
        // A name the registry does not know yields no type and is passed over.
        const FileType *type = FileTypeRegistry::byName(name);
        // An empty Mac type is left out of the comparison, or a type without one would match each
        // file that has none either.
        if (type && (type->matchesFileName(file.Name())
                     || (!type->MacType().isEmpty() && file.MacType() == type->MacType())))
            return true;
    }
    return false;
}

// Judges only the entry the item stands on; anyAccepted does the moving.
bool entryAccepted(const Accepts &a, const DragItem &item)
{
    if (a.text && item.TextAvailable())
        return true;
    for (const QString &type : a.types)
        if (item.DataAvailable(type))
            return true;
    return item.FolderItemAvailable() && fileAccepted(a, item.FolderItem());
}

bool anyAccepted(const Accepts &a, DragItem &item)
{
    // Rewinding puts the item on its first entry, hence a loop that tests before it advances. If
    // only the third entry fits, NextItem runs twice, and the second rewind brings the item back
    // to the first for the handler.
    item.rewind();
    bool found = false;
    do {
        if (entryAccepted(a, item)) {
            found = true;
            break;
        }
    } while (item.NextItem());
    item.rewind();
    return found;
}

// Turns the Qt drag events of a control's widget into the control's drop.
class DropFilter : public QObject {
public:
    // The widget is the QObject parent, so Qt deletes the filter along with it.
    DropFilter(Control &control, QWidget *widget) : QObject(widget), control_(control), widget_(widget) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
            auto *e = static_cast<QDragMoveEvent *>(event);
            DragItem item = DragItem::fromMimeData(*e->mimeData());
            if (!accepts(control_, item))
                return false;
            const int action = DragItem::actionFor(e->proposedAction());
            bool refused = false;
            if (event->type() == QEvent::DragEnter) {
                inside_ = true;
                refused = guarded(false, [&] { return control_.Event_DragEnter(item, action); });
            } else {
                const QPoint at = toControl(watched, e->position().toPoint());
                refused = guarded(false, [&] { return control_.Event_DragOver(at.x(), at.y(), item, action); });
            }
            // A leave event carries no data, so the latest item and action are kept for
            // Event_DragExit.
            lastItem_ = item;
            lastAction_ = action;
            // True from the control's handler means refusal. The event is consumed either way, so
            // the widget's own drag handling does not see it.
            if (refused)
                e->ignore();
            else
                e->acceptProposedAction();
            return true;
        }
        case QEvent::DragLeave:
            if (inside_) {
                inside_ = false;
                runGuarded([&] { control_.Event_DragExit(lastItem_, lastAction_); });
            }
            return false;
        case QEvent::Drop: {
            auto *e = static_cast<QDropEvent *>(event);
            DragItem item = DragItem::fromMimeData(*e->mimeData());
            if (!accepts(control_, item))
                return false;
            // The drop ends the drag, so a later leave must not report an exit for it.
            inside_ = false;
            const QPoint at = toControl(watched, e->position().toPoint());
            item.setDropPosition(at.x(), at.y());
            // Read before acceptProposedAction(), which overwrites the event's drop action with
            // the proposed one.
            const int action = DragItem::actionFor(e->dropAction());
            e->acceptProposedAction();
            runGuarded([&] { control_.Event_DropObject(item, action); });
            return true;
        }
        default:
            return false;
        }
    }

private:
    // A point of the watched widget (the control's or its viewport) in control coordinates.
    QPoint toControl(QObject *watched, QPoint at) const
    {
        // With a viewport placed at (1, 1) inside its control, the point (10, 20) becomes (11,
        // 21). mapTo needs the control's widget to be an ancestor of the watched one, as it is for
        // a viewport.
        QWidget *w = qobject_cast<QWidget *>(watched);
        QWidget *base = control_.qtWidget();
        return w && base && w != base ? w->mapTo(base, at) : at;
    }

    Control &control_;
    QPointer<QWidget> widget_;
    // The drag over the control since DragEnter, for DragExit.
    bool inside_ = false;
    DragItem lastItem_;
    int lastAction_ = 0;
};

void watch(Control &control)
{
    QWidget *w = control.qtWidget();
    // The property marks a widget that already has its filter, so repeated accept calls install it
    // once.
    if (!w || w->property("orvellaDropTarget").toBool())
        return;
    w->setProperty("orvellaDropTarget", true);
    auto install = [&](QWidget *target) {
        target->setAcceptDrops(true);
        target->installEventFilter(new DropFilter(control, target));
    };
    install(w);
    // A scrolling widget (list, text) gets its drag events on the viewport.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(w))
        install(area->viewport());
}

} // namespace

void acceptRawDataDrop(Control &control, const QString &type)
{
    Accepts &a = acceptsFor(control);
    if (!a.types.contains(type))
        a.types << type;
    watch(control);
}

void acceptTextDrop(Control &control)
{
    acceptsFor(control).text = true;
    watch(control);
}

void acceptFileDrop(Control &control, const QString &fileTypeName)
{
    Accepts &a = acceptsFor(control);
    if (!a.fileTypes.contains(fileTypeName, Qt::CaseInsensitive))
        a.fileTypes << fileTypeName;
    watch(control);
}

void clearDrops(Control &control)
{
    // The event filter stays on the widget; without an entry, accepts() fails and drags go to the
    // widget's own handling.
    table().erase(&control);
}

bool accepts(const Control &control, DragItem &item)
{
    // The item is moved only when there is a declaration to test it against; otherwise it keeps
    // its position.
    const Accepts *a = acceptsOf(control);
    return a && !a->empty() && anyAccepted(*a, item);
}

bool drop(Control &control, DragItem &item, int action)
{
    if (!accepts(control, item))
        return false;
    item.rewind();
    runGuarded([&] { control.Event_DropObject(item, action); });
    return true;
}

} // namespace DropTarget
