/*
 * Keeps the menu bars and the handler tables in one shared registry and carries a chosen item or a
 * pressed shortcut to whatever takes the command. A shortcut passes through itemForShortcut, then
 * EnableMenuItems, then choose, which asks the tables from the focused control outwards to the
 * application and falls back on the focused Qt text field. Windows and controls are looked up by
 * address, and an entry counts only while the widget recorded with it is still the object's own.
 * Setting a bar also makes MenuView install its filter and refresh the windows. The registry has
 * no lock, so all of this belongs on the GUI thread.
 */
#include "platform/ui/menus/Menus.h"

#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowList.h"
#include "platform/ui/menus/KeyShortcut.h"
#include "platform/ui/menus/MenuView.h"

#include <QApplication>
#include <QMenuBar>
#include <QClipboard>
#include <QHash>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

#include <unordered_map>

namespace Menus {
namespace {

using Table = QHash<QString, Handler>; // keyed by the lower-cased item name

// A window's or control's table, valid while the widget it was made for lives: a later object at
// the same address (its widget another) starts with an empty one.
struct OwnedTable {
    // Becomes null by itself when the widget is destroyed, so a stale entry can be told from a
    // live one without touching freed memory.
    QPointer<QWidget> widget;
    Table handlers;
};

// The pointers used as map keys are only compared, never dereferenced. windowBars stores the
// widget beside the bar for the same reason OwnedTable does: menuBarOf checks it before it trusts
// the address.
struct Registry {
    std::shared_ptr<MenuBar> appBar;
    std::unordered_map<const Window *, std::pair<QPointer<QWidget>, std::shared_ptr<MenuBar>>> windowBars;
    Table app;
    std::unordered_map<const void *, OwnedTable> owned; // windows and controls
};

Registry &registry()
{
    // Built on first use, so handlers may be registered from any point in start-up without
    // depending on the order in which static objects are initialised.
    static Registry r;
    return r;
}

// Every insert and every lookup must go through here, or a handler stored under one spelling would
// be missed under another: "FileSave" and "filesave" both become "filesave".
QString key(const QString &name) { return name.toLower(); }

// Read-only lookup that never creates an entry. It yields nullptr when the owner has no widget or
// the entry was made for a different one, so leftover handlers are not run for a newcomer at that
// address.
const Table *tableOf(const void *owner, QWidget *widget)
{
    auto it = registry().owned.find(owner);
    if (it == registry().owned.end() || !widget || it->second.widget != widget)
        return nullptr;
    return &it->second.handlers;
}

// Finds or creates the owner's table for registering. The reference stays good while other owners
// are added, since unordered_map does not move its elements, but not once this owner's entry is
// erased.
Table &tableFor(const void *owner, QWidget *widget)
{
    OwnedTable &t = registry().owned[owner];
    // True for a new entry and for one left by an earlier widget. Old handlers are dropped before
    // any are added, and the clean-up is connected once for the entry's new widget rather than
    // once per handler.
    if (t.widget != widget) {
        t.widget = widget;
        t.handlers.clear();
        if (widget) {
            // By the time destroyed is emitted the QPointer is already null, hence the first half
            // of the test. If the address has meanwhile been taken over by an owner with another
            // live widget, neither half holds and the new table stays.
            QObject::connect(widget, &QObject::destroyed, [owner, widget] {
                auto it = registry().owned.find(owner);
                if (it != registry().owned.end() && (!it->second.widget || it->second.widget == widget))
                    registry().owned.erase(it);
            });
        }
    }
    return t.handlers;
}

Handler widen(PlainHandler h)
{
    // Drops the index, so all tables can hold one handler type. An empty plain handler turns into
    // one that answers false.
    return [h = std::move(h)](int) { return h ? h() : false; };
}

// Calls the table's handler for name; false when it has none or it lets the command go on. ran
// is set when a handler was called, whatever it answered.
bool callIn(const Table *table, const QString &name, int index, bool &ran)
{
    if (!table)
        return false;
    // An empty Handler stored under the name is treated like no entry and leaves ran untouched.
    auto it = table->constFind(key(name));
    if (it == table->constEnd() || !*it)
        return false;
    // Set before the call, so it does not depend on how the handler ends. choose reports it when
    // nobody takes the command.
    ran = true;
    Handler handler = *it; // the table may change while the handler runs
    return guarded(false, [&] { return handler(index); });
}

const Table *windowTable(const Window *w) { return tableOf(w, w->qtWidget()); }
const Table *controlTable(const Control *c) { return tableOf(c, c->qtWidget()); }

bool isEditCommand(const QString &name)
{
    // Compared after key(), so the names here have to be lower case.
    static const QStringList names = {QStringLiteral("editcut"), QStringLiteral("editcopy"),
                                      QStringLiteral("editpaste"), QStringLiteral("editclear"),
                                      QStringLiteral("editselectall")};
    return names.contains(key(name));
}

// The focused widget, or the line edit of a focused editable combo box (which keeps the focus on
// the box itself).
QWidget *focusedTextWidget()
{
    // With no focus this is null; the qobject_casts here and in the callers accept null and simply
    // fail, so no separate check is needed.
    QWidget *focus = QApplication::focusWidget();
    if (auto *combo = qobject_cast<QComboBox *>(focus); combo && combo->lineEdit())
        return combo->lineEdit();
    return focus;
}

// The Edit commands of the focused text field itself.
bool textFieldCommand(const QString &name)
{
    // Relies on choose having let only the five Edit commands through: the last else of each chain
    // stands for EditClear and would delete text for any other name.
    const QString cmd = key(name);
    QWidget *focus = focusedTextWidget();
    if (auto *line = qobject_cast<QLineEdit *>(focus)) {
        // Copy and Select All are tested ahead of the read-only check because they change nothing.
        // The editing commands in a read-only field return false, which leaves the command
        // untaken.
        const bool ro = line->isReadOnly();
        if (cmd == QLatin1String("editcopy"))
            line->copy();
        else if (cmd == QLatin1String("editselectall"))
            line->selectAll();
        else if (ro)
            return false;
        else if (cmd == QLatin1String("editcut"))
            line->cut();
        else if (cmd == QLatin1String("editpaste"))
            line->paste();
        else
            line->del();
        return true;
    }
    // A generic lambda, because QTextEdit and QPlainTextEdit offer the same calls without a common
    // base class that declares them.
    auto run = [&](auto *edit) {
        const bool ro = edit->isReadOnly();
        if (cmd == QLatin1String("editcopy"))
            edit->copy();
        else if (cmd == QLatin1String("editselectall"))
            edit->selectAll();
        else if (ro)
            return false;
        else if (cmd == QLatin1String("editcut"))
            edit->cut();
        else if (cmd == QLatin1String("editpaste"))
            edit->paste();
        else
            edit->textCursor().removeSelectedText();
        return true;
    };
    if (auto *text = qobject_cast<QTextEdit *>(focus))
        return run(text);
    if (auto *plain = qobject_cast<QPlainTextEdit *>(focus))
        return run(plain);
    return false;
}

// What a focused text field allows; false when no text field has the focus.
struct FieldState {
    bool cut = false, copy = false, paste = false, clear = false, selectAll = false;
};

// Works out the state that EnableMenuItems copies to the bar. For a read-only field holding "abc"
// with "b" selected, copy and selectAll come out true while cut, clear and paste stay false.
bool textFieldState(FieldState &state)
{
    QWidget *focus = focusedTextWidget();
    bool selection = false;
    bool readOnly = false;
    bool empty = true;
    if (auto *line = qobject_cast<QLineEdit *>(focus)) {
        selection = line->hasSelectedText();
        readOnly = line->isReadOnly();
        empty = line->text().isEmpty();
    } else if (auto *text = qobject_cast<QTextEdit *>(focus)) {
        selection = text->textCursor().hasSelection();
        readOnly = text->isReadOnly();
        empty = text->document()->isEmpty();
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(focus)) {
        selection = plain->textCursor().hasSelection();
        readOnly = plain->isReadOnly();
        empty = plain->document()->isEmpty();
    } else {
        return false;
    }
    // The clipboard may have no data object, so clip is tested before hasText.
    const QMimeData *clip = QGuiApplication::clipboard()->mimeData();
    state.copy = selection;
    state.cut = state.clear = selection && !readOnly;
    state.paste = !readOnly && clip && clip->hasText();
    state.selectAll = !empty;
    return true;
}

// Several items may carry the same name; each one found gets the same state.
void setAll(MenuBar &bar, const char *name, bool enabled)
{
    for (auto &item : bar.LookupAll(QString::fromLatin1(name)))
        item->setEnabled(enabled);
}

} // namespace

void setApplicationMenuBar(std::shared_ptr<MenuBar> bar)
{
    // The bar has to be stored before refreshWindows, which attaches whatever bar the registry
    // holds at that moment.
    registry().appBar = std::move(bar);
    MenuView::installEventFilter();
    MenuView::refreshWindows();
}

std::shared_ptr<MenuBar> applicationMenuBar() { return registry().appBar; }

void setWindowMenuBar(Window &window, std::shared_ptr<MenuBar> bar)
{
    // The window's current widget is recorded with the bar; menuBarOf ignores the entry once the
    // window has a different widget or none.
    if (bar)
        registry().windowBars[&window] = {window.qtWidget(), std::move(bar)};
    else
        registry().windowBars.erase(&window);
    MenuView::installEventFilter();
    MenuView::refreshWindows();
}

int showMenuBarOver(Window &window, bool shown) { return MenuView::showOver(window, shown); }

bool menuOpen() { return QApplication::activePopupWidget() != nullptr; }

bool menuBarInUse(const Window &window)
{
    if (menuOpen())
        return true;
    const QWidget *bar = MenuView::shownBar(window);
    return bar && bar->hasFocus();
}

std::shared_ptr<MenuBar> menuBarOf(const Window *window)
{
    // A null window, or an entry whose widget is gone or replaced, falls through to the
    // application's bar.
    if (window) {
        auto it = registry().windowBars.find(window);
        if (it != registry().windowBars.end() && it->second.first
            && it->second.first == window->qtWidget())
            return it->second.second;
    }
    return registry().appBar;
}

void addMenuHandler(const QString &name, Handler handler)
{
    // insert replaces, so a second registration under the same name, in whatever case, takes the
    // place of the first.
    registry().app.insert(key(name), std::move(handler));
}

void addMenuHandler(const QString &name, PlainHandler handler)
{
    addMenuHandler(name, widen(std::move(handler)));
}

void addMenuHandler(Window &window, const QString &name, Handler handler)
{
    tableFor(&window, window.qtWidget()).insert(key(name), std::move(handler));
}

void addMenuHandler(Window &window, const QString &name, PlainHandler handler)
{
    addMenuHandler(window, name, widen(std::move(handler)));
}

void addMenuHandler(Control &control, const QString &name, Handler handler)
{
    tableFor(&control, control.qtWidget()).insert(key(name), std::move(handler));
}

void addMenuHandler(Control &control, const QString &name, PlainHandler handler)
{
    addMenuHandler(control, name, widen(std::move(handler)));
}

// Drops the whole entry, widget included. A handler may do this to its own table while it runs,
// since callIn calls a copy.
void removeMenuHandlers(Window &window) { registry().owned.erase(&window); }
void removeMenuHandlers(Control &control) { registry().owned.erase(&control); }
void removeApplicationMenuHandlers() { registry().app.clear(); }

Window *frontWindow()
{
    // Counts on WindowList running from front to back; hidden and closed windows are passed over.
    for (int i = 0; i < WindowList::count(); ++i) {
        Window *w = WindowList::at(i);
        if (w && w->Visible() && !w->isClosed())
            return w;
    }
    return nullptr;
}

Window *commandWindow()
{
    Window *front = frontWindow();
    if (!front || front->Kind() != WindowKind::FloatingPalette)
        return front;
    // With a palette in front of documents A and B this gives A. With nothing but palettes visible
    // it falls back to the front palette, so commands still have a target.
    for (int i = 0; i < WindowList::count(); ++i) {
        Window *w = WindowList::at(i);
        if (w && w->Visible() && !w->isClosed() && w->Kind() != WindowKind::FloatingPalette)
            return w;
    }
    return front;
}

Window *focusedFloatingWindow()
{
    for (int i = 0; i < WindowList::count(); ++i) {
        Window *w = WindowList::at(i);
        if (!w || !w->Visible() || w->isClosed() || w->Kind() != WindowKind::FloatingPalette)
            continue;
        // The active palette holds the keyboard even while none of its controls takes keys.
        if (w->Focus() || (w->qtWidget() && w->qtWidget()->isActiveWindow()))
            return w;
    }
    return nullptr;
}

// If a window's EditCopy handler declines, ran is already true, yet the command still goes on to
// the application's table and then the focused text field. With no text field to take it the
// result is true all the same, because a handler ran; a name nobody has gives false.
bool choose(const QString &name, int index)
{
    Window *target = commandWindow();
    bool ran = false;
    // A floating window holding the keyboard focus is asked first; what it declines goes on to
    // the window commands go to, except File > Close: that closes the palette, never the
    // document behind it.
    Window *floating = focusedFloatingWindow();
    if (floating) {
        if (Control *focus = floating->Focus(); focus && callIn(controlTable(focus), name, index, ran))
            return true;
        if (callIn(windowTable(floating), name, index, ran))
            return true;
        if (key(name) == QLatin1String("fileclose"))
            return guarded(false, [&] {
                floating->Close();
                return true;
            });
    }
    // When only palettes are visible, target can be the floating window itself; the comparison
    // keeps its handlers from being asked twice.
    if (target && target != floating) {
        if (Control *focus = target->Focus(); focus && callIn(controlTable(focus), name, index, ran))
            return true;
        if (callIn(windowTable(target), name, index, ran))
            return true;
    }
    if (callIn(&registry().app, name, index, ran))
        return true;
    if (isEditCommand(name) && guarded(false, [&] { return textFieldCommand(name); }))
        return true;
    return ran;
}

bool choose(const MenuItem &item)
{
    return choose(item.Name(), item.Index());
}

// Each step may overrule the one before, so the order decides. EditCopy without AutoEnable starts
// out disabled, a selection in the focused text field enables it, and the window's own event,
// running after the control's and the application's, can still disable it.
void EnableMenuItems()
{
    Window *front = commandWindow();
    if (auto bar = menuBarOf(front)) {
        for (const auto &title : bar->children()) {
            // Only descendants of the titles are reset, which leaves the titles' own state alone.
            title->forEachDescendant([](MenuItem &item) { item.setEnabled(item.AutoEnable()); });
        }
        FieldState field;
        if (textFieldState(field)) {
            setAll(*bar, "EditCut", field.cut);
            setAll(*bar, "EditCopy", field.copy);
            setAll(*bar, "EditPaste", field.paste);
            setAll(*bar, "EditClear", field.clear);
            setAll(*bar, "EditSelectAll", field.selectAll);
        }
    }
    // A self-drawn control with the focus enables its own items, before the application and the
    // window have their say.
    if (front)
        if (Control *focus = front->Focus())
            runGuarded([&] { focus->Event_EnableMenuItems(); });
    if (Application *application = app())
        runGuarded([&] { application->Event_EnableMenuItems(); });
    if (front)
        runGuarded([&] { front->Event_EnableMenuItems(); });
    // A palette with the keyboard can always be closed (choose closes it).
    if (auto bar = menuBarOf(front); bar && focusedFloatingWindow())
        setAll(*bar, "FileClose", true);
}

std::shared_ptr<MenuItem> itemForShortcut(const KeyShortcut &shortcut)
{
    if (!shortcut.isValid())
        return nullptr;
    auto bar = menuBarOf(commandWindow());
    if (!bar)
        return nullptr;
    // Depth-first in menu order, and the first match wins when two items share a shortcut. A
    // hidden sub-menu hides everything in it, and an item with children is searched but never
    // matched itself. Disabled items do match, because pressShortcut needs them to use up the key.
    // The std::function lets the lambda call itself.
    std::shared_ptr<MenuItem> found;
    std::function<void(const MenuItem &)> search = [&](const MenuItem &menu) {
        for (const auto &item : menu.children()) {
            if (found)
                return;
            if (!item->Visible() || item->isSeparator())
                continue;
            if (item->Count() > 0) {
                search(*item);
            } else if ((!item->KeyboardShortcut().isEmpty()
                        && KeyShortcut::parse(item->KeyboardShortcut()) == shortcut)
                       || (!item->AlternateShortcut().isEmpty()
                           && KeyShortcut::parse(item->AlternateShortcut()) == shortcut)) {
                found = item;
            }
        }
    };
    search(*bar);
    return found;
}

bool pressShortcut(const KeyShortcut &shortcut)
{
    // Holding the shared_ptr keeps the item alive through the pass even if the pass takes it out
    // of the bar, so asking for its Parent afterwards is valid.
    auto item = itemForShortcut(shortcut);
    if (!item)
        return false;
    EnableMenuItems();
    // The pass may have rebuilt a run-time list and closed the item; its successor (the same
    // shortcut in the rebuilt list, a stylesheet's Command-digit) is the one to choose.
    if (!item->Parent())
        item = itemForShortcut(shortcut);
    // The second search may have found nothing, so item is tested again. In that case, as with a
    // disabled item, no command runs but the key still counts as used.
    if (item && item->Enabled() && item->Parent())
        choose(*item);
    return true;
}

} // namespace Menus
