/*
 * Runs small scripts against a document and checks the functions a script can call, both by what
 * the script prints and by what it leaves in the window. A document's state is held in three
 * places that have to agree: the records in theText, the rows of topicsList, and wpText, which
 * shows the current section. Record 0 is no section, so row i belongs to theText[i + 1]. The
 * document is made before the script runs; the tests that make none check what the functions
 * answer without one. Tests of the save dialog queue their answers in a TestResponder before the
 * script starts.
 */
#include "ScriptingTestSupport.h"

#include "src/shared/FileUtils.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/FindState.h"

#include "platform/core/Strings.h"
#include "platform/ui/clipboard/Clipboard.h"

#include <QDate>
#include <QFile>

using namespace GlobalsModule;

namespace {
// A QString, so that an expected text can start with LF + LF, which two string literals could not.
const QString LF = QStringLiteral("\n");
}

TEST_F(ScriptingTest, SectionListNamesAndLookupIgnoreCase)
{
    threeSections();
    // Ubound is the last index, not the size: with three sections it is 2, hence the + 1 and the 3
    // in front of the names.
    EXPECT_EQ(printed("Dim s() As String = getSectionList()\nPrint CStr(s.Ubound + 1) + s(0) + s(2)"), "3IntroEnd");
    EXPECT_EQ(printed("Print CStr(exists(\"intro\")) + CStr(exists(\"MIDDLE\")) + CStr(exists(\"nope\"))"),
              "TrueTrueFalse");
    EXPECT_EQ(printed("Print getSectionText(\"middle\") + \"|\" + getSectionText(\"none\") + \"|\""),
              "Middle text||");
    EXPECT_EQ(printed("Print getSectionName()"), "Intro");
}

TEST_F(ScriptingTest, RenameRefusesAnotherSectionsNameButTakesItsOwnInOtherCase)
{
    docWindow *w = threeSections();
    // Both calls must change nothing: Middle already has the first name in another case, and no
    // section is called nobody.
    run("renameSection(\"Intro\", \"middle\")\nrenameSection(\"nobody\", \"Fresh\")");
    EXPECT_EQ(recordNames(w), QStringList({"Intro", "Middle", "End"}));
    // intro matches only the section being renamed, so the change of case goes through. The empty
    // name for Middle is refused, which leaves it as it was in both records and rows.
    run("renameSection(\"intro\", \"INTRO\")\nrenameSection(\"End\", \"Finale\")\nrenameSection(\"Middle\", \"\")");
    EXPECT_EQ(recordNames(w), QStringList({"INTRO", "Middle", "Finale"}));
    EXPECT_EQ(rowNames(w), QStringList({"INTRO", "Middle", "Finale"}));
}

TEST_F(ScriptingTest, JoinSectionsTakesDocumentOrderAndSeparators)
{
    threeSections();
    // End is listed twice and before intro, yet it comes out once and in second place. With an
    // empty separator each section is two line ends, its text and one more line end, which puts
    // three between the two texts.
    EXPECT_EQ(printed("Dim n() As String = Array(\"End\", \"intro\", \"End\")\nPrint joinSections(n, \"\")"),
              LF + LF + "Intro text" + LF + LF + LF + "End text" + LF);
    EXPECT_EQ(printed("Dim n() As String = Array(\"Middle\")\nPrint joinSections(n, \"-- #SectionName# --\")"),
              "-- Middle --" + LF + "Middle text" + LF);
}

TEST_F(ScriptingTest, JoinSectionsTakesTheFirstOfTwoEqualNamesTwice)
{
    docWindow *w = threeSections();
    // Written straight into the record, because renameSection refuses a name another section has.
    // Both records now match Intro, and as the text is looked up by name, the first record's text
    // comes out twice and End text not at all.
    w->theText[3].name = QStringLiteral("intro");
    EXPECT_EQ(printed("Dim n() As String = Array(\"Intro\")\nPrint joinSections(n, \"#\")"),
              "#" + LF + "Intro text" + LF + "#" + LF + "Intro text" + LF);
}

