/*
 * Runs small scripts and checks the messages they show, the marks they leave in open editors and
 * whether the document counts as changed. Where the moment of a message matters, or a document
 * closes between two runs, the test drives ovsClass itself with a TestResponder answering the
 * boxes. The error table and the library length belong to scriptModule and outlive a test, so they
 * are reset before each one. Line indexes in the code count from 0, while the messages count from
 * 1.
 */
#include "ScriptingTestSupport.h"

#include "src/code_editor_control/CodeEditField.h"
#include "src/scripting/ScriptWindow.h"
#include "src/shared/progressWindow.h"

#include "platform/core/Strings.h"

namespace {
const QString CR = EndOfLine;
}

class BindingTest : public ScriptingTest {
protected:
    // Without the reset, a table or library length set by one test would change the numbers and
    // texts seen by the next. The base class prepares its own state first.
    void SetUp() override
    {
        ScriptingTest::SetUp();
        scriptModule::ovsErrors.reset();
        scriptModule::libraryLength = 0;
    }

    // The text goes in before the window shows. An editor made later is shown later, which is how
    // the tests get a front and a back one.
    static ScriptWindow *editor(const QString &text)
    {
        auto *w = newWindow<ScriptWindow>();
        w->TestField->setText(text);
        w->Show();
        return w;
    }
};

TEST_F(BindingTest, CompileErrorMessageCountsLinesFromOneAndNamesTheTableText)
{
    // A table entry is a number, a tab and its text. One entry is enough here: 5 is found, 77 is
    // not and leaves the part after the colon empty.
    scriptModule::ovsErrors = scriptModule::errorTable("5\tType mismatch");
    EXPECT_EQ(scriptBinding::compileErrorMessage(2, 5, "M"), "Script error in line 3" + CR + " Error # 5 :Type mismatch" + CR + "M");
    EXPECT_EQ(scriptBinding::compileErrorMessage(0, 77, "M"), "Script error in line 1" + CR + " Error # 77 :" + CR + "M")
        << "an unknown number has no text";
    scriptModule::libraryLength = 4;
    EXPECT_EQ(scriptBinding::compileErrorMessage(1, 5, "M"),
              "Script error in library.ovs in line 2" + CR + " Error # 5 :Type mismatch" + CR + "M");
    EXPECT_EQ(scriptBinding::compileErrorMessage(6, 5, "M").section(CR, 0, 0), "Script error in line 3");
}

TEST_F(BindingTest, ACompileErrorFromTheEditorMarksEveryEditorFrontToBack)
{
    docWindow *doc = threeSections();
    ScriptWindow *back = editor("Dim a As Integer\nDim b As Integer\nDim c As Integer");
    ScriptWindow *front = editor("x");
    const QStringList shown = run("Dim a As Integer\nIf a Then", 1, true);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("Script error in line 2" + CR + " Error # ")) << shown[0].toStdString();
    EXPECT_TRUE(scriptModule::ovsErrors.has_value()) << "the first run loads the error table";
    // The number is cut out of the message rather than fixed here, so the test holds whatever
    // number the compiler gives this error. It lies between " Error # " and " :".
    const int number = shown[0].section(" Error # ", 1).section(" :", 0, 0).toInt();
    EXPECT_GT(number, 0);
    EXPECT_FALSE(scriptModule::ovsErrors->Lookup(number, QString()).isEmpty()) << "the resource knows the number";
    ASSERT_TRUE(back->errorList.has_value());
    EXPECT_EQ(back->errorList->Lookup(1, 0), number);
    EXPECT_EQ(back->TestField->SelText(), "Dim b As Integer");
    EXPECT_EQ(back->TestField->LineIcon(1), ScriptWindow::errorIcon()) << "the gutter shows the error icon";
    EXPECT_EQ(back->TestField->LineIcon(0), nullptr);
    ASSERT_TRUE(front->errorList.has_value()) << "an editor that never ran is marked too";
    EXPECT_EQ(front->errorList->Lookup(1, 0), number);
    // The front editor holds one line, so index 1 has no row to carry an icon, although its error
    // list still gets the entry.
    EXPECT_EQ(front->TestField->LineIcon(1), nullptr) << "a line outside its text is not marked";
    EXPECT_FALSE(doc->textHasChanged()) << "a failed compile changes nothing";
}

TEST_F(BindingTest, ACompileErrorFromThePaletteMarksNoEditor)
{
    ScriptWindow *w = editor("one\ntwo");
    const QStringList shown = run("If", 1, false);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("Script error in line 1" + CR));
    EXPECT_FALSE(w->errorList.has_value());
    EXPECT_EQ(w->TestField->LineIcon(0), nullptr);
    EXPECT_EQ(w->TestField->LineIcon(1), nullptr);
}

