#pragma once

#include <QString>

// A document symbol found in a line: its name, its offset in characters (from the start of the
// line inside a line's LineSymbols, from the start of the text in a list for the host) and the
// kind of symbol that found it.
class DocumentSymbol {
public:
    DocumentSymbol() = default;
    DocumentSymbol(QString name, int offset, QString type) : Name(std::move(name)), Offset(offset), Type(std::move(type)) {}

    QString Name;
    int Offset = 0;
    QString Type;

    friend bool operator==(const DocumentSymbol &, const DocumentSymbol &) = default;
};
