#pragma once

#include <QString>

class pSnippetClass;

// The stored text of a header or footer, as the classic "HEAD" and "FOOT" resources and the
// virtual-volume header and footer members keep it: nine TAB-separated fields, bold, colour
// ("r,g,b" in decimal), italic, font, size, underline, text (its TABs stored as LF), rule, rule
// weight. Fields past the ninth are ignored; missing ones read as empty.
namespace HeadFootRecord {

// A new record filled from the stored text: element 0 of the run lists, line and lineWeight.
pSnippetClass read(const QString &stored);

// The document's entry (0 header, 1 footer) from its stored text; an empty text takes the values
// of the same entry of the print-time pair, copied value by value (never the record itself).
pSnippetClass readOrPrintTime(const QString &stored, int entry);

} // namespace HeadFootRecord