// A run-time error's message gives its line, counted from 1, and what went wrong.
TEST_F(BindingTest, RuntimeErrorsAndEscapingExceptionsHaveTheirMessages)
{
    threeSections();
    const struct {
        const char *source;
        QString message;
    } cases[] = {
        {"Dim a As Integer\nDim b(2) As String\n\n\nb(7) = \"x\"",
         "Script runtime error: line 5" + CR + "Index 7 is out of range (0 to 2)"},
        {"Dim b() As String\nb(3) = \"x\"", "Script runtime error: line 2" + CR + "Index 3 is out of range (the array is empty)"},
        {"Dim c(0) As String\nc(1) = \"x\"", "Script runtime error: line 2" + CR + "Index 1 is out of range (0 to 0)"},
        {"Dim names() As String = getSectionList()\nPrint names(-1)",
         "Script runtime error: line 2" + CR + "Index -1 is out of range (0 to 2)"},
        {"Dim z As Integer\nDim n As Integer = 7 \\ z", "Script runtime error: line 2" + CR + "Division by zero"},
        {"Dim p As Box\np.V = 1\nClass Box\nV As Integer\nEnd Class", "Script runtime error: line 2" + CR + "A field of a Nil object"},
        {"\nRaise New RuntimeException(\"The index is missing\")", "Script runtime error: line 2" + CR + "The index is missing"},
        {"Raise New KeyNotFoundException", "Script runtime error: line 1" + CR + "KeyNotFoundException"},
    };
    // The list must hold exactly one message, so nothing else may show after the error.
    for (const auto &c : cases)
        EXPECT_EQ(run(c.source, 1), QStringList{c.message}) << c.source;
    EXPECT_EQ(run("Print \"only this\"", 1), QStringList{"only this"});
    EXPECT_EQ(run("", 0), QStringList{});
}

// A run marks the front document changed when it changed the document, and only then: reading,
// moving the caret, showing another section or failing changes nothing.
TEST_F(BindingTest, ARunMarksTheFrontDocumentChangedOnlyWhenItChangedIt)
{
    docWindow *doc = threeSections();
    // The order matters because the cases share one document. Middle is switched to before it is
    // renamed, and Intro is written back with its own text before it gets new words. That
    // write-back shows that setting equal text is not a change.
    const struct {
        const char *source;
        int boxes;
        bool changes;
    } cases[] = {
        {"", 0, false},
        {"Raise New RuntimeException(\"x\")", 1, false},
        {"Dim s As String = getSectionName()\nDim t As String = getSectionText(s)", 0, false},
        {"Call switchToSection(\"Middle\")\nselStart(2)\nselLength(1)", 0, false},
        {"setSectionText(\"Intro\", getSectionText(\"Intro\"))", 0, false},
        {"setSectionText(\"Intro\", \"new words\")", 0, true},
        {"renameSection(\"Middle\", \"Midway\")", 0, true},
        {"Call newSection(\"Extra\", \"more\")", 0, true},
        {"typeText(\"typed\")", 0, true},
    };
    for (const auto &c : cases) {
        // The flag is cleared before each script, or the first change would make all later cases
        // look changed.
        doc->textHasChanged(false);
        run(c.source, c.boxes);
        EXPECT_EQ(doc->textHasChanged(), c.changes) << c.source;
    }
}

TEST_F(BindingTest, NestedRunFinishesFirstAndTheRunTextReachesTheRecord)
{
    docWindow *doc = threeSections();
    // The text is put straight into the field and never stored by the test, so reading the section
    // must pick up what the field holds.
    doc->wpText->setText(QStringLiteral("typed just now"));
    // Doubled quotes are one quote inside a script string, so the inner script reads Print
    // "inner". Its message must come before the outer script's own Print.
    EXPECT_EQ(run("executeScript(\"Print \"\"inner\"\"\", \"Inner\", False)\nPrint getSectionText(\"Intro\")", 2),
              QStringList({"inner", "typed just now"}));
}

TEST_F(BindingTest, AScriptThatClosesTheDocumentLeavesTheRestWithNoDocument)
{
    docWindow *doc = threeSections();
    doc->dontSave = true;
    TestResponder responder;
    responder.press("OK");
    ovsClass engine;
    // The context's document look-up is made at each call, so a document closed between two calls
    // is simply gone for the second.
    engine.executeScript("Dim a As String = getSectionName()\nPrint a", "t", false);
    EXPECT_EQ(responder.messages(), QStringList{"Intro"});
    // The first script has ended by now. The second uses a new engine and finds no document, so
    // getSectionName gives an empty text instead of an error.
    doc->Close();
    TestResponder second;
    second.press("OK");
    ovsClass again;
    // The brackets make an empty name visible: "[]" proves that the script ran and printed.
    again.executeScript("Print \"[\" + getSectionName() + \"]\"", "t", false);
    EXPECT_EQ(second.messages(), QStringList{"[]"});
}

// The run's progress window is gone when a message that ends the run shows, whether the text did
// not compile or failed while running; a Print in the middle of a run shows while it still runs.
TEST_F(BindingTest, TheProgressWindowClosesBeforeTheMessageThatEndsARun)
{
    threeSections();
    const struct { const char *name; const char *source; const char *message; bool running; } cases[] = {
        {"syntax error", "Dim a As Integer\nIf a Then", "Script error in line 2", false},
        {"run-time error", "Dim b() As String\nb(3) = \"x\"", "Script runtime error: line 2", false},
        {"print", "Print \"halfway\"", "halfway", true},
    };
    for (const auto &c : cases) {
        QStringList seen;
        TestResponder responder;
        // The handler runs while the message is up, which is the one moment when the progress
        // window's state can be compared. It keeps the first line of the message, so the error
        // number and details play no part, and presses the action button so that the run can go
        // on.
        responder.onRequest([&seen](ModalRequest &request) {
            seen << request.message.section(EndOfLine, 0, 0) + (progressWindow::running() ? " (progress shown)" : "");
            request.pressed = request.actionCaption;
        });
        ovsClass engine;
        engine.executeScript(QString::fromUtf8(c.source), QStringLiteral("test.ovs"), false);
        EXPECT_EQ(seen, QStringList{QString::fromUtf8(c.message) + (c.running ? " (progress shown)" : "")}) << c.name;
        // This also covers the print case, where the window was still shown during the message but
        // must be gone once the run is over.
        EXPECT_FALSE(progressWindow::running()) << c.name;
    }
}
