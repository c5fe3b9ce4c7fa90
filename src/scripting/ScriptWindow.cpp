/*
 * Builds the script editor window and connects its code field, symbol bar, scroll bars, Run Script
 * button and menu items to the methods that answer them. Text comes in through openTheFile or
 * NewDocument, which make a window, fill its TestField and only then show it; it goes out through
 * save or saveAs, which pass fileBytes to writeTo. Compile errors are kept in errorList by line
 * and shown as gutter icons, whose text appears on a click. Font, size and highlighting live in
 * scriptModule and are shared by the open editors, so a menu item changes the shared value and
 * refreshAllWindows then hands it to each field.
 */
#include "src/scripting/ScriptWindow.h"

#include "src/code_editor_control/CodeEditField.h"
#include "src/code_editor_control/CodeEditFindWindow.h"
#include "src/code_editor_control/SymbolBar.h"
#include "src/code_editor_engine/syntax/HighlightDefinition.h"
#include "src/code_editor_engine/completion/WordTrie.h"
#include "src/scripting/ScriptEditing.h"
#include "src/scripting/ScriptEncoding.h"
#include "src/scripting/ScriptFiles.h"
#include "src/scripting/ScriptMenuBar.h"
#include "src/scripting/ovsClass.h"
#include "src/scripting/scriptModule.h"
#include "src/shared/FileUtils.h"
#include "src/shared/ResourceText.h"

#include "platform/core/Date.h"
#include "platform/core/Strings.h"
#include "platform/files/AtomicSave.h"
#include "platform/files/BinaryStream.h"
#include "platform/files/FileCheck.h"
#include "platform/files/FileType.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/system/UserName.h"
#include "platform/graphics/InstalledFonts.h"
#include "platform/ui/BevelButton.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/menus/Menus.h"
#include "platform/ui/dialogs/FileDialogs.h"
#include "platform/ui/dialogs/MessageDialog.h"
#include "platform/ui/Screen.h"

#include "platform/ui/WindowList.h"

#include <QFile>

namespace {
// The script language's syntax definition ("OVScriptdefinition").
constexpr int kSyntaxDefinitionResource = 1008;
} // namespace

