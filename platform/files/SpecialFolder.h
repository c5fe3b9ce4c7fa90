#pragma once

#include "platform/files/FolderItem.h"

// The user's standard folders, from the XDG settings through QStandardPaths.
namespace SpecialFolder {
FolderItem Preferences();     // XDG config home (~/.config)
FolderItem ApplicationData(); // XDG data home (~/.local/share)
FolderItem Documents();
FolderItem Desktop();
// A private folder (mode 0700) made under the system's temporary folder on first use, for this
// process alone, and removed with all it holds when the process ends normally.
FolderItem Temporary();
// Removes that folder now, with all it holds, for a process that ends without its normal teardown.
void removeTemporary();
} // namespace SpecialFolder
