/*
 * Answers which symbols the document has and which one encloses a given line. The document table
 * maps names to line objects, and each line holds its own symbols with offsets relative to the
 * line. Offsets are therefore made absolute only on the way out, on copies.
 */
#include "src/code_editor_control/CodeEditField.h"

namespace {

bool hasSymbols(const TextLinePtr &line) { return line && line->LineSymbols && line->LineSymbols->Count() > 0; }

// The line's first symbol, its offset counted from the start of the text.
DocumentSymbol firstSymbol(const TextLine &line)
{
    // Works on a copy, so the stored offset stays relative: offset 4 in a line starting at 120
    // comes out as 124.
    DocumentSymbol s = line.LineSymbols->Value(0);
    s.Offset += line.offset;
    return s;
}

} // namespace

std::optional<Dictionary<QString, DocumentSymbol>> CodeEditField::DocumentSymbols() const
{
    if (!CurrentDocumentSymbols)
        return std::nullopt;
    Dictionary<QString, DocumentSymbol> result;
    for (const QString &name : CurrentDocumentSymbols->Keys()) {
        const TextLinePtr line = CurrentDocumentSymbols->Lookup(name, nullptr);
        // An entry counts only while its line still holds a symbol of that name.
        if (!line || !line->LineSymbols || !line->LineSymbols->HasKey(name))
            continue;
        DocumentSymbol s = line->LineSymbols->Value(name);
        s.Offset += line->offset;
        result.setValue(name, s);
    }
    if (result.Count() == 0)
        return std::nullopt;
    return result;
}

// Counts the table's entries without that check, so it can exceed what DocumentSymbols returns.
int CodeEditField::SymbolCount() const { return CurrentDocumentSymbols ? CurrentDocumentSymbols->Count() : 0; }

std::optional<DocumentSymbol> CodeEditField::SymbolAtLine(int index) const
{
    // Each round starts at a smaller index, so the climb ends.
    while (index >= 0) {
        const TextLinePtr line = lines.getLine(index);
        if (hasSymbols(line))
            return firstSymbol(*line);
        // Covers an opening bracket on its own line, with the declaration on the line above.
        if (line && line->isBlockStart) {
            if (const TextLinePtr above = lines.getLine(index - 1); hasSymbols(above))
                return firstSymbol(*above);
        }
        const int s = OpeningBlockLineForLine(index);
        if (s < 0)
            return std::nullopt;
        const TextLinePtr opener = lines.getLine(s);
        if (!opener)
            return std::nullopt;
        if (hasSymbols(opener))
            return firstSymbol(*opener);
        if (const TextLinePtr above = lines.getLine(s - 1); hasSymbols(above))
            return firstSymbol(*above);
        index = s - 1;
    }
    return std::nullopt;
}