ScriptWindow::ScriptWindow()
{
    // The window starts hidden so that openTheFile and NewDocument can set the title, text and
    // width before the user sees it. The title given here is a placeholder that both of them
    // replace.
    applyLayout({.Title = QStringLiteral("Untitled Script 1.ovs"), .Width = 663, .Height = 600, .Visible = false});
    Menus::setWindowMenuBar(*this, ScriptMenuBar::shared());
    fieldInfo = add<SimpleEditFieldControls>({.Name = QStringLiteral("fieldInfo"), .Left = 0, .Top = 0, .Width = 548,
                                              .Height = 18, .LockLeft = true, .LockTop = true, .LockRight = true});
    verticalSB = add<ScrollBar>({.Name = QStringLiteral("verticalSB"), .Left = 647, .Top = 0, .Width = 16,
                                 .Height = 585, .LockTop = true, .LockRight = true, .LockBottom = true});
    horizontalSB = add<ScrollBar>({.Name = QStringLiteral("horizontalSB"), .Left = 0, .Top = 584, .Width = 647,
                                   .Height = 16, .LockLeft = true, .LockRight = true, .LockBottom = true});
    // The field is locked on all four sides and so takes up the window's growth. It ends at 16 +
    // 568 = 584, where horizontalSB begins, and at 647 across, where verticalSB begins; a change
    // to one of these frames has to be carried over to its neighbours.
    TestField = add<CodeEditField>({.Name = QStringLiteral("TestField"), .Left = 0, .Top = 16, .Width = 647,
                                    .Height = 568, .LockLeft = true, .LockTop = true, .LockRight = true,
                                    .LockBottom = true});
    // The right edge, 547 + 100 = 647, meets the vertical scroll bar. Only the top and right are
    // locked, so the button keeps its size and follows the right edge while fieldInfo stretches
    // beside it.
    runScriptButton = add<BevelButton>({.Name = QStringLiteral("runScriptButton"), .Left = 547, .Top = -1,
                                        .Width = 100, .Height = 18, .LockTop = true, .LockRight = true});
    runScriptButton->setCaption(QStringLiteral("Run Script"));
    runScriptButton->setTextFont(QStringLiteral("SmallSystem"));

    // The layout's settings of the field; its opening sets the rest.
    TestField->HighlightMatchingBracketsMode = 0;
    TestField->BracketHighlightColor = Color(0xFF, 0xFF, 0x00);
    TestField->ClearHighlightedRangesOnTextChange = true;
    TestField->setDirtyLinesColor(Color(0xFF, 0x99, 0x99));
    TestField->setDisplayLineNumbers(true);
    TestField->setLineNumbersColor(Color(0x88, 0x88, 0x88));
    TestField->setLineNumbersTextFont(QStringLiteral("System"));
    TestField->setLineNumbersTextSize(9);
    TestField->setBorder(true);
    TestField->setBorderColor(Color(0x88, 0x88, 0x88));
    TestField->setBackColor(Color(0xFF, 0xFF, 0xFF));
    TestField->setTextColor(Color(0, 0, 0));
    TestField->setCaretColor(Color(0, 0, 0));
    TestField->setTextSelectionColor(Color(0, 0, 0));
    TestField->setGutterBackgroundColor(Color(0xEE, 0xEE, 0xEE));
    TestField->setGutterSeparationLineColor(Color(0x88, 0x88, 0x88));

    // These handlers capture the bare window pointer, so they may run only while the window
    // exists. They are set after all the controls have been made because several of them reach
    // across to fieldInfo or the scroll bars.
    TestField->Open = [this] { TestField_Open(); };
    TestField->AutocompleteOptionsForPrefix = [this](const QString &prefix) {
        return TestField_AutocompleteOptionsForPrefix(prefix);
    };
    TestField->ShouldTriggerAutocomplete = [this](const QString &key, bool optionsExist) {
        return TestField_ShouldTriggerAutocomplete(key, optionsExist);
    };
    TestField->SelChanged = [this](int line, int column, int length) { TestField_SelChanged(line, column, length); };
    TestField->HighlightingComplete = [this] { TestField_HighlightingComplete(); };
    TestField->TextChanged = [this] { TestField_TextChanged(); };
    TestField->UseBackgroundColorForLine = [this](int line, Color &colour) {
        return TestField_UseBackgroundColorForLine(line, colour);
    };
    TestField->PaintBelowLine = [this](int line, Graphics &g, int x, int y, int width, int height) {
        TestField_PaintBelowLine(line, g, x, y, width, height);
    };
    TestField->MouseMove = [this](int x, int y) { TestField_MouseMove(x, y); };
    TestField->GutterClicked = [this](int line, int x, int y) { TestField_GutterClicked(line, x, y); };
    TestField->EnableMenuItems = [this] { TestField_EnableMenuItems(); };
    ON_EVENT(verticalSB, ValueChanged);
    ON_EVENT(horizontalSB, ValueChanged);
    fieldInfo->GetSymbols = [this] { return fieldInfo_GetSymbols(); };
    fieldInfo->SymbolSelected = [this](const DocumentSymbol &symbol) { fieldInfo_SymbolSelected(symbol); };
    ON_EVENT(runScriptButton, Action);
    addMenuHandlers();
}

ScriptWindow::~ScriptWindow() = default;

// Draws the icon on the first call and hands out the same picture afterwards, so the marked lines
// of all editors share one object and a change to it would show on each of them. It is a red disc
// with a white exclamation mark: column 5 is the middle of the 11 pixels, with the stroke on rows
// 2 to 6 and the dot on row 8.
std::shared_ptr<Picture> ScriptWindow::errorIcon()
{
    static const std::shared_ptr<Picture> icon = [] {
        auto p = std::make_shared<Picture>(11, 11);
        Graphics *g = p->Graphics();
        g->setForeColor(Color(0xD0, 0x20, 0x20));
        g->FillOval(0, 0, 11, 11);
        g->setForeColor(Color(0xFF, 0xFF, 0xFF));
        g->FillRect(5, 2, 1, 5);
        g->FillRect(5, 8, 1, 1);
        return p;
    }();
    return icon;
}

