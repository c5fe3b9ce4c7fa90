/*
 * Checks that setLaunchValues brings the shared globals to their starting state whatever they held
 * before. The main test first spoils many of them, then sets the launch values and compares what
 * each row of a table reads with what it expects. Another test pins the screen to known numbers to
 * check a window position worked out at launch. The last one adds a step of its own and sees that
 * it runs on each launch, after the shared values. These globals outlive a test, so the order
 * within each one matters: spoil, set, then read.
 */
#include "src/shared/ColorList.h"
#include "src/shared/AppState.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/FindState.h"
#include "src/shared/GlobalsModule.h"
#include "src/shared/InterfacePictures.h"
#include "src/shared/PreferenceValues.h"
#include "src/shared/RuntimeMenus.h"
#include "src/shared/SharedTables.h"

#include "platform/ui/Screen.h"

#include "tests/shared/QtPrinters.h"

#include <gtest/gtest.h>

#include <QVariant>

#include <functional>

using namespace GlobalsModule;

namespace {

// One row of the table. The value is fetched through a function so that globals of different types
// fit one column, and QVariant lets flags, numbers and texts be compared by the same line of code.
// The property text serves just as a label when a row fails.
struct LaunchValue {
    const char *property;
    std::function<QVariant()> read;
    QVariant expected;
};

// Scribbles over the properties so a launch value that is never set shows up as wrong.
void scribble()
{
    // A value written here must differ from the launch value of the same property, or a forgotten
    // assignment would still pass. When a launch value changes, check the matching line here too.
    gFindQuery.shownSectionOnly = false;
    gSectionName = "x";
    gTabWidth = "x";
    gSmartQuotes = false;
    gAutosave = 99;
    gDefaultToolbar = false;
    gDefaultSectionName = "x";
    gDefaultFont = "x";
    gDefaultSize = 99;
    gDefaultDateFormats = "x";
    gSaveCopyFirst = false;
    // Four different numbers, none of them 72, so a single margin left unset shows up under its
    // own name.
    gPrintMargins = MarginClass{1, 2, 3, 4};
    // These flags start out true at launch, so the spoiled value is false.
    gNewPageForSection = gUseHeader = gUseFooter = false;
    gHTMLCreator = "x";
    gAutoExpandGlossary = gGlobalGlossaryExpand = gDisplayStyleinfo = gInfoDisplay = false;
    gWordsPerPage = 99;
    gAutoName = gClickSound = gInfoWindowToggle = false;
    gRTFCreator = gSectionDividerText = gFontMenuFont = gSectionListFont = gHelpFont = "x";
    gSectionListFontSize = 99;
    // Three entries make the upper bound 2, where the launch state has 0.
    gRecentDocs = {QString(), "a", "b"};
    gGlossaryItems.append(glossaryClass{"a", "b"});
    // Emptied, so the four elements expected later must have been put back by setLaunchValues.
    gStats.clear();
    // The other way round from the flags above: these are false at launch.
    gQuitting = gIsOpening = gDateClockOn = gAutomaticUpdate = true;
    gAutoBackup = gMaxAutoBackup = gDisplayLines = gAutoReduce = 7;
}

} // namespace