TEST_F(ScriptingTest, RearrangeWithAWrongListChangesNothing)
{
    docWindow *w = threeSections();
    gMoveSectionList = QStringLiteral("before");
    // Middle is not in the list, so the call is refused as a whole: the order stays, and so does
    // gMoveSectionList. Only the complete list below moves the sections and stores the new order
    // there, joined by tabs.
    EXPECT_EQ(printed("Dim n() As String = Array(\"End\", \"Intro\")\nPrint CStr(rearrangeSections(n))"), "False");
    EXPECT_EQ(recordNames(w), QStringList({"Intro", "Middle", "End"}));
    EXPECT_EQ(gMoveSectionList, "before");
    EXPECT_EQ(printed("Dim n() As String = Array(\"End\", \"Intro\", \"Middle\")\nPrint CStr(rearrangeSections(n))"),
              "True");
    EXPECT_EQ(recordNames(w), QStringList({"End", "Intro", "Middle"}));
    // Intro has moved from row 0 to row 1, so the selection has to follow the section and not the
    // row number.
    EXPECT_EQ(w->topicsList->List(w->topicsList->ListIndex()), "Intro") << "the current section stays current";
    EXPECT_EQ(gMoveSectionList, "End\tIntro\tMiddle");
}

TEST_F(ScriptingTest, GrepReplacesInACopyAndABadPatternGivesTheTextBack)
{
    docWindow *w = threeSections();
    // The two groups change places, Middle text becoming text Middle, in the returned string only;
    // the record checked next still has the old order.
    EXPECT_EQ(printed("Print findAndReplaceGrep(\"middle\", \"(\\w+) (\\w+)\", \"$2 $1\", False)"), "text Middle");
    EXPECT_EQ(w->theText[2].text, "Middle text");
    EXPECT_EQ(printed("Print findAndReplaceGrep(\"Middle\", \"([a-z\", \"x\", True)"), "Middle text");
    // Unlike findAndReplace, this function does not take #ALL# for the whole document. The
    // brackets make the empty answer visible.
    EXPECT_EQ(printed("Print \"[\" + findAndReplaceGrep(\"#ALL#\", \"t\", \"T\", True) + \"]\""), "[]");
    EXPECT_EQ(printed("Print findAndReplaceGrep(\"End\", \"e\", \"3\", True)"), "3nd t3xt") << "all matches, any case";
}

TEST_F(ScriptingTest, FindAndReplaceInANamedSectionOrInAll)
{
    docWindow *w = threeSections();
    gFindQuery.find = QStringLiteral("kept");
    run("findAndReplace(\"Nowhere\", \"text\", \"X\", False)");
    EXPECT_EQ(gFindQuery.find, "kept") << "an unknown section leaves the find properties";
    // The search is limited to one section, End, although Intro is the current one. That leaves
    // shownSectionOnly set, and row 0 must still be selected afterwards.
    run("findAndReplace(\"End\", \"text\", \"words\", True)");
    EXPECT_EQ(w->theText[1].text, "Intro text");
    EXPECT_EQ(w->theText[3].text, "End words");
    EXPECT_EQ(w->topicsList->ListIndex(), 0) << "the current section stays current";
    EXPECT_TRUE(gFindQuery.shownSectionOnly);
    EXPECT_EQ(gFindPressed, "Replace All");
    // TEXT finds text here because the last argument is False, and #all# is accepted in lower
    // case.
    run("findAndReplace(\"#all#\", \"TEXT\", \"prose\", False)");
    EXPECT_FALSE(gFindQuery.shownSectionOnly);
    EXPECT_EQ(w->theText[1].text, "Intro prose");
    EXPECT_EQ(w->theText[2].text, "Middle prose");

    // The find dialog's regular-expression tick left on does not make a script's text a pattern.
    gFindQuery.regex = true;
    // Read as a pattern, pro.e would match prose and give Intro x. The unchanged text shows that
    // the dot was taken literally.
    run("findAndReplace(\"#all#\", \"pro.e\", \"x\", False)");
    EXPECT_EQ(w->theText[1].text, "Intro prose");
    run("findAndReplace(\"#all#\", \"prose\", \"te.t\", False)");
    EXPECT_EQ(w->theText[1].text, "Intro te.t");
    EXPECT_TRUE(gFindQuery.regex) << "the tick stays as the user left it";
    EXPECT_EQ(gFindQuery.find, "prose") << "the find dialog opens with the script's texts";
    EXPECT_EQ(gFindQuery.replace, "te.t");
    EXPECT_FALSE(gFindQuery.shownSectionOnly);
}

