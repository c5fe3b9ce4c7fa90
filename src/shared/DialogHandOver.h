#pragma once

#include "platform/core/Color.h"

#include <QString>

// What a dialog hands back to the code that showed it, and the values handed to it. Read and
// written directly on the user-interface thread; GlobalsModule::setLaunchValues() gives their
// launch values.
namespace GlobalsModule {

inline bool gDialogReturn = false;
inline QString gTheResult;
inline QString gDialogString;
inline QString gSectionName;
inline QString gMoveSectionList;  // section names separated by tabs
inline int gFontSize = 0;
inline Color gReturnColor;
inline QString gPrinterSettings;

} // namespace GlobalsModule
