// The document window's menu handler table and its own menu commands: the toolbar items of the
// Edit menu and the two settings commands.

#include "src/document/docWindow.h"

#include "src/app_preferences/AppPreferences.h"
#include "src/appshell/App.h"
#include "src/document_settings/DocumentSettings.h"
#include "src/editing/Editing.h"
#include "src/findmarks/Findmarks.h"
#include "src/htmlexport/HtmlExport.h"
#include "src/interchange/Interchange.h"
#include "src/printing/Printing.h"
#include "src/sections/Sections.h"
#include "src/shared/GlobalsModule.h"
#include "src/shared/RecentAndWindows.h"
#include "src/spelling_help/SpellingHelp.h"
#include "src/statistics/Statistics.h"
#include "src/stylesheets/Stylesheets.h"
#include "src/toolbar/OVToolbarController.h"
#include "src/spelling_help/EFSpellingClass.h"

#include "platform/ui/Keyboard.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Timer.h"
#include "platform/ui/WindowList.h"
#include "platform/ui/menus/Menus.h"

#include <functional>
#include <vector>

using namespace GlobalsModule;

namespace {

// One entry of the table: the item name and what it does on the window. Family handlers get the
// chosen member's index; the others ignore it. The result is the handler's: true keeps the
// command from also reaching the application object's handler of that name.
struct MenuCommand {
    const char *name;
    std::function<bool(docWindow &, int)> run;
};

// A command that never stops the item at the window.
template <typename F>
std::function<bool(docWindow &, int)> does(F f)
{
    return [f](docWindow &doc, int index) {
        if constexpr (std::is_invocable_v<F, docWindow &, int>)
            f(doc, index);
        else
            f(doc);
        return false;
    };
}

// The title of a family member of the window's menu bar; empty when it has none.
QString memberTitle(const docWindow &doc, const char *family, int index)
{
    std::shared_ptr<MenuBar> bar = Menus::menuBarOf(&doc);
    std::shared_ptr<MenuItem> item = bar ? bar->Lookup(QString::fromLatin1(family), index) : nullptr;
    return item ? item->Text() : QString();
}

bool optionKey() { return Keyboard::AsyncOptionKey(); }

const std::vector<MenuCommand> &menuCommands()
{
    static const std::vector<MenuCommand> commands = {
        // File
        {"FileSave", [](docWindow &d, int) { return d._FileSave_Action(); }},
        {"FileSaveAs", [](docWindow &d, int) { return d._FileSaveAs_Action(); }},
        {"FileClose", [](docWindow &d, int) { return d._FileClose_Action(); }},
        {"FileRevert", [](docWindow &d, int) { return d._FileRevert_Action(); }},
        {"FileMakeBackup", [](docWindow &d, int) { return d._FileMakeBackup_Action(); }},
        {"ImportFolder", [](docWindow &d, int) { Interchange::menuImportFolder(d); return true; }},
        {"ImportFile", [](docWindow &d, int) { Interchange::menuImportFile(d); return true; }},
        {"ExportasText", does([](docWindow &d) { Interchange::menuExportText(d); })},
        {"ExportasHTML", does([](docWindow &d) { HtmlExport::menuExportHTML(d); })},
        {"ExportasRTFMenu", does([](docWindow &d) { Interchange::menuExportRTF(d); })},
        {"ExportasPalmDOC", does([](docWindow &d) { Interchange::menuExportPalmDOC(d); })},
        {"filePreferences", [](docWindow &d, int) { return d._filePreferences_Action(); }},
        {"fileDocumentPreferences", [](docWindow &d, int) { return d._fileDocumentPreferences_Action(); }},
        {"FilePageSetup", does([](docWindow &) { Printing::menuPageSetup(); })},
        {"FilePrint", does([](docWindow &d) {
             gPrintPreview = optionKey();
             Printing::menuPrintSection(d);
         })},
        {"FilePrintAll", does([](docWindow &d) {
             gPrintPreview = false;
             Printing::menuPrintAllSections(d);
         })},
        {"FilePrintPreview", does([](docWindow &d) {
             gPrintPreview = true;
             Printing::menuPrintAllSections(d);
         })},
        // Edit
        {"EditUndo", does([](docWindow &d) { Editing::doUndo(d); })},
        {"EditCopySections", does([](docWindow &d) { Sections::copySections(d); })},
        {"EditCopyAttributes", does([](docWindow &d) { Editing::menuDoCopyAttributes(d); })},
        {"EditPasteAttributes", does([](docWindow &d) { Editing::menuDoPasteAttributes(d); })},
        {"EditTwiddle", does([](docWindow &d) { Editing::twiddle(d); })},
        {"EditSelectAll", does([](docWindow &d) { Editing::selectAll(d); })},
        {"UtilitiesFind", does([](docWindow &d) { Findmarks::menuFind(d); })},
        {"UtilitiesFindAgain", does([](docWindow &d) { Findmarks::findAgain(d); })},
        {"EditShowButtonbar", [](docWindow &d, int) { return d._EditShowButtonbar_Action(); }},
        {"ToolbarIconText", [](docWindow &d, int) { return d._ToolbarIconText_Action(); }},
        {"ToolbarIconOnly", [](docWindow &d, int) { return d._ToolbarIconOnly_Action(); }},
        {"ToolbarTextOnly", [](docWindow &d, int) { return d._ToolbarTextOnly_Action(); }},
        // Type
        {"TypeFontFont", does([](docWindow &d, int i) {
             Editing::setSelectionFont(d, memberTitle(d, "TypeFontFont", i));
         })},
        {"TypeSizeSize", does([](docWindow &d, int i) {
             Editing::setSelectionSize(d, memberTitle(d, "TypeSizeSize", i).toInt());
         })},
        {"TypeSizeOther", does([](docWindow &d) {
             gFontSize = d.wpText->SelTextSize();
             if (Stylesheets::showFontSizeDialog())
                 Editing::setSelectionSize(d, gFontSize);
         })},
        {"StylePlain", does([](docWindow &d) { Editing::doStyleButton(d, 0); })},
        {"StyleBold", does([](docWindow &d) { Editing::doStyleButton(d, 1); })},
        {"StyleItalic", does([](docWindow &d) { Editing::doStyleButton(d, 2); })},
        {"StyleUnderline", does([](docWindow &d) { Editing::doStyleButton(d, 3); })},
        {"ColorItem", does([](docWindow &d, int i) {
             if (i >= 0 && i < gColorMenuItem.size() && gColorMenuItem[i])
                 Editing::setSelectionColor(d, gColorMenuItem[i]->Text());
         })},
        {"stylesheetItem", does([](docWindow &d, int i) { Editing::applyStyle(d, i); })},
        {"TypeSetAllDefault", [](docWindow &d, int) { return Editing::setAllTextToDefault(d); }},
        // Section Tools
        {"AddSection", does([](docWindow &d) { Sections::menuAddSection(d); })},
        {"RenameSection", does([](docWindow &d) { Sections::doRenameSection(d); })},
        {"DuplicateSection", does([](docWindow &d) { Sections::menuDuplicateSection(d); })},
        {"UtilitiesMergeSections", does([](docWindow &d) { Sections::menuMergeSections(d); })},
        {"UtilitiesRearrangeSections", does([](docWindow &d) { Sections::menuRearrangeSections(d); })},
        {"RemoveSection", does([](docWindow &d) { Sections::menuDeleteSection(d, optionKey()); })},
        {"UtilitiesOpenViewWindow", does([](docWindow &d) {
             const int row = d.topicsList->ListIndex();
             d.topicsList->setListIndex(row);
             Sections::doOpenViewWindow(d, row + 1);
         })},
        // Utilities
        {"InsertBookmark", does([](docWindow &d) { Findmarks::insertBookmark(d); })},
        {"bookmarkMenuItem", does([](docWindow &d, int i) {
             if (i > 0)
                 Findmarks::chooseBookmark(d, memberTitle(d, "bookmarkMenuItem", i), optionKey());
         })},
        {"JumptoBookmark", does([](docWindow &d) { Findmarks::menuJumpToBookmark(d); })},
        {"ClearSectionBookmarks", does([](docWindow &d) { Findmarks::clearSectionBookmarks(d); })},
        {"ClearAllBookmarks", does([](docWindow &d) { Findmarks::clearAllBookmarks(d); })},
        {"UtilitiesRescan", does([](docWindow &d) { Findmarks::buildNamedBookmarks(d); })},
        {"EditGlossary", does([](docWindow &d) { Findmarks::editGlossary(d); })},
        {"glossaryMenuItem", does([](docWindow &d, int i) {
             if (i > 0)
                 Findmarks::doGlossaryItem(d, Findmarks::returnGlossaryItem(d, memberTitle(d, "glossaryMenuItem", i)));
         })},
        {"InsertTime", does([](docWindow &d) { Editing::insertDateOrTime(d, Editing::dateFormat(optionKey() ? 4 : 3)); })},
        {"InsertDate", does([](docWindow &d) { Editing::insertDateOrTime(d, Editing::dateFormat(optionKey() ? 2 : 1)); })},
        {"InsertPageBreak", does([](docWindow &d) { Editing::insertCode(d, QStringLiteral("<N>")); })},
        {"InsertCenterTag", does([](docWindow &d) { Editing::insertCode(d, QStringLiteral("<C>")); })},
        {"InsertLink", does([](docWindow &d) { Findmarks::insertLink(d, optionKey()); })},
        {"InsertTableofContents", does([](docWindow &d) { Sections::insertTableOfContents(d); })},
        {"ConvertSmartQuotes", does([](docWindow &d) { Editing::convertSmartQuotes(d); })},
        {"ConvertDumbQuotes", does([](docWindow &d) { Editing::convertDumbQuotes(d); })},
        {"ConvertIndent", does([](docWindow &d) { Editing::conversionFunctions(d, QStringLiteral("indent")); })},
        {"ConvertUnindent", does([](docWindow &d) { Editing::conversionFunctions(d, QStringLiteral("unindent")); })},
        {"ConvertFormParagraphs",
         does([](docWindow &d) { Editing::conversionFunctions(d, QStringLiteral("form paragraphs")); })},
        {"ConvertReturnstoDoubleReturns",
         does([](docWindow &d) { Editing::conversionFunctions(d, QStringLiteral("return")); })},
        {"ConvertDoubleReturnstoReturn",
         does([](docWindow &d) { Editing::conversionFunctions(d, QStringLiteral("double return")); })},
        {"ConvertLineFeedstoReturns",
         does([](docWindow &d) { Editing::conversionFunctions(d, QStringLiteral("line feed")); })},
        {"ConvertSpaceRuns", does([](docWindow &d) { Editing::conversionFunctions(d, QStringLiteral("space runs")); })},
        {"ConvertRemoveEmailQuotes",
         does([](docWindow &d) { Editing::conversionFunctions(d, QStringLiteral("email quotes")); })},
        {"ConvertStripHTML", does([](docWindow &d) { Editing::conversionFunctions(d, QStringLiteral("strip HTML")); })},
        {"ConvertStripLineFeeds",
         does([](docWindow &d) { Editing::conversionFunctions(d, QStringLiteral("line feed delete")); })},
        {"CaseItem", does([](docWindow &d, int i) { Editing::doCase(d, i); })},
        {"ParagraphItem", does([](docWindow &d, int i) {
             Editing::saveUndo(d);
             Editing::doParagraph(d, i);
         })},
        {"UtilitiesMarkasHTML", does([](docWindow &d) { Editing::markAsHTML(d); })},
        {"UtilitiesInfo", does([](docWindow &d) { Statistics::toggleStatistics(d, false); })},
        {"CheckSpelling", [](docWindow &d, int) { return SpellingHelp::checkSpelling(d); }},
        {"UtilitiesSpeakText", does([](docWindow &d) { Editing::speakText(d); })},
        {"UtilitiesLookupDefinition", does([](docWindow &d) { Editing::lookupDef(d.wpText->SelText()); })},
        {"UtilitiesLookupSynonym", does([](docWindow &d) { Editing::lookupSyn(d.wpText->SelText()); })},
        // Window
        {"WindowStylesheet", does([](docWindow &d) { Stylesheets::toggleStylePalette(d); })},
    };
    return commands;
}

} // namespace

