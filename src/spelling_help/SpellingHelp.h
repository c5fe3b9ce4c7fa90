#pragma once

class docWindow;

// The spelling checker's state and its menu command.
namespace SpellingHelp {

// True once the dictionaries have been loaded (spellingModule.initialized).
inline bool initialized = false;

// Check Spelling: loads the dictionaries when they are not loaded yet. True when they still are
// not loaded (the command ends there). The spelling window is not part of this build yet.
bool checkSpelling(docWindow &doc);

} // namespace SpellingHelp
