#pragma once

#include "platform/core/Color.h"
#include "platform/core/Dictionary.h"
#include "platform/files/FolderItem.h"
#include "platform/ui/Window.h"

#include <memory>
#include <optional>

class BevelButton;
class CodeEditField;
class Graphics;
class Picture;
class ScrollBar;
class SimpleEditFieldControls;
class WordTrie;
struct AutocompleteOptions;
struct DocumentSymbol;

// The editor of one user script: its code field TestField under the symbol bar fieldInfo, the
// file it came from (document; none for a script never saved) and the compile errors of its last
// run (errorList, line index to error number; none before the first run). It shows the shared
// script menu bar.
class ScriptWindow : public Window {
public:
    ScriptWindow();
    ~ScriptWindow() override;

    SimpleEditFieldControls *fieldInfo = nullptr;
    ScrollBar *verticalSB = nullptr;
    ScrollBar *horizontalSB = nullptr;
    CodeEditField *TestField = nullptr;
    BevelButton *runScriptButton = nullptr;

    // The completion words, built when the code field opens.
    std::shared_ptr<WordTrie> MyAutocomplete;
    // The line (from 1) of the selection start at the last selection change.
    int lastLine = 0;
    std::optional<FolderItem> document;
    // The script was read with CR or CR LF line ends, which it keeps; every other script is
    // written with LF.
    bool keepsLineEnds = false;
    std::optional<Dictionary<int, int>> errorList;

    // The picture a line with a compile error carries in the gutter.
    static std::shared_ptr<Picture> errorIcon();

    // Marks a compile error on line (from 0): stored in errorList (made when none), the line
    // selected and given the error icon. A line outside the text only beeps.
    void markCompileError(int line, int errorNumber);
    // Empties errorList and removes the line icons, as before a run.
    void clearCompileErrors();

    // The text of a new script: the header, then the name, version, copyright and description
    // lines, "*author*", "*today*" and "*year*" filled in that order.
    QString insertDefaultTemplate();

    // Saving, through a replacing file, as UTF-8 without a byte-order mark. save writes to
    // document, or asks through saveAs when there is none; both answer false when nothing was
    // written, a cancelled dialog included, so a close that asked to save stays open then. A
    // write that fails keeps the old file and says why in a message that names the script.
    bool save();
    bool saveAs();
    // The modified mark follows the code field.
    void SetWindowModified(bool modified);
    // The question when the script changed: "Save", "Don't Save" or Cancel.
    bool Event_CancelClose(bool appQuitting) override;
    // The Comment menu item's handler and text, and Indent Right/Left.
    void EditComment();
    QString commentMenuText() const;
    void indentLeftOrRight(bool left);
    static QString returnUserName();
    // The first of the ";"-separated names, as written, that is an installed font; else "System".
    static QString pickAvailableFont(const QString &names);

    // The code field's events.
    void TestField_Open();
    std::optional<AutocompleteOptions> TestField_AutocompleteOptionsForPrefix(const QString &prefix);
    bool TestField_ShouldTriggerAutocomplete(const QString &key, bool optionsExist);
    void TestField_SelChanged(int line, int column, int length);
    void TestField_HighlightingComplete();
    void TestField_TextChanged();
    bool TestField_UseBackgroundColorForLine(int line, Color &colour);
    void TestField_PaintBelowLine(int line, Graphics &g, int x, int y, int width, int height);
    // A click in the gutter of line (from 0): the error text of a line the last run marked.
    void TestField_GutterClicked(int line, int x, int y);
    // The pointer over the field: the description of the script command under it, or nothing.
    void TestField_MouseMove(int x, int y);
    void TestField_EnableMenuItems();
    void verticalSB_ValueChanged();
    void horizontalSB_ValueChanged();
    std::optional<Dictionary<QString, DocumentSymbol>> fieldInfo_GetSymbols();
    void fieldInfo_SymbolSelected(const DocumentSymbol &symbol);
    // Runs the field's text against the front document, marking compile errors here.
    void runScriptButton_Action();

    void Event_Open() override;
    void Event_EnableMenuItems() override;

private:
    void addMenuHandlers();
    QByteArray fileBytes() const;
    bool writeTo(const FolderItem &file);
};

// The words the editor completes: the language's keywords, then the script interface's calls.
extern const QString kCompletionVocabulary;
// The completion tree of the vocabulary (a word given twice is stored once).
std::shared_ptr<WordTrie> completionWords();

// The template insertDefaultTemplate fills in: eleven lines, each ended by a line feed.
extern const QString kScriptTemplate;

namespace scriptModule {
// The script editor windows, front to back.
QList<ScriptWindow *> scriptWindows();
// The front-most script editor window, or none.
ScriptWindow *frontmostWindow();
// Shows the script file in an editor: the window that already has it, or a new one with the
// file's text decoded as its bytes say, as wide as a new editor or as its widest line needs. A
// file that is no regular file or larger than a script can be is refused with a message naming
// it; a missing one is ignored. Always true.
bool openTheFile(const FolderItem &file);
// A new untitled editor, "Untitled Script <n>.ovs", holding the template, the caret at the end of
// the line after the header.
ScriptWindow *NewDocument();
// The first installed font of the preferred ones and size 14 where none is set yet.
void chooseDefaultFont();
// A window width for the text: its widest line in the editor font plus 75, kept within the screen.
int calcWidestLine(CodeEditField &field);
// The width rule alone, for a measured widest line and a usable screen width.
int widthForLine(int widestLine, int usableScreenWidth);
// Applies the display settings to every open editor.
void refreshAllWindows();
} // namespace scriptModule
