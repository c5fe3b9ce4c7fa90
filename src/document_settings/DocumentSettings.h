#pragma once

#include "src/document/records/pSnippetClass.h"

class DocumentCommands;
class docWindow;

// The document settings command and what it shares with the dialogs it opens.
namespace DocumentSettings {

// The document window's "Document Settings..." command: loads the document's header and footer
// into the print-time pair and its print settings and text background colour into the transfer
// properties, shows the document settings dialog modally and, after Save, stores them back into
// the document, marks it changed and makes them the defaults (the preferences file is written).
// After Don't Save the document, the application-wide print settings and the print-time pair are
// as they were before.
// Ends with a menu-enabling pass.
void showDocumentSettings(docWindow &doc);

// File > Edit Headers/Footers...: the header and footer editor on the document's own pair; OK
// stores the edited pair into the document and marks it changed, Cancel leaves it and the
// print-time pair as they were.
void editHeadersFooters(docWindow &doc);

// Copies the nine header/footer values of both records of source into target (element 0 of the
// seven lists, line and lineWeight), by value; an empty entry of target gets a new record first,
// an empty entry of source copies the values of a new record.
void copyHeadFootPair(HeadFootPair &target, const HeadFootPair &source);

// Registers the menu handlers, enabling steps and hooks of this subsystem with the document
// window; once per run.
void registerCommands(DocumentCommands &commands);

} // namespace DocumentSettings
