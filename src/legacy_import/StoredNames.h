#pragma once

#include <QString>

class docWindow;
class styleClass;

// The names and texts the older formats store, made fit for a document of this program: what
// the current format cannot hold (XML refuses a NUL, and drops the other control codes) is taken
// out as they are read, so that every converted document saves.
namespace StoredNames {

// The control codes other than TAB, LF and CR removed, DEL and the C1 codes with them; every
// letter kept.
QString cleanText(const QString &stored);

// A stored section name as the section list shows it: cleaned, and never empty (a name that
// cleans to nothing takes the first free name after the default section name).
QString sectionName(const docWindow &doc, const QString &stored);

// The style's name and font field cleaned.
void cleanStyle(styleClass &style);

} // namespace StoredNames