void docWindow::AddMenuHandlers()
{
    for (const MenuCommand &command : menuCommands()) {
        auto run = command.run;
        Menus::addMenuHandler(*this, QString::fromLatin1(command.name),
                              Menus::Handler([this, run](int index) { return run(*this, index); }));
    }
}

QStringList docWindow::menuHandlerNames()
{
    QStringList names;
    for (const MenuCommand &command : menuCommands())
        names.append(QString::fromLatin1(command.name));
    return names;
}

// --- The toolbar items of the Edit menu

bool docWindow::_EditShowButtonbar_Action()
{
    gToolbar = !gToolbar;
    ToolbarCanvas->Hide(!gToolbar);
    updateToolbar();
    return false;
}

bool docWindow::_ToolbarIconText_Action()
{
    ToolbarCanvas->ChangeView(0);
    return false;
}

bool docWindow::_ToolbarIconOnly_Action()
{
    ToolbarCanvas->ChangeView(1);
    return false;
}

bool docWindow::_ToolbarTextOnly_Action()
{
    ToolbarCanvas->ChangeView(2);
    return false;
}

// --- The settings commands

bool docWindow::_filePreferences_Action()
{
    const int wordsPerPage = gWordsPerPage;
    if (AppPreferences::showApplicationPrefs()) {
        textHasChanged(true);
        if (gWordsPerPage != wordsPerPage) {
            Statistics::loadInfo(*this);
            if (paletteServices.statsWindowIsOpen && paletteServices.statsWindowIsOpen()) {
                Statistics::gatherStats(*this, gStats.size() > 3);
                if (paletteServices.updateStatsWindow)
                    paletteServices.updateStatsWindow();
            }
        }
        statsTimer->setMode(gInfoDisplay ? Timer::ModeMultiple : Timer::ModeOff);
        for (Window *w : WindowList::all()) {
            auto *doc = dynamic_cast<docWindow *>(w);
            if (!doc || doc->isClosed())
                continue;
            doc->topicsList->setGridLinesHorizontal(gDisplayLines);
            doc->topicsList->setTextFont(gSectionListFont);
            doc->topicsList->setTextSize(gSectionListFontSize);
            doc->topicsList->Invalidate();
        }
        if (App *application = App::current())
            application->savePrefs();
        resetAutobackTimer();
        resetSaveTimer();
        drawClocks();
        updateDisplay();
    }
    Menus::EnableMenuItems();
    return true;
}

bool docWindow::_fileDocumentPreferences_Action()
{
    DocumentSettings::showDocumentSettings(*this);
    return true;
}
