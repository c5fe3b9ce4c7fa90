/*
 * Builds the application's menu bar from constant tables, one table for each menu. buildMenu turns
 * a table into a title item with its rows beneath it, hanging sub-menu rows under the header whose
 * title they name. The constructor builds the seven menus in bar order, then looks items up by
 * name to give them mnemonics and second shortcuts, so the menus have to exist before that.
 * Menu::get returns the installed bar and installs one when there is none of this type.
 */
#include "src/appshell/Menu.h"

#include "src/shared/RecentAndWindows.h"

#include "platform/ui/menus/Menus.h"
#include "platform/ui/menus/Mnemonics.h"

#include <QHash>

namespace {

// Steers buildMenu only and is not stored on the item. A Command gets its shortcut, a Header is
// remembered as a possible parent, and a Separator gets neither; on the item itself a separator is
// marked by nothing but its "-" text.
enum class Role { Command, Header, Separator };

// One menu item as written in the tables. The fields are filled by position, so a new field or a
// changed order means editing every row, and neighbouring strings that trade places would still
// compile.
struct Row {
    // The key by which items are found: Lookup in the constructor, the handlers in
    // FocusCommands.cpp and the parent search in buildMenu go by it. Members of a family share one
    // name and differ by index.
    const char *name;
    // Read as UTF-8, unlike the name, which is read as Latin-1. For a header this text is also
    // what its children's subMenu has to repeat exactly.
    const char *text;
    // Passed on for the Command role only; a shortcut written in a Header or Separator row would
    // have no effect.
    const char *shortcut;
    bool autoEnable;
    const char *subMenu; // the title of the sub-menu header the item sits under; "" for none
    int index;           // family members only; -1 otherwise
    // Picks the class of the item in makeItem. Apart from one About, one Preferences and one Quit
    // row, the tables use Plain.
    MenuItem::Kind kind;
    Role role;
};

// Creates the item in the class that its kind asks for. The switch has no default label, so a
// compiler that warns about unhandled enumerators points here when Kind grows; until a case is
// added, the new kind would come out as an ordinary MenuItem.
std::shared_ptr<MenuItem> makeItem(MenuItem::Kind kind)
{
    switch (kind) {
    case MenuItem::Kind::About:
        return std::make_shared<AppleMenuItem>();
    case MenuItem::Kind::Preferences:
        return std::make_shared<PrefsMenuItem>();
    case MenuItem::Kind::Quit:
        return std::make_shared<QuitMenuItem>();
    case MenuItem::Kind::Plain:
        break;
    }
    return std::make_shared<MenuItem>();
}

// Appends one menu to the bar: its title item, then its rows in order. A header always comes
// before its children, so every parent is found by name.
template <std::size_t N>
void buildMenu(MenuBar &bar, const char *titleName, const char *title, const Row (&rows)[N])
{
    auto titleItem = std::make_shared<MenuItem>();
    titleItem->setName(QString::fromLatin1(titleName));
    titleItem->setAutoEnable(false);
    titleItem->setText(QString::fromLatin1(title));
    // The title goes on the bar before the rows are read, because each row finds it again through
    // bar.Child by its name.
    bar.Append(titleItem);

    // Rows name their sub-menu by its visible title, while Child searches by item name; this map
    // leads from one to the other. It lives for one menu only, so two menus may use the same
    // header title. Within one menu a repeated title would replace the earlier entry, and later
    // children would go to the newer header.
    QHash<QString, QString> headerNameByTitle;
    for (const Row &row : rows) {
        auto item = makeItem(row.kind);
        const QString name = QString::fromLatin1(row.name);
        item->setName(name);
        item->setAutoEnable(row.autoEnable);
        // The index is set only for family members. Zero is a real index, the first member's,
        // which is why -1 and not 0 means none.
        if (row.index >= 0)
            item->setIndex(row.index);
        item->setText(QString::fromUtf8(row.text));
        if (row.role == Role::Command)
            item->setKeyboardShortcut(QString::fromLatin1(row.shortcut));

        // The parent starts as the menu's title item and is moved one level down if the row names
        // a sub-menu. As an example, "ClearAllBookmarks" names "Clear Bookmarks", the map gives
        // "UtilitiesClear", and the item is appended under that header.
        std::shared_ptr<MenuItem> parent = bar.Child(QString::fromLatin1(titleName));
        const QString subMenu = QString::fromUtf8(row.subMenu);
        // Depends on the header having been read already. A title that is misspelt here or comes
        // later in the table gives an empty name, and then Child is not asked for a real header.
        if (!subMenu.isEmpty())
            parent = parent->Child(headerNameByTitle.value(subMenu));
        parent->Append(item);
        // Recorded after the append, under the text the item now carries. The children reach the
        // header through its own parent, so headers have to sit directly under the menu title, as
        // they do in all the tables: a header's subMenu is empty.
        if (row.role == Role::Header)
            headerNameByTitle.insert(item->Text(), name);
    }
}

using K = MenuItem::Kind;

// The File menu. Open Recent starts with a single family member, index 0, whose text says that
// there are no recent items. Preferences and Quit carry their own kinds, so makeItem gives them
// their special classes; their places in the menu still follow from the row order alone.
const Row fileRows[] = {
    {"FileNew", "New", "Cmd+N", false, "", -1, K::Plain, Role::Command},
    {"FileOpen", "Open...", "Cmd+O", false, "", -1, K::Plain, Role::Command},
    {"FileOpenRecent", "Open Recent", "", false, "", -1, K::Plain, Role::Header},
    {"RecentMenuItem", "No Recent Items", "", false, "Open Recent", 0, K::Plain, Role::Command},
    {"FileOpenTemplate", "Open as Template...", "Cmd+Shift+O", false, "", -1, K::Plain, Role::Command},
    {"FileClose", "Close", "Cmd+W", false, "", -1, K::Plain, Role::Command},
    {"FileSave", "Save", "Cmd+S", false, "", -1, K::Plain, Role::Command},
    {"FileSaveAs", "Save As...", "Cmd+Shift+S", false, "", -1, K::Plain, Role::Command},
    {"FileRevert", "Revert to Saved...", "", false, "", -1, K::Plain, Role::Command},
    {"FileMakeBackup", "Make Backup File", "", true, "", -1, K::Plain, Role::Command},
    {"UntitledMenu28", "-", "", false, "", -1, K::Plain, Role::Separator},
    {"FileImport", "Import", "", false, "", -1, K::Plain, Role::Header},
    {"ImportFolder", "Folder...", "", false, "Import", -1, K::Plain, Role::Command},
    {"ImportFile", "File...", "", false, "Import", -1, K::Plain, Role::Command},
    {"FileExport", "Export", "", false, "", -1, K::Plain, Role::Header},
    {"ExportasText", "as Text...", "Cmd+E", false, "Export", -1, K::Plain, Role::Command},
    {"ExportasHTML", "as HTML...", "Cmd+Shift+H", false, "Export", -1, K::Plain, Role::Command},
    {"ExportasRTFMenu", "as RTF...", "", false, "Export", -1, K::Plain, Role::Command},
    {"ExportasPalmDOC", "as Palm DOC...", "", false, "Export", -1, K::Plain, Role::Command},
    {"ExportasEPUB", "as EPUB...", "", false, "Export", -1, K::Plain, Role::Command},
    {"ExportasDOCX", "as Word Document (DOCX)...", "", false, "Export", -1, K::Plain, Role::Command},
    {"ExportasODT", "as OpenDocument Text (ODT)...", "", false, "Export", -1, K::Plain, Role::Command},
    {"UntitledMenu27", "-", "", false, "", -1, K::Plain, Role::Separator},
    {"filePreferences", "Preferences...", "Cmd+,", false, "", -1, K::Preferences, Role::Command},
    {"FileDocumentPreferences", "Document Settings...", "Cmd+Shift+,", false, "", -1, K::Plain, Role::Command},
    {"FileEditHeadersFooters", "Edit Headers/Footers...", "", true, "", -1, K::Plain, Role::Command},
    {"UntitledMenu26", "-", "", false, "", -1, K::Plain, Role::Separator},
    {"FilePageSetup", "Page Setup...", "", false, "", -1, K::Plain, Role::Command},
    {"FilePrint", "Print Current Section...", "Cmd+P", false, "", -1, K::Plain, Role::Command},
    {"FilePrintAll", "Print Multiple Sections...", "Cmd+Shift+P", false, "", -1, K::Plain, Role::Command},
    {"FilePrintPreview", "Print Preview...", "Cmd+Option+P", false, "", -1, K::Plain, Role::Command},
    {"UntitledMenu25", "-", "", false, "", -1, K::Plain, Role::Separator},
    {"FileQuit", "Quit", "Cmd+Q", true, "", -1, K::Quit, Role::Command},
};

// The Edit menu. The last rows belong to the Toolbar sub-menu, and one of them is a separator: a
// separator with a subMenu is appended inside that sub-menu, between Show and the three display
// choices, and not on the Edit menu itself.
const Row editRows[] = {
    {"EditUndo", "Undo", "Cmd+Z", false, "", -1, K::Plain, Role::Command},
    {"EditRedo", "Redo", "Cmd+Shift+Z", false, "", -1, K::Plain, Role::Command},
    {"UntitledMenu23", "-", "", false, "", -1, K::Plain, Role::Separator},
    {"EditCut", "Cut", "Cmd+X", false, "", -1, K::Plain, Role::Command},
    {"EditCopy", "Copy", "Cmd+C", false, "", -1, K::Plain, Role::Command},
    {"EditCopySections", "Copy Sections...", "Cmd+Shift+Option+C", false, "", -1, K::Plain, Role::Command},
    {"EditPaste", "Paste", "Cmd+V", false, "", -1, K::Plain, Role::Command},
    {"EditClear", "Clear", "", false, "", -1, K::Plain, Role::Command},
    {"UntitledMenu22", "-", "", false, "", -1, K::Plain, Role::Separator},
    {"EditCopyAttributes", "Copy Attributes", "Cmd+Shift+C", false, "", -1, K::Plain, Role::Command},
    {"EditPasteAttributes", "Paste Attributes", "Cmd+Shift+V", false, "", -1, K::Plain, Role::Command},
    {"UntitledMenu21", "-", "", false, "", -1, K::Plain, Role::Separator},
    {"EditTwiddle", "Swap Characters (Twiddle)", "Cmd+Shift+`", false, "", -1, K::Plain, Role::Command},
    {"UntitledMenu20", "-", "", false, "", -1, K::Plain, Role::Separator},
    {"EditSelectAll", "Select All", "Cmd+A", false, "", -1, K::Plain, Role::Command},
    {"UntitledMenu19", "-", "", false, "", -1, K::Plain, Role::Separator},
    {"UtilitiesFind", "Find", "Cmd+F", false, "", -1, K::Plain, Role::Command},
    {"UtilitiesFindAgain", "Find Again", "Cmd+G", false, "", -1, K::Plain, Role::Command},
    {"UntitledMenu18", "-", "", false, "", -1, K::Plain, Role::Separator},
    {"EditToolbar", "Toolbar", "", false, "", -1, K::Plain, Role::Header},
    {"EditShowButtonbar", "Show", "Cmd+Option+T", true, "Toolbar", -1, K::Plain, Role::Command},
    {"UntitledMenu17", "-", "", true, "Toolbar", -1, K::Plain, Role::Separator},
    {"ToolbarIconText", "Icon && Text", "", true, "Toolbar", -1, K::Plain, Role::Command},
    {"ToolbarIconOnly", "Icon Only", "", true, "Toolbar", -1, K::Plain, Role::Command},
    {"ToolbarTextOnly", "Text Only", "", true, "Toolbar", -1, K::Plain, Role::Command},
};

// The Type menu. The sizes form one family, so a size is told by name and index together: "12" is
// TypeSizeSize with index 2. "Other..." sits in the same sub-menu but has its own name and no
// index. Font, Color and Stylesheets each start with one member at index 0; for fonts its text is
// empty.
const Row typeRows[] = {
    {"TypeFont", "Font", "", false, "", -1, K::Plain, Role::Header},
    {"TypeFontFont", "", "", true, "Font", 0, K::Plain, Role::Command},
    {"TypeSize", "Size", "", false, "", -1, K::Plain, Role::Header},
    {"TypeSizeSize", "9", "", false, "Size", 0, K::Plain, Role::Command},
    {"TypeSizeSize", "10", "", false, "Size", 1, K::Plain, Role::Command},
    {"TypeSizeSize", "12", "", false, "Size", 2, K::Plain, Role::Command},
    {"TypeSizeSize", "14", "", false, "Size", 3, K::Plain, Role::Command},
    {"TypeSizeSize", "18", "", false, "Size", 4, K::Plain, Role::Command},
    {"TypeSizeSize", "24", "", false, "Size", 5, K::Plain, Role::Command},
    {"TypeSizeOther", "Other...", "", false, "Size", -1, K::Plain, Role::Command},
    {"TypeStyle", "Style", "", false, "", -1, K::Plain, Role::Header},
    {"StylePlain", "Plain", "", false, "Style", -1, K::Plain, Role::Command},
    {"StyleBold", "Bold", "Cmd+B", false, "Style", -1, K::Plain, Role::Command},
    {"StyleItalic", "Italic", "Cmd+I", false, "Style", -1, K::Plain, Role::Command},
    {"StyleUnderline", "Underline", "Cmd+U", false, "Style", -1, K::Plain, Role::Command},
    {"TypeColor", "Color", "", false, "", -1, K::Plain, Role::Header},
    {"ColorItem", "Black", "", false, "Color", 0, K::Plain, Role::Command},
    {"UntitledMenu15", "-", "", false, "", -1, K::Plain, Role::Separator},
    {"TypeStylesheets", "Stylesheets", "", false, "", -1, K::Plain, Role::Header},
    {"stylesheetItem", "No Styles Defined", "", false, "Stylesheets", 0, K::Plain, Role::Command},
    {"UntitledMenu14", "-", "", false, "", -1, K::Plain, Role::Separator},
    {"TypeSetAllDefault", "Set All Text to Default Stylesheet...", "", false, "", -1, K::Plain, Role::Command},
};

// The Section Tools menu has no headers, so every row is appended straight to the title.
const Row sectionToolsRows[] = {
    {"AddSection", "Add Section", "Cmd+T", false, "", -1, K::Plain, Role::Command},
    {"RenameSection", "Rename Section...", "Cmd+R", false, "", -1, K::Plain, Role::Command},
    {"DuplicateSection", "Duplicate Section...", "Cmd+D", false, "", -1, K::Plain, Role::Command},
    {"UtilitiesMergeSections", "Merge Sections...", "Cmd+Shift+M", false, "", -1, K::Plain, Role::Command},
    {"UtilitiesRearrangeSections", "Rearrange Sections...", "Cmd+M", false, "", -1, K::Plain, Role::Command},
    {"RemoveSection", "Remove Section...", "Cmd+Shift+R", false, "", -1, K::Plain, Role::Command},
    {"UntitledMenu13", "-", "", false, "", -1, K::Plain, Role::Separator},
    {"UtilitiesOpenViewWindow", "Open Section as View Window", "Cmd+Option+O", false, "", -1, K::Plain, Role::Command},
};

// The Utilities menu. The top-level rows come first and the sub-menu rows follow at the end. This
// works because a child needs its header earlier in the table, not right above it: "No bookmarks"
// is read long after the Bookmarks header and still lands under it. Inside a sub-menu the items
// keep their order in the table, so Insert begins with Time, then Date. The Case and Paragraph
// rows are families numbered from 0 in that same order.
const Row utilitiesRows[] = {
    {"InsertBookmark", "Insert Bookmark...", "Cmd+Shift+B", false, "", -1, K::Plain, Role::Command},
    {"UtilitiesBookmarks", "Bookmarks", "", false, "", -1, K::Plain, Role::Header},
    {"JumptoBookmark", "Jump to Next Bookmark", "Cmd+J", false, "", -1, K::Plain, Role::Command},
    {"UtilitiesClear", "Clear Bookmarks", "", false, "", -1, K::Plain, Role::Header},
    {"UtilitiesRescan", "Rescan for Bookmarks", "", false, "", -1, K::Plain, Role::Command},
    {"UntitledMenu11", "-", "", false, "", -1, K::Plain, Role::Separator},
    {"EditGlossary", "Edit Glossary Items...", "Cmd+Shift+G", false, "", -1, K::Plain, Role::Command},
    {"UtilitiesGlossaryItems", "Glossary Items", "", false, "", -1, K::Plain, Role::Header},
    {"GlossaryExpand", "Expand Abbreviation", "Cmd+Tab", false, "", -1, K::Plain, Role::Command},
    {"UntitledMenu10", "-", "", false, "", -1, K::Plain, Role::Separator},
    {"UtilitiesInsert", "Insert", "", false, "", -1, K::Plain, Role::Header},
    {"UtilitiesConvert", "Convert", "", false, "", -1, K::Plain, Role::Header},
    {"UtilitiesCase", "Case", "", false, "", -1, K::Plain, Role::Header},
    {"UtilitiesParagraph", "Paragraph", "", false, "", -1, K::Plain, Role::Header},
    {"UtilitiesMarkasHTML", "Mark as HTML", "", false, "", -1, K::Plain, Role::Command},
    {"UntitledMenu5", "-", "", false, "", -1, K::Plain, Role::Separator},
    {"UtilitiesInfo", "Info (Statistics)...", "Cmd+Shift+I", false, "", -1, K::Plain, Role::Command},
    {"CheckSpelling", "Check Spelling...", "Cmd+Shift+L", false, "", -1, K::Plain, Role::Command},
    {"UtilitiesSpeakText", "Speak Text", "Cmd+K", false, "", -1, K::Plain, Role::Command},
    {"UntitledMenu4", "-", "", false, "", -1, K::Plain, Role::Separator},
    {"UtilitiesLookupDefinition", "Lookup Definition on the Internet", "Cmd+Option+D", false, "", -1, K::Plain, Role::Command},
    {"UtilitiesLookupSynonym", "Lookup Synonyms on the Internet", "Cmd+Option+S", false, "", -1, K::Plain, Role::Command},
    {"bookmarkMenuItem", "No bookmarks", "", false, "Bookmarks", 0, K::Plain, Role::Command},
    {"ClearSectionBookmarks", "Clear Section Bookmarks", "", false, "Clear Bookmarks", -1, K::Plain, Role::Command},
    {"ClearAllBookmarks", "Clear All Bookmarks", "", false, "Clear Bookmarks", -1, K::Plain, Role::Command},
    {"glossaryMenuItem", "No glossary items", "", false, "Glossary Items", 0, K::Plain, Role::Command},
    {"InsertTime", "Time", "Cmd+Shift+T", false, "Insert", -1, K::Plain, Role::Command},
    {"InsertDate", "Date", "Cmd+Shift+D", false, "Insert", -1, K::Plain, Role::Command},
    {"InsertPageBreak", "Page Break", "Cmd+Option+N", false, "Insert", -1, K::Plain, Role::Command},
    {"InsertCenterTag", "Center Tag", "Cmd+Option+C", false, "Insert", -1, K::Plain, Role::Command},
    {"UntitledMenu9", "-", "", false, "Insert", -1, K::Plain, Role::Separator},
    {"InsertLink", "Section/Link Tag...", "Cmd+L", false, "Insert", -1, K::Plain, Role::Command},
    {"UntitledMenu8", "-", "", false, "Insert", -1, K::Plain, Role::Separator},
    {"InsertTableofContents", "Table of Contents", "", true, "Insert", -1, K::Plain, Role::Command},
    {"ConvertSmartQuotes", "Straight to Curly Quote", "", false, "Convert", -1, K::Plain, Role::Command},
    {"ConvertDumbQuotes", "Curly to Straight Quotes", "", false, "Convert", -1, K::Plain, Role::Command},
    {"UntitledMenu7", "-", "", false, "Convert", -1, K::Plain, Role::Separator},
    {"ConvertIndent", "Indent", "Cmd+]", false, "Convert", -1, K::Plain, Role::Command},
    {"ConvertUnindent", "Unindent", "Cmd+[", false, "Convert", -1, K::Plain, Role::Command},
    {"UntitledMenu6", "-", "", false, "Convert", -1, K::Plain, Role::Separator},
    {"ConvertFormParagraphs", "Form Paragraphs", "", false, "Convert", -1, K::Plain, Role::Command},
    {"ConvertReturnstoDoubleReturns", "Returns to Double Returns", "", false, "Convert", -1, K::Plain, Role::Command},
    {"ConvertDoubleReturnstoReturn", "Double Returns to Return", "", false, "Convert", -1, K::Plain, Role::Command},
    {"ConvertLineFeedstoReturns", "Line Feeds to Returns", "", false, "Convert", -1, K::Plain, Role::Command},
    {"ConvertSpaceRuns", "Space Runs to Single Space", "", false, "Convert", -1, K::Plain, Role::Command},
    {"ConvertRemoveEmailQuotes", "Remove Email Quotes", "", false, "Convert", -1, K::Plain, Role::Command},
    {"ConvertStripHTML", "Strip HTML", "", false, "Convert", -1, K::Plain, Role::Command},
    {"ConvertStripLineFeeds", "Strip Line Feeds", "", false, "Convert", -1, K::Plain, Role::Command},
    {"CaseItem", "Uppercase", "", false, "Case", 0, K::Plain, Role::Command},
    {"CaseItem", "Lowercase", "", false, "Case", 1, K::Plain, Role::Command},
    {"CaseItem", "Wordcase", "", false, "Case", 2, K::Plain, Role::Command},
    {"CaseItem", "Sentencecase", "", false, "Case", 3, K::Plain, Role::Command},
    {"ParagraphItem", "Bullet", "", false, "Paragraph", 0, K::Plain, Role::Command},
    {"ParagraphItem", "Number", "", false, "Paragraph", 1, K::Plain, Role::Command},
    {"ParagraphItem", "Sort", "", false, "Paragraph", 2, K::Plain, Role::Command},
    {"ParagraphItem", "Reverse Sort", "", false, "Paragraph", 3, K::Plain, Role::Command},
};

// The Window menu. The five Go to rows carry the names that FocusCommands.cpp uses both for its
// handlers and for enabling, so renaming one here means renaming it there too. The list of windows
// begins with one member, index 0, whose text says that none is open; it comes last, after its
// separator.
const Row windowRows[] = {
    {"WindowStylesheet", "Show Stylesheet Palette", "", false, "", -1, K::Plain, Role::Command},
    {"WindowShowScriptsPalette", "Show Scripts Palette", "", true, "", -1, K::Plain, Role::Command},
    {"WindowCycleThroughWindows", "Cycle Through Windows", "Cmd+`", true, "", -1, K::Plain, Role::Command},
    {"WindowFullScreen", "Full Screen", "Cmd+Option+F", false, "", -1, K::Plain, Role::Command},
    {"WindowFullScreenPanels", "Show Panels", "Cmd+Shift+F", false, "", -1, K::Plain, Role::Command},
    {"UntitledMenu29", "-", "", false, "", -1, K::Plain, Role::Separator},
    {"WindowGoToText", "Go to Text", "Cmd+Shift+X", true, "", -1, K::Plain, Role::Command},
    {"WindowGoToSectionList", "Go to Section List", "Cmd+Shift+K", true, "", -1, K::Plain, Role::Command},
    {"WindowGoToToolbar", "Go to Toolbar", "Cmd+F6", true, "", -1, K::Plain, Role::Command},
    {"WindowGoToStylesheetPalette", "Go to Stylesheet Palette", "Cmd+Shift+Y", true, "", -1, K::Plain, Role::Command},
    {"WindowGoToScriptsPalette", "Go to Scripts Palette", "Cmd+Shift+J", true, "", -1, K::Plain, Role::Command},
    {"UntitledMenu3", "-", "", false, "", -1, K::Plain, Role::Separator},
    {"windowMenuItem", "No Windows Open", "", false, "", 0, K::Plain, Role::Command},
};

// The Help menu. The manual row is looked up again by name in the constructor, which gives it a
// mnemonic and F1. About sits at the end with its own kind, which makes it an AppleMenuItem.
const Row helpRows[] = {
    {"HelpCheckWebsiteforUpdates", "Check for Updates...", "", false, "", -1, K::Plain, Role::Command},
    {"HelpEmailBugReport", "Email Bug Report...", "", false, "", -1, K::Plain, Role::Command},
    {"HelpGotoCVWWebsite", "Corvane Works Home Page", "", false, "", -1, K::Plain, Role::Command},
    {"UntitledMenu1", "-", "", false, "", -1, K::Plain, Role::Separator},
    {"HelpInstructions", "Orvella Manual", "Cmd+?", false, "", -1, K::Plain, Role::Command},
    {"HelpOVScriptingManual", "Orvella Scripting Manual", "", true, "", -1, K::Plain, Role::Command},
    {"HelpShowSupportFolder", "Show Support Folder", "", true, "", -1, K::Plain, Role::Command},
    {"AppleAbout", "About Orvella...", "", false, "", -1, K::About, Role::Command},
};

// Letters the desktop's own menus use where the first free word start would be another: Save
// &As, Cu&t, &Copy, Select &All, &Quit. The rest are chosen in menu order.
const std::pair<const char *, char> conventionalMnemonics[] = {
    {"FileSaveAs", 'A'},  {"FileQuit", 'Q'},      {"EditCut", 't'},       {"EditCopy", 'C'},
    {"EditPaste", 'P'},   {"EditSelectAll", 'A'}, {"EditUndo", 'U'},      {"EditRedo", 'R'},      {"FileClose", 'C'},
    {"FilePrint", 'P'},   {"HelpInstructions", 'M'}, {"AppleAbout", 'A'},
};

} // namespace

