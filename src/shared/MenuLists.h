#pragma once

#include "platform/ui/menus/MenuItem.h"

#include <QString>

#include <memory>

// The item of the application's bar of that name (any depth), or of that name and family index;
// nullptr when there is none.
std::shared_ptr<MenuItem> menuItem(const QString &name);
std::shared_ptr<MenuItem> menuItem(const QString &name, int index);

// A new member of one of the bar's run-time lists ("RecentMenuItem", "windowMenuItem",
// "TypeFontFont", "ColorItem", "stylesheetItem", "glossaryMenuItem", "bookmarkMenuItem"): it
// takes the list's name, its first member's auto-enable flag and title and no shortcut, and is
// placed after the list's last member with the next index. nullptr when the bar has no such list.
std::shared_ptr<MenuItem> newListMember(const QString &listName);
