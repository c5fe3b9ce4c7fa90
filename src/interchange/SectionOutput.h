#pragma once

#include "platform/text/StyleRun.h"

#include <QString>

class docWindow;

// Choosing sections for output and joining them into the hidden buffer hiddenEdit4: the first
// steps of every output (text, RTF, Palm DOC and HTML export, printing, Copy and Merge Sections).
// Callers store the text area first (docWindow::storeShownSection), then loadSelectionRange, and
// go on only when gSectionRange holds a name; they set exportKind and call combineSections, then
// expand and remove codes (OutputCodes.h) and hand the buffer to a writer.
namespace Interchange {

// Shows the section range dialog with the sections of the document's last choice
// (theSectionRange) ticked. After OK gSectionRange and theSectionRange hold the chosen names,
// tab-separated in list order; after Cancel gSectionRange is empty and theSectionRange unchanged.
void loadSelectionRange(docWindow &doc);

// Replaces hiddenEdit4's content by the sections named in gSectionRange, each after a separator
// run that depends on exportKind:
//   "TEXT", "RTF", "HTML"  the divider text (returnSectionDivider of the section's own name)
//   "COMBINE"              nothing before the first section, a line end before each later one
//   "PRINT"                NUL before the first; line end, NUL and, when gNewPageForSection,
//                          "<N>" before each later one
// The first name is always joined (section 1 when no section has it); a later section with empty
// text adds nothing, and a later name no section has ends the join. Shows the progress window
// for more than 25 names.
void combineSections(docWindow &doc);

// A run holding text in the divider style: unstyled for gDefaultDividerStyle "<None>" (any case),
// else the style gDefaultDividerStyle names, falling back to the document's default style.
StyleRun createSectionDividerStyleRun(const docWindow &doc, const QString &text);

// The characters of every section's plain text together.
qint64 returnTotalBytes(const docWindow &doc);

} // namespace Interchange
