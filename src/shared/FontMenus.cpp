/*
 * Makes sure a menu can show a given value by appending a row when no row matches. fillFonts lists
 * the installed fonts and leaves the choice to selectFont, which, like selectNumber, makes the row
 * current and returns its position.
 */
#include "src/shared/FontMenus.h"

#include "platform/graphics/InstalledFonts.h"
#include "platform/ui/PopupMenu.h"

namespace FontMenus {

int fillFonts(PopupMenu &menu, const QString &font)
{
    for (int i = 0; i < InstalledFonts::FontCount(); ++i)
        menu.AddRow(InstalledFonts::Font(i));
    if (font.isEmpty()) {
        menu.setListIndex(0);
        return 0;
    }
    return selectFont(menu, font);
}

int selectFont(PopupMenu &menu, const QString &font)
{
    // Of rows equal but for letter case, the last one is chosen.
    int row = -1;
    for (int i = 0; i < menu.ListCount(); ++i)
        if (menu.List(i).compare(font, Qt::CaseInsensitive) == 0)
            row = i;
    if (row < 0) {
        menu.AddRow(font);
        row = menu.ListCount() - 1;
    }
    menu.setListIndex(row);
    return row;
}

int selectNumber(PopupMenu &menu, int value)
{
    const QString text = QString::number(value);
    int row = -1;
    // The comparison is on the exact text, so 12 finds "12" but not "12 pt".
    for (int i = 0; i < menu.ListCount() && row < 0; ++i)
        if (menu.List(i) == text)
            row = i;
    if (row < 0) {
        menu.AddRow(text);
        row = menu.ListCount() - 1;
    }
    menu.setListIndex(row);
    return row;
}

} // namespace FontMenus