void ScriptWindow::markCompileError(int line, int errorNumber)
{
    // errorList is empty until the first run or the first mark, and reading through an empty
    // optional is undefined, so it is made here before use.
    if (!errorList)
        errorList.emplace();
    errorList->setValue(line, errorNumber);
    TestField->SelectLine(line, true);
    // Lines count from 0, so with 10 lines the icon goes on 0 to 9 only. The number has been
    // stored by now whether or not the line exists.
    if (line >= 0 && line < TestField->LineCount())
        TestField->setLineIcon(line, errorIcon());
}

void ScriptWindow::clearCompileErrors()
{
    // Puts an empty dictionary in place rather than resetting the optional.
    // TestField_GutterClicked treats both states alike, as a line without an error.
    errorList.emplace();
    TestField->ClearLineIcons();
    TestField->InvalidateAllLines();
}

// --- The code field's events ----------------------------------------------------------------

void ScriptWindow::TestField_Open()
{
    if (!scriptModule::ovCommandsList)
        scriptModule::loadOVCommands();
    // The first editor of a run chooses the font before its field takes it, so that it shows the
    // text as every later editor does.
    scriptModule::chooseDefaultFont();
    // Scrolling runs both ways: the field is given the bars here, and the two ValueChanged
    // handlers pass a bar's value back to the field.
    TestField->SetScrollbars(horizontalSB, verticalSB);
    MyAutocomplete = completionWords();
    // The field takes its own font, size and invisibles setting from the shared values at this
    // point. Later changes reach it only through refreshAllWindows.
    TestField->setTextFont(scriptModule::fontName);
    TestField->setTextSize(scriptModule::fontSize);
    TestField->setDisplayInvisibleCharacters(scriptModule::showInvisibles);
    TestField->setDisplayRightMarginMarker(false);
    TestField->HighlightMatchingBrackets = true;
    TestField->EnableAutocomplete = true;
    TestField->AutoIndentNewLines = true;
    TestField->setLeftMarginOffset(8);
    TestField->setTabWidth(3);
    TestField->setDisplayDirtyLines(false);
    TestField->setEnableLineFoldings(false);
    TestField->setThickInsertionPoint(true);
    auto definition = std::make_shared<HighlightDefinition>();
    // A definition that fails to load is reported, but the editor still opens and the definition
    // object is installed all the same.
    if (!definition->loadFromXml(ResourceText::text(kSyntaxDefinitionResource)))
        MsgBox(QStringLiteral("Error loading syntax definition!"));
    TestField->setSyntaxDefinition(definition);
    TestField->SetFocus();
    // Setting up the field is not an edit by the user, so its line marks are dropped before the
    // window takes its modified state from the field.
    TestField->ClearDirtyLines();
    SetWindowModified(TestField->IsDirty());
}

// Always answers with options, never with nullopt. Without a word tree the list stays empty and
// only the prefix is filled in; otherwise one lookup supplies both the matching words and their
// longest common prefix.
std::optional<AutocompleteOptions> ScriptWindow::TestField_AutocompleteOptionsForPrefix(const QString &prefix)
{
    AutocompleteOptions options;
    options.Prefix = prefix;
    if (MyAutocomplete)
        options.Options = MyAutocomplete->wordsForPrefix(prefix, options.LongestCommonPrefix);
    return options;
}

// Only Tab asks for completion, and only when there is something to offer. Holding Option turns
// this off, which leaves a way to press Tab after a word that could be completed.
bool ScriptWindow::TestField_ShouldTriggerAutocomplete(const QString &key, bool optionsExist)
{
    return key == QStringLiteral("\t") && optionsExist && !Keyboard::AsyncOptionKey();
}

