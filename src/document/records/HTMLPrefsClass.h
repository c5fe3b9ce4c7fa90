#pragma once

#include <QString>

// A document's HTML export settings. A new record has every flag false and no template name; a
// new document takes newDocumentHTMLPrefs().
class HTMLPrefsClass {
public:
    // All chosen sections in one file, divided by rules with each section's name as a heading;
    // false writes one file per section, named after the section.
    bool oneFile = false;
    bool generateTOC = false; // also write a table-of-contents file linking every section
    bool keepFonts = false;   // include font tags
    bool lcase = false;       // HTML codes in lower case
    QString templateName;

    friend bool operator==(const HTMLPrefsClass &, const HTMLPrefsClass &) = default;
};

// oneFile and lcase on, the rest off, no template.
inline HTMLPrefsClass newDocumentHTMLPrefs()
{
    HTMLPrefsClass prefs;
    prefs.oneFile = true;
    prefs.lcase = true;
    return prefs;
}
