#pragma once

#include <QString>

// The find and replace state: what was last searched for and how. Read and written directly on the
// user-interface thread; GlobalsModule::setLaunchValues() gives their launch values.
namespace GlobalsModule {

inline QString gFind;
inline QString gReplace;
inline QString gFindPressed;
inline bool gFindLimit = false;
inline bool gCaseSensitive = false;
inline bool gFindRegex = false; // the find text is a regular expression

} // namespace GlobalsModule
