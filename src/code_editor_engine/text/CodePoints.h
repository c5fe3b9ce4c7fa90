#pragma once

#include <QString>

#include <string>

// The engine counts characters as code points; QString counts UTF-16 units, so a character
// outside the basic plane is one character here and two units there. The code editor control
// converts at its boundary with these, and nothing inside the engine converts positions.
namespace CodePoints {

std::u32string fromQString(const QString &text);
// Writes the code points of text to out, which has room for text.size() of them; answers how
// many it wrote (fewer than text.size() for each surrogate pair).
int decodeInto(const QString &text, char32_t *out);
QString toQString(const std::u32string &text);
QString toQString(const char32_t *text, int length);

// The number of UTF-16 units that the first `characters` code points of text take; a count
// outside 0..text length is clamped.
qsizetype unitsForCharacters(const std::u32string &text, int characters);
// The number of code points in the first `units` UTF-16 units of text; a count that ends inside
// a surrogate pair counts that character. Clamped like the one above.
int charactersForUnits(const QString &text, qsizetype units);

} // namespace CodePoints
