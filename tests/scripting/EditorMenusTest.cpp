/*
 * Drives the script editor window as a user would, through menu choices, clicks, pointer moves and
 * caret moves, and checks the field, the information bar and the menus. All editors share one menu
 * bar and the settings kept in scriptModule, so a choice made in one window must show in the
 * others. Checks, titles and enabled states are brought up to date by an enabling pass, which the
 * tests run before they read them. Other tests call the window's event handlers directly, with
 * made-up colours, pictures and symbols.
 */
#include "ScriptingTestSupport.h"

#include "src/code_editor_control/CodeEditField.h"
#include "src/code_editor_control/CodeEditFindWindow.h"
#include "src/code_editor_control/SymbolBar.h"
#include "src/code_editor_engine/completion/WordTrie.h"
#include "src/scripting/ScriptMenuBar.h"
#include "src/scripting/ScriptWindow.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/InstalledFonts.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/menus/Menus.h"

#include <QFile>
#include <QSet>

// The script editor window's menu bar, its enabling and handlers, and its code field's events.
class EditorMenusTest : public ScriptingTest {
protected:
    // The settings are shared by all editors and outlive a window. Clearing the font name and
    // setting the size to 0 makes the first editor of a test choose its defaults again, and the
    // three display options start switched off.
    void SetUp() override
    {
        ScriptingTest::SetUp();
        scriptModule::fontName.clear();
        scriptModule::fontSize = 0;
        scriptModule::showInvisibles = false;
        scriptModule::currentLineHighlight = false;
        scriptModule::alternateLineHighlight = false;
    }
    // The modifier keys a test pretends to hold are given up here, so that a held Option or Shift
    // does not reach the next test.
    void TearDown() override
    {
        Keyboard::setTestModifiers(std::nullopt);
        ScriptingTest::TearDown();
    }

    // A negative index looks an item up by name alone. Members of a menu array share one name, so
    // they need the index as well.
    static std::shared_ptr<MenuItem> item(const QString &name, int index = -1)
    {
        auto found = index < 0 ? ScriptMenuBar::shared()->Lookup(name) : ScriptMenuBar::shared()->Lookup(name, index);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // The enabling pass as it runs before a menu shows over w.
    static void enable(ScriptWindow *w)
    {
        w->TestField->Event_EnableMenuItems();
        w->Event_EnableMenuItems();
    }
    static QStringList texts(const MenuItem &menu)
    {
        QStringList t;
        // One string per item lets a whole menu be compared at once. An item without a shortcut
        // ends in a bar, as in "EditClear|Clear|", and a separator has a hyphen as its text.
        for (const auto &child : menu.children())
            t << child->Name() + "|" + child->Text() + "|" + child->KeyboardShortcut();
        return t;
    }
};

TEST_F(EditorMenusTest, OneSharedBarWithFileEditAndSettings)
{
    ScriptWindow *w = scriptModule::NewDocument();
    const auto bar = ScriptMenuBar::shared();
    EXPECT_EQ(Menus::menuBarOf(w), bar) << "the editor shows the script bar, not the application's";
    // A second editor gets the very same bar object, not a copy, so a change to an item is seen
    // from every script window.
    EXPECT_EQ(Menus::menuBarOf(scriptModule::NewDocument()), bar);
    ASSERT_EQ(bar->Count(), 3);
    EXPECT_EQ(bar->Item(0)->Text(), "File");
    EXPECT_EQ(bar->Item(0)->Mnemonic(), QChar('F'));
    EXPECT_EQ(bar->Item(1)->Text(), "Edit");
    EXPECT_EQ(bar->Item(2)->Text(), "Settings");
    EXPECT_EQ(texts(*bar->Item(0)),
              QStringList({"FileNewWindow|New Script|Cmd+N", "FileOpenFile|Open Script...|Cmd+O", "FileClose|Close|Cmd+W",
                           "UntitledSeparator|-|", "FileSave|Save...|Cmd+S", "FileSaveAs|Save As...|Cmd+Shift+S",
                           "UntitledSeparator4|-|", "FileQuit|Quit|Cmd+Q"}));
    EXPECT_EQ(texts(*bar->Item(1)),
              QStringList({"EditUndo|Undo|Cmd+Z", "EditRedo|Redo|Cmd+Shift+Z", "UntitledMenu1|-|", "EditCut|Cut|Cmd+X",
                           "EditCopy|Copy|Cmd+C", "EditPaste|Paste|Cmd+V", "EditClear|Clear|", "UntitledMenu0|-|",
                           "EditSelectAll|Select All|Cmd+A", "UntitledSeparator2|-|", "EditComment|Comment|Cmd+'",
                           "EditIndentLeft|Indent Left|Cmd+[", "EditIndentRight|Indent Right|Cmd+]",
                           "UntitledSeparator0|-|", "EditFind|Find|"}));
    // The mnemonic keeps the letter case it has in the title: F in File, but t in Cut.
    EXPECT_EQ(item("EditCut")->Mnemonic(), QChar('t'));
    EXPECT_EQ(texts(*item("EditFind")),
              QStringList({"FindFind|Find...|Cmd+F", "FindFindNext|Find Next|Cmd+G", "FindReplace|Replace|Cmd+=",
                           "FindReplaceFindNext|Replace && Find Next|Cmd+Shift+="}));
    // A doubled ampersand in the title stands for one that is shown, since a single one would mark
    // the mnemonic. Text keeps both, displayText gives one.
    EXPECT_EQ(item("FindReplaceFindNext")->displayText(), "Replace & Find Next");
    // Undo and Redo are not enabled by default, so they stay grey until the window's enabling step
    // finds something to undo or redo. Paste keeps the default.
    EXPECT_FALSE(item("EditUndo")->AutoEnable());
    EXPECT_FALSE(item("EditRedo")->AutoEnable());
    EXPECT_TRUE(item("EditPaste")->AutoEnable());
    const auto sizes = item("SettingsTextSize");
    ASSERT_EQ(sizes->Count(), 6);
    // The six sizes form a menu array: one name, told apart by an index from 0 to 5. Menu choices
    // use that pair, so a gap or a changed order would set the wrong size.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(sizes->Item(i)->Name(), "ScriptTextSize");
        EXPECT_EQ(sizes->Item(i)->Index(), i);
    }
    EXPECT_EQ(sizes->Item(5)->Text(), "24");
}

