#pragma once

#include "src/shared/GlobalsModule.h"

// Whether the header and footer window edits the preferences' default pair rather than a
// document's. Read and written directly on the user-interface thread;
// GlobalsModule::setLaunchValues() gives its launch value.
namespace GlobalsModule {

inline bool editingDefaultHeader = false;

inline const bool documentSettingsLaunchValuesAdded =
    addLaunchStep([] { editingDefaultHeader = false; });

} // namespace GlobalsModule
