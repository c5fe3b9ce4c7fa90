/*
 * Puts the application-wide variables declared in the topic headers at their launch values in one
 * call. Folders with globals of their own register a step through addLaunchStep, and these steps
 * run at the end, in the order they were added, so they can build on the values set before them. A
 * second call discards the current state and runs the steps again.
 */
#include "src/shared/AppState.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/FindState.h"
#include "src/shared/GlobalsModule.h"
#include "src/shared/InterfacePictures.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/RuntimeMenus.h"
#include "src/shared/SharedTables.h"

#include "src/shared/ColorList.h"
#include "src/shared/FullScreenColumns.h"

#include "platform/ui/menus/MenuItem.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/Screen.h"

namespace GlobalsModule {

namespace {

// Gives the top left corner, as "x,y", that centres an area of 500 by 160: an available size of
// 1440 by 900 gives "470,370". A screen narrower than 500 gives a negative x.
QString centredSpellingWindow()
{
    const Screen main(0);
    const int x = (main.AvailableWidth() - 500) / 2;
    const int y = (main.AvailableHeight() - 160) / 2;
    return QString::number(x) + QLatin1Char(',') + QString::number(y);
}

// The list is a local static because steps are added while variables of other source files are
// being initialised, in no fixed order. It is created on first use, so it exists whichever comes
// first.
QList<void (*)()> &launchSteps()
{
    static QList<void (*)()> steps;
    return steps;
}

} // namespace

// The constant result gives the inline variable a value to be initialised with. Duplicates are not
// checked: a step added twice runs twice.
bool addLaunchStep(void (*step)())
{
    launchSteps().append(step);
    return true;
}

void setLaunchValues()
{
    gCurrentDoc = WindowRef<docWindow>();
    isActive = false;
    gQuitting = false;
    gIsOpening = false;
    gIsClosing = false;
    gImportFolder = FolderItem();
    gDragClassItem = dragClass();
    gLastCopyText.clear();
    gLastCopyStyle.reset();
    gStatsWindowOpen = false;
    gDontHideStyle = false;
    gOpenPaletteList.reset();

    gDialogReturn = false;
    gTheResult.clear();
    gDialogString.clear();
    gSectionName = QStringLiteral("Untitled");
    gMoveSectionList.clear();
    gFontSize = 0;
    gReturnColor = Color();
    gPrinterSettings.clear();

    gFindQuery = FindQuery();
    gFindPressed.clear();

    gTabWidth = QStringLiteral("     ");
    gSmartQuotes = true;
    gAutosave = 5;
    gSecondsClock = false;
    gDefaultToolbar = true;
    gDateTimeGlossaryItem.clear();
    gStatsWindowPos.clear();
    gDefaultOpen.clear();
    gDefaultSectionName = QStringLiteral("Untitled");
    gDefaultFont = QStringLiteral("Monaco");
    gDefaultSize = 12;
    gDefaultDateFormats = QStringLiteral("1,2,4,3");
    gAutomaticUpdate = false;
    gSaveCopyFirst = true;
    // In the order left, right, top, bottom: one inch on each side.
    gPrintMargins = MarginClass{72, 72, 72, 72};
    gNewPageForSection = true;
    gUseHeader = true;
    gUseFooter = true;
    gAutoReduce = 0;
    // One blank record rather than an empty list: it fills the unused element 0, so the first
    // entry appended gets index 1.
    gGlossaryItems = {glossaryClass()};
    gHTMLCreator = QStringLiteral("Safari.app (MACS)");
    gHTMLCreatorList = {QString()};
    gRecentDocs = {QString()};
    gRememberPath = {QString()};
    gAutoExpandGlossary = true;
    gGlobalGlossaryExpand = true;
    gDisplayStyleinfo = true;
    gInfoDisplay = true;
    gDateClockOn = false;
    gSpellingWindowPosition = centredSpellingWindow();
    gTemplate.clear();
    gStylePaletteOpen = false;
    gStylePalettePosition.clear();
    gAutoBackup = 0;
    gMaxAutoBackup = 0;
    gAutoBackupLocation = FolderItem();
    gDisplayLines = 0;
    gDefaultDividerStyle.clear();
    gWordsPerPage = 250;
    gFullScreenColumns = kStandardColumns;
    gAutoName = true;
    gSpellingPaletteOpen = false;
    gScriptPaletteLocation.clear();
    gScriptPalette = false;
    gLastRunVersion.clear();
    gNoSplashScreen = false;
    gRTFCreator = QStringLiteral("MSWD");
    gSectionDividerText = QStringLiteral("<r><r>Section: <name><r><r>");
    gFontMenuFont = QStringLiteral("Geneva");
    gSectionListFont = QStringLiteral("Geneva");
    gSectionListFontSize = 9;
    gHelpFont = QStringLiteral("Geneva");
    gClickSound = true;
    gInfoWindowToggle = true;
    gAlwaysAddAtEnd = false;
    buildColorList(QString());

    gWindowMenuItems = {windowItemClass()};

    // Four default-made records, so indexes 0 to 3 are valid from the start.
    gStats = QList<StatsClass>(4);
    gHTMLSpecialCharTable = {HTMLSpecialCharClass()};

    // A step must not call addLaunchStep itself, since appending to the list during this loop can
    // invalidate its iterators.
    for (void (*step)() : launchSteps())
        step();
}

} // namespace GlobalsModule
