#pragma once

#include "src/shared/HTMLSpecialCharClass.h"
#include "src/shared/MarginClass.h"
#include "src/shared/StatsClass.h"
#include "platform/ui/Window.h"
#include "src/shared/dragClass.h"
#include "src/shared/glossaryClass.h"
#include "src/shared/windowItemClass.h"

#include "platform/core/Color.h"
#include "platform/core/Dictionary.h"
#include "platform/files/FolderItem.h"
#include "platform/text/StyledText.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class MenuItem;
class Picture;
class PrinterSetup;
class docWindow;
class styleClass;

// The application-wide state: plain variables, read and written directly on the user-interface
// thread. Lists marked 1-based keep an unused element 0; an empty one has only that element.
// The values below are those before the launch; setLaunchValues() gives the launch values.
namespace GlobalsModule {

// Current document and application state.
inline WindowRef<docWindow> gCurrentDoc;
inline bool isActive = false;
inline bool gQuitting = false;
inline bool gIsOpening = false;
inline bool gIsClosing = false;
inline QList<FolderItem> gOpenLater{FolderItem()}; // 1-based
inline FolderItem gImportFolder;
inline dragClass gDragClassItem;
inline QString gLastCopyText;
inline std::optional<StyledText> gLastCopyStyle;
inline bool gRTFClipboard = false;
inline bool gStatsWindowOpen = false;
inline bool gDontHideStyle = false;
// Which palettes hidePalettes found open, by "styles", "stats", "scripts", "spelling"; none until
// the first hidePalettes.
inline std::shared_ptr<CaseInsensitiveDictionary<bool>> gOpenPaletteList;
inline QString creditsLine;
inline int gNumWindowsOpen = 0;
inline bool editingDefaultHeader = false;

// Dialog results and hand-over values.
inline bool gDialogReturn = false;
inline QString gTheResult;
inline QString gDialogString;
inline QString gSectionName;
inline QString gSectionRange;     // section names separated by tabs
inline QString gMoveSectionList;  // section names separated by tabs
inline int gFontSize = 0;
inline std::shared_ptr<styleClass> gStyle;
inline Color gReturnColor;
inline QString gHTMLExport;
inline bool gPrintPreview = false;
inline std::shared_ptr<PrinterSetup> printer;
inline QString gPrinterSettings;

// Find state.
inline QString gFind;
inline QString gReplace;
inline QString gFindPressed;
inline bool gFindLimit = false;
inline bool gCaseSensitive = false;
inline bool gReplaceAll = false;
inline bool gFindFast = false;
inline bool gFindRegex = false; // the find text is a regular expression

// Settings kept in the preferences file.
inline QString gTabWidth;
inline bool gSmartQuotes = false;
inline int gAutosave = 0;          // minutes, 0 off
inline bool gSecondsClock = false;
inline bool gDefaultToolbar = false;
inline QString gDateTimeGlossaryItem;
inline QString gStatsWindowPos;
inline QString gDefaultOpen;
inline QString gDefaultSectionName;
inline QString gDefaultFont;
inline int gDefaultSize = 0;
inline QString gDefaultDateFormats;
inline bool gAutomaticUpdate = false;
inline bool gSaveCopyFirst = false;
inline MarginClass gPrintMargins;
inline bool gNewPageForSection = false;
inline bool gUseHeader = false;
inline bool gUseFooter = false;
inline int gAutoReduce = 0;
inline QList<glossaryClass> gGlossaryItems{glossaryClass()}; // 1-based
inline QString gHTMLCreator;
inline QStringList gHTMLCreatorList{QString()};              // 1-based
inline QStringList gRecentDocs{QString()};                   // 1-based, newest first
inline QStringList gRememberPath{QString()};                 // 1-based
inline bool gAutoExpandGlossary = false;
inline bool gGlobalGlossaryExpand = false;
inline bool gDisplayStyleinfo = false;
inline bool gInfoDisplay = false;
inline bool gDateClockOn = false;
inline QString gSpellingWindowPosition;
inline QString gTemplate;
inline bool gStylePaletteOpen = false;
inline QString gStylePalettePosition;
inline int gAutoBackup = 0;        // minutes, 0 off
inline int gMaxAutoBackup = 0;
inline FolderItem gAutoBackupLocation;
inline int gDisplayLines = 0;
inline QString gDefaultDividerStyle;
inline int gWordsPerPage = 0;
inline int gFullScreenColumns = 70; // characters of the full-screen page's column, 40 to 120
inline bool gAutoName = false;
inline bool gSpellingPaletteOpen = false;
inline QString gScriptPaletteLocation;
inline bool gScriptPalette = false;
inline QString gLastRunVersion;
inline bool gNoSplashScreen = false;
inline QString gRTFCreator;
inline QString gSectionDividerText;
inline QString gFontMenuFont;
inline QString gSectionListFont;
inline int gSectionListFontSize = 0;
inline QString gHelpFont;
inline bool gClickSound = false;
inline bool gInfoWindowToggle = false;
inline bool gAlwaysAddAtEnd = false;
// The named colours in colour-index order, "Black" first (see ColorList.h).
inline CaseInsensitiveDictionary<Color> gColorByName;
inline Dictionary<Color, QString> gColorByValue;

// Menu items that the application builds at run time.
inline QList<windowItemClass> gWindowMenuItems{windowItemClass()};                  // 1-based
inline QList<std::shared_ptr<MenuItem>> gRecentDocsMenuItem{nullptr};               // 1-based
inline QList<std::shared_ptr<MenuItem>> gGlossaryMenuItems{nullptr};                // 1-based
inline QList<std::shared_ptr<MenuItem>> gBookmarkMenuItems{nullptr};                // 1-based
inline QList<std::shared_ptr<MenuItem>> gStylesheetMenuItems{nullptr};              // 1-based
inline QList<std::shared_ptr<MenuItem>> gColorMenuItem;                             // 0-based

// Interface pictures, loaded at launch by the application object.
inline std::shared_ptr<Picture> iSectionNew, iSectionName, iSectionDup, iSectionMerge, iSectionMove,
    iSectionTrash;
inline std::shared_ptr<Picture> iSectionNewDisabled, iSectionNameDisabled, iSectionDupDisabled,
    iSectionMergeDisabled, iSectionMoveDisabled, iSectionTrashDisabled;
inline QList<std::shared_ptr<Picture>> iSectionIconPushed(6); // elements 0 to 5
inline std::shared_ptr<Picture> iDragButton, iCantEdit, iFirst, iPrevious, iNext, iLast,
    iRightTriangle, iStylePict;

// Other tables.
inline QList<StatsClass> gStats(4);                                      // elements 0 to 3
inline QList<HTMLSpecialCharClass> gHTMLSpecialCharTable{HTMLSpecialCharClass()}; // 1-based
inline CaseInsensitiveDictionary<QString> gGlobalGlossaryDictionary;

// The first step of the launch: every property above takes its launch value (the values that
// stand when no preferences file exists), every list is emptied back to its element 0, and the
// object properties hold new records or none as the launch makes them.
void setLaunchValues();

} // namespace GlobalsModule