void ScriptWindow::TestField_SelChanged(int line, int column, int length)
{
    QString info = QStringLiteral("%1:%2").arg(line).arg(column);
    if (length > 0)
        info += QStringLiteral(" (%1)").arg(length);
    fieldInfo->setTextSelectionInfo(info);
    // The caret's symbol is looked up only when the line changes, so moving within a line costs
    // nothing. lastLine must be updated after this test, or the test would never see a change.
    if (line != lastLine && TestField->SymbolCount() > 0)
        fieldInfo->setCurrentSymbol(TestField->CaretSymbol());
    lastLine = line;
}

void ScriptWindow::TestField_HighlightingComplete()
{
    // Clears a symbol name left in the bar once the text has no symbols any more.
    // TestField_SelChanged cannot do it, since it leaves the bar alone when the count is 0.
    if (TestField->SymbolCount() == 0)
        fieldInfo->setCurrentSymbol(std::nullopt);
}

void ScriptWindow::TestField_TextChanged() { SetWindowModified(TestField->IsDirty()); }

bool ScriptWindow::TestField_UseBackgroundColorForLine(int line, Color &colour)
{
    // The caret's line is tested first, so with both highlights on it stays grey even where the
    // alternate colour would fall. When neither applies, colour is left untouched and the answer
    // is false.
    if (scriptModule::currentLineHighlight && line == TestField->CaretLine()) {
        colour = Color(0xEE, 0xEE, 0xEE);
        return true;
    }
    if (scriptModule::alternateLineHighlight && line % 2 == 0) {
        colour = Color(0xED, 0xF3, 0xFF);
        return true;
    }
    return false;
}

void ScriptWindow::TestField_PaintBelowLine(int line, Graphics &g, int x, int y, int width, int height)
{
    if (!scriptModule::currentLineHighlight || line != TestField->CaretLine())
        return;
    // Frames the caret's line above and below, under the same condition that gives it the grey
    // background. The bottom rule lies on the line's own last pixel row: with y 40 and height 16
    // the rules are at 40 and 55.
    g.setForeColor(Color(0xCC, 0xCC, 0xCC));
    g.DrawLine(x, y + height - 1, x + width, y + height - 1);
    g.DrawLine(x, y, x + width, y);
}

void ScriptWindow::TestField_GutterClicked(int line, int, int)
{
    if (!errorList || !errorList->HasKey(line))
        return;
    const int number = errorList->Value(line);
    if (number <= 0)
        return;
    // The error texts are loaded on the first click that needs them. A number with no entry in the
    // table shows an empty text.
    if (!scriptModule::ovsErrors)
        scriptModule::loadOVSErrors();
    fieldInfo->text = scriptModule::ovsErrors->Lookup(number, QString());
    fieldInfo->Refresh();
}

void ScriptWindow::TestField_MouseMove(int x, int y)
{
    const int offset = TestField->CharPosAtXY(x, y);
    const int line = TestField->LineNumAtCharPos(offset);
    const int start = TestField->CharPosAtLineNum(line);
    // The offset counts from the start of the whole text while grabWordFast gets a single line, so
    // the line's start is subtracted: offset 120 in a line that starts at 100 is position 20.
    const QString word = ScriptEditing::grabWordFast(TestField->GetLine(line), offset - start);
    if (!scriptModule::ovCommandsList)
        scriptModule::loadOVCommands();
    // Shares fieldInfo's text with TestField_GutterClicked, so an error text shown there is
    // replaced at the next pointer move over the field. A word that is no command blanks it.
    fieldInfo->text = scriptModule::ovCommandsList->Lookup(word, QString());
    fieldInfo->Refresh();
}

void ScriptWindow::TestField_EnableMenuItems()
{
    // The menu bar is shared between editors, so the item may still carry the wording that suited
    // another window's selection and is set again from this field.
    if (auto item = ScriptMenuBar::shared()->Lookup(QStringLiteral("EditComment")))
        item->setText(commentMenuText());
}

