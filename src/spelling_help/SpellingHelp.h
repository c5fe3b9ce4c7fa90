#pragma once

class DocumentCommands;
class docWindow;

// The spelling checker's state and its menu command.
namespace SpellingHelp {

// True once the dictionaries have been loaded (spellingModule.initialized).
inline bool initialized = false;

// Check Spelling: loads the dictionaries when they are not loaded yet. True when they still are
// not loaded (the command ends there). The spelling window is not part of this build yet.
bool checkSpelling(docWindow &doc);

// Registers the menu handlers, enabling steps and hooks of this subsystem with the document
// window; once per run.
void registerCommands(DocumentCommands &commands);

} // namespace SpellingHelp
