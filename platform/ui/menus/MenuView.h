#pragma once

#include "platform/ui/menus/MenuItem.h"

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QMenuBar;
class Window;

// The Qt side of menus. Native menus are built fresh from the model whenever they show, so a model
// item may sit in several menus and the model stays the only truth.
//
// Document windows (and windows with a bar of their own) get a QMenuBar on their QMainWindow when
// they show, once a bar is set with Menus::setApplicationMenuBar / setWindowMenuBar. Opening a
// menu runs the enabling pass first. Shortcuts are not given to Qt (a disabled action's shortcut
// would be swallowed before the pass could enable it): an application-wide key filter runs
// Menus::pressShortcut for every key with Ctrl or Meta and every function key, and the menus only show the shortcut text.
namespace MenuView {

// The title as Qt is given it: every "&" that is to show doubled, and one "&" before the item's
// mnemonic (Mnemonics::positionIn).
QString qtTitle(const MenuItem &item);
// Adds the visible children of menu to qmenu: separators, sub-menus, items with their check mark,
// enabled state and shortcut text. onChosen runs when a leaf is triggered.
void fill(QMenu &qmenu, const MenuItem &menu,
          const std::function<void(const std::shared_ptr<MenuItem> &)> &onChosen);
// The model item an action of fill stands for, or nullptr.
std::shared_ptr<MenuItem> itemOf(QAction *action);

// Shows Menus::menuBarOf(window) on the window (nothing when it has none) and keeps it up to date.
void attach(Window &window);
// Menus::showMenuBarOver.
int showOver(Window &window, bool shown);
// The menu bar the window shows: its own, or the one over its content; nullptr while it shows none.
QMenuBar *shownBar(const Window &window);
// Attaches to every shown document window (and window with its own bar) that lacks its bar.
void refreshWindows();
// Installs the application-wide key and show filter; once.
void installEventFilter();

} // namespace MenuView
