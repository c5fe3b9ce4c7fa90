/*
 * Checks that setLaunchValues() also resets the globals that are declared in the separate folders'
 * own headers. The test first disturbs each of them, calls the reset once, and then reads them
 * back through a table of property, reader and expected value. The globals are shared by the whole
 * process, so the test leaves them at their launch values. A global added to a folder needs both a
 * disturbing line before the reset and a row in the table.
 */
#include "src/appshell/AppGlobals.h"
#include "src/document/records/styleClass.h"
#include "src/document_settings/DocumentSettingsGlobals.h"
#include "src/editing/EditingGlobals.h"
#include "src/findmarks/FindGlobals.h"
#include "src/htmlexport/HtmlExportGlobals.h"
#include "src/printing/PrintingGlobals.h"
#include "src/stylesheets/StyleGlobals.h"

#include "platform/print/PrinterSetup.h"
#include "platform/ui/menus/MenuItem.h"

#include <gtest/gtest.h>

#include <QVariant>

#include <functional>

using namespace GlobalsModule;

// The globals a single subsystem keeps in its own folder take their launch values with the rest.
TEST(FolderGlobals, EveryFolderGlobalTakesItsLaunchValue)
{
    // The plain values set here differ from those expected below, so a global that the reset
    // passed over fails its row.
    gOpenLater.append(FolderItem());
    gRTFClipboard = false;
    creditsLine = "x";
    gNumWindowsOpen = 99;
    gRecentDocsMenuItem.append(nullptr);
    gReplaceAll = gFindFast = true;
    gGlossaryMenuItems.append(nullptr);
    gBookmarkMenuItems.append(nullptr);
    gGlobalGlossaryDictionary.setValue("a", "b");
    gStyle = std::make_shared<styleClass>();
    gStylesheetMenuItems.append(nullptr);
    gHTMLExport = "x";
    gPrintPreview = true;
    // A live object, so that the reset has a pointer to clear.
    printer = std::make_shared<PrinterSetup>();
    gColorMenuItem.append(nullptr);
    editingDefaultHeader = true;

    setLaunchValues();

    struct LaunchValue {
        const char *property;
        // A function and not a value, so the global is read when the row is checked.
        std::function<QVariant()> read;
        QVariant expected;
    };
    // An "upper bound" is the size less one, so 0 there means a list of one element, while 0 in
    // the "elements" row means an empty list. Sizes are cast to int to match the type of the
    // expected numbers, and shared pointers are compared only by whether they are set.
    const QList<LaunchValue> table = {
        {"gOpenLater upper bound", [] { return int(gOpenLater.size()) - 1; }, 0},
        {"gRTFClipboard", [] { return gRTFClipboard; }, true},
        {"creditsLine", [] { return creditsLine; }, ""},
        {"gNumWindowsOpen", [] { return gNumWindowsOpen; }, -1},
        {"gRecentDocsMenuItem upper bound", [] { return int(gRecentDocsMenuItem.size()) - 1; }, 0},
        {"gReplaceAll", [] { return gReplaceAll; }, false},
        {"gFindFast", [] { return gFindFast; }, false},
        {"gGlossaryMenuItems upper bound", [] { return int(gGlossaryMenuItems.size()) - 1; }, 0},
        {"gBookmarkMenuItems upper bound", [] { return int(gBookmarkMenuItems.size()) - 1; }, 0},
        {"gGlobalGlossaryDictionary entries", [] { return gGlobalGlossaryDictionary.Count(); }, 0},
        {"gStyle", [] { return bool(gStyle); }, false},
        {"gStylesheetMenuItems upper bound", [] { return int(gStylesheetMenuItems.size()) - 1; }, 0},
        {"gHTMLExport", [] { return gHTMLExport; }, ""},
        {"gPrintPreview", [] { return gPrintPreview; }, false},
        {"printer", [] { return bool(printer); }, false},
        {"gColorMenuItem elements", [] { return int(gColorMenuItem.size()); }, 0},
        {"editingDefaultHeader", [] { return editingDefaultHeader; }, false},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run names every global that was not
    // reset.
    for (const LaunchValue &row : table)
        EXPECT_EQ(row.read(), row.expected) << row.property;
}
