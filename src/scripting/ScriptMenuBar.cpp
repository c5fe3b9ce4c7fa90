/*
 * Builds the script editor's menu bar from tables of rows. The constructor runs the three Untitled
 * methods, which append the File, Edit and Settings menus in that order; each goes through
 * appendMenu and appendRows, and both make their items with makeItem. Some rows are found again by
 * place or by name to hang submenus on, so the tables and these methods must change together.
 */
#include "src/scripting/ScriptMenuBar.h"

#include "platform/ui/menus/MenuItem.h"
#include "platform/ui/menus/Menus.h"
#include "platform/ui/menus/Mnemonics.h"

namespace {

// A plain aggregate, so most rows can leave out the last two fields. An index of -1 means that
// makeItem sets none.
struct Row {
    const char *name;
    const char *text;
    const char *shortcut;
    bool autoEnable = true;
    int index = -1;
};

// A menu title as written with "&" before its access letter: the letter becomes the item's
// mnemonic and the "&" goes; "&&" stays, the item shows it as one "&".
void setTitle(MenuItem &item, const QString &written)
{
    QString shown;
    for (int i = 0; i < written.size(); ++i) {
        if (written[i] == QLatin1Char('&') && i + 1 < written.size()) {
            if (written[i + 1] == QLatin1Char('&')) {
                shown += QStringLiteral("&&");
                ++i;
                continue;
            }
            // Only the first marked letter becomes the mnemonic; later single "&" are just
            // dropped. "Cu&t" gives the mnemonic "t" and, as the letter itself is added on the
            // next turn, the text "Cut". An "&" at the very end has no letter after it and stays.
            if (item.Mnemonic().isNull())
                item.setMnemonic(written[i + 1]);
            continue;
        }
        shown += written[i];
    }
    item.setText(shown);
}

std::shared_ptr<MenuItem> makeItem(const Row &row)
{
    auto item = std::make_shared<MenuItem>();
    item->setName(QString::fromLatin1(row.name));
    setTitle(*item, QString::fromUtf8(row.text));
    item->setKeyboardShortcut(QString::fromLatin1(row.shortcut));
    item->setAutoEnable(row.autoEnable);
    if (row.index >= 0)
        item->setIndex(row.index);
    return item;
}

// The table's length comes from its type, so a row can be added without a count to update. The
// last item is returned for Untitled1, which needs it as a parent.
template <std::size_t N>
std::shared_ptr<MenuItem> appendRows(MenuItem &menu, const Row (&rows)[N])
{
    std::shared_ptr<MenuItem> last;
    for (const Row &row : rows) {
        last = makeItem(row);
        menu.Append(last);
    }
    return last;
}

std::shared_ptr<MenuItem> appendMenu(MenuBar &bar, const char *name, const char *text)
{
    auto menu = makeItem({name, text, ""});
    bar.Append(menu);
    return menu;
}

const Row fileRows[] = {
    {"FileNewWindow", "New Script", "Cmd+N"}, {"FileOpenFile", "Open Script...", "Cmd+O"},
    {"FileClose", "Close", "Cmd+W"},          {"UntitledSeparator", "-", ""},
    {"FileSave", "Save...", "Cmd+S"},         {"FileSaveAs", "Save As...", "Cmd+Shift+S"},
};

// EditFind must stay the last row, because Untitled1 puts findRows under the item that appendRows
// returns. Undo and Redo are the only rows in these tables with autoEnable off.
const Row editRows[] = {
    {"EditUndo", "&Undo", "Cmd+Z", false},
    {"EditRedo", "Redo", "Cmd+Shift+Z", false},
    {"UntitledMenu1", "-", ""},
    {"EditCut", "Cu&t", "Cmd+X"},
    {"EditCopy", "&Copy", "Cmd+C"},
    {"EditPaste", "&Paste", "Cmd+V"},
    {"EditClear", "Clear", ""},
    {"UntitledMenu0", "-", ""},
    {"EditSelectAll", "Select &All", "Cmd+A"},
    {"UntitledSeparator2", "-", ""},
    {"EditComment", "Comment", "Cmd+'"},
    {"EditIndentLeft", "Indent Left", "Cmd+["},
    {"EditIndentRight", "Indent Right", "Cmd+]"},
    {"UntitledSeparator0", "-", ""},
    {"EditFind", "Find", ""},
};

const Row findRows[] = {
    {"FindFind", "Find...", "Cmd+F"},
    {"FindFindNext", "Find Next", "Cmd+G"},
    {"FindReplace", "Replace", "Cmd+="},
    {"FindReplaceFindNext", "Replace && Find Next", "Cmd+Shift+="},
};

// Untitled2 looks up SettingsFont and SettingsTextSize by these names and uses the results at
// once, so a new name here must be changed there too.
const Row settingsRows[] = {
    {"SettingsFont", "Font", ""},
    {"SettingsTextSize", "Text Size", ""},
    {"UntitledSeparator3", "-", ""},
    {"SettingsCurrentLineHighlight", "Current Line Highlight", ""},
    {"SettingsAlternateLineHighlight", "Alternate Line Highlight", ""},
    {"SettingsShowInvisibles", "Show Invisibles", ""},
};

// The sizes share one name and are told apart by index, 0 to 5 in the order shown ("18" is 4).
// autoEnable is written out only because index comes after it.
const Row textSizeRows[] = {
    {"ScriptTextSize", "10", "", true, 0}, {"ScriptTextSize", "12", "", true, 1},
    {"ScriptTextSize", "14", "", true, 2}, {"ScriptTextSize", "16", "", true, 3},
    {"ScriptTextSize", "18", "", true, 4}, {"ScriptTextSize", "24", "", true, 5},
};

} // namespace

