#include "ScriptingTestSupport.h"

#include "src/code_editor_control/CodeEditField.h"
#include "src/code_editor_engine/completion/WordTrie.h"
#include "src/scripting/ScriptWindow.h"

#include "src/scripting/ScriptFiles.h"
#include "src/shared/AppPrefs.h"

#include "src/code_editor_engine/messages/MessageCenter.h"
#include "src/code_editor_engine/messages/MessageQueue.h"

#include "platform/core/Ticks.h"
#include "platform/files/ReplacingFile.h"
#include "platform/ui/Screen.h"
#include "platform/ui/menus/Menus.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <cmath>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// A folder no file can be made in: its write permission taken away, and, for a user whom
// permissions do not stop, the file system's immutable flag set (or cleared, readOnly false).
bool makeReadOnly(const QString &folder, bool readOnly)
{
    QFile::setPermissions(folder, readOnly ? (QFileDevice::ReadOwner | QFileDevice::ExeOwner)
                                           : (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    if (::geteuid() != 0)
        return true;
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = readOnly ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

} // namespace

class EditorWindowTest : public ScriptingTest {
protected:
    void TearDown() override
    {
        TickClock::instance().resume();
        ScriptingTest::TearDown();
    }

    // Types the keys one by one into the editor at the caret, the editor colouring what was typed
    // between two keys as it does while the writer types.
    static void typeInto(ScriptWindow *w, const QString &keys)
    {
        for (const QChar key : keys) {
            w->TestField->Event_KeyDown(QString(key));
            while (w->TestField->Highlighter()->isRunning())
                w->TestField->Highlighter()->RunSlice();
            while (MessageCenter::queue() && MessageCenter::queue()->waiting() > 0)
                MessageCenter::queue()->Event_Action();
        }
    }

    static ScriptWindow *changedUntitled()
    {
        ScriptWindow *w = scriptModule::NewDocument();
        w->TestField->changeSelection(0, 0);
        w->TestField->setSelText(QStringLiteral("x"));
        EXPECT_TRUE(w->TestField->IsDirty());
        return w;
    }
};

TEST_F(EditorWindowTest, ClosePromptSavesDropsOrKeeps)
{
    ScriptWindow *w = changedUntitled();
    {
        TestResponder responder;
        responder.press("Save").cancel();
        w->Close();
        EXPECT_FALSE(w->isClosed()) << "a cancelled save dialog keeps the window";
        ASSERT_EQ(responder.shown().size(), 2u);
        EXPECT_EQ(responder.shown()[0].message, "Do you want to save changes to this script before closing?");
        EXPECT_EQ(responder.shown()[0].explanation, "If you don't save, your changes will be lost.");
        EXPECT_EQ(responder.shown()[0].buttons, QStringList({"Save", "Don't Save", "Cancel"}));
    }
    {
        TestResponder responder;
        responder.cancel();
        w->Close();
        EXPECT_FALSE(w->isClosed());
    }
    {
        TestResponder responder;
        responder.press("Save").choosePath(path("Mine.ovs"));
        w->Close();
        EXPECT_TRUE(w->isClosed());
    }
    QFile saved(path("Mine.ovs"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().startsWith("x// OVScript"));
    ScriptWindow *dropped = changedUntitled();
    TestResponder responder;
    responder.press("Don't Save");
    dropped->Close();
    EXPECT_TRUE(dropped->isClosed());
}

TEST_F(EditorWindowTest, SaveWritesItsFileAndSaveAsRetitles)
{
    ScriptWindow *w = changedUntitled();
    w->TestField->setLineIcon(0, ScriptWindow::errorIcon());
    {
        TestResponder responder;
        responder.choosePath(path("Named.ovs"));
        EXPECT_TRUE(w->save()) << "without a file, save is saveAs";
    }
    EXPECT_EQ(w->Title(), "Named.ovs");
    EXPECT_FALSE(w->Modified());
    EXPECT_NE(w->TestField->LineIcon(0), nullptr) << "saveAs leaves the icons";
    w->TestField->setSelText("y");
    EXPECT_TRUE(w->save());
    EXPECT_EQ(w->TestField->LineIcon(0), nullptr) << "save clears them";
    EXPECT_FALSE(w->TestField->IsDirty());
    w->document = GetFolderItem(path("no folder/x.ovs"));
    w->TestField->setSelText("z");
    TestResponder responder;
    responder.press("OK");
    EXPECT_FALSE(w->save()) << "a file that cannot be written";
    EXPECT_EQ(responder.messages(),
              QStringList{"The script \u201Cx.ovs\u201D could not be saved. No such file or directory."});
    EXPECT_TRUE(w->TestField->IsDirty());
}

// Save on a full disk or into a folder that may not be written: the old file stays byte for
// byte, nothing is left beside it, the window stays changed, and a message names the script and
// the system's reason.
TEST_F(EditorWindowTest, AFailedSaveKeepsTheOldFileAndSaysWhy)
{
    QDir().mkpath(path("scripts"));
    const QString file = path("scripts/Kept.ovs");
    const QByteArray before = "// OVScript API=\"1.0\"\nPrint \"old\"\n";
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(before);
    }
    struct Case {
        const char *name;
        std::function<bool()> prepare;
        std::function<void()> restore;
        const char *reason;
    };
    const QString folder = path("scripts");
    const Case cases[] = {
        {"full disk", [] { ReplacingFile::failNextAfter(10); return true; }, [] { ReplacingFile::failNextAfter(-1); },
         "No space left on device"},
        {"read-only folder", [&] { return makeReadOnly(folder, true); }, [&] { makeReadOnly(folder, false); }, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        scriptModule::openTheFile(GetFolderItem(file));
        ScriptWindow *w = scriptModule::frontmostWindow();
        ASSERT_NE(w, nullptr);
        w->TestField->changeSelection(0, 0);
        w->TestField->Event_KeyDown("x");
        if (!c.prepare()) {
            c.restore();
            GTEST_SKIP() << "this file system cannot make a folder read-only for this user";
        }
        TestResponder responder;
        responder.press("OK");
        const bool saved = w->save();
        c.restore();
        EXPECT_FALSE(saved);
        ASSERT_EQ(responder.messages().size(), 1);
        const QString message = responder.messages()[0];
        EXPECT_TRUE(message.startsWith("The script \u201CKept.ovs\u201D could not be saved. ")) << message.toStdString();
        if (c.reason)
            EXPECT_EQ(message.section(". ", 1), QString::fromUtf8(c.reason) + ".");
        else
            EXPECT_GT(message.section(". ", 1).size(), 2) << "the system's reason";
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"Kept.ovs"});
        EXPECT_TRUE(w->TestField->IsDirty());
        EXPECT_TRUE(w->Modified());
        w->TestField->setText(QString()); // closes without a question
        w->Close();
    }
}

// A new script and a script read with LF line ends are written with LF, whatever line end the
// keys or a paste brought in; a script read with CR or CR LF line ends keeps its own.
TEST_F(EditorWindowTest, ScriptsWrittenHereEndTheirLinesWithLineFeeds)
{
    {
        ScriptWindow *w = scriptModule::NewDocument();
        w->TestField->changeSelection(w->TestField->Text().size(), 0);
        for (const QString key : {"P", "r", "i", "n", "t", " ", "1", "\r", "x"})
            w->TestField->Event_KeyDown(key);
        w->TestField->setSelText("\r' pasted\r\n");
        TestResponder responder;
        responder.choosePath(path("New.ovs"));
        ASSERT_TRUE(w->save());
        QFile f(path("New.ovs"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_FALSE(bytes.contains('\r')) << bytes.toStdString();
        EXPECT_TRUE(bytes.startsWith("// OVScript API=\"1.0\"\n//\n// Script Name\n"));
        EXPECT_TRUE(bytes.endsWith("// \n\nPrint 1\nx\n' pasted\n")) << bytes.toStdString();
    }
    const struct { const char *name; QByteArray read, written; } cases[] = {
        {"LF", "a\nb", "a\nb\nc"},
        {"no line end yet", "a", "a\nc"},
        {"CR", "a\rb", "a\rb\rc"},
        {"CR LF", "a\r\nb", "a\r\nb\r\nc"},
        {"mixed, each line its own", "a\r\nb\nd\re", "a\r\nb\nd\re\rc"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name) + ".ovs");
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.read);
        }
        scriptModule::openTheFile(GetFolderItem(file));
        ScriptWindow *w = scriptModule::frontmostWindow();
        ASSERT_NE(w, nullptr);
        w->TestField->changeSelection(w->TestField->Text().size(), 0);
        w->TestField->Event_KeyDown("\r");
        w->TestField->Event_KeyDown("c");
        ASSERT_TRUE(w->save());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.written);
        w->Close();
    }
}

