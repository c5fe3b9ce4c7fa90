/*
 * Runs the script files of the resources folder against documents built here and checks what they
 * change. One test puts every file through the same checks, with a document open and again after
 * closing it. Another runs several scripts in turn on a single document, so each expectation rests
 * on what the script before it left behind. The last loads the command and error tables and looks
 * entries up in them.
 */
#include "ScriptingTestSupport.h"

#include "src/scripting/ScriptFiles.h"
#include "src/shared/FileUtils.h"

#include <QDir>

namespace {
const QString kShipped = QStringLiteral(ORVELLA_FIXTURES "/../../resources/support/Scripts");

QString shippedText(const QString &name) { return FileUtils::readText(GetFolderItem(kShipped + "/" + name)); }
} // namespace

// Each shipped script carries the header and runs on a sample document with no message at all
// (a message box the responder did not expect fails the test).
TEST_F(ScriptingTest, EveryShippedScriptRunsWithoutAMessage)
{
    const QStringList names = QDir(kShipped).entryList({"*.ovs"}, QDir::Files);
    // An empty or wrong folder would give an empty list, and the loop would pass without running a
    // script.
    ASSERT_GE(names.size(), 5);
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString text = shippedText(name);
        EXPECT_TRUE(ScriptFiles::passesHeaderTest(text.section('\r', 0, 0)));
        EXPECT_FALSE(ScriptFiles::returnFirstCommentLines(text).isEmpty());
        docWindow *doc = threeSections();
        EXPECT_EQ(run(text), QStringList());
        // Only Tidy Spaces finds nothing to change in these sections.
        EXPECT_EQ(doc->textHasChanged(), name != "Tidy Spaces.ovs");
        doc->dontSave = true;
        doc->Close();
        // The same text must also end quietly once the document it worked on is closed.
        EXPECT_EQ(run(text), QStringList()) << "and without a document";
    }
}

TEST_F(ScriptingTest, ShippedScriptsDoWhatTheySay)
{
    docWindow *doc = newDocument({"Zeta", "alpha", "Mid"});
    // Record 1 is Zeta, which the sort moves to record 3; that is where the tidied text is looked
    // for below.
    doc->theText[1].text = "one  two   three \rnext";
    doc->topicsList->setListIndex(0);
    run(shippedText("Sort Sections.ovs"));
    EXPECT_EQ(recordNames(doc), QStringList({"alpha", "Mid", "Zeta"}));
    // The selection follows the section and not the row: Zeta was chosen in row 0 and is still
    // chosen in row 2.
    EXPECT_EQ(doc->topicsList->List(doc->topicsList->ListIndex()), "Zeta");
    run(shippedText("Tidy Spaces.ovs"));
    EXPECT_EQ(doc->theText[3].text, "one two three\rnext");
    run(shippedText("Join All Sections.ovs"));
    ASSERT_EQ(recordNames(doc).last(), "All Sections");
    EXPECT_TRUE(doc->theText.last().text.startsWith("--- alpha ---\rText of alpha\r--- Mid ---"));
    run(shippedText("Section Index.ovs"));
    // The index is made after the join, so it lists All Sections too.
    EXPECT_TRUE(doc->wpText->Text().endsWith("\ralpha\rMid\rZeta\rAll Sections\r"));
    // The date goes in at the caret, so the caret is put where startsWith looks.
    doc->wpText->setSelStart(0);
    doc->wpText->setSelLength(0);
    run(shippedText("Insert Date.ovs"));
    EXPECT_TRUE(doc->wpText->Text().startsWith(QDate::currentDate().toString("yyyy-MM-dd")));
}

TEST(ScriptResources, CommandAndErrorTablesAreFilled)
{
    scriptModule::loadOVCommands();
    scriptModule::loadOVSErrors();
    ASSERT_TRUE(scriptModule::ovCommandsList && scriptModule::ovsErrors);
    for (const char *name : {"splitString", "executeScript", "selStart", "findAndReplaceGrep", "JOINSECTIONS"})
        EXPECT_FALSE(scriptModule::ovCommandsList->Lookup(name, "").isEmpty()) << name;
    for (int number = 1; number <= 26; ++number)
        EXPECT_FALSE(scriptModule::ovsErrors->Lookup(number, "").isEmpty()) << number;
}
