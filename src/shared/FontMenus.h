#pragma once

#include <QString>

class PopupMenu;

// Font and number menus that show what is stored, so a dialog saved untouched saves it back.
namespace FontMenus {

// Fills an empty menu with the installed fonts; a font (not empty) that is not installed gets its
// own row after them. Selects the font's row (compared ignoring case), else row 0. Returns it.
int fillFonts(PopupMenu &menu, const QString &font);
// Selects the font's row (the last of rows equal but for letter case), adding one after the
// others for a font that is not there yet.
int selectFont(PopupMenu &menu, const QString &font);
// Selects the row whose text is the number; a number that is not in the menu gets its own row at
// the end. Returns the row.
int selectNumber(PopupMenu &menu, int value);

} // namespace FontMenus
