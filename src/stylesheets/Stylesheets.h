#pragma once

#include <QString>

class docWindow;

// The stylesheet palette and the font-size dialog.
namespace Stylesheets {

// The font-size dialog, seeded with gFontSize; true after OK, with the size in gFontSize.
bool showFontSizeDialog();

// The Window menu's palette item: while gStylePaletteOpen, forgets the current document and
// closes the palette; otherwise makes doc the current document and opens it. The palette's own
// window is not part of this build yet: the current document follows, and a beep says so.
void toggleStylePalette(docWindow &doc);

// Sorts styles 1 to the last of doc's stylesheet by name, letter case ignored; styles of equal
// names keep their order. When the palette is open on doc, its list is reloaded.
void sortStyles(docWindow &doc);

// name itself when no style of doc bears it (letter case ignored), else the first of name
// followed by a blank and 1, 2, ... that none bears.
QString returnValidName(const docWindow &doc, const QString &name);

} // namespace Stylesheets
