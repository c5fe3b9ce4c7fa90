#pragma once

#include "src/shared/windowItemClass.h"

#include <QList>

// The menu items that the application builds at run time. Read and written directly on the
// user-interface thread; GlobalsModule::setLaunchValues() gives their launch values.
namespace GlobalsModule {

inline QList<windowItemClass> gWindowMenuItems{windowItemClass()}; // 1-based

} // namespace GlobalsModule
