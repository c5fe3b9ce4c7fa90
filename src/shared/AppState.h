#pragma once

#include "src/shared/dragClass.h"

#include "platform/core/Dictionary.h"
#include "platform/files/FolderItem.h"
#include "platform/text/StyledText.h"
#include "platform/ui/Window.h"

#include <QString>

#include <memory>
#include <optional>

class docWindow;

// The application's state: the current document, what the launch and the quit are doing, what the
// clipboard and a drag hold, which palettes are open. Read and written directly on the
// user-interface thread; GlobalsModule::setLaunchValues() gives their launch values.
namespace GlobalsModule {

inline WindowRef<docWindow> gCurrentDoc;
inline bool isActive = false;
inline bool gQuitting = false;
inline bool gIsOpening = false;
inline bool gIsClosing = false;
inline FolderItem gImportFolder;
inline dragClass gDragClassItem;
inline QString gLastCopyText;
inline std::optional<StyledText> gLastCopyStyle;
inline bool gStatsWindowOpen = false;
inline bool gDontHideStyle = false;
// Which palettes hidePalettes found open, by "styles", "stats", "scripts", "spelling"; none until
// the first hidePalettes.
inline std::shared_ptr<CaseInsensitiveDictionary<bool>> gOpenPaletteList;

} // namespace GlobalsModule