void ScriptWindow::verticalSB_ValueChanged() { TestField->setScrollPosition(verticalSB->Value()); }

void ScriptWindow::horizontalSB_ValueChanged() { TestField->setScrollPositionX(horizontalSB->Value()); }

std::optional<Dictionary<QString, DocumentSymbol>> ScriptWindow::fieldInfo_GetSymbols() { return std::nullopt; }

void ScriptWindow::fieldInfo_SymbolSelected(const DocumentSymbol &symbol)
{
    // A symbol carries a character offset, which has to be turned into a line before that line can
    // be selected.
    TestField->SelectLine(TestField->LineNumAtCharPos(symbol.Offset), true);
}

void ScriptWindow::runScriptButton_Action()
{
    // Marks of the previous run go first, because they belong to the text as it was then and would
    // otherwise mix with the new ones. These are the same three steps as in clearCompileErrors.
    errorList.emplace();
    TestField->ClearLineIcons();
    TestField->InvalidateAllLines();
    ovsClass engine;
    engine.executeScript(TestField->Text(), Title(), true);
}

// --- The window's events and menus ----------------------------------------------------------

void ScriptWindow::Event_Open()
{
    const std::shared_ptr<ScriptMenuBar> bar = ScriptMenuBar::shared();
    const std::shared_ptr<MenuItem> fonts = bar->Lookup(QStringLiteral("SettingsFont"));
    // Filled once in a run: with fewer than five fonts installed the count alone would have
    // every new editor add them again.
    static bool fontsListed = false;
    // The font count is tested last but matters for what follows: with no fonts, Font(0) is never
    // asked for and fontsListed stays false, so a later editor tries again.
    if (fonts && fonts->Count() < 5 && !fontsListed && InstalledFonts::FontCount() > 0) {
        fontsListed = true;
        if (auto first = bar->Lookup(QStringLiteral("ScriptFontMenuItem"), 0)) {
            first->setText(InstalledFonts::Font(0));
            first->setVisible(true);
        }
        // Starts at 1 because the member already in the menu took font 0. Each new member gets the
        // next index, so the members follow the order of the installed fonts.
        for (int i = 1; i < InstalledFonts::FontCount(); ++i) {
            auto member = ScriptFontMenuItem::make(bar);
            member->setText(InstalledFonts::Font(i));
            member->setVisible(true);
        }
    }
    scriptModule::chooseDefaultFont();
}

void ScriptWindow::Event_EnableMenuItems()
{
    const std::shared_ptr<ScriptMenuBar> bar = ScriptMenuBar::shared();
    // A name the bar does not have is passed over silently. Leaving out checked keeps the item's
    // check mark as it is, which differs from passing false.
    const auto set = [&bar](const char *name, bool enabled, std::optional<bool> checked = std::nullopt) {
        if (auto item = bar->Lookup(QString::fromLatin1(name))) {
            item->setEnabled(enabled);
            if (checked)
                item->setChecked(*checked);
        }
    };
    set("EditUndo", TestField->CanUndo());
    set("EditRedo", TestField->CanRedo());
    for (const char *name : {"EditIndentLeft", "EditIndentRight", "FileSaveAs", "FileClose"})
        set(name, true);
    set("FileSave", TestField->IsDirty() || !document);
    const bool front = scriptModule::frontmostWindow() != nullptr;
    set("SettingsCurrentLineHighlight", front, scriptModule::currentLineHighlight);
    set("SettingsAlternateLineHighlight", front, scriptModule::alternateLineHighlight);
    set("SettingsShowInvisibles", front, scriptModule::showInvisibles);
    set("SettingsFont", front);
    set("SettingsTextSize", front);
    for (const auto &member : bar->LookupAll(QStringLiteral("ScriptFontMenuItem"))) {
        // Case is ignored because pickAvailableFont returns a name as its list spells it, which
        // may differ from the spelling in the font menu.
        member->setChecked(member->Text().compare(scriptModule::fontName, Qt::CaseInsensitive) == 0);
        member->setEnabled(true);
    }
    for (const auto &member : bar->LookupAll(QStringLiteral("ScriptTextSize"))) {
        // Reads the size with the same function as the ScriptTextSize handler, so the checked item
        // agrees with the one chosen. Text after the digits is ignored: "14 pt" would give 14.
        member->setChecked(scriptModule::leadingNumber(member->Text()) == scriptModule::fontSize);
        member->setEnabled(true);
    }
}

