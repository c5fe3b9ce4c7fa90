#pragma once

#include "src/shared/GlobalsModule.h"

#include "platform/core/Dictionary.h"

#include <QList>
#include <QString>

#include <memory>

class MenuItem;

// The find dialog's choice of Replace All and a fast pass, the Glossary and Bookmarks menus' items
// and the global glossary. Read and written directly on the user-interface thread;
// GlobalsModule::setLaunchValues() gives their launch values.
namespace GlobalsModule {

inline bool gReplaceAll = false;
inline bool gFindFast = false;
inline QList<std::shared_ptr<MenuItem>> gGlossaryMenuItems{nullptr}; // 1-based
inline QList<std::shared_ptr<MenuItem>> gBookmarkMenuItems{nullptr}; // 1-based
inline CaseInsensitiveDictionary<QString> gGlobalGlossaryDictionary;

inline const bool findLaunchValuesAdded = addLaunchStep([] {
    gReplaceAll = false;
    gFindFast = false;
    gGlossaryMenuItems = {nullptr};
    gBookmarkMenuItems = {nullptr};
    gGlobalGlossaryDictionary.Clear();
});

} // namespace GlobalsModule