ScriptMenuBar::ScriptMenuBar()
{
    Untitled0();
    Untitled1();
    Untitled2();
    // Comes last, when all menus and their items are on the bar.
    Mnemonics::assign(*this);
}

std::shared_ptr<ScriptMenuBar> ScriptMenuBar::shared()
{
    // Built at the first call; the static pointer then keeps the one bar alive even when no caller
    // holds it.
    static std::shared_ptr<ScriptMenuBar> bar = std::make_shared<ScriptMenuBar>();
    return bar;
}

void ScriptMenuBar::Untitled0()
{
    std::shared_ptr<MenuItem> file = appendMenu(*this, "FileMenu", "&File");
    appendRows(*file, fileRows);
    // Quit is the application's command; the script editor offers it as every window does.
    file->Append(makeItem({"UntitledSeparator4", "-", ""}));
    // Quit has a class of its own, which makeItem cannot make, so it is built by hand and not from
    // a row.
    auto quit = std::make_shared<QuitMenuItem>(QStringLiteral("FileQuit"), QStringLiteral("Quit"), QStringLiteral("Cmd+Q"));
    quit->setAutoEnable(true);
    file->Append(quit);
}

void ScriptMenuBar::Untitled1()
{
    // find is the EditFind item, the last of editRows, so the find commands become its submenu and
    // not further rows of the Edit menu.
    std::shared_ptr<MenuItem> find = appendRows(*appendMenu(*this, "EditMenu", "&Edit"), editRows);
    appendRows(*find, findRows);
}

void ScriptMenuBar::Untitled2()
{
    std::shared_ptr<MenuItem> menu = appendMenu(*this, "SettingsMenu", "Settings");
    appendRows(*menu, settingsRows);
    auto font = std::make_shared<ScriptFontMenuItem>();
    font->setName(QStringLiteral("ScriptFontMenuItem"));
    font->setText(QStringLiteral("Font"));
    font->setAutoEnable(true);
    font->setIndex(0);
    // Possible only after settingsRows is appended, since Child searches the items already in the
    // menu.
    menu->Child(QStringLiteral("SettingsFont"))->Append(font);
    appendRows(*menu->Child(QStringLiteral("SettingsTextSize")), textSizeRows);
}

bool ScriptFontMenuItem::Constructor()
{
    if (!owner)
        owner = Menus::applicationMenuBar();
    setName(QStringLiteral("ScriptFontMenuItem"));
    setAutoEnable(true);
    setIndex(0);
    setText(QStringLiteral("Font"));
    setKeyboardShortcut(QString());
    // Gives false without any bar to install into, otherwise what InstallClone answers.
    // shared_from_this needs the item to be held by a shared_ptr already, as make sees to.
    return owner && owner->InstallClone(shared_from_this());
}

std::shared_ptr<ScriptFontMenuItem> ScriptFontMenuItem::make(std::shared_ptr<MenuBar> bar)
{
    auto item = std::make_shared<ScriptFontMenuItem>();
    // _Install gets the bar before Constructor runs, because Constructor reads owner and turns to
    // the application's menu bar when it is empty. The item is returned whatever Constructor
    // answers.
    item->_Install(std::move(bar));
    item->Constructor();
    return item;
}
