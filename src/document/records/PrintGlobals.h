#pragma once

#include "src/document/records/docPrintingClass.h"
#include "src/document/records/pSnippetClass.h"

#include "platform/text/StyledText.h"

#include <QString>

#include <optional>

// Module properties shared by the print commands and the print window. The values below are
// those before the launch; setLaunchValues() gives the launch values.
namespace PrintGlobals {

// The text of the sections being printed, in its style runs; none at first. Its runs share the
// document's characters: the print never joins them into one copy.
inline std::optional<StyledText> gTheStyledText;
inline HeadFootPair gHeadFoot;                   // default header (0) and footer (1) of the preferences
inline HeadFootPair gPrintHeadFoot;              // header (0) and footer (1) used for printing
// Line spacing factor for printing; the application-wide copy of a document's lineSpacing,
// kept in the preference "leading".
inline double gTheLeading = 0;

// Empties the print text, puts a new, empty record into each entry of both pairs and sets the
// line spacing to 1.2. The launch gives the default pair its contents afterwards.
void setLaunchValues();

// Lets the preferences read and write "leading" (gTheLeading) and "header"/"footer" (element 0
// and the rule of gHeadFoot's records; an empty entry gets a new record when the file is read).
void installPrefsBindings();

// A document's print settings taken from the application-wide ones: the margins of
// gPrintMargins with their fractions dropped, gAutoReduce, gTheLeading, gNewPageForSection,
// gUseHeader and gUseFooter.
docPrintingClass docPrintFromPrintSettings();
// The other way: the application-wide print settings set from a document's.
void docPrintToPrintSettings(const docPrintingClass &docPrint);

} // namespace PrintGlobals
