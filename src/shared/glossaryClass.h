#pragma once

#include <QString>

// One glossary entry: the abbreviation the user types and the text it expands to (line breaks in
// the text are stored as character 7).
struct glossaryClass {
    QString name;
    QString text;

    friend bool operator==(const glossaryClass &, const glossaryClass &) = default;
};
