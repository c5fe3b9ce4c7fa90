#include "src/scripting/ScriptWindow.h"

#include "src/code_editor_control/CodeEditField.h"
#include "src/code_editor_engine/completion/WordTrie.h"
#include "src/scripting/ScriptEditing.h"
#include "src/scripting/ScriptEncoding.h"
#include "src/scripting/ScriptFiles.h"
#include "src/scripting/scriptModule.h"

#include "platform/core/Date.h"
#include "platform/core/Strings.h"
#include "platform/files/BinaryStream.h"
#include "platform/files/FileType.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/system/UserName.h"
#include "platform/ui/PushButton.h"
#include "platform/ui/dialogs/FileDialogs.h"
#include "platform/ui/dialogs/MessageDialog.h"
#include "platform/ui/Screen.h"

#include "platform/ui/WindowList.h"

#include <QFile>

ScriptWindow::ScriptWindow()
{
    applyLayout({.Title = QStringLiteral("Untitled Script"), .Width = 600, .Height = 500, .MinWidth = 300,
                 .MinHeight = 200, .Visible = false});
    TestField = add<CodeEditField>({.Name = QStringLiteral("TestField"), .Left = 0, .Top = 22, .Width = 585,
                                    .Height = 418, .LockLeft = true, .LockTop = true, .LockRight = true,
                                    .LockBottom = true});
    runScriptButton = add<PushButton>({.Name = QStringLiteral("runScriptButton"), .Left = 490, .Top = 458,
                                       .Width = 100, .Height = 20, .LockRight = true, .LockBottom = true});
    runScriptButton->setCaption(QStringLiteral("Run Script"));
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

const QString kCompletionVocabulary = QStringLiteral(
    "loop array boolean module byref byval call next case nil catch not class object color const private declare "
    "protected dim public raise double redim downto return else return elseif select end self exception single exit "
    "static false step finally string function then handles true implements until wend inherits while integer "
    "assigns extends paramarray appendText askSaveFile contains deleteAllSections deleteSection duplicateSection "
    "findAndReplace getClipboard getSectionList getSectionText getSelectedText isNumber joinSections joinArray "
    "newDocument newSection pad rearrangeSections renameSection returnChar setClipboard setSectionText splitString "
    "switchToSection tabChar today typeText");

std::shared_ptr<WordTrie> completionWords()
{
    auto trie = std::make_shared<WordTrie>();
    for (const QString &word : kCompletionVocabulary.split(QLatin1Char(' ')))
        trie->addKey(word, QVariant());
    return trie;
}

const QString kScriptTemplate = QStringLiteral(
    "// OVScript API=\"1.0\"\r//\r// Script Name\r// Version 1.0 - *today*\r// Copyright *year* by *author*\r"
    "// \r// Description:\r// \r// \r// \r\r");

QString ScriptWindow::returnUserName() { return UserName(); }

QString ScriptWindow::insertDefaultTemplate()
{
    const Date now = Date::now();
    return QString(kScriptTemplate)
        .replace(QLatin1String("*author*"), returnUserName())
        .replace(QLatin1String("*today*"), now.ShortDate())
        .replace(QLatin1String("*year*"), QString::number(now.Year()));
}

bool ScriptWindow::save()
{
    if (!document)
        return saveAs();
    if (!TestField->Save(*document))
        return false;
    errorIcons.clear();
    SetWindowModified(TestField->IsDirty());
    return true;
}

bool ScriptWindow::saveAs()
{
    const FolderItem file = GetSaveFolderItem(ovsFileTypes::Text().Name(), Title());
    if (file.isNull() || !TestField->Save(file))
        return false;
    SetWindowModified(TestField->IsDirty());
    document = file;
    setTitle(file.Name());
    return true;
}

void ScriptWindow::SetWindowModified(bool modified) { setModified(modified); }

bool ScriptWindow::Event_CancelClose(bool)
{
    if (!TestField->IsDirty())
        return false;
    MessageDialog d;
    d.setIcon(MessageDialog::GraphicCaution);
    d.setMessage(QStringLiteral("Do you want to save changes to this document before closing?"));
    d.setExplanation(QStringLiteral("If you don't save, your changes will be lost."));
    d.ActionButton().setCaption(QStringLiteral("Save"));
    d.AlternateActionButton().setCaption(QStringLiteral("Don't Save"));
    d.AlternateActionButton().setVisible(true);
    d.CancelButton().setVisible(true);
    MessageDialogButton *pressed = d.ShowModalWithin(*this);
    if (pressed == &d.ActionButton())
        return !save();
    return pressed != &d.AlternateActionButton();
}

void ScriptWindow::EditComment()
{
    ScriptEditing::toggleComment(*TestField);
    SetWindowModified(TestField->IsDirty());
}

QString ScriptWindow::commentMenuText() const { return ScriptEditing::commentMenuText(*TestField); }

void ScriptWindow::indentLeftOrRight(bool left)
{
    const int top = TestField->ScrollPosition();
    ScriptEditing::indentLeftOrRight(*TestField, left);
    TestField->setScrollPosition(top);
    SetWindowModified(TestField->IsDirty());
}

namespace scriptModule {

bool openTheFile(const FolderItem &file)
{
    if (file.isNull())
        return true;
    for (ScriptWindow *editor : scriptWindows()) {
        if (editor->document && editor->document->NativePath() == file.NativePath()) {
            editor->Show();
            return true;
        }
    }
    QFile in(file.NativePath());
    if (file.Directory() || !in.open(QIODevice::ReadOnly))
        return true;
    const QByteArray bytes = in.readAll();
    in.close();
    auto *editor = newWindow<ScriptWindow>();
    editor->document = file;
    editor->setTitle(file.Name());
    editor->TestField->setText(ScriptEncoding::decodeScript(bytes));
    editor->TestField->ClearDirtyLines();
    if (ScriptFiles::isLibrary(file))
        editor->runScriptButton->setEnabled(false);
    editor->setWidth(calcWidestLine(editor->TestField->Text()));
    editor->Show();
    return true;
}

ScriptWindow *NewDocument()
{
    auto *editor = newWindow<ScriptWindow>();
    ++untitledWindowCount;
    editor->setTitle(QStringLiteral("Untitled Script %1.ovs").arg(untitledWindowCount));
    editor->TestField->setText(editor->insertDefaultTemplate());
    editor->Show();
    return editor;
}

int widthForLine(int widestLine, int usableScreenWidth)
{
    const int width = widestLine + 75;
    return width > usableScreenWidth - 50 ? usableScreenWidth - 100 : width;
}

int calcWidestLine(const QString &text)
{
    Picture scratch(8, 8);
    Graphics *g = scratch.Graphics();
    g->setTextFont(fontName);
    g->setTextSize(fontSize);
    int widest = 0;
    for (const QString &line : text.split(EndOfLine))
        widest = std::max(widest, int(g->StringWidth(line)));
    return widthForLine(widest, Screen(0).AvailableWidth());
}

void refreshAllWindows()
{
    for (ScriptWindow *editor : scriptWindows()) {
        editor->TestField->setDisplayInvisibleCharacters(showInvisibles);
        editor->TestField->setTextFont(fontName);
        editor->TestField->setTextSize(fontSize);
        editor->TestField->InvalidateAllLines();
        editor->TestField->Redraw(false);
    }
}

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