TEST_F(ScriptingTest, SetSectionTextReplacesStyledTextAndTheShownText)
{
    docWindow *w = documentOf({QStringLiteral("A"), QStringLiteral("B")});
    // A is made the shown section, so its new text has to reach the text area as well as the
    // record. B is not shown and changes in its record alone.
    w->topicsList->setListIndex(0);
    run("setSectionText(\"a\", \"new A\")\nsetSectionText(\"B\", \"new B\")\nsetSectionText(\"C\", \"x\")");
    EXPECT_EQ(w->theText[1].text, "new A");
    ASSERT_TRUE(w->theText[1].sText.has_value());
    EXPECT_EQ(w->theText[1].sText->Text(), "new A");
    EXPECT_EQ(w->theText[1].sText->StyleRunCount(), 1);
    EXPECT_EQ(w->theText[1].sText->StyleRun(0).Font, "Monaco");
    EXPECT_EQ(w->wpText->Text(), "new A");
    EXPECT_EQ(w->theText[2].sText->Text(), "new B");
    // Showing B and leaving it again writes its record from the text area. The new text lasts only
    // if what is shown for B was replaced too, not just the plain text.
    w->topicsList->setListIndex(1);
    w->topicsList->setListIndex(0);
    EXPECT_EQ(w->theText[2].text, "new B") << "showing and leaving the section keeps the new text";
}

TEST_F(ScriptingTest, TextAreaCommandsAndSelection)
{
    docWindow *w = threeSections();
    w->wpText->setSelStart(0);
    w->wpText->setSelLength(5);
    EXPECT_EQ(printed("Print getSelectedText() + \"/\" + CStr(selStart) + \"/\" + CStr(selLength)"), "Intro/0/5");
    // The typed First replaces the selected Intro, and the ! goes to the end. The selection set
    // last covers the i and r of First, which the next script types over.
    run("typeText(\"First\")\nappendText(\"!\")\nselStart = 1\nselLength = 2");
    EXPECT_EQ(w->wpText->Text(), "First text!");
    EXPECT_EQ(w->wpText->SelStart(), 1);
    EXPECT_EQ(w->wpText->SelLength(), 2);
    // The record follows the text area when the run starts, or when the section is left.
    EXPECT_EQ(printed("typeText(\"Z\")\nPrint getSectionText(\"Intro\")"), "First text!");
    // The Z took the place of those two characters, so First became FZst. Switching to End and
    // back brings it into the record.
    EXPECT_EQ(printed("switchToSection(\"End\")\nswitchToSection(\"Intro\")\nPrint getSectionText(\"Intro\")"),
              "FZst text!");
}

TEST_F(ScriptingTest, SwitchNewDuplicateAndDeleteSections)
{
    docWindow *w = threeSections();
    EXPECT_EQ(printed("Print CStr(switchToSection(\"end\")) + CStr(switchToSection(\"none\"))"), "TrueFalse");
    EXPECT_EQ(w->topicsList->ListIndex(), 2);
    // Intro is taken, so that call returns False and adds nothing; Notes is added and becomes the
    // current section.
    EXPECT_EQ(printed("Print CStr(newSection(\"Intro\", \"x\")) + CStr(newSection(\"Notes\", \"n\"))"), "FalseTrue");
    EXPECT_EQ(recordNames(w).size(), 4);
    EXPECT_TRUE(recordNames(w).contains("Notes"));
    EXPECT_EQ(w->topicsList->List(w->topicsList->ListIndex()), "Notes");
    // With two empty names the current section, Notes, is copied, and the copy is named after it.
    run("duplicateSection(\"\", \"\")");
    EXPECT_TRUE(recordNames(w).contains("Notes copy"));
    run("switchToSection(\"Intro\")\ndeleteSection()");
    EXPECT_EQ(w->topicsList->ListIndex(), 0) << "the next section is shown in the removed one's place";
    EXPECT_EQ(printed("Print getSectionName()"), "Middle");
    // No section is selected from here on. Deleting, copying and setting the selection then have
    // no effect, and reading gives 0, 0 and an empty name.
    w->topicsList->setListIndex(-1);
    run("deleteSection()\nduplicateSection(\"a\", \"b\")\nselStart = 3");
    EXPECT_EQ(recordNames(w), QStringList({"Middle", "End", "Notes", "Notes copy"})) << "nothing to delete or copy";
    EXPECT_EQ(printed("Print CStr(selStart) + CStr(selLength) + \"[\" + getSectionName() + \"]\""), "00[]");
    run("deleteAllSections()");
    // Record 0 remains when all sections are gone, so an empty document has one record and no
    // rows.
    EXPECT_EQ(w->theText.size(), 1);
    EXPECT_EQ(w->topicsList->ListCount(), 0);
    EXPECT_EQ(w->topicsList->ListIndex(), -1);
}

