#pragma once

#include "src/shared/GlobalsModule.h"

#include <QList>

#include <memory>

class MenuItem;

// The Color menu's items, in colour-index order. Read and written directly on the user-interface
// thread; GlobalsModule::setLaunchValues() gives their launch value.
namespace GlobalsModule {

inline QList<std::shared_ptr<MenuItem>> gColorMenuItem; // 0-based

inline const bool editingLaunchValuesAdded = addLaunchStep([] { gColorMenuItem.clear(); });

} // namespace GlobalsModule