TEST(LaunchValues, EveryPropertyTakesItsLaunchValue)
{
    // Must come before setLaunchValues; after it, the table would read the spoiled values.
    scribble();
    setLaunchValues();
    // Rows named "upper bound" read the last index, which is the size minus one, so 0 means that
    // one element is held and not that the list is empty. Rows that turn an object into a bool
    // expect false, meaning that none is held.
    const QList<LaunchValue> table = {
        {"isActive", [] { return isActive; }, false},
        {"gQuitting", [] { return gQuitting; }, false},
        {"gIsOpening", [] { return gIsOpening; }, false},
        {"gIsClosing", [] { return gIsClosing; }, false},
        {"gFindQuery.shownSectionOnly", [] { return gFindQuery.shownSectionOnly; }, true},
        {"gFindQuery.caseSensitive", [] { return gFindQuery.caseSensitive; }, false},
        {"gSectionName", [] { return gSectionName; }, "Untitled"},
        {"gFontSize", [] { return gFontSize; }, 0},
        {"gTabWidth", [] { return gTabWidth; }, "     "},
        {"gSmartQuotes", [] { return gSmartQuotes; }, true},
        {"gAutosave", [] { return gAutosave; }, 5},
        {"gSecondsClock", [] { return gSecondsClock; }, false},
        {"gDefaultToolbar", [] { return gDefaultToolbar; }, true},
        {"gDefaultOpen", [] { return gDefaultOpen; }, ""},
        {"gDefaultSectionName", [] { return gDefaultSectionName; }, "Untitled"},
        {"gDefaultFont", [] { return gDefaultFont; }, "Monaco"},
        {"gDefaultSize", [] { return gDefaultSize; }, 12},
        {"gDefaultDateFormats", [] { return gDefaultDateFormats; }, "1,2,4,3"},
        {"gAutomaticUpdate", [] { return gAutomaticUpdate; }, false},
        {"gSaveCopyFirst", [] { return gSaveCopyFirst; }, true},
        {"gPrintMargins.left", [] { return gPrintMargins.left; }, 72.0},
        {"gPrintMargins.right", [] { return gPrintMargins.right; }, 72.0},
        {"gPrintMargins.top", [] { return gPrintMargins.top; }, 72.0},
        {"gPrintMargins.bottom", [] { return gPrintMargins.bottom; }, 72.0},
        {"gNewPageForSection", [] { return gNewPageForSection; }, true},
        {"gUseHeader", [] { return gUseHeader; }, true},
        {"gUseFooter", [] { return gUseFooter; }, true},
        {"gAutoReduce", [] { return gAutoReduce; }, 0},
        {"gHTMLCreator", [] { return gHTMLCreator; }, "Safari.app (MACS)"},
        {"gAutoExpandGlossary", [] { return gAutoExpandGlossary; }, true},
        {"gGlobalGlossaryExpand", [] { return gGlobalGlossaryExpand; }, true},
        {"gDisplayStyleinfo", [] { return gDisplayStyleinfo; }, true},
        {"gInfoDisplay", [] { return gInfoDisplay; }, true},
        {"gDateClockOn", [] { return gDateClockOn; }, false},
        {"gTemplate", [] { return gTemplate; }, ""},
        {"gAutoBackup", [] { return gAutoBackup; }, 0},
        {"gMaxAutoBackup", [] { return gMaxAutoBackup; }, 0},
        {"gAutoBackupLocation", [] { return bool(gAutoBackupLocation); }, false},
        {"gDisplayLines", [] { return gDisplayLines; }, 0},
        {"gWordsPerPage", [] { return gWordsPerPage; }, 250},
        {"gAutoName", [] { return gAutoName; }, true},
        {"gLastRunVersion", [] { return gLastRunVersion; }, ""},
        {"gRTFCreator", [] { return gRTFCreator; }, "MSWD"},
        {"gSectionDividerText", [] { return gSectionDividerText; }, "<r><r>Section: <name><r><r>"},
        {"gFontMenuFont", [] { return gFontMenuFont; }, "Geneva"},
        {"gSectionListFont", [] { return gSectionListFont; }, "Geneva"},
        {"gSectionListFontSize", [] { return gSectionListFontSize; }, 9},
        {"gHelpFont", [] { return gHelpFont; }, "Geneva"},
        {"gClickSound", [] { return gClickSound; }, true},
        {"gInfoWindowToggle", [] { return gInfoWindowToggle; }, true},
        {"gAlwaysAddAtEnd", [] { return gAlwaysAddAtEnd; }, false},
        // No copy of ours is pending at launch: deactivation leaves another program's clipboard alone.
        {"gLastCopyStyle holds no pending copy", [] { return gLastCopyStyle.has_value(); }, false},
        {"gCurrentDoc", [] { return bool(gCurrentDoc); }, false},
        {"gOpenPaletteList", [] { return bool(gOpenPaletteList); }, false},
        {"gRecentDocs upper bound", [] { return int(gRecentDocs.size()) - 1; }, 0},
        {"gRememberPath upper bound", [] { return int(gRememberPath.size()) - 1; }, 0},
        {"gGlossaryItems upper bound", [] { return int(gGlossaryItems.size()) - 1; }, 0},
        {"gWindowMenuItems upper bound", [] { return int(gWindowMenuItems.size()) - 1; }, 0},
        {"gHTMLCreatorList upper bound", [] { return int(gHTMLCreatorList.size()) - 1; }, 0},
        {"gHTMLSpecialCharTable upper bound", [] { return int(gHTMLSpecialCharTable.size()) - 1; }, 0},
        {"gStats elements", [] { return int(gStats.size()); }, 4},
        {"iSectionIconPushed elements", [] { return int(iSectionIconPushed.size()); }, 6},
        {"first named colour", [] { return gColorByName.Key(0); }, "Black"},
    };
    for (const LaunchValue &row : table)
        EXPECT_EQ(row.read(), row.expected) << row.property;
}

TEST(LaunchValues, SpellingWindowIsCentredOnTheMainScreen)
{
    // The available height differs from the full one on purpose of the arithmetic: 777 gives
    // (777-160)/2 = 308, with the half dropped, whereas 800 would give 320. A position taken from
    // the wrong height therefore fails.
    Screen::Geometry g;
    g.Width = 1280;
    g.Height = 800;
    g.AvailableWidth = 1280;
    g.AvailableHeight = 777;
    // The screen has to be in place before setLaunchValues, which works out the position from it.
    Screen::setTestScreens(QList<Screen::Geometry>{g});
    setLaunchValues();
    // The real screens come back before the check, so a failure below can't leave the made-up one
    // to later tests.
    Screen::setTestScreens(std::nullopt);
    EXPECT_EQ(gSpellingWindowPosition, "390,308"); // (1280-500)/2, (777-160)/2 whole
}

namespace {
// The step stays registered after its test has ended and runs again on later calls of
// setLaunchValues. What it writes to must live as long as the program, so these can't be locals of
// the test.
int stepsRun = 0;
QString sectionNameSeenByStep;
} // namespace

TEST(LaunchValues, AStepAddedRunsOnEveryLaunchAfterTheSharedValues)
{
    // The static makes the step register once per process. If the test were repeated in the same
    // run, a second registration would count each launch twice and give 4 in place of 2.
    static const bool added = addLaunchStep([] {
        ++stepsRun;
        sectionNameSeenByStep = gSectionName;
    });
    EXPECT_TRUE(added);
    // The step may already have run for other launches, so the count starts afresh here.
    stepsRun = 0;
    // If the step ran before the shared values were set, it would see this "x" and not "Untitled".
    gSectionName = "x";
    setLaunchValues();
    setLaunchValues();
    EXPECT_EQ(stepsRun, 2);
    EXPECT_EQ(sectionNameSeenByStep, "Untitled");
}