// Gives the bar in use, creating it on first need. The cast fails both when no bar is set and when
// the bar is of another class; in either case install puts a new Menu in its place.
std::shared_ptr<Menu> Menu::get()
{
    if (auto bar = std::dynamic_pointer_cast<Menu>(Menus::applicationMenuBar()))
        return bar;
    return install();
}

// Builds a new bar each time it is called and replaces the current one, so pointers to items of an
// earlier bar no longer refer to what is installed. Code that just wants the bar should call get.
std::shared_ptr<Menu> Menu::install()
{
    auto bar = std::make_shared<Menu>();
    // The bar is complete by now, since make_shared has run the constructor. The application's bar
    // and the global windowMenuBar are set together so that both refer to the same object.
    Menus::setApplicationMenuBar(bar);
    GlobalsModule::windowMenuBar = bar;
    return bar;
}

Menu::Menu()
{
    // The order of these calls is the order of the menus on the bar, from File to Help. Each is
    // called once: a second call would append another title with the same name.
    Untitled1();
    Untitled2();
    Untitled3();
    Untitled4();
    Untitled5();
    Untitled6();
    Untitled7();
    // These letters go in before Mnemonics::assign, which chooses for the remaining items. A
    // letter may recur in different menus, as A does for Save As, Select All and About, but within
    // a menu the table gives each letter once. A name that finds no item is skipped without
    // notice.
    for (const auto &[name, letter] : conventionalMnemonics)
        if (auto item = Lookup(QString::fromLatin1(name)))
            item->setMnemonic(QChar::fromLatin1(letter));
    // Needs the finished tree and the fixed letters from the loop above, so it can come neither
    // before the menus nor before that loop.
    Mnemonics::assign(*this);
    // F1 opens the manual, as on other desktops; the menu keeps showing Ctrl+?.
    if (auto manual = Lookup(QStringLiteral("HelpInstructions")))
        manual->setAlternateShortcut(QStringLiteral("F1"));
    // Ctrl+Y redoes too, as in the writers' other editors.
    if (auto redo = Lookup(QStringLiteral("EditRedo")))
        redo->setAlternateShortcut(QStringLiteral("Cmd+Y"));
    // F11 is the desktop's key for full screen, beside the menu's own.
    if (auto fullScreen = Lookup(QStringLiteral("WindowFullScreen")))
        fullScreen->setAlternateShortcut(QStringLiteral("F11"));
}

// The first argument is the title item's name and the second its visible text. Title names share
// the UntitledMenu numbering with the separators, and no number is used twice, so a new title or
// separator should take a free one.
void Menu::Untitled1() { buildMenu(*this, "UntitledMenu24", "File", fileRows); }
void Menu::Untitled2() { buildMenu(*this, "UntitledMenu16", "Edit", editRows); }
// Here name and visible text are the same word, but only the name serves to find the title item
// again.
void Menu::Untitled3() { buildMenu(*this, "Type", "Type", typeRows); }
void Menu::Untitled4() { buildMenu(*this, "UntitledMenu12", "Section Tools", sectionToolsRows); }
void Menu::Untitled5() { buildMenu(*this, "Utilities", "Utilities", utilitiesRows); }
void Menu::Untitled6() { buildMenu(*this, "UntitledMenu2", "Window", windowRows); }
void Menu::Untitled7() { buildMenu(*this, "UntitledMenu0", "Help", helpRows); }

