#pragma once

#include "src/spelling_core/spellingModule.h"

class DocumentCommands;
class docWindow;

// The spelling checker's menu command.
namespace SpellingHelp {

// True once the dictionaries have been loaded.
inline bool &initialized = spellingModule::initialized;

// Check Spelling: loads the dictionaries when they are not loaded yet (the command is enabled
// until a load has failed); once loaded, links the Check Spelling window to the document's text
// area and shows it. True when they still are not loaded (the command ends there).
bool checkSpelling(docWindow &doc);

// Registers the menu handlers, enabling steps and hooks of this subsystem with the document
// window; once per run.
void registerCommands(DocumentCommands &commands);

} // namespace SpellingHelp
