#include "src/scripting/ScriptWindow.h"

#include "src/code_editor_control/CodeEditField.h"

#include "platform/ui/WindowList.h"

ScriptWindow::ScriptWindow()
{
    applyLayout({.Title = QStringLiteral("Untitled Script"), .Width = 600, .Height = 500, .MinWidth = 300,
                 .MinHeight = 200, .Visible = false});
    TestField = add<CodeEditField>({.Name = QStringLiteral("TestField"), .Left = 0, .Top = 22, .Width = 585,
                                    .Height = 418, .LockLeft = true, .LockTop = true, .LockRight = true,
                                    .LockBottom = true});
}

ScriptWindow::~ScriptWindow() = default;

void ScriptWindow::markCompileError(int line, int errorNumber)
{
    if (!errorList)
        errorList.emplace();
    errorList->setValue(line, errorNumber);
    TestField->SelectLine(line, true);
    if (line >= 0 && line < TestField->Lines().Count())
        errorIcons.insert(line);
}

void ScriptWindow::clearCompileErrors()
{
    errorList.emplace();
    errorIcons.clear();
    TestField->InvalidateAllLines();
}

namespace scriptModule {

QList<ScriptWindow *> scriptWindows()
{
    QList<ScriptWindow *> found;
    for (Window *w : WindowList::all())
        if (auto *editor = dynamic_cast<ScriptWindow *>(w); editor && !editor->isClosed())
            found.append(editor);
    return found;
}

ScriptWindow *frontmostWindow()
{
    const QList<ScriptWindow *> all = scriptWindows();
    return all.isEmpty() ? nullptr : all.first();
}

} // namespace scriptModule