TEST_F(EditorMenusTest, UndoRedoAndSaveFollowTheField)
{
    ScriptWindow *w = scriptModule::NewDocument();
    // The menu pass works on the command window, so the checks below mean nothing unless the new
    // editor is that window.
    ASSERT_EQ(Menus::commandWindow(), w);
    Menus::EnableMenuItems();
    EXPECT_FALSE(item("EditUndo")->Enabled()) << "the framework's pass runs the window's step";
    EXPECT_TRUE(item("FileSave")->Enabled());
    EXPECT_TRUE(item("EditSelectAll")->Enabled());
    enable(w);
    EXPECT_FALSE(item("EditUndo")->Enabled());
    EXPECT_FALSE(item("EditRedo")->Enabled());
    EXPECT_TRUE(item("FileSave")->Enabled()) << "an untitled script can always be saved";
    // With the caret at the very start, the typed x becomes the first character, and startsWith is
    // enough to tell whether the edit is in place after Undo and Redo.
    w->TestField->changeSelection(0, 0);
    w->TestField->setSelText("x");
    enable(w);
    EXPECT_TRUE(item("EditUndo")->Enabled());
    EXPECT_FALSE(item("EditRedo")->Enabled());
    ASSERT_TRUE(Menus::choose("EditUndo"));
    EXPECT_FALSE(w->TestField->Text().startsWith("x"));
    enable(w);
    EXPECT_TRUE(item("EditRedo")->Enabled());
    EXPECT_FALSE(item("EditUndo")->Enabled());
    ASSERT_TRUE(Menus::choose("EditRedo"));
    EXPECT_TRUE(w->TestField->Text().startsWith("x"));

    // A file from disk starts with nothing to save, unlike the untitled script above. The test
    // writes its own small script, opens it, and then types one letter to see Save become enabled.
    QFile f(path("Opened.ovs"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("// OVScript API=\"1.0\"\rPrint \"a\"");
    f.close();
    scriptModule::openTheFile(GetFolderItem(path("Opened.ovs")));
    ScriptWindow *opened = scriptModule::frontmostWindow();
    ASSERT_NE(opened, w);
    enable(opened);
    EXPECT_FALSE(item("FileSave")->Enabled()) << "a file just opened has nothing to save";
    EXPECT_FALSE(item("EditUndo")->Enabled());
    opened->TestField->setSelText("y");
    enable(opened);
    EXPECT_TRUE(item("FileSave")->Enabled());
    EXPECT_EQ(item("EditComment")->Text(), "Comment");
    // The quote is typed at the start of the first line and turns that line into a comment. The
    // caret stays on it, so the next enabling pass must offer to uncomment.
    opened->TestField->changeSelection(0, 0);
    opened->TestField->setSelText("'");
    enable(opened);
    EXPECT_EQ(item("EditComment")->Text(), "Uncomment") << "the field's enabling retitles Comment";
}

TEST_F(EditorMenusTest, SettingsReachEveryEditorAndMoveTheirChecks)
{
    ScriptWindow *a = scriptModule::NewDocument();
    ScriptWindow *b = scriptModule::NewDocument();
    EXPECT_EQ(scriptModule::fontSize, 14) << "the first opening remembers size 14";
    EXPECT_FALSE(scriptModule::fontName.isEmpty());
    // Index 4 is the fifth size, 18. Both editors must change, although the choice is made with
    // the second one in front.
    ASSERT_TRUE(Menus::choose("ScriptTextSize", 4));
    EXPECT_EQ(scriptModule::fontSize, 18);
    EXPECT_EQ(a->TestField->TextSize(), 18);
    EXPECT_EQ(b->TestField->TextSize(), 18);
    // The checks move in the enabling pass, not when the item is chosen, so the pass has to run
    // before they are read.
    enable(b);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(item("ScriptTextSize", i)->Checked(), i == 4) << i;

    ASSERT_TRUE(Menus::choose("SettingsShowInvisibles"));
    EXPECT_TRUE(a->TestField->DisplayInvisibleCharacters());
    enable(b);
    EXPECT_TRUE(item("SettingsShowInvisibles")->Checked());
    ASSERT_TRUE(Menus::choose("SettingsShowInvisibles"));
    EXPECT_FALSE(a->TestField->DisplayInvisibleCharacters()) << "twice leaves every editor as it was";
    EXPECT_FALSE(b->TestField->DisplayInvisibleCharacters());
    ASSERT_TRUE(Menus::choose("SettingsCurrentLineHighlight"));
    ASSERT_TRUE(Menus::choose("SettingsAlternateLineHighlight"));
    EXPECT_TRUE(scriptModule::currentLineHighlight);
    EXPECT_TRUE(scriptModule::alternateLineHighlight);
    enable(b);
    EXPECT_TRUE(item("SettingsCurrentLineHighlight")->Checked());
    EXPECT_TRUE(item("SettingsAlternateLineHighlight")->Enabled());
}

TEST_F(EditorMenusTest, TheFontSubmenuListsTheInstalledFontsOnce)
{
    scriptModule::NewDocument();
    // The number of fonts depends on the machine, so everything below is measured against this
    // count. With no fonts, the last index would be -1, hence the skip.
    const int fonts = InstalledFonts::FontCount();
    if (fonts == 0) {
        GTEST_SKIP() << "no fonts installed";
    }
    const auto submenu = item("SettingsFont");
    ASSERT_EQ(submenu->Count(), fonts);
    // A font's place in the submenu must equal its place in the installed list, because the index
    // is all that a choice passes on besides the shared name.
    for (int i = 0; i < fonts; ++i) {
        EXPECT_EQ(submenu->Item(i)->Text(), InstalledFonts::Font(i));
        EXPECT_EQ(submenu->Item(i)->Index(), i);
        EXPECT_EQ(submenu->Item(i)->Name(), "ScriptFontMenuItem");
    }
    ScriptWindow *second = scriptModule::NewDocument();
    EXPECT_EQ(submenu->Count(), fonts) << "a second editor adds no fonts";
    const int last = fonts - 1;
    ASSERT_TRUE(Menus::choose("ScriptFontMenuItem", last));
    EXPECT_EQ(scriptModule::fontName, InstalledFonts::Font(last));
    EXPECT_EQ(second->TestField->TextFont(), InstalledFonts::Font(last));
    // Storing the name in capitals leaves it different from the menu text in letter case alone,
    // and the pass is run again to set the checks afresh.
    scriptModule::fontName = InstalledFonts::Font(last).toUpper();
    enable(second);
    EXPECT_TRUE(submenu->Item(last)->Checked()) << "the check ignores letter case";
    if (fonts > 1) {
        EXPECT_FALSE(submenu->Item(0)->Checked());
    }

    // A member made outside a window joins the application bar's family, when it has one.
    auto member = ScriptFontMenuItem::make(ScriptMenuBar::shared());
    // The installed fonts use 0 to fonts - 1, so a new member takes the next free index, which
    // equals the old count.
    EXPECT_EQ(member->Index(), fonts);
    EXPECT_EQ(member->Text(), "Font");
    EXPECT_EQ(submenu->Count(), fonts + 1);
    // The bar is shared with later tests, which count its fonts, so the extra member is closed
    // here.
    member->Close();
}

TEST_F(EditorMenusTest, PickAvailableFontTakesTheFirstInstalledAsWritten)
{
    if (InstalledFonts::FontCount() == 0) {
        GTEST_SKIP() << "no fonts installed";
    }
    const QString installed = InstalledFonts::Font(0);
    // The candidates are separated by semicolons and tried from left to right. The first one is
    // not installed, so the second is taken and the third no longer matters.
    EXPECT_EQ(ScriptWindow::pickAvailableFont("No Such Font Here;" + installed + ";Another"), installed);
    // A blank after the semicolon does not stop the match, but it is part of the returned name. A
    // caller comparing the result with the font list has to allow for it.
    EXPECT_EQ(ScriptWindow::pickAvailableFont("No Such Font Here; " + installed), " " + installed)
        << "the name comes back as written";
    // With no match, or with an empty list, the answer is the fixed name System rather than an
    // empty text.
    EXPECT_EQ(ScriptWindow::pickAvailableFont("No Such Font Here;Nor This One"), "System");
    EXPECT_EQ(ScriptWindow::pickAvailableFont(""), "System");
}

TEST_F(EditorMenusTest, CompletionOptionsAndTheTabTrigger)
{
    ScriptWindow *w = scriptModule::NewDocument();
    ASSERT_NE(w->MyAutocomplete, nullptr) << "built when the field opens";
    QString common;
    // An empty prefix matches every word, so this is the size of the vocabulary with doubles
    // counted once. Adding or removing a word changes the number.
    EXPECT_EQ(w->MyAutocomplete->wordsForPrefix("", common).size(), 79);
    const auto options = w->TestField_AutocompleteOptionsForPrefix("retu");
    ASSERT_TRUE(options.has_value());
    EXPECT_EQ(options->Prefix, "retu");
    // The options are compared as sets because their order is not fixed here. A set would hide a
    // word offered twice, so the size is checked separately.
    EXPECT_EQ(QSet<QString>(options->Options.begin(), options->Options.end()), QSet<QString>({"return", "returnChar"}));
    EXPECT_EQ(options->Options.size(), 2) << "\"return\" once, although the vocabulary names it twice";
    // The common prefix is longer than what was typed: "return" is all that return and returnChar
    // share, so completion can go from retu to there before a choice is needed.
    EXPECT_EQ(options->LongestCommonPrefix, "return");
    EXPECT_TRUE(options->CurrentPathComponent.isEmpty());

    // Zero means that no modifier is held, whatever the real keyboard is doing. The trigger needs
    // both a tab and a true second argument; Option blocks it, while Shift does not.
    Keyboard::setTestModifiers(0);
    EXPECT_TRUE(w->TestField_ShouldTriggerAutocomplete("\t", true));
    EXPECT_FALSE(w->TestField_ShouldTriggerAutocomplete("\t", false));
    EXPECT_FALSE(w->TestField_ShouldTriggerAutocomplete("a", true));
    EXPECT_FALSE(w->TestField_ShouldTriggerAutocomplete("\r", true));
    Keyboard::setTestModifiers(Keyboard::Option);
    EXPECT_FALSE(w->TestField_ShouldTriggerAutocomplete("\t", true)) << "Option held";
    Keyboard::setTestModifiers(Keyboard::Shift);
    EXPECT_TRUE(w->TestField_ShouldTriggerAutocomplete("\t", true));

    // The field asks the window for its options.
    w->TestField->setText("Dim x\rgetS");
    // The caret goes to the end, right behind getS, so that those four letters are the prefix. Dim
    // x on the line above must not become part of it.
    w->TestField->changeSelection(w->TestField->TextLength(), 0);
    ASSERT_TRUE(w->TestField->fetchAutocompleteOptions());
    const QStringList got = w->TestField->CurrentAutocompleteOptions()->Options;
    EXPECT_EQ(QSet<QString>(got.begin(), got.end()), QSet<QString>({"getSectionList", "getSectionText", "getSelectedText"}));
}

TEST_F(EditorMenusTest, SelectionInfoShowsLineColumnAndLength)
{
    ScriptWindow *w = scriptModule::NewDocument();
    w->TestField->setText("one\rtwo\rthree\rfour\rfive six seven eight nine\r");
    const int line5 = w->TestField->CharPosAtLineNum(4);
    w->TestField->changeSelection(line5, 0);
    EXPECT_EQ(w->fieldInfo->TextSelectionInfo(), "5:0");
    EXPECT_EQ(w->lastLine, 5);
    // Three characters in, with twelve selected, gives 5:3 (12). The selection stays within the
    // fifth line, and the place shown is its start. Without a selection the brackets are left out.
    w->TestField->changeSelection(line5 + 3, 12);
    EXPECT_EQ(w->fieldInfo->TextSelectionInfo(), "5:3 (12)");
    w->TestField->changeSelection(1, 0);
    EXPECT_EQ(w->fieldInfo->TextSelectionInfo(), "1:1");
    EXPECT_EQ(w->lastLine, 1);
}

TEST_F(EditorMenusTest, LineHighlightsAndTheCaretLineRules)
{
    ScriptWindow *w = scriptModule::NewDocument();
    w->TestField->setText("a\rb\rc\rd\r");
    w->TestField->changeSelection(w->TestField->CharPosAtLineNum(1), 0);
    // The colour is passed in and may be overwritten. An unusual starting value shows that a false
    // answer leaves it as it was.
    Color c(1, 2, 3);
    EXPECT_FALSE(w->TestField_UseBackgroundColorForLine(0, c));
    EXPECT_EQ(c, Color(1, 2, 3)) << "left alone";
    scriptModule::alternateLineHighlight = true;
    // The tint falls on even indexes: 0 and 2 get it, 1 does not. Lines are counted from 0, so it
    // is the first and third line that are coloured.
    EXPECT_TRUE(w->TestField_UseBackgroundColorForLine(0, c));
    EXPECT_EQ(c, Color(0xED, 0xF3, 0xFF));
    EXPECT_FALSE(w->TestField_UseBackgroundColorForLine(1, c)) << "the second line is not tinted";
    EXPECT_TRUE(w->TestField_UseBackgroundColorForLine(2, c));
    // The caret stands on index 1, which has no alternate tint, so a true answer there can come
    // just from the current-line setting.
    scriptModule::currentLineHighlight = true;
    EXPECT_TRUE(w->TestField_UseBackgroundColorForLine(1, c));
    EXPECT_EQ(c, Color(0xEE, 0xEE, 0xEE)) << "the caret line, whatever its index";

    // The white ground lets drawn pixels stand out. For a row 20 high the rules must lie on its
    // first and last pixel rows, 0 and 19, and the middle at 10 must stay white, so the row is
    // framed and not filled.
    Picture p(40, 20);
    p.Graphics()->setForeColor(Color(255, 255, 255));
    p.Graphics()->FillRect(0, 0, 40, 20);
    w->TestField_PaintBelowLine(2, *p.Graphics(), 0, 0, 40, 20);
    EXPECT_EQ(p.Pixel(10, 0), Color(255, 255, 255)) << "not the caret line";
    w->TestField_PaintBelowLine(1, *p.Graphics(), 0, 0, 40, 20);
    EXPECT_EQ(p.Pixel(10, 0), Color(0xCC, 0xCC, 0xCC));
    EXPECT_EQ(p.Pixel(10, 19), Color(0xCC, 0xCC, 0xCC));
    EXPECT_EQ(p.Pixel(10, 10), Color(255, 255, 255));
    // Switching one setting off must leave the other working: index 2 still gets the alternate
    // tint.
    scriptModule::currentLineHighlight = false;
    EXPECT_TRUE(w->TestField_UseBackgroundColorForLine(2, c));
    EXPECT_EQ(c, Color(0xED, 0xF3, 0xFF));
}

TEST_F(EditorMenusTest, RunMarksErrorsAndTheGutterClickShowsTheirText)
{
    threeSections();
    ScriptWindow *w = scriptModule::NewDocument();
    w->TestField->setText("Dim a As Integer\rIf a Then\r");
    {
        // The responder answers the one message of the failing run and ends with this block. The
        // corrected script further down is run outside it.
        TestResponder responder;
        responder.press("OK");
        w->runScriptButton_Action();
        ASSERT_EQ(responder.messages().size(), 1);
        EXPECT_TRUE(responder.messages()[0].startsWith("Script error in line 2"));
    }
    ASSERT_TRUE(w->errorList.has_value());
    // The key is the line index from 0, and the default for a missing entry is 0, so a number
    // above 0 proves that this line was recorded.
    const int number = w->errorList->Lookup(1, 0);
    ASSERT_GT(number, 0);
    EXPECT_EQ(w->TestField->SelText(), "If a Then") << "the line is selected";
    EXPECT_EQ(w->TestField->LineIcon(1), ScriptWindow::errorIcon());
    // A click in the line-number gutter on the row of the line starting at the offset.
    auto clickGutter = [w](int offset) {
        int x = 0;
        int y = 0;
        // The y value is the bottom edge of the row, so two pixels less is inside it. An x of 2 is
        // in the gutter as long as the gutter is wider than that, which is checked first.
        ASSERT_TRUE(w->TestField->XYAtCharPos(offset, x, y));
        ASSERT_GT(w->TestField->LineNumOffset(), 2);
        w->TestField->Event_MouseDown(2, y - 2);
        w->TestField->Event_MouseUp(2, y - 2);
    };
    // A known text is put in the bar, because an empty one could not show the difference between
    // left alone and cleared.
    w->fieldInfo->text = "before";
    clickGutter(0);
    EXPECT_EQ(w->fieldInfo->text, "before") << "a line without an error changes nothing";
    // The first line has 16 characters and its line end, so offset 17 is where the second line
    // starts, the one with the error.
    clickGutter(17);
    EXPECT_EQ(w->fieldInfo->text, scriptModule::ovsErrors->Lookup(number, QString()));
    EXPECT_FALSE(w->fieldInfo->text.isEmpty());

    // The new text still has a second row, empty after the last line end, so the missing icon is
    // tested on a line that exists. The error list stays in place but has no entries.
    w->TestField->setText("Dim a As Integer\r");
    w->runScriptButton_Action();
    EXPECT_EQ(w->TestField->LineIcon(1), nullptr) << "a new run forgets the marks";
    EXPECT_TRUE(w->errorList->Count() == 0);
    w->fieldInfo->text = "before";
    clickGutter(17);
    EXPECT_EQ(w->fieldInfo->text, "before");
}

TEST_F(EditorMenusTest, PointingAtACommandShowsItsDescription)
{
    ScriptWindow *w = scriptModule::NewDocument();
    w->TestField->setText("typeText(\"x\")   \r");
    ASSERT_TRUE(scriptModule::ovCommandsList.has_value()) << "loaded when the field opens";
    // The expected description is read from the same loaded list that the editor uses, so the test
    // does not depend on its wording. The check that it is not empty keeps a missing command from
    // passing.
    const QString description = scriptModule::ovCommandsList->Lookup("typeText", QString());
    ASSERT_FALSE(description.isEmpty());
    int x = 0;
    int y = 0;
    // XYAtCharPos gives the bottom of the character's row.
    ASSERT_TRUE(w->TestField->XYAtCharPos(4, x, y));
    // Offset 4 is inside the eight letters of typeText. One pixel to the right and two up puts the
    // pointer within that character rather than on its edge.
    w->TestField->Event_MouseMove(x + 1, y - 2);
    EXPECT_EQ(w->fieldInfo->text, description);
    // The call takes up offsets 0 to 12 and the three blanks 13 to 15, so this is the last blank.
    // Pointing at it must clear the description shown before.
    ASSERT_TRUE(w->TestField->XYAtCharPos(15, x, y));
    w->TestField->Event_MouseMove(x + 1, y - 2);
    EXPECT_EQ(w->fieldInfo->text, "") << "a blank is no command";
}

TEST_F(EditorMenusTest, AnUnchangedEditorClosesWithoutAQuestion)
{
    ScriptWindow *w = scriptModule::NewDocument();
    EXPECT_FALSE(w->Modified());
    // The responder is there to record a dialog if one opens. Its empty list at the end shows that
    // the window closed without asking.
    TestResponder responder;
    ASSERT_TRUE(Menus::choose("FileClose"));
    EXPECT_TRUE(w->isClosed());
    EXPECT_TRUE(responder.shown().empty());
}

TEST_F(EditorMenusTest, TheSymbolBarFollowsTheCaretLineAndSelectsAChosenSymbol)
{
    ScriptWindow *w = scriptModule::NewDocument();
    w->TestField->setText("a = 1\rSub Foo()\rx = 1\rEnd Sub\r");
    // The caret starts on the first line, so that the next move to the second line counts as a
    // change of line.
    w->TestField->changeSelection(0, 0);
    // The symbols are built by hand, in two parts: the line holds the symbol with its offset
    // within the line, and the document's table leads from the name to that line. Foo starts at 4,
    // after "Sub ".
    const TextLinePtr declaring = w->TestField->Lines().getLine(1);
    ASSERT_TRUE(declaring);
    declaring->LineSymbols = std::make_shared<LineSymbolTable>();
    declaring->LineSymbols->setValue("Foo", DocumentSymbol("Foo", 4, "method"));
    w->TestField->CurrentDocumentSymbols.emplace();
    w->TestField->CurrentDocumentSymbols->setValue("Foo", declaring);

    w->TestField->changeSelection(w->TestField->CharPosAtLineNum(1), 0);
    ASSERT_TRUE(w->fieldInfo->currentSymbol().has_value()) << "another line asks for the caret's symbol";
    EXPECT_EQ(w->fieldInfo->currentSymbol()->Name, "Foo");
    // The bar gets the offset in the whole text, not in the line. The first line takes 6
    // characters with its end, so Foo is at 6 + 4 = 10.
    EXPECT_EQ(w->fieldInfo->currentSymbol()->Offset, w->TestField->CharPosAtLineNum(1) + 4);
    // Emptying the bar first makes it visible whether the next move asks again. A symbol left from
    // before would look the same as a fresh one.
    w->fieldInfo->setCurrentSymbol(std::nullopt);
    w->TestField->changeSelection(w->TestField->CharPosAtLineNum(1) + 2, 0);
    EXPECT_FALSE(w->fieldInfo->currentSymbol().has_value()) << "a move within the line does not ask";
    w->TestField->changeSelection(0, 0);
    EXPECT_FALSE(w->fieldInfo->currentSymbol().has_value()) << "the first line lies in no symbol";

    // A chosen symbol carries an offset in the whole text. The handler selects the full line
    // around it, not just the name.
    w->fieldInfo_SymbolSelected(DocumentSymbol("Foo", w->TestField->CharPosAtLineNum(1) + 4, "method"));
    EXPECT_EQ(w->TestField->SelText(), "Sub Foo()");
    EXPECT_FALSE(w->fieldInfo_GetSymbols().has_value()) << "the bar never opens its symbol menu";

    // This symbol is set directly to see what the end of highlighting does to it. With the
    // document's table present it stays; once the table is gone it must be cleared, as it could
    // point at text that no longer declares it.
    w->fieldInfo->setCurrentSymbol(DocumentSymbol("Foo", 0, "method"));
    w->TestField_HighlightingComplete();
    EXPECT_TRUE(w->fieldInfo->currentSymbol().has_value()) << "kept while the field has symbols";
    w->TestField->CurrentDocumentSymbols.reset();
    w->TestField_HighlightingComplete();
    EXPECT_FALSE(w->fieldInfo->currentSymbol().has_value());
}

TEST_F(EditorMenusTest, FileAndFindItemsReachTheWindowsActions)
{
    ScriptWindow *w = scriptModule::NewDocument();
    // Windows are counted from this starting number, so editors that were already open do not
    // upset the test.
    const int before = scriptModule::scriptWindows().size();
    ASSERT_TRUE(Menus::choose("FileNewWindow"));
    EXPECT_EQ(scriptModule::scriptWindows().size(), before + 1);
    // From here on the new editor is the one under test, since the menu choices go to the window
    // in front.
    w = scriptModule::frontmostWindow();

    QFile f(path("Chosen.ovs"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("// OVScript API=\"1.0\"\rPrint \"chosen\"");
    f.close();
    {
        TestResponder responder;
        // A cancelled dialog must leave the number of editors alone, yet it must have been shown
        // once, with the filter for script files.
        responder.cancel();
        ASSERT_TRUE(Menus::choose("FileOpenFile"));
        EXPECT_EQ(scriptModule::scriptWindows().size(), before + 1) << "a cancelled dialog opens nothing";
        ASSERT_EQ(responder.shown().size(), 1u);
        EXPECT_EQ(responder.shown()[0].filter, ovsFileTypes::Text().Name()) << "only script files are offered";
    }
    {
        TestResponder responder;
        responder.choosePath(path("Chosen.ovs"));
        ASSERT_TRUE(Menus::choose("FileOpenFile"));
    }
    ASSERT_EQ(scriptModule::scriptWindows().size(), before + 2);
    EXPECT_EQ(scriptModule::frontmostWindow()->Title(), "Chosen.ovs");
    // The opened script is closed again, so the search below works on the editor made before it.
    scriptModule::frontmostWindow()->Close();

    w->TestField->setText("aa bb aa bb aa");
    ASSERT_TRUE(Menus::choose("FindFind"));
    ASSERT_NE(FindWindow::CurrentFindWindow, nullptr) << "Find... shows the find window";
    FindWindow::CurrentFindWindow->txtToFind->setText("aa");
    FindWindow::CurrentFindWindow->txtToReplace->setText("X");
    // The search and replace terms are also kept as statics of the find window, apart from its two
    // text fields. Both places are filled so that the commands find the same terms whichever they
    // read.
    FindWindow::lastSearchTerm = "aa";
    FindWindow::lastReplaceTerm = "X";
    w->Show(); // the editor back in front, the find window open
    // The focused field is recorded for the whole class, so it is set to this editor's field
    // before a find command is chosen.
    CodeEditField::setCurrentFocusedField(w->TestField);
    // Replace works on the selection, so the first aa is selected by hand. Replacing it with X
    // shortens the text by one, and the next aa is then at offset 5.
    w->TestField->changeSelection(0, 2);
    ASSERT_TRUE(Menus::choose("FindReplaceFindNext"));
    EXPECT_EQ(w->TestField->Text(), "X bb aa bb aa");
    EXPECT_EQ(w->TestField->SelStart(), 5) << "and the next one is found";
    EXPECT_EQ(w->TestField->SelLength(), 2);
    // The aa found by the command before is still selected, so a plain Replace changes that one.
    // It leaves a bare caret, and the last aa, now at offset 10, is found by the separate Find
    // Next.
    ASSERT_TRUE(Menus::choose("FindReplace"));
    EXPECT_EQ(w->TestField->Text(), "X bb X bb aa");
    EXPECT_EQ(w->TestField->SelLength(), 0) << "Replace alone finds nothing further";
    ASSERT_TRUE(Menus::choose("FindFindNext"));
    EXPECT_EQ(w->TestField->SelStart(), 10);
    // The find window is reached through a static pointer and would stay open after this test, so
    // it is closed here.
    FindWindow::CurrentFindWindow->Close();
}
