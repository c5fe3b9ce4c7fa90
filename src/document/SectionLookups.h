#pragma once

#include <QString>

class docWindow;

// Look-ups of the section records by name, which the exports, the imports and the section
// commands share.
namespace Sections {

// The 1-based index of the first section of that name (letter case ignored); 1 when none.
int returnSectionNumber(const docWindow &doc, const QString &name);
// The first of name, "name 1", "name 2", ... that no section has, letter case ignored.
QString returnValidName(const docWindow &doc, const QString &name);

// Keeps previousSection, the row the Escape key goes back to, when row is selected.
void notePreviousSection(docWindow &doc, int row);
// What selecting row (-1: none) does to previousSection and lastSection, for commands that pass
// rows by working on the records without loading each row into the text area.
void noteRowPassed(docWindow &doc, int row);

} // namespace Sections
