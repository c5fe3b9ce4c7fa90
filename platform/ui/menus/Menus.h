#pragma once

#include "platform/ui/menus/MenuItem.h"

#include <QString>

#include <functional>
#include <memory>

class Control;
class KeyShortcut;
class Window;

// Menu bars, handler tables and the two things the framework does with them: the enabling pass and
// the dispatch of a chosen item.
//
// Handler tables: the application, each window and each control register handlers by item name
// (names compare ignoring case). A handler returns true when it took the command. A family's
// handler receives the chosen member's Index; others receive the item's Index (-1).
//
//     void docWindow::AddMenuHandlers() {
//         Menus::addMenuHandler(*this, "FileSave", [this] { return _FileSave_Action(); });
//         Menus::addMenuHandler(*this, "TypeSizeSize", [this](int index) {
//             return _TypeSizeSize_Action(index);
//         });
//     }
//
// A window's and a control's table live as long as its widget; a table is never inherited by a
// later object at the same address.
//
// The window commands go to is the front window, unless that one floats (a palette, the
// statistics and information windows): then the frontmost window that does not float, as on
// every desktop a palette never takes the menu bar's commands from the document behind it.
//
// Dispatch of a chosen item (a click in a menu or its shortcut): when a floating window holds the
// keyboard focus, its focused control's handler and its own first (FileClose, when neither takes
// it, closes that window: a panel closes like a window, never the document behind it); then the
// command window's focused control's handler, then the command window's, then the application's,
// until one returns true.
// When none takes EditCut, EditCopy, EditPaste, EditClear or EditSelectAll, a focused text field
// does the command itself.
//
// The enabling pass, run before a menu shows and before a shortcut is dispatched, and on request:
// every item of the command window's bar that is not AutoEnable becomes disabled, AutoEnable ones
// enabled (the bar's own title items keep their state; check marks, titles and visibility keep
// their last values); a focused text field enables Cut, Copy, Paste, Clear and Select All as its
// selection, text and the clipboard allow; then the command window's focused control's
// Event_EnableMenuItems, Application::Event_EnableMenuItems and the command window's
// Event_EnableMenuItems run; last, FileClose is enabled while a floating window holds the keyboard
// focus. A shortcut whose item the pass left disabled does nothing.
//
// Handlers and enabling events run inside the exception barrier.
namespace Menus {

using Handler = std::function<bool(int index)>;
using PlainHandler = std::function<bool()>;

// The application's menu bar: shown by every document window that has none of its own.
void setApplicationMenuBar(std::shared_ptr<MenuBar> bar);
std::shared_ptr<MenuBar> applicationMenuBar();
// A window's own menu bar (the script editor's); nullptr gives the window the application's back.
void setWindowMenuBar(Window &window, std::shared_ptr<MenuBar> bar);
// The bar the window shows: its own, else the application's (nullptr when there is none).
std::shared_ptr<MenuBar> menuBarOf(const Window *window);

void addMenuHandler(const QString &name, Handler handler);
void addMenuHandler(const QString &name, PlainHandler handler);
void addMenuHandler(Window &window, const QString &name, Handler handler);
void addMenuHandler(Window &window, const QString &name, PlainHandler handler);
void addMenuHandler(Control &control, const QString &name, Handler handler);
void addMenuHandler(Control &control, const QString &name, PlainHandler handler);
void removeMenuHandlers(Window &window);
void removeMenuHandlers(Control &control);
void removeApplicationMenuHandlers();

// The window's menu bar over the top of its content area, where its own is hidden (full screen),
// or taken away again. Returns the height it takes: 0 when it goes or the window has no bar.
int showMenuBarOver(Window &window, bool shown);
// Whether a menu is open: one of a menu bar, a pop-up menu or a contextual menu.
bool menuOpen();
// Whether the window's shown menu bar is in use: a menu open, or the bar holding the keyboard
// (a title chosen by Alt alone, or the menu left by Escape).
bool menuBarInUse(const Window &window);

// The frontmost visible window, or nullptr.
Window *frontWindow();

// The window menu commands and shortcuts go to (see above), or nullptr.
Window *commandWindow();
// The floating window that holds the keyboard focus, or nullptr.
Window *focusedFloatingWindow();

// Runs the item's command through the dispatch chain. Returns whether the command ran: a handler
// was called for it (also one that let it go on down the chain), or the focused text field did
// its own Edit command. False only when nobody has the item.
bool choose(const MenuItem &item);
// The same by name and index, for items not in a bar (contextual rows named after bar items).
bool choose(const QString &name, int index = -1);

// The enabling pass over the command window's bar.
void EnableMenuItems();

// The item of the command window's bar whose shortcut this is (visible items only), or nullptr.
std::shared_ptr<MenuItem> itemForShortcut(const KeyShortcut &shortcut);
// A shortcut pressed: finds its item, runs the enabling pass and, when the item is then enabled,
// chooses it. Returns true when the shortcut belongs to an item (even a disabled one): the key is
// used up.
bool pressShortcut(const KeyShortcut &shortcut);

} // namespace Menus
