#pragma once

#include "platform/core/Dictionary.h"
#include "platform/files/FolderItem.h"
#include "platform/ui/Window.h"

#include <QSet>

#include <memory>
#include <optional>

class CodeEditField;
class PushButton;

// The editor of one user script: its code field TestField, the file it came from (document;
// none for a script never saved) and the compile errors of its last run (errorList, line index
// to error number; none before the first run).
class ScriptWindow : public Window {
public:
    ScriptWindow();
    ~ScriptWindow() override;

    CodeEditField *TestField = nullptr;
    PushButton *runScriptButton = nullptr;
    std::optional<FolderItem> document;
    std::optional<Dictionary<int, int>> errorList;
    // The lines that carry the error icon in the gutter.
    QSet<int> errorIcons;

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
    // written, a cancelled dialog included, so a close that asked to save stays open then.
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
};

// The words the editor completes: the language's keywords, then the script interface's calls.
extern const QString kCompletionVocabulary;
class WordTrie;
// The completion tree of the vocabulary (a word given twice is stored once).
std::shared_ptr<WordTrie> completionWords();

// The template insertDefaultTemplate fills in: eleven lines, each ended by a carriage return.
extern const QString kScriptTemplate;

namespace scriptModule {
// The script editor windows, front to back.
QList<ScriptWindow *> scriptWindows();
// The front-most script editor window, or none.
ScriptWindow *frontmostWindow();
// Shows the script file in an editor: the window that already has it, or a new one with the
// file's text decoded as its bytes say. Always true.
bool openTheFile(const FolderItem &file);
// A new untitled editor, "Untitled Script <n>.ovs", holding the template.
ScriptWindow *NewDocument();
// A window width for the text: its widest line in the editor font plus 75, kept within the screen.
int calcWidestLine(const QString &text);
// The width rule alone, for a measured widest line and a usable screen width.
int widthForLine(int widestLine, int usableScreenWidth);
// Applies the display settings to every open editor.
void refreshAllWindows();
} // namespace scriptModule
