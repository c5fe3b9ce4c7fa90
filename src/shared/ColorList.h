#pragma once

#include "platform/core/Color.h"

#include <QString>

// The named colours. Index i (0 .. N-1, N = the number of entries of gColorByName) names the
// same colour in every colour menu, "Black" always at 0; index N is "Custom Color".
namespace GlobalsModule {

// Rebuilds gColorByName and gColorByValue from a colour list text: entries "name#colour"
// separated by tabs, the colour six hex digits RRGGBB or "r,g,b". An empty text means the
// default colour list. Entries that do not split into exactly two parts at "#" are skipped.
void buildColorList(const QString &list);

// The colour of a name; black when it has none.
Color returnColor(const QString &name);
// The name of a colour; "Custom Color" when it has none.
QString returnColorName(const Color &c);
// The name at a colour index; "Custom Color" outside 0 .. the entries of gColorByValue - 1.
QString returnColorName(int index);
// The index of the first entry of that colour; N when the colour has no name.
int returnColorMenuItem(const Color &c);

// The colour of a named item, or for "Custom Color" the colour picked in the system colour
// picker, starting from current (current again when the picker is cancelled).
Color chooseColor(const QString &name, const Color &current);
// The same by index: N opens the picker, any other index gives the colour at that index (black
// outside the table).
Color chooseColor(int index, const Color &current);

Color stringToColor(const QString &text); // "r,g,b"; any other number of parts gives black
Color hexToColor(const QString &text);    // "RRGGBB"; any other length gives black
QString colorToHex(const Color &c);       // six upper-case hex digits
Color convertColorString(const QString &text);

// The gColorByName entries after "Black" as name "#" RRGGBB, joined by tabs: the preferences'
// "colorlist" value.
QString colorListText();

} // namespace GlobalsModule
