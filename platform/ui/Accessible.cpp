/*
 * Attaches descriptions to drawn controls and reports to assistive technology what has changed in
 * them. Describing a control installs the interface factory, stores the description in a holder on
 * the control's widget and clears out an interface made too early. Each later update takes a fresh
 * snapshot through the holder, compares it with the one last told and sends an event for each kind
 * of difference. The colour functions at the end stand apart from this and share no state with it.
 */
#include "platform/ui/Accessible.h"

#include "platform/ui/AccessibleInterfaces.h"
#include "platform/ui/Control.h"
#include "platform/ui/ListBox.h"

#include <QAccessible>
#include <QWidget>

#include <private/qaccessiblecache_p.h>

#include <algorithm>
#include <cmath>

namespace {

QAccessibleInterface *drawnControlFactory(const QString &, QObject *object)
{
    // Null for a widget without a holder leaves the object to Qt's other interface factories, so
    // only described controls get the drawn interface.
    if (!object || !object->isWidgetType() || !AccessibleDescriptionHolder::of(object))
        return nullptr;
    return new DrawnControlInterface(static_cast<QWidget *>(object));
}

void installFactoryOnce()
{
    static const bool installed = [] {
        QAccessible::installFactory(drawnControlFactory);
        return true;
    }();
    (void)installed;
}

// The text from the first difference to the last, before and after, for a text update event.
void announceTextChange(QWidget *widget, const QString &before, const QString &after)
{
    int start = 0;
    const int shorter = int(std::min(before.size(), after.size()));
    while (start < shorter && before[start] == after[start])
        ++start;
    // The tail may not reach back into the common start, or the same characters would count twice.
    // From "aa" to "aaa" the start is 2, which leaves 0 for the tail, so "a" is inserted at 2.
    // From "cat" to "cart" the start is 2 and the tail 1: nothing removed, "r" inserted.
    int tail = 0;
    while (tail < shorter - start && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const QString removed = before.mid(start, before.size() - start - tail);
    const QString inserted = after.mid(start, after.size() - start - tail);
    QAccessibleTextUpdateEvent event(widget, start, removed, inserted);
    QAccessible::updateAccessibility(&event);
}

// Undoes the sRGB curve: a channel of 0 to 255 becomes linear light from 0 to 1, which luminance()
// can weigh and add.
double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &c)
{
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.red()) + 0.7152 * channel(rgb.green()) + 0.0722 * channel(rgb.blue());
}

} // namespace

