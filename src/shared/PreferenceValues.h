#pragma once

#include "src/shared/MarginClass.h"
#include "src/shared/glossaryClass.h"

#include "platform/core/Color.h"
#include "platform/core/Dictionary.h"
#include "platform/files/FolderItem.h"

#include <QList>
#include <QString>
#include <QStringList>

// The settings kept in the preferences file, and the named colours. Read and written directly on
// the user-interface thread; GlobalsModule::setLaunchValues() gives their launch values.
namespace GlobalsModule {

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

} // namespace GlobalsModule
