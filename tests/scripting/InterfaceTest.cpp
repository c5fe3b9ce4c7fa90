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
const QString CR = TextLineEnd;
}

TEST_F(ScriptingTest, SectionListNamesAndLookupIgnoreCase)
{
    threeSections();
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
    run("renameSection(\"Intro\", \"middle\")\nrenameSection(\"nobody\", \"Fresh\")");
    EXPECT_EQ(recordNames(w), QStringList({"Intro", "Middle", "End"}));
    run("renameSection(\"intro\", \"INTRO\")\nrenameSection(\"End\", \"Finale\")\nrenameSection(\"Middle\", \"\")");
    EXPECT_EQ(recordNames(w), QStringList({"INTRO", "Middle", "Finale"}));
    EXPECT_EQ(rowNames(w), QStringList({"INTRO", "Middle", "Finale"}));
}

TEST_F(ScriptingTest, JoinSectionsTakesDocumentOrderAndSeparators)
{
    threeSections();
    EXPECT_EQ(printed("Dim n() As String = Array(\"End\", \"intro\", \"End\")\nPrint joinSections(n, \"\")"),
              CR + CR + "Intro text" + CR + CR + CR + "End text" + CR);
    EXPECT_EQ(printed("Dim n() As String = Array(\"Middle\")\nPrint joinSections(n, \"-- #SectionName# --\")"),
              "-- Middle --" + CR + "Middle text" + CR);
}

TEST_F(ScriptingTest, JoinSectionsTakesTheFirstOfTwoEqualNamesTwice)
{
    docWindow *w = threeSections();
    w->theText[3].name = QStringLiteral("intro");
    EXPECT_EQ(printed("Dim n() As String = Array(\"Intro\")\nPrint joinSections(n, \"#\")"),
              "#" + CR + "Intro text" + CR + "#" + CR + "Intro text" + CR);
}

TEST_F(ScriptingTest, RearrangeWithAWrongListChangesNothing)
{
    docWindow *w = threeSections();
    gMoveSectionList = QStringLiteral("before");
    EXPECT_EQ(printed("Dim n() As String = Array(\"End\", \"Intro\")\nPrint CStr(rearrangeSections(n))"), "False");
    EXPECT_EQ(recordNames(w), QStringList({"Intro", "Middle", "End"}));
    EXPECT_EQ(gMoveSectionList, "before");
    EXPECT_EQ(printed("Dim n() As String = Array(\"End\", \"Intro\", \"Middle\")\nPrint CStr(rearrangeSections(n))"),
              "True");
    EXPECT_EQ(recordNames(w), QStringList({"End", "Intro", "Middle"}));
    EXPECT_EQ(w->topicsList->List(w->topicsList->ListIndex()), "Intro") << "the current section stays current";
    EXPECT_EQ(gMoveSectionList, "End\tIntro\tMiddle");
}

TEST_F(ScriptingTest, GrepReplacesInACopyAndABadPatternGivesTheTextBack)
{
    docWindow *w = threeSections();
    EXPECT_EQ(printed("Print findAndReplaceGrep(\"middle\", \"(\\w+) (\\w+)\", \"$2 $1\", False)"), "text Middle");
    EXPECT_EQ(w->theText[2].text, "Middle text");
    EXPECT_EQ(printed("Print findAndReplaceGrep(\"Middle\", \"([a-z\", \"x\", True)"), "Middle text");
    EXPECT_EQ(printed("Print \"[\" + findAndReplaceGrep(\"#ALL#\", \"t\", \"T\", True) + \"]\""), "[]");
    EXPECT_EQ(printed("Print findAndReplaceGrep(\"End\", \"e\", \"3\", True)"), "3nd t3xt") << "all matches, any case";
}

TEST_F(ScriptingTest, FindAndReplaceInANamedSectionOrInAll)
{
    docWindow *w = threeSections();
    gFind = QStringLiteral("kept");
    run("findAndReplace(\"Nowhere\", \"text\", \"X\", False)");
    EXPECT_EQ(gFind, "kept") << "an unknown section leaves the find properties";
    run("findAndReplace(\"End\", \"text\", \"words\", True)");
    EXPECT_EQ(w->theText[1].text, "Intro text");
    EXPECT_EQ(w->theText[3].text, "End words");
    EXPECT_EQ(w->topicsList->ListIndex(), 0) << "the current section stays current";
    EXPECT_TRUE(gFindLimit);
    EXPECT_EQ(gFindPressed, "Replace All");
    run("findAndReplace(\"#all#\", \"TEXT\", \"prose\", False)");
    EXPECT_FALSE(gFindLimit);
    EXPECT_EQ(w->theText[1].text, "Intro prose");
    EXPECT_EQ(w->theText[2].text, "Middle prose");
}