void ScriptWindow::addMenuHandlers()
{
    // Wraps an action without a result in a handler that answers true. The two menu families
    // further down are registered directly, because they need the index and answer false when it
    // has no member.
    const auto add = [this](const char *name, std::function<void()> action) {
        Menus::addMenuHandler(*this, QString::fromLatin1(name), Menus::PlainHandler([action] {
                                  action();
                                  return true;
                              }));
    };
    // The returned action refers to the flag itself and not to a copy, so the flag must outlive
    // the handlers. The scriptModule variables passed here do, being namespace variables; a local
    // or a window's member might not.
    const auto setting = [](bool &flag) {
        return [&flag] {
            flag = !flag;
            scriptModule::refreshAllWindows();
        };
    };
    add("EditUndo", [this] { TestField->Undo(); });
    add("EditRedo", [this] { TestField->Redo(); });
    add("FileSave", [this] { save(); });
    add("FileSaveAs", [this] { saveAs(); });
    add("FindFind", [] { FindWindow::get().Show(); });
    add("FindFindNext", [] { FindWindow::findNext(); });
    add("FindReplace", [] { FindWindow::replace(); });
    add("FindReplaceFindNext", [] { FindWindow::replaceAndFind(); });
    add("EditComment", [this] { EditComment(); });
    add("FileClose", [this] { Close(); });
    add("SettingsCurrentLineHighlight", setting(scriptModule::currentLineHighlight));
    add("SettingsAlternateLineHighlight", setting(scriptModule::alternateLineHighlight));
    add("SettingsShowInvisibles", setting(scriptModule::showInvisibles));
    add("FileNewWindow", [] { scriptModule::NewDocument(); });
    add("FileOpenFile", [] {
        const FolderItem file = GetOpenFolderItem(ovsFileTypes::Text().Name());
        if (!file.isNull())
            scriptModule::openTheFile(file);
    });
    add("EditIndentRight", [this] { indentLeftOrRight(false); });
    add("EditIndentLeft", [this] { indentLeftOrRight(true); });
    Menus::addMenuHandler(*this, QStringLiteral("ScriptTextSize"), Menus::Handler([](int index) {
                              auto member = ScriptMenuBar::shared()->Lookup(QStringLiteral("ScriptTextSize"), index);
                              if (!member)
                                  return false;
                              scriptModule::fontSize = scriptModule::leadingNumber(member->Text());
                              scriptModule::refreshAllWindows();
                              return true;
                          }));
    Menus::addMenuHandler(*this, QStringLiteral("ScriptFontMenuItem"), Menus::Handler([](int index) {
                              auto member = ScriptMenuBar::shared()->Lookup(QStringLiteral("ScriptFontMenuItem"), index);
                              if (!member)
                                  return false;
                              scriptModule::fontName = member->Text();
                              scriptModule::refreshAllWindows();
                              return true;
                          }));
}

QString ScriptWindow::pickAvailableFont(const QString &names)
{
    // The order of the list is the order of preference: if only Courier and Arial of the default
    // list are installed, Courier is taken.
    for (const QString &name : names.split(QLatin1Char(';')))
        if (FileUtils::fontAvailable(name))
            return name;
    return QStringLiteral("System");
}

// The pieces are joined into one string that completionWords splits at single spaces. Each piece
// but the last must therefore end in a space, or "declare" and "protected" would become one word;
// a doubled space would add an empty word.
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
    "// OVScript API=\"1.0\"\n//\n// Script Name\n// Version 1.0 - *today*\n// Copyright *year* by *author*\n"
    "// \n// Description:\n// \n// \n// \n\n");