namespace Accessible {

void describe(Control &control, AccessibleDescription description)
{
    installFactoryOnce();
    QWidget *widget = control.qtWidget();
    if (!widget)
        return;
    // A control described before keeps its holder and only the contents change. The cleared
    // snapshot makes the next update() compare with a default one, not with what the old
    // description said.
    AccessibleDescriptionHolder *holder = AccessibleDescriptionHolder::of(widget);
    if (!holder)
        holder = new AccessibleDescriptionHolder(widget, &control);
    holder->description = std::move(description);
    holder->told = AccessibleDescriptionHolder::Told();
    // An interface made before the description (an event raised while the control was made)
    // would go on answering for the widget: it gives way to the described one.
    if (QAccessible::Id id = QAccessibleCache::instance()->idForObject(widget)) {
        if (!dynamic_cast<DrawnControlInterface *>(QAccessible::accessibleInterface(id)))
            QAccessible::deleteAccessibleInterface(id);
    }
}

bool isDescribed(const Control &control)
{
    return AccessibleDescriptionHolder::of(control.qtWidget()) != nullptr;
}

void describeAsList(ListBox &list, int nameColumn)
{
    AccessibleDescription d;
    d.role = AccessibleDescription::Role::List;
    d.rowCount = [&list] { return list.ListCount(); };
    d.cell = [&list, nameColumn](int row, int) {
        return nameColumn < list.ColumnCount() ? list.Cell(row, nameColumn) : QString();
    };
    d.cellRect = [&list](int row, int) { return list.rowBounds(row); };
    d.rowSelected = [&list](int row) { return list.Selected(row); };
    describe(list, std::move(d));
}

void describeAsTable(ListBox &list)
{
    AccessibleDescription d;
    d.role = AccessibleDescription::Role::Table;
    d.rowCount = [&list] { return list.ListCount(); };
    d.columnCount = [&list] { return list.ColumnCount(); };
    d.cell = [&list](int row, int column) { return list.Cell(row, column); };
    // Asked once, here: a list box that gains or loses its heading later has to be described
    // again. The functions hold the list by reference, so it must outlive the description.
    if (list.HasHeading())
        d.heading = [&list](int column) { return list.Heading(column); };
    d.cellRect = [&list](int row, int column) { return list.cellBounds(row, column); };
    d.rowSelected = [&list](int row) { return list.Selected(row); };
    describe(list, std::move(d));
}

void setName(Control &control, const QString &name)
{
    if (QWidget *widget = control.qtWidget(); widget && widget->accessibleName() != name)
        widget->setAccessibleName(name);
}

void update(Control &control)
{
    // Returning before the snapshot leaves the last told state in place, so the first update()
    // with a listener reports everything that differs since then.
    if (!QAccessible::isActive())
        return;
    QWidget *widget = control.qtWidget();
    AccessibleDescriptionHolder *holder = AccessibleDescriptionHolder::of(widget);
    if (!holder)
        return;
    const AccessibleDescriptionHolder::Told now = holder->snapshot();
    const AccessibleDescriptionHolder::Told before = holder->told;
    // Stored before any event goes out: an update() reached from inside an event compares with the
    // new state and does not announce the same change again.
    holder->told = now;

    if (now.name != before.name) {
        QAccessibleEvent event(widget, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
        // These two roles show their name as their text, and the snapshot fills its text only for
        // the Text role, so the change is announced from the names.
        if (holder->description.role == AccessibleDescription::Role::StatusBar
            || holder->description.role == AccessibleDescription::Role::Label)
            announceTextChange(widget, before.name, now.name);
    }
    QAccessible::State changed;
    // The event carries which states changed, not their new values; a listener reads those from
    // the interface.
    changed.disabled = now.available != before.available;
    changed.checked = changed.pressed = now.on != before.on;
    if (changed.disabled || changed.checked) {
        QAccessibleStateChangeEvent event(widget, changed);
        QAccessible::updateAccessibility(&event);
    }
    // The cells are one flat list, so the column count is compared too: a, b, c, d is the same
    // list as two rows of two or one row of four.
    if (now.cells != before.cells || now.columns != before.columns) {
        QAccessibleTableModelChangeEvent event(widget, QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&event);
    }
    if (now.text != before.text)
        announceTextChange(widget, before.text, now.text);
    // The selection event brings the caret along, so a caret event of its own is sent only when
    // the selection stayed as it was.
    if (now.selectionStart != before.selectionStart || now.selectionEnd != before.selectionEnd) {
        QAccessibleTextSelectionEvent event(widget, now.selectionStart, now.selectionEnd);
        event.setCursorPosition(now.caret);
        QAccessible::updateAccessibility(&event);
    } else if (now.caret != before.caret) {
        QAccessibleTextCursorEvent event(widget, now.caret);
        QAccessible::updateAccessibility(&event);
    }
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a) + 0.05;
    const double lb = luminance(b) + 0.05;
    return std::max(la, lb) / std::min(la, lb);
}

QColor legibleOn(const QColor &fore, const QColor &back, double minimum)
{
    if (contrastRatio(fore, back) >= minimum)
        return fore;
    // The two ratios against back multiply to 21, so the larger is at least about 4.58 and the
    // default minimum of 4.5 can be reached. For a minimum out of reach no step of the search
    // succeeds, high stays 1 and the result is black or white itself.
    const QColor end = contrastRatio(Qt::black, back) >= contrastRatio(Qt::white, back) ? QColor(Qt::black)
                                                                                         : QColor(Qt::white);
    const QColor from = fore.toRgb();
    // The smallest step towards the end that keeps the ratio: the ratio grows along the way.
    double low = 0, high = 1;
    // Sixteen halvings narrow the share of the way to 1/65536, finer than one step of a channel;
    // high is the end of the interval that is used.
    for (int i = 0; i < 16; ++i) {
        const double mid = (low + high) / 2;
        const QColor c = QColor::fromRgbF(float(from.redF() + (end.redF() - from.redF()) * mid),
                                          float(from.greenF() + (end.greenF() - from.greenF()) * mid),
                                          float(from.blueF() + (end.blueF() - from.blueF()) * mid));
        if (contrastRatio(c, back) >= minimum)
            high = mid;
        else
            low = mid;
    }
    auto mix = [&](double f, double t) { return int(std::lround((f + (t - f) * high) * 255)); };
    QColor result(mix(from.redF(), end.redF()), mix(from.greenF(), end.greenF()), mix(from.blueF(), end.blueF()));
    // Rounding to whole steps may land just short.
    for (int i = 0; i < 8 && contrastRatio(result, back) < minimum; ++i)
        result = QColor(std::clamp(result.red() + (end.red() ? 1 : -1), 0, 255),
                        std::clamp(result.green() + (end.green() ? 1 : -1), 0, 255),
                        std::clamp(result.blue() + (end.blue() ? 1 : -1), 0, 255));
    return result;
}

} // namespace Accessible
