#pragma once

#include "platform/files/FolderItem.h"

namespace scriptModule {

// The "Scripts" folder of the support folder (it may not exist).
FolderItem scriptsLocation();

} // namespace scriptModule
