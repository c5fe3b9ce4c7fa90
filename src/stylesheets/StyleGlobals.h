#pragma once

#include "src/shared/GlobalsModule.h"

#include <QList>

#include <memory>

class MenuItem;
class styleClass;

// The style handed to and back from the style dialog, and the Stylesheet menu's items. Read and
// written directly on the user-interface thread; GlobalsModule::setLaunchValues() gives their
// launch values.
namespace GlobalsModule {

inline std::shared_ptr<styleClass> gStyle;
inline QList<std::shared_ptr<MenuItem>> gStylesheetMenuItems{nullptr}; // 1-based

inline const bool styleLaunchValuesAdded = addLaunchStep([] {
    gStyle.reset();
    gStylesheetMenuItems = {nullptr};
});

} // namespace GlobalsModule
