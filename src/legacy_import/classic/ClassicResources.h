#pragma once

#include <QString>

class ResourceFork;
class docWindow;

// The document-level resources of a classic document, each read into the converted window. A
// missing resource and an empty one are the same to every reader; none reports or fails.
namespace ClassicResources {

// The print settings are stored under an eight-character type; the fork keeps its first four
// characters, "PRIN".
inline const QString kPrintingType = QStringLiteral("PRINTING");

// The data of the resource of that type and name as text (classic text is Mac Roman).
QString text(const ResourceFork &fork, const QString &type, const QString &name);

// "WPOS": left, top, width, height, divider, selected row. The row is brought into the section
// list (none selected without sections); the divider is stored as read.
void readWindowPosition(const ResourceFork &fork, docWindow &doc);
// "BBAR": "OFF" in any case hides the toolbar; anything else shows it.
void readToolbar(const ResourceFork &fork, docWindow &doc);
// "HEAD" and "FOOT": two new records, each from its resource or else the print-time values.
void readHeaderFooter(const ResourceFork &fork, docWindow &doc);
// "RANG": the section names, one a line (LF), kept TAB-separated.
void readSectionRange(const ResourceFork &fork, docWindow &doc);
// "PRINTING": a new print-settings record, from its nine fields or the application's defaults.
void readPrinting(const ResourceFork &fork, docWindow &doc);
// "HTML": a new HTML-options record, from its five fields or the fixed defaults.
void readHTML(const ResourceFork &fork, docWindow &doc);
// "STLS": one style a resource (its name and font cleaned), in map order (sorted by name only while the stylesheet palette is
// open); the single style "Normal" when there is none.
void readStylesheet(const ResourceFork &fork, docWindow &doc);
// "PGPT": the application's page-setup string, cleaned (StoredNames::cleanText); emptied when
// missing.
void readPageSetup(const ResourceFork &fork);
// "BgCl": the text area's background colour from three blank-separated numbers.
void readBackgroundColor(const ResourceFork &fork, docWindow &doc);
// "Dfst": the default style's name, cleaned but untrimmed; "Normal" when missing.
void readDefaultStyle(const ResourceFork &fork, docWindow &doc);

} // namespace ClassicResources
