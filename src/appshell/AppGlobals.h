#pragma once

#include "src/shared/GlobalsModule.h"

#include "platform/files/FolderItem.h"

#include <QList>
#include <QString>

#include <memory>

class MenuItem;

// The application object's own state: the files handed over before the launch ended, the
// clipboard's kind, the splash's credits line, the count of document windows and the Open Recent
// items. Read and written directly on the user-interface thread; GlobalsModule::setLaunchValues()
// gives their launch values.
namespace GlobalsModule {

inline QList<FolderItem> gOpenLater{FolderItem()}; // 1-based
inline bool gRTFClipboard = false;
inline QString creditsLine;
inline int gNumWindowsOpen = 0;
inline QList<std::shared_ptr<MenuItem>> gRecentDocsMenuItem{nullptr}; // 1-based

inline const bool appLaunchValuesAdded = addLaunchStep([] {
    gOpenLater = {FolderItem()};
    gRTFClipboard = true;
    creditsLine.clear();
    gNumWindowsOpen = -1;
    gRecentDocsMenuItem = {nullptr};
});

} // namespace GlobalsModule
