#pragma once

#include <QString>

class docWindow;
class styleClass;

// The stylesheet palette, the style lists and the font-size dialog.
namespace Stylesheets {

// The font-size dialog, seeded with gFontSize; true after OK, with the size in gFontSize.
bool showFontSizeDialog();

// The Window menu's palette item: while gStylePaletteOpen, forgets the current document and
// closes the palette; otherwise makes doc the current document, fills the palette and shows it.
void toggleStylePalette(docWindow &doc);

// Opens the palette when it is closed, places it at gStylePalettePosition (a default rectangle at
// the main screen's lower right first when that is empty or Option is held) and shows it.
void showStylePalette();

// Installs the palette's part of GlobalsModule::paletteServices (show, hide, savePosition,
// loadStyles). Called once at start-up; calling it again changes nothing.
void installPaletteServices();

// Sorts styles 1 to the last of doc's stylesheet by name, letter case ignored; styles of equal
// names keep their order. When the palette is open on doc, its list is reloaded.
void sortStyles(docWindow &doc);

// name itself when no style of doc bears it (letter case ignored), else the first of name
// followed by a blank and 1, 2, ... that none bears.
QString returnValidName(const docWindow &doc, const QString &name);

// The shortcut digits (fkey > -1) of every style of doc but the one at index (1-based), in
// stylesheet order, joined by TAB.
QString returnfKeyList(const docWindow &doc, int index);
// The names of every style of doc but the one at index (1-based), joined by TAB.
QString returnNamesList(const docWindow &doc, int index);

// The question asked before a style is deleted.
QString deleteQuestion(const QString &styleName);

// Fills the font, size, colour, flags and shortcut of style from a style text record: nine
// TAB-separated fields (font, size, red, green, blue, bold, italic, underline, digit). Missing
// or non-numeric numbers read 0; a flag is set only by "T" (any case). The name is left alone.
void readStyleRecord(const QString &record, styleClass &style);

} // namespace Stylesheets
