#pragma once

#include "src/shared/windowItemClass.h"

#include <QList>

#include <memory>

class MenuItem;

// The menu items that the application builds at run time. Read and written directly on the
// user-interface thread; GlobalsModule::setLaunchValues() gives their launch values.
namespace GlobalsModule {

inline QList<windowItemClass> gWindowMenuItems{windowItemClass()};                  // 1-based
inline QList<std::shared_ptr<MenuItem>> gRecentDocsMenuItem{nullptr};               // 1-based
inline QList<std::shared_ptr<MenuItem>> gGlossaryMenuItems{nullptr};                // 1-based
inline QList<std::shared_ptr<MenuItem>> gBookmarkMenuItems{nullptr};                // 1-based
inline QList<std::shared_ptr<MenuItem>> gStylesheetMenuItems{nullptr};              // 1-based
inline QList<std::shared_ptr<MenuItem>> gColorMenuItem;                             // 0-based

} // namespace GlobalsModule