// A new script's caret stands on the line after the header, so the first keys leave the header
// whole; an opened script shows in the same font and window size as a new one.
TEST_F(EditorWindowTest, ANewScriptStartsAfterItsHeaderAndAReopenedOneLooksTheSame)
{
    scriptModule::fontName.clear();
    scriptModule::fontSize = 0;
    ScriptWindow *fresh = scriptModule::NewDocument();
    // The caret stands on the empty line after the template's comments.
    EXPECT_EQ(fresh->TestField->CaretLine(), kScriptTemplate.count('\n'));
    for (const QString key : {"x", "y"})
        fresh->TestField->Event_KeyDown(key);
    const QString text = fresh->TestField->Text();
    EXPECT_TRUE(ScriptFiles::passesHeaderTest(text.section('\n', 0, 0))) << text.toStdString();
    EXPECT_EQ(text.section('\n', 1, 1), "//");
    EXPECT_TRUE(text.endsWith("// \n\nxy")) << text.toStdString();
    EXPECT_FALSE(scriptModule::fontName.isEmpty());
    EXPECT_EQ(fresh->TestField->TextFont(), scriptModule::fontName) << "the first editor takes the chosen font";
    EXPECT_EQ(fresh->TestField->TextSize(), 14);

    TestResponder responder;
    responder.choosePath(path("Short.ovs"));
    ASSERT_TRUE(fresh->save());
    fresh->Close();
    scriptModule::openTheFile(GetFolderItem(path("Short.ovs")));
    ScriptWindow *reopened = scriptModule::frontmostWindow();
    ASSERT_NE(reopened, fresh);
    EXPECT_EQ(reopened->TestField->TextFont(), scriptModule::fontName);
    EXPECT_EQ(reopened->TestField->TextSize(), 14);
    EXPECT_EQ(std::pair(reopened->Width(), reopened->Height()), std::pair(663, 600)) << "the size of a new editor";

    // A script with a line wider than a new editor gets the room it needs.
    QFile wide(path("Wide.ovs"));
    ASSERT_TRUE(wide.open(QIODevice::WriteOnly));
    wide.write("' " + QByteArray(150, 'w') + "\n");
    wide.close();
    scriptModule::openTheFile(GetFolderItem(path("Wide.ovs")));
    EXPECT_GT(scriptModule::frontmostWindow()->Width(), 663);
}