QString ScriptWindow::returnUserName() { return UserName(); }

QString ScriptWindow::insertDefaultTemplate()
{
    // The date and the year come from one reading of the clock, so they cannot disagree when a
    // script is made around midnight at the turn of the year.
    const Date now = Date::now();
    return QString(kScriptTemplate)
        .replace(QLatin1String("*author*"), returnUserName())
        .replace(QLatin1String("*today*"), now.ShortDate())
        .replace(QLatin1String("*year*"), QString::number(now.Year()));
}

QByteArray ScriptWindow::fileBytes() const
{
    const QString text = TestField->Text();
    // The text goes out unchanged for a script read with carriage returns. Otherwise any that came
    // in since, by pasting for example, are turned into line feeds, so "a\r\nb" is written as the
    // three bytes of "a\nb".
    if (keepsLineEnds)
        return text.toUtf8();
    return ReplaceLineEndings(text, QStringLiteral("\n")).toUtf8();
}

bool ScriptWindow::writeTo(const FolderItem &file)
{
    const QString error = AtomicSave::write(file, fileBytes());
    if (!error.isEmpty()) {
        // The three values are filled in by one arg call, so a percent sign followed by a digit in
        // a file name is not taken for a placeholder. The last value adds a full stop only where
        // the error text lacks one.
        MsgBox(QStringLiteral("The script \u201C%1\u201D could not be saved. %2%3")
                   .arg(file.Name(), error, error.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".")));
        return false;
    }
    // Reached only after a successful write. After a failed one the field stays dirty, so closing
    // the window still asks about saving.
    TestField->ResetUndoDirtyFlag();
    TestField->ClearDirtyLines();
    return true;
}

bool ScriptWindow::save()
{
    if (!document)
        return saveAs();
    if (!writeTo(*document))
        return false;
    TestField->ClearLineIcons();
    SetWindowModified(TestField->IsDirty());
    return true;
}

bool ScriptWindow::saveAs()
{
    // Scripts are listed from the Scripts folder, so that is where a script is saved first.
    const FolderItem file = GetSaveFolderItem(ovsFileTypes::Text().Name(), Title(), scriptModule::scriptsLocation());
    // A cancelled dialog ends here before writeTo is called. document and the title change only
    // after the write has succeeded, so on failure the editor stays tied to its earlier file.
    if (file.isNull() || !writeTo(file))
        return false;
    SetWindowModified(TestField->IsDirty());
    document = file;
    setTitle(file.Name());
    return true;
}

void ScriptWindow::SetWindowModified(bool modified) { setModified(modified); }

