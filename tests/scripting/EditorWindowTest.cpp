#include "ScriptingTestSupport.h"

#include "src/code_editor_control/CodeEditField.h"
#include "src/code_editor_engine/completion/WordTrie.h"
#include "src/scripting/ScriptWindow.h"

#include <QFile>
#include <QSet>

class EditorWindowTest : public ScriptingTest {
protected:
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
        EXPECT_EQ(responder.shown()[0].message, "Do you want to save changes to this document before closing?");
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
    EXPECT_FALSE(w->save()) << "a file that cannot be written";
    EXPECT_TRUE(w->TestField->IsDirty());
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
