#pragma once

class DocumentCommands;

// Documents and stylesheets of the older formats.
namespace LegacyImport {

// Registers the older document formats with the document loader; once per run.
void registerCommands(DocumentCommands &commands);

} // namespace LegacyImport