// True keeps the window open. An unchanged script closes without a question, "Don't Save" gives
// false and Cancel gives true.
bool ScriptWindow::Event_CancelClose(bool)
{
    if (!TestField->IsDirty())
        return false;
    MessageDialog d;
    d.setIcon(MessageDialog::GraphicCaution);
    d.setMessage(QStringLiteral("Do you want to save changes to this script before closing?"));
    d.setExplanation(QStringLiteral("If you don't save, your changes will be lost."));
    d.ActionButton().setCaption(QStringLiteral("Save"));
    d.AlternateActionButton().setCaption(QStringLiteral("Don't Save"));
    d.AlternateActionButton().setVisible(true);
    d.CancelButton().setVisible(true);
    MessageDialogButton *pressed = d.ShowModalWithin(*this);
    // The answer of save is turned round: a script that was saved lets the window close, while a
    // failed write or a cancelled Save As dialog keeps it open with the text intact.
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
    // Read before the edit and put back after it, so that indenting leaves the view where the user
    // had it.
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
    // Looks for an editor that already has this path, so one file is not edited in two windows
    // that would overwrite each other's changes. Untitled editors have no document and are
    // skipped.
    for (ScriptWindow *editor : scriptWindows()) {
        if (editor->document && editor->document->NativePath() == file.NativePath()) {
            editor->Show();
            return true;
        }
    }
    // A FIFO or a device is never waited on nor read, and a file larger than any script is not
    // read whole.
    const FileCheck::WholeFile whole = FileCheck::readWhole(file.NativePath(), FileCheck::kScriptLimit);
    // A missing file is passed over without a message, while the other failures show the refusal
    // text. Both return before a window is made, so no empty editor is left behind.
    if (whole.outcome == FileCheck::Outcome::Missing)
        return true;
    if (whole.outcome != FileCheck::Outcome::Read) {
        MsgBox(whole.refusal);
        return true;
    }
    const QByteArray &bytes = whole.bytes;
    auto *editor = newWindow<ScriptWindow>();
    editor->document = file;
    editor->setTitle(file.Name());
    const QString text = ScriptEncoding::decodeScript(bytes);
    // Decided from the decoded text before the field receives it, and used later by fileBytes. One
    // carriage return is enough: "a\r\nb" sets it, "a\nb" does not.
    editor->keepsLineEnds = text.contains(QLatin1Char('\r'));
    editor->TestField->setText(text);
    editor->TestField->ClearDirtyLines();
    // A library can be edited and saved like another script, but its Run Script button is
    // disabled.
    if (ScriptFiles::isLibrary(file))
        editor->runScriptButton->setEnabled(false);
    // As wide as a new editor, wider only for lines that need it.
    editor->setWidth(std::max(editor->Width(), calcWidestLine(*editor->TestField)));
    editor->Show();
    return true;
}

ScriptWindow *NewDocument()
{
    auto *editor = newWindow<ScriptWindow>();
    // Raised before it is used, so a count of 2 gives "Untitled Script 3.ovs". document stays
    // unset, which sends the first save through saveAs.
    ++untitledWindowCount;
    editor->setTitle(QStringLiteral("Untitled Script %1.ovs").arg(untitledWindowCount));
    editor->TestField->setText(editor->insertDefaultTemplate());
    // Typing starts on the empty code line after the template's comments: what is typed first
    // is code, and an error's line number is the line it stands on.
    editor->TestField->changeSelection(int(editor->TestField->Text().size()), 0);
    editor->Show();
    return editor;
}

// An empty name and a size of 0 mean not chosen yet. Values already set are kept, so both
// TestField_Open and Event_Open can call this.
void chooseDefaultFont()
{
    if (fontName.isEmpty())
        fontName = ScriptWindow::pickAvailableFont(
            QStringLiteral("Monaco;Courier;Courier New;Geneva;American Typewriter;Helvetica;Arial"));
    if (fontSize == 0)
        fontSize = 14;
}

int widthForLine(int widestLine, int usableScreenWidth)
{
    // On a usable width of 1440 a line of 600 gives 675. A line of 1315 gives 1390, the most that
    // is let through; one of 1316 would give 1391 and gets 1340 instead, so the widest lines
    // produce a slightly narrower window than those just below the limit.
    const int width = widestLine + 75;
    return width > usableScreenWidth - 50 ? usableScreenWidth - 100 : width;
}

// The 125 taken off below is the sum of the 75 and the 50 in widthForLine: a line above usable -
// 125 is exactly one that goes over the limit there. Those numbers have to change together.
int calcWidestLine(CodeEditField &field)
{
    const int usable = Screen(0).AvailableWidth();
    // Any line wider than this makes the window as wide as it gets.
    const int capped = usable - 125;
    return widthForLine(field.widestLineWidth(capped), usable);
}

void refreshAllWindows()
{
    // The field holds its own font, size and invisibles setting, so these are handed over again.
    // The line highlights are read while painting, so for them it is enough to invalidate the
    // lines and redraw.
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
    // Other kinds of window fail the cast, and editors already closed are left out even if still
    // listed. The order of the window list is kept, which frontmostWindow relies on when it takes
    // the first entry.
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