TEST_F(ScriptingTest, SetSectionTextReplacesStyledTextAndTheShownText)
{
    docWindow *w = documentOf({QStringLiteral("A"), QStringLiteral("B")});
    w->topicsList->setListIndex(0);
    run("setSectionText(\"a\", \"new A\")\nsetSectionText(\"B\", \"new B\")\nsetSectionText(\"C\", \"x\")");
    EXPECT_EQ(w->theText[1].text, "new A");
    ASSERT_TRUE(w->theText[1].sText.has_value());
    EXPECT_EQ(w->theText[1].sText->Text(), "new A");
    EXPECT_EQ(w->theText[1].sText->StyleRunCount(), 1);
    EXPECT_EQ(w->theText[1].sText->StyleRun(0).Font, "Monaco");
    EXPECT_EQ(w->wpText->Text(), "new A");
    EXPECT_EQ(w->theText[2].sText->Text(), "new B");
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
    run("typeText(\"First\")\nappendText(\"!\")\nselStart = 1\nselLength = 2");
    EXPECT_EQ(w->wpText->Text(), "First text!");
    EXPECT_EQ(w->wpText->SelStart(), 1);
    EXPECT_EQ(w->wpText->SelLength(), 2);
    // The record follows the text area when the run starts, or when the section is left.
    EXPECT_EQ(printed("typeText(\"Z\")\nPrint getSectionText(\"Intro\")"), "First text!");
    EXPECT_EQ(printed("switchToSection(\"End\")\nswitchToSection(\"Intro\")\nPrint getSectionText(\"Intro\")"),
              "FZst text!");
}

TEST_F(ScriptingTest, SwitchNewDuplicateAndDeleteSections)
{
    docWindow *w = threeSections();
    EXPECT_EQ(printed("Print CStr(switchToSection(\"end\")) + CStr(switchToSection(\"none\"))"), "TrueFalse");
    EXPECT_EQ(w->topicsList->ListIndex(), 2);
    EXPECT_EQ(printed("Print CStr(newSection(\"Intro\", \"x\")) + CStr(newSection(\"Notes\", \"n\"))"), "FalseTrue");
    EXPECT_EQ(recordNames(w).size(), 4);
    EXPECT_TRUE(recordNames(w).contains("Notes"));
    EXPECT_EQ(w->topicsList->List(w->topicsList->ListIndex()), "Notes");
    run("duplicateSection(\"\", \"\")");
    EXPECT_TRUE(recordNames(w).contains("Notes copy"));
    run("switchToSection(\"Intro\")\ndeleteSection()");
    EXPECT_EQ(w->topicsList->ListIndex(), -1) << "the first section removed leaves no row selected";
    run("deleteSection()\nduplicateSection(\"a\", \"b\")\nselStart = 3");
    EXPECT_EQ(recordNames(w), QStringList({"Middle", "End", "Notes", "Notes copy"})) << "nothing to delete or copy";
    EXPECT_EQ(printed("Print CStr(selStart) + CStr(selLength) + \"[\" + getSectionName() + \"]\""), "00[]");
    run("deleteAllSections()");
    EXPECT_EQ(w->theText.size(), 1);
    EXPECT_EQ(w->topicsList->ListCount(), 0);
    EXPECT_EQ(w->topicsList->ListIndex(), -1);
}

TEST_F(ScriptingTest, HelpersThatNeedNoDocument)
{
    EXPECT_EQ(printed("Dim p() As String = splitString(\"a,b,,c\", \",\")\nPrint joinArray(p, \"+\")"), "a+b++c");
    EXPECT_EQ(printed("Print pad(\"ab\", 3) + \"|\" + pad(\"ab\", 0) + pad(\"ab\", -2) + \"|\""), "ababab||");
    EXPECT_EQ(printed("Print CStr(contains(\"Hello World\", \"WORLD\")) + CStr(contains(\"abc\", \"d\"))"), "TrueFalse");
    EXPECT_EQ(printed("Print CStr(isNumber(\"12.5\")) + CStr(isNumber(\"1x\"))"), "TrueFalse");
    EXPECT_EQ(printed("Print CStr(Len(returnChar())) + CStr(Asc(returnChar())) + CStr(Asc(tabChar()))"), "1139");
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
        responder.choosePath(path("missing folder/x.txt")).press("OK");
        ovsClass engine;
        engine.executeScript("Print CStr(askSaveFile(\"x.txt\", \"x\"))", "t", false);
        EXPECT_EQ(responder.messages().last(), "False") << "a file that could not be written";
    }
}