// The first line typed into a new script is code: it runs, and an error in it is reported at the
// line it stands on.
TEST_F(EditorWindowTest, WhatIsTypedFirstIntoANewScriptRunsAndItsErrorNamesItsLine)
{
    docWindow *doc = threeSections();
    ScriptWindow *editor = scriptModule::NewDocument();
    typeInto(editor, QStringLiteral("typeText(\"typed first \")"));
    editor->runScriptButton_Action();
    EXPECT_TRUE(doc->wpText->Text().startsWith("typed first ")) << doc->wpText->Text().toStdString();

    ScriptWindow *wrong = scriptModule::NewDocument();
    typeInto(wrong, QStringLiteral("typeText(1, 2, 3)"));
    TestResponder responder;
    responder.press("OK");
    wrong->runScriptButton_Action();
    const int line = int(kScriptTemplate.count('\n')) + 1;
    ASSERT_FALSE(responder.messages().isEmpty()) << "the error is reported";
    EXPECT_TRUE(responder.messages().join(' ').contains(QStringLiteral("line %1").arg(line)))
        << responder.messages().join(" | ").toStdString();
}

// The window's width follows the widest line as the editor draws it: tabs as its tab width of
// blanks, wide characters as wide as they show, and a line of megabytes as wide as the screen
// allows (measured only that far).
TEST_F(EditorWindowTest, AnOpenedScriptsWindowIsAsWideAsItsWidestLineShows)
{
    scriptModule::NewDocument()->Close(); // the editor font is chosen
    const int usable = Screen(0).AvailableWidth();
    struct Case {
        const char *what;
        QByteArray bytes;
        int widestLine; // -1: wider than the screen
    };
    const Case cases[] = {
        {"tabs", "' x\n'" + QByteArray(12, '\t') + QByteArray(30, 'w') + "\n", 1},
        {"wide characters", "' x\n' " + QByteArray("\xe6\xbc\xa2\xe5\xad\x97").repeated(18) + "\n", 1},
        {"astral characters", "' " + QByteArray("\xf0\x9f\x98\x80 ").repeated(25) + "\r' x", 0},
        {"a 5 MB line", "' " + QByteArray("if (a) { b += c; } ").repeated(5 * 1024 * 1024 / 19), -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile f(path("Width.ovs"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        scriptModule::openTheFile(GetFolderItem(path("Width.ovs")));
        ScriptWindow *w = scriptModule::frontmostWindow();
        ASSERT_TRUE(w);
        int expected = usable - 100;
        if (c.widestLine >= 0) {
            CodeEditField &field = *w->TestField;
            const TextLinePtr line = field.Lines().getLine(c.widestLine);
            ASSERT_TRUE(line);
            const float drawn = field.XposForOffset(*line, line->EndOffset() - line->delimiterLength);
            expected = std::max(663, scriptModule::widthForLine(int(std::ceil(drawn)), usable));
        }
        EXPECT_NEAR(w->Width(), expected, 1);
        w->Close();
    }
}

// The editor's settings go into the preferences file and come back at the next launch.
TEST_F(EditorWindowTest, TheEditorsFontAndSettingsAreStoredInThePreferences)
{
    scriptModule::installPrefsBindings();
    scriptModule::fontName = "DejaVu Sans Mono";
    scriptModule::fontSize = 11;
    scriptModule::showInvisibles = true;
    scriptModule::currentLineHighlight = true;
    scriptModule::alternateLineHighlight = false;
    ASSERT_TRUE(AppPrefs::savePrefs());
    scriptModule::fontName.clear();
    scriptModule::fontSize = 0;
    scriptModule::showInvisibles = false;
    scriptModule::currentLineHighlight = false;
    AppPrefs::loadPrefs();
    EXPECT_EQ(scriptModule::fontName, "DejaVu Sans Mono");
    EXPECT_EQ(scriptModule::fontSize, 11);
    EXPECT_TRUE(scriptModule::showInvisibles);
    EXPECT_TRUE(scriptModule::currentLineHighlight);
    EXPECT_FALSE(scriptModule::alternateLineHighlight);
    ScriptWindow *w = scriptModule::NewDocument();
    EXPECT_EQ(w->TestField->TextFont(), "DejaVu Sans Mono");
    EXPECT_EQ(w->TestField->TextSize(), 11);
    AppPrefs::bindings.scriptEditor = nullptr;
    AppPrefs::bindings.setScriptEditor = nullptr;
    AppPrefs::bindings.scriptPaletteBounds = nullptr;
}

// Lines typed without any indent of their own take the indent of the blocks they stand in: the
// line after an opener goes one tab deeper, and a line that closes a block, or closes one part
// and opens the next (Else, ElseIf, Case), goes back to its opener's indent, in any letter case.
TEST_F(EditorWindowTest, TypedLinesIndentAsTheBlocksGo)
{
    ScriptWindow *w = scriptModule::NewDocument();
    // Typed after the new script's header, whose lines end in LF.
    const QString header = w->TestField->Text();
    w->TestField->changeSelection(int(header.size()), 0);
    typeInto(w, "Sub Main()\rDim x As Integer\rIf x > 1 Then\rx = 2\rElseIf x = 1 Then\rx = 3\rElse\rx = 4\r"
                "End If\rSelect Case x\rCase 1\rPrint \"one\"\rCase Else\rPrint \"other\"\rEnd Select\r"
                "For i As Integer = 1 To 3\rx = x + i\rNext\rwhile x > 0\rx = x - 1\rwend\rDo\rx = x + 1\r"
                "Loop Until x > 3\rEnd Sub");
    const QStringList expected = {
        "Sub Main()", "\tDim x As Integer", "\tIf x > 1 Then", "\t\tx = 2", "\tElseIf x = 1 Then",
        "\t\tx = 3", "\tElse", "\t\tx = 4", "\tEnd If", "\tSelect Case x", "\tCase 1",
        "\t\tPrint \"one\"", "\tCase Else", "\t\tPrint \"other\"", "\tEnd Select",
        "\tFor i As Integer = 1 To 3", "\t\tx = x + i", "\tNext", "\twhile x > 0", "\t\tx = x - 1",
        "\twend", "\tDo", "\t\tx = x + 1", "\tLoop Until x > 3", "End Sub",
    };
    const QStringList typed = w->TestField->Text().mid(header.size()).split('\n');
    ASSERT_EQ(typed.size(), expected.size()) << w->TestField->Text().toStdString();
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(typed[i], expected[i]) << "line " << i + 1;
}

// Edit > Undo takes back the last typing run whole, however slowly it was typed, and a line
// ended with Return is a run of its own.
TEST_F(EditorWindowTest, UndoTakesBackOneTypingRunNotATimeSlice)
{
    ScriptWindow *w = scriptModule::NewDocument();
    const QString header = w->TestField->Text();
    w->TestField->changeSelection(int(header.size()), 0);
    TickClock::instance().set(1000);
    for (const QString line : {"Dim a As Integer\r", "a = 12345"}) {
        for (const QChar key : line) {
            TickClock::instance().advance(40);
            typeInto(w, QString(key));
        }
    }
    ASSERT_EQ(w->TestField->Text(), header + "Dim a As Integer\na = 12345");
    ASSERT_TRUE(Menus::choose("EditUndo"));
    EXPECT_EQ(w->TestField->Text(), header + "Dim a As Integer\n");
    ASSERT_TRUE(Menus::choose("EditUndo"));
    EXPECT_EQ(w->TestField->Text(), header);
    EXPECT_FALSE(w->TestField->CanUndo());
}

TEST_F(EditorWindowTest, CommentAndIndentCommandsKeepTheModifiedMark)
{
    ScriptWindow *w = scriptModule::NewDocument();
    w->TestField->setText("a\rb");
    w->TestField->changeSelection(0, 3);
    EXPECT_EQ(w->commentMenuText(), "Comment");
    w->EditComment();
    EXPECT_EQ(w->TestField->Text(), "'a\r'b");
    EXPECT_TRUE(w->Modified());
    EXPECT_EQ(w->commentMenuText(), "Uncomment");
    w->indentLeftOrRight(false);
    EXPECT_EQ(w->TestField->Text(), "   'a\r   'b");
    w->TestField->Undo();
    EXPECT_EQ(w->TestField->Text(), "'a\r'b");
}

TEST(ScriptCompletion, VocabularyHoldsSeventyNineDistinctWords)
{
    const QStringList words = kCompletionVocabulary.split(' ');
    EXPECT_EQ(words.size(), 80);
    EXPECT_EQ(QSet<QString>(words.begin(), words.end()).size(), 79);
    const auto trie = completionWords();
    QString common;
    EXPECT_EQ(trie->wordsForPrefix("", common).size(), 79);
    const QStringList get = trie->wordsForPrefix("getS", common);
    EXPECT_EQ(QSet<QString>(get.begin(), get.end()), QSet<QString>({"getSectionList", "getSectionText", "getSelectedText"}));
    EXPECT_EQ(common, "getSe");
}
