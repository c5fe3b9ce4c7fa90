#include "tests/document/DocumentTestSupport.h"

#include "src/spelling_core/EFSpellingClass.h"
#include "src/spelling_help/SpellingHelp.h"
#include "src/spelling_help/spellingWindow.h"

#include "platform/ui/ListBox.h"

#include <QFile>

namespace {

class TextAreaAndCommand : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        spellingModule::reset();
    }
    void TearDown() override
    {
        spellingModule::reset();
        DocumentTest::TearDown();
    }
    void loadDictionary()
    {
        for (const auto &[name, bytes] : {std::pair{"EnglishUS.txt", QByteArray("hello\tH7")},
                                          std::pair{"EnglishUSdx.txt", QByteArray("H7\thello")}}) {
            QFile f(path(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        spellingModule::initSpellingSystem(GetFolderItem(path("EnglishUS.txt")), GetFolderItem(path("EnglishUSdx.txt")),
                                           GetFolderItem(path("userdictionary.txt")));
        ASSERT_TRUE(spellingModule::initialized);
    }
    docWindow *shown(const QString &text, int start, int length)
    {
        docWindow *w = newDocument();
        w->topicsList->setListIndex(0);
        w->wpText->setText(text);
        w->wpText->setSelStart(start);
        w->wpText->setSelLength(length);
        w->textHasChanged(false);
        w->undoText = QStringLiteral("older");
        return w;
    }
};

TEST_F(TextAreaAndCommand, PasteClearAndCutTakeTheUndoSnapshotFirstCopyDoesNot)
{
    for (auto action : {&EFSpellingClass::_EditPaste_Action, &EFSpellingClass::_EditClear_Action,
                        &EFSpellingClass::_EditCut_Action}) {
        docWindow *w = shown("hello world", 6, 5);
        EXPECT_FALSE((w->wpText->*action)()); // the field's own command runs afterwards
        EXPECT_EQ(w->undoText, "hello world");
        EXPECT_EQ(w->undoSelStart, 6);
        EXPECT_EQ(w->undoSelLength, 5);
        EXPECT_TRUE(w->theTextHasChanged);
        w->dontSave = true;
        w->Close();
    }
    docWindow *w = shown("hello world", 3, 0);
    GlobalsModule::gLastCopyText = QStringLiteral("styled copy");
    EXPECT_FALSE(w->wpText->_EditCopy_Action());
    EXPECT_EQ(GlobalsModule::gLastCopyText, "");
    EXPECT_FALSE(GlobalsModule::gLastCopyStyle.has_value());
    EXPECT_EQ(w->undoText, "older");
    EXPECT_FALSE(w->theTextHasChanged);
}

TEST_F(TextAreaAndCommand, CheckSpellingLinksTheWindowToTheTextArea)
{
    loadDictionary();
    docWindow *w = shown("hello wrold", 0, 0);
    EXPECT_FALSE(SpellingHelp::checkSpelling(*w));
    spellingWindow *window = spellingWindow::existing();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(window->linkedEF(), w->wpText);
    window->findNext();
    EXPECT_EQ(w->wpText->SelText(), "wrold");
    EXPECT_EQ(window->lbSuggestions->List(0), spellingModule::noSuggestions);
}

TEST_F(TextAreaAndCommand, CheckSpellingWithoutDictionariesSaysSoAndStops)
{
    docWindow *w = shown("hello", 0, 0);
    TestResponder responder;
    responder.press("OK");
    EXPECT_TRUE(SpellingHelp::checkSpelling(*w));
    EXPECT_EQ(responder.messages(),
              QStringList({"Error: Couldn't load the dictionary files. I can't check spelling without them!"}));
    EXPECT_FALSE(SpellingHelp::initialized);
}

} // namespace
