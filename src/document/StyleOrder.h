#pragma once

#include <QString>
#include <QStringList>

class docWindow;
class styleClass;

// The stylesheet records' own operations: order, unique names, the lists the style editor offers,
// and the one reader of a stored style record. The document formats and the older-format imports
// read styles with them, so they are built with the document model.
namespace Stylesheets {

// Sorts styles 1 to the last of doc's stylesheet by name, letter case ignored; styles of equal
// names keep their order. When the palette is open on doc, its list is reloaded.
void sortStyles(docWindow &doc);

// name itself when no style of doc bears it (letter case ignored), else the first of name
// followed by a blank and 1, 2, ... that none bears.
QString returnValidName(const docWindow &doc, const QString &name);

// The shortcut digits (fkey > -1) of every style of doc but the one at index (1-based), in
// stylesheet order, joined by TAB.
QString returnfKeyList(const docWindow &doc, int index);
// The names of every style of doc but the one at index (1-based; 0 for every style), in
// stylesheet order.
QStringList styleNames(const docWindow &doc, int index = 0);
// The same joined by TAB.
QString returnNamesList(const docWindow &doc, int index);

// The question asked before a style is deleted.
QString deleteQuestion(const QString &styleName);

// Fills the font, size, colour, flags and shortcut of style from a style text record: nine
// TAB-separated fields (font, size, red, green, blue, bold, italic, underline, digit). Missing
// or non-numeric numbers read 0; a flag is set only by "T" (any case). The name is left alone.
void readStyleRecord(const QString &record, styleClass &style);

} // namespace Stylesheets