// A script reads every text of the document with the desktop's line end, returnChar, and every
// line end it writes (LF, CR LF or CR) becomes a paragraph end of the document.
TEST_F(ScriptingTest, ScriptsReadAndWriteLinesWithTheDesktopsLineEnd)
{
    docWindow *w = threeSections();
    w->theText[2].text = "one\rtwo";
    EXPECT_EQ(printed("Print getSectionText(\"Middle\")"), "one\ntwo");
    EXPECT_EQ(printed("Dim p() As String = splitString(getSectionText(\"Middle\"), returnChar())\nPrint CStr(p.Ubound + 1)"),
              "2");
    // The pattern's \n has to match the line end although the record holds a CR, so the text is
    // converted before the search.
    EXPECT_EQ(printed("Print findAndReplaceGrep(\"Middle\", \"e\\nt\", \"e t\", False)"), "one two");

    // CR LF counts as one paragraph end, not two, while in the third row a CR and a later LF
    // standing apart give one each.
    const struct {
        const char *name, *script, *section, *record;
    } writes[] = {
        {"returnChar", "setSectionText(\"End\", \"a\" + returnChar() + \"b\")", "End", "a\rb"},
        {"CR LF", "setSectionText(\"End\", \"a\" + Chr(13) + Chr(10) + \"b\")", "End", "a\rb"},
        {"CR", "setSectionText(\"End\", \"a\" + Chr(13) + \"b\" + Chr(10))", "End", "a\rb\r"},
        {"a new section", "Dim made As Boolean = newSection(\"Notes\", \"n\" + returnChar() + \"m\")", "Notes", "n\rm"},
    };
    for (const auto &c : writes) {
        SCOPED_TRACE(c.name);
        run(QString::fromLatin1(c.script));
        // Names start at record 1, hence the + 1. A name that isn't found gives -1 + 1 = 0, which
        // the assertion stops before record 0 is read by mistake.
        const int index = int(recordNames(w).indexOf(QString::fromLatin1(c.section))) + 1;
        ASSERT_GT(index, 0);
        EXPECT_EQ(w->theText[index].text, c.record);
    }

    // The last write made Notes the current section, so Intro is selected again before the text
    // area is used.
    w->topicsList->setListIndex(0);
    w->wpText->setSelStart(0);
    w->wpText->setSelLength(0);
    run("typeText(\"Title\" + returnChar())\nappendText(returnChar() + \"Last\" + Chr(13) + Chr(10) + \"line\")");
    EXPECT_EQ(w->wpText->Text(), "Title\rIntro text\rLast\rline");
    w->wpText->setSelStart(0);
    // Title, the paragraph end and Intro make 5 + 1 + 5 = 11 characters.
    w->wpText->setSelLength(11);
    EXPECT_EQ(printed("Print getSelectedText()"), "Title\nIntro");
    EXPECT_EQ(printed("Dim n() As String = Array(\"Middle\")\nPrint joinSections(n, \"#\")"), "#\none\ntwo\n");
    // Find and replacement texts are converted as well: the document holds one CR two, which a
    // search for an LF would miss.
    run("findAndReplace(\"Middle\", \"one\" + returnChar() + \"two\", \"joined\" + returnChar() + \"up\", True)");
    EXPECT_EQ(w->theText[int(recordNames(w).indexOf("Middle")) + 1].text, "joined\rup");
}

TEST_F(ScriptingTest, HelpersThatNeedNoDocument)
{
    // The empty part between the two commas is kept and shows as two plus signs in a row.
    EXPECT_EQ(printed("Dim p() As String = splitString(\"a,b,,c\", \",\")\nPrint joinArray(p, \"+\")"), "a+b++c");
    // pad repeats the text, so 3 gives ababab; zero and negative counts give an empty string.
    EXPECT_EQ(printed("Print pad(\"ab\", 3) + \"|\" + pad(\"ab\", 0) + pad(\"ab\", -2) + \"|\""), "ababab||");
    EXPECT_EQ(printed("Print CStr(contains(\"Hello World\", \"WORLD\")) + CStr(contains(\"abc\", \"d\"))"), "TrueFalse");
    EXPECT_EQ(printed("Print CStr(isNumber(\"12.5\")) + CStr(isNumber(\"1x\"))"), "TrueFalse");
    // Three numbers run together: length 1, then code 10 for the line end and code 9 for the tab.
    EXPECT_EQ(printed("Print CStr(Len(returnChar())) + CStr(Asc(returnChar())) + CStr(Asc(tabChar()))"), "1109");
    EXPECT_EQ(printed("Print today()"), QDate::currentDate().toString("yyyy-MM-dd"));
    application.Version = QStringLiteral("2.5");
    EXPECT_EQ(printed("Print getVersion()"), "2.5");
    run("setClipboard(\"clip text\")");
    EXPECT_EQ(Clipboard().Text(), "clip text");
    EXPECT_EQ(printed("Print getClipboard()"), "clip text");
}

