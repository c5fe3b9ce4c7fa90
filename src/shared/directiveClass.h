#pragma once

#include <QString>

// One key/value line of the preferences file or of a glossary file. The key is kept in lower
// case; the key "!" marks a comment line, whose value is the rest of the line.
struct directiveClass {
    QString name;
    QString text;

    friend bool operator==(const directiveClass &, const directiveClass &) = default;
};
