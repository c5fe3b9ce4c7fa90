#pragma once

#include "src/shared/GlobalsModule.h"

#include <QString>

// What the HTML export window hands back to the export command. Read and written directly on the
// user-interface thread; GlobalsModule::setLaunchValues() gives its launch value.
namespace GlobalsModule {

inline QString gHTMLExport;

inline const bool htmlExportLaunchValuesAdded = addLaunchStep([] { gHTMLExport.clear(); });

} // namespace GlobalsModule