TEST_F(ScriptingTest, WithoutADocumentEveryDocumentMethodAnswersEmpty)
{
    EXPECT_EQ(printed("Dim s() As String = getSectionList()\nIf s = Nil Then\nPrint \"no list\"\nEnd If"),
              "no list");
    // One script calls the functions in turn and prints only at its end, so an error on the way
    // would keep the expected text from appearing. The four Boolean answers are False, the text
    // functions add nothing between the brackets, and both selection values read 0 even after
    // being set to 4.
    const QString source = R"(renameSection("a", "b")
typeText("x")
findAndReplace("#ALL#", "a", "b", False)
Dim n() As String = Array("a")
Dim r As String = CStr(newSection("a", "b")) + CStr(rearrangeSections(n)) + CStr(switchToSection("a")) + CStr(exists("a"))
duplicateSection("", "")
appendText("x")
deleteSection()
setSectionText("a", "b")
deleteAllSections()
updateStatus("busy")
selStart = 4
selLength = 4
r = r + "[" + getSelectedText() + joinSections(n, "") + getSectionText("a") + getSectionName()
r = r + findAndReplaceGrep("a", "a", "b", False) + "]" + CStr(selStart) + CStr(selLength)
Print r)";
    EXPECT_EQ(printed(source), "FalseFalseFalseFalse[]00");
}

// The name a script proposes is a name in the dialog's folder, cleaned as the exports clean
// theirs: no folder part, no way up, no hidden or absolute name (the user may still choose any
// place in the dialog).
TEST_F(ScriptingTest, AskSaveFileProposesOnlyANameInsideTheFolder)
{
    struct Case {
        const char *given;
        const char *proposed;
    };
    // Slashes and backslashes become underscores, and so does a dot in first place; later dots
    // stay. Thus ../../.. turns into .._.._.. and then into _._.._.., which is a plain file name.
    const Case cases[] = {
        {"out.txt", "out.txt"},
        {"../../..", "_._.._.."},
        {"/etc/passwd", "_etc_passwd"},
        {"~/.bashrc", "~_.bashrc"},
        {".profile", "_profile"},
        {"notes\\..\\x.txt", "notes_.._x.txt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given);
        TestResponder responder;
        // Two answers are needed, in this order: cancel for the save dialog, then OK for the
        // message in which Print shows the result.
        responder.cancel().press("OK");
        ovsClass engine;
        engine.executeScript(QStringLiteral("Print CStr(askSaveFile(\"%1\", \"x\"))").arg(QString::fromUtf8(c.given)), "t", false);
        ASSERT_FALSE(responder.shown().isEmpty());
        EXPECT_EQ(responder.shown().first().proposedName, QString::fromUtf8(c.proposed));
        // Using value() gives an empty string if there was no message, so the check fails without
        // reading outside the list.
        EXPECT_EQ(responder.messages().value(responder.messages().size() - 1), "False");
    }
}

TEST_F(ScriptingTest, AskSaveFileWritesTheChosenFileAndReportsCancelAndFailure)
{
    {
        TestResponder responder;
        responder.choosePath(path("out.txt")).press("OK");
        ovsClass engine;
        engine.executeScript("Print CStr(askSaveFile(\"out.txt\", \"one\" + returnChar() + \"two\"))", "t", false);
        EXPECT_EQ(responder.messages().last(), "True");
        EXPECT_EQ(responder.shown().first().proposedName, "out.txt");
    }
    // readText returns a CR for the line end, whatever the file holds, so the bytes are read
    // separately below.
    EXPECT_EQ(FileUtils::readText(GetFolderItem(path("out.txt"))), "one\rtwo");
    {
        QFile written(path("out.txt"));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), QByteArray("one\ntwo")) << "a file a script writes has the desktop's line ends";
    }
    {
        TestResponder responder;
        responder.cancel().press("OK");
        ovsClass engine;
        engine.executeScript("Print CStr(askSaveFile(\"x.txt\", \"x\"))", "t", false);
        EXPECT_EQ(responder.messages().last(), "False");
    }
    {
        TestResponder responder;
        // The dialog is answered with a path whose folder does not exist, so the choice is
        // accepted but the writing fails. The script gets the same False as after a cancel.
        responder.choosePath(path("missing folder/x.txt")).press("OK");
        ovsClass engine;
        engine.executeScript("Print CStr(askSaveFile(\"x.txt\", \"x\"))", "t", false);
        EXPECT_EQ(responder.messages().last(), "False") << "a file that could not be written";
    }
}
