// Where the file dialogs start, and what their filters read, as the menus open them.

#include "AppShellTestSupport.h"

#include "src/interchange/RangeDialog.h"
#include "src/shared/SupportFolder.h"

#include "platform/ui/ListBox.h"
#include "platform/ui/dialogs/FileDialogs.h"
#include "platform/ui/menus/Menus.h"

#include <QDir>

using namespace GlobalsModule;

namespace {

// The range dialog of an export, answered OK with what it starts with ticked.
void acceptRange(TestResponder &responder)
{
    // The cast is to a reference, so a window of another type throws std::bad_cast and does not
    // pass unnoticed.
    responder.onWindow([](Window &window) { dynamic_cast<RangeDialog &>(window).OKButton_Action(); });
}

// A menu command that leads to a file or folder dialog.
struct Road {
    const char *menu;
    bool rangeFirst; // an export asks for the sections before the file
};
const Road kDocumentRoads[] = {
    {"FileSaveAs", false},  {"ExportasText", true}, {"ExportasRTFMenu", true},
    {"ExportasPalmDOC", true}, {"ImportFile", false}, {"ImportFolder", false},
};

// The file or folder dialog a menu command shows, cancelled; nullptr when none showed.
std::optional<TestResponder::Shown> dialogOf(const Road &road)
{
    // The answers are set before the command is chosen, the range dialog's ahead of the cancel,
    // because the dialogs come up while Menus::choose() runs.
    TestResponder responder;
    if (road.rangeFirst)
        acceptRange(responder);
    responder.cancel();
    Menus::choose(road.menu);
    // The range dialog is recorded as a window and passed over. The record is returned as a copy,
    // since the responder ends with this function.
    for (const TestResponder::Shown &s : responder.shown())
        if (!s.isWindow)
            return s;
    return std::nullopt;
}

} // namespace

// The stages build on each other: home is expected only while no folder has been used, then the
// saved document's folder, then that same folder for a document without a file. Saving any earlier
// would spoil the first stage.
TEST_F(AppShellTest, FileDialogsStartInTheFrontDocumentsFolderOrTheLastUsedOrAtHome)
{
    launch();
    closeEveryWindowUnsaved();
    Menus::choose("FileNew");
    docWindow *doc = application->returnFrontDoc();
    ASSERT_TRUE(doc);
    for (const Road &road : kDocumentRoads) {
        SCOPED_TRACE(std::string("new document, ") + road.menu);
        const auto shown = dialogOf(road);
        ASSERT_TRUE(shown.has_value());
        // Each dialog is cancelled and the next still starts at home, so cancelling must not count
        // as using a folder.
        EXPECT_EQ(shown->folder, QDir::homePath());
    }

    ASSERT_TRUE(QDir().mkpath(path("Drafts")));
    {
        TestResponder responder;
        responder.choosePath(path("Drafts/Novel.ovx"));
        Menus::choose("FileSaveAs");
        // An answer still pending means that the menu command showed no dialog to take it; the
        // save is then called directly, as the later stages need a saved document.
        if (responder.pendingAnswers() > 0)
            doc->_FileSaveAs_Action();
    }
    ASSERT_TRUE(doc->document);
    for (const Road &road : kDocumentRoads) {
        SCOPED_TRACE(std::string("saved document, ") + road.menu);
        const auto shown = dialogOf(road);
        ASSERT_TRUE(shown.has_value());
        // Canonical paths are compared so that a temporary folder reached through a symbolic link
        // still matches.
        EXPECT_EQ(QDir(shown->folder).canonicalPath(), QDir(path("Drafts")).canonicalPath());
    }

    // A new document's Save, Print to File and the rest start in the folder last used, not at home.
    Menus::choose("FileNew");
    // This document has no file, so "Drafts" below can only come from the folder last used.
    ASSERT_FALSE(application->returnFrontDoc()->document);
    for (const Road &road : kDocumentRoads) {
        SCOPED_TRACE(std::string("new document after a save, ") + road.menu);
        const auto shown = dialogOf(road);
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(QDir(shown->folder).canonicalPath(), QDir(path("Drafts")).canonicalPath());
    }
    {
        TestResponder responder;
        // Printing shows the page setup before the printer dialog. The first is confirmed to reach
        // the second, which is the last one shown and the one whose folder is checked.
        responder.confirmPageSetup().cancel();
        Menus::choose("FilePrint");
        ASSERT_FALSE(responder.shown().isEmpty());
        const TestResponder::Shown &printer = responder.shown().last();
        ASSERT_EQ(printer.kind, ModalRequest::Kind::Printer);
        EXPECT_EQ(QDir(printer.folder).canonicalPath(), QDir(path("Drafts")).canonicalPath());
    }
}

TEST_F(AppShellTest, OpenAsTemplateStartsInTheTemplatesFolder)
{
    launch();
    closeEveryWindowUnsaved();
    const FolderItem templates = returnSupportFileLocation(QStringLiteral("templates"));
    // Checked first because canonicalPath() gives an empty string for a folder that does not
    // exist, and two of those would compare equal.
    ASSERT_TRUE(templates.Exists()) << "the first run installs the support folder";
    Menus::choose("FileNew");
    TestResponder responder;
    responder.cancel();
    Menus::choose("FileOpenTemplate");
    // Exactly one dialog may show, so first() below is surely the one that opens the template.
    ASSERT_EQ(responder.shown().size(), 1);
    EXPECT_EQ(QDir(responder.shown().first().folder).canonicalPath(), QDir(templates.NativePath()).canonicalPath());
}

// Every dialog names the program's documents alike, and Palm DOC proposes its Linux ending.
TEST_F(AppShellTest, FileDialogFiltersNameTheDocumentsAlike)
{
    launch();
    closeEveryWindowUnsaved();
    Menus::choose("FileNew");
    const QString documents = QStringLiteral("Orvella documents (*.ovx)");
    struct Case {
        Road road;
        // Checked both ways: an export to another format must not list the program's own
        // documents.
        bool offersDocuments;
        const char *proposedEnding; // "" for an open dialog
    } cases[] = {
        {{"FileSaveAs", false}, true, ".ovx"},
        {{"FileOpen", false}, true, ""},
        {{"FileOpenTemplate", false}, true, ""},
        {{"ExportasPalmDOC", true}, false, ".pdb"},
        {{"ExportasRTFMenu", true}, false, ".rtf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.road.menu);
        const auto shown = dialogOf(c.road);
        ASSERT_TRUE(shown.has_value());
        // Builds the filter lines from what the dialog was given, so the comparison is with the
        // text and not with the type's name.
        const QStringList filters = fileDialogNameFilters(shown->filter, shown->allKindsLabel);
        EXPECT_EQ(filters.contains(documents), c.offersDocuments) << filters.join(" | ").toStdString();
        // No line may begin with the bare type name. "Orvella documents (*.ovx)" passes, as its
        // "ovx" is not at the start; "ovx (*.ovx)" would fail.
        for (const QString &f : filters)
            EXPECT_FALSE(f.startsWith(QLatin1String("ovx ")) || f.startsWith(QLatin1String("ovx(")))
                << f.toStdString();
        // Only the dialogs that save propose a name, so the cases for open dialogs skip this
        // check.
        if (*c.proposedEnding) {
            EXPECT_TRUE(shown->proposedName.endsWith(QLatin1String(c.proposedEnding))) << shown->proposedName.toStdString();
        }
    }
}
