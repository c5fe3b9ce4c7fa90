#pragma once

#include "platform/core/Dictionary.h"
#include "platform/files/FolderItem.h"
#include "platform/ui/Window.h"

#include <QSet>

#include <optional>

class CodeEditField;

// The editor of one user script: its code field TestField, the file it came from (document;
// none for a script never saved) and the compile errors of its last run (errorList, line index
// to error number; none before the first run).
class ScriptWindow : public Window {
public:
    ScriptWindow();
    ~ScriptWindow() override;

    CodeEditField *TestField = nullptr;
    std::optional<FolderItem> document;
    std::optional<Dictionary<int, int>> errorList;
    // The lines that carry the error icon in the gutter.
    QSet<int> errorIcons;

    // Marks a compile error on line (from 0): stored in errorList (made when none), the line
    // selected and given the error icon. A line outside the text only beeps.
    void markCompileError(int line, int errorNumber);
    // Empties errorList and removes the line icons, as before a run.
    void clearCompileErrors();
};

namespace scriptModule {
// The script editor windows, front to back.
QList<ScriptWindow *> scriptWindows();
// The front-most script editor window, or none.
ScriptWindow *frontmostWindow();
} // namespace scriptModule
