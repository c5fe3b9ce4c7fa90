/*
 * Checks how sections are added, named and removed, and how the question before a removal is
 * answered. A section exists twice, as a row of topicsList counted from 0 and as a record of
 * theText counted from 1, and both must stay in the same order. oldCategory is the record number
 * of the section in the editor, one above ListIndex, and 0 when there is none. Text typed into
 * wpText is not in its record until the section is stored, so several tests type first and then
 * check where that text ends up.
 */
#include "SectionsTestSupport.h"

#include "src/shared/ConfirmDialog.h"
#include "src/shared/DialogHandOver.h"
#include "src/shared/PreferenceValues.h"

#include "platform/ui/PushButton.h"
#include "platform/ui/StaticText.h"

#include <functional>

TEST_F(SectionsTest, AddTopicGoesAfterTheSelectedRowOrAtTheEnd)
{
    // selected is the row chosen before the call, -1 for none; index is the record number that
    // addTopic must return.
    struct Case {
        int selected;
        bool alwaysAtEnd;
        QStringList rows;
        int index;
    };
    // In the first case row 1 is B, which is record 2, so D becomes record 3 and row 2. Without a
    // selection, or with gAlwaysAddAtEnd, it becomes record 4.
    const QList<Case> cases = {
        {1, false, {"A", "B", "D", "C"}, 3},
        {2, false, {"A", "B", "C", "D"}, 4},
        {-1, false, {"A", "B", "C", "D"}, 4},
        {0, true, {"A", "B", "C", "D"}, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.selected);
        docWindow *w = documentOf({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        // The setting is global, so each case sets it and takes nothing over from the case before.
        GlobalsModule::gAlwaysAddAtEnd = c.alwaysAtEnd;
        w->topicsList->setListIndex(c.selected);
        EXPECT_EQ(Sections::addTopic(*w, QStringLiteral("D")), c.index);
        EXPECT_EQ(rowNames(w), c.rows);
        EXPECT_EQ(recordNames(w), c.rows);
        EXPECT_EQ(w->topicsList->ListIndex(), c.index - 1);
        EXPECT_EQ(w->oldCategory, c.index);
        // The new section is the one shown, empty and ready for typing.
        EXPECT_TRUE(w->wpText->Text().isEmpty());
        EXPECT_TRUE(w->wpText->Enabled());
        w->dontSave = true;
        w->Close();
    }
}

TEST_F(SectionsTest, AddingStoresTheEditedSectionFirstAndAnEmptyNameAddsNothing)
{
    docWindow *w = documentOf({QStringLiteral("A"), QStringLiteral("B")});
    w->topicsList->setListIndex(0);
    w->wpText->setSelText(QStringLiteral("typed "));
    // Record numbers start at 1, so a result of 0 says that nothing was added.
    EXPECT_EQ(Sections::addTopic(*w, QString()), 0);
    EXPECT_EQ(w->topicsList->ListCount(), 2);
    EXPECT_EQ(w->topicsList->ListIndex(), 0);
    Sections::addTopic(*w, QStringLiteral("New"));
    // The typed text was only in the editor; had addTopic switched sections without storing it
    // first, it would be lost.
    EXPECT_TRUE(w->theText[1].text.startsWith(QStringLiteral("typed A")));
}

TEST_F(SectionsTest, ReturnValidNameNumbersTheGivenNameIgnoringCase)
{
    docWindow *w = documentOf({QStringLiteral("n"), QStringLiteral("N 1"), QStringLiteral("Other")});
    // n and N 1 both count as taken, so the first free number is 2. The result keeps the spelling
    // passed in, not that of the section it collides with.
    EXPECT_EQ(Sections::returnValidName(*w, QStringLiteral("N")), QStringLiteral("N 2"));
    EXPECT_EQ(Sections::returnValidName(*w, QStringLiteral("Fresh")), QStringLiteral("Fresh"));
    EXPECT_EQ(Sections::returnValidName(*w, QStringLiteral("other")), QStringLiteral("other 1"));
}

// The section after the removed one is selected and shown in its place; removing the last
// selects the one before it, and only removing the only section leaves none.
TEST_F(SectionsTest, DeletingASectionSelectsAndShowsTheNextOne)
{
    docWindow *w = documentOf({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                               QStringLiteral("E")});
    w->topicsList->setListIndex(2);
    // Edits of the deleted section go with it and reach no other record.
    w->wpText->setSelText(QStringLiteral("unsaved "));
    Sections::delTopic(*w);
    EXPECT_EQ(rowNames(w), (QStringList{"A", "B", "D", "E"}));
    EXPECT_EQ(recordNames(w), (QStringList{"A", "B", "D", "E"}));
    EXPECT_EQ(w->topicsList->ListIndex(), 2);
    // The number is the same as before the deletion, but record 3 is now D. Storing the editor's
    // old content under it would overwrite D with the text of C.
    EXPECT_EQ(w->oldCategory, 3);
    EXPECT_EQ(w->wpText->Text(), w->theText[3].text);
    EXPECT_TRUE(w->wpText->Enabled());
    for (int i = 1; i < w->theText.size(); ++i)
        EXPECT_FALSE(w->theText[i].text.contains(QStringLiteral("unsaved")));

    w->topicsList->setListIndex(0);
    Sections::delTopic(*w);
    EXPECT_EQ(rowNames(w), (QStringList{"B", "D", "E"}));
    // Row 0 stays chosen although its section has changed, so the editor has to be loaded anew
    // even when the index does not move.
    EXPECT_EQ(w->topicsList->ListIndex(), 0);
    EXPECT_EQ(w->oldCategory, 1);
    EXPECT_TRUE(w->wpText->Enabled());

    w->topicsList->setListIndex(2);
    Sections::delTopic(*w);
    EXPECT_EQ(rowNames(w), (QStringList{"B", "D"}));
    EXPECT_EQ(w->topicsList->ListIndex(), 1) << "the last removed: the one before it";

    w->topicsList->setListIndex(0);
    Sections::delTopic(*w);
    w->topicsList->setListIndex(0);
    Sections::delTopic(*w);
    // With no section left there is no record to type into, so the editor is emptied and disabled.
    EXPECT_EQ(w->topicsList->ListCount(), 0);
    EXPECT_EQ(w->topicsList->ListIndex(), -1);
    EXPECT_EQ(w->oldCategory, 0);
    EXPECT_FALSE(w->wpText->Enabled());
    EXPECT_TRUE(w->wpText->Text().isEmpty());
}

TEST_F(SectionsTest, DeletingASectionWithAStoredBookmarkRebuildsTheBookmarks)
{
    docWindow *w = documentOf({QStringLiteral("A"), QStringLiteral("B")});
    w->theText[2].text = QStringLiteral("x <bookmark Here> y");
    // The record was filled by hand, so its old styled text is dropped; otherwise it would
    // disagree with the new plain text.
    w->theText[2].sText.reset();
    w->namedBookmarks = QStringList{QString(), QStringLiteral("Here")};
    w->topicsList->setListIndex(1);
    Sections::delTopic(*w);
    // Entry 0 is an empty placeholder that stays, so a document without bookmarks has a list of
    // one and not an empty list.
    EXPECT_EQ(w->namedBookmarks, QStringList{QString()});
}

TEST_F(SectionsTest, DeleteAsksTheExactQuestionAndActsOnlyOnOK)
{
    docWindow *w = documentOf({QStringLiteral("A"), QStringLiteral("Notes"), QStringLiteral("C")});
    w->topicsList->setListIndex(1);
    const QString question = QStringLiteral("This will remove all text associated with \r\"Notes\"\r\rAre you sure you "
                                            "want to delete it?");
    EXPECT_EQ(Sections::deleteQuestion(QStringLiteral("Notes")), question);
    {
        TestResponder responder;
        QString asked;
        QStringList answers;
        // This runs while the command waits in its modal dialog, so the captions are copied out
        // here and compared after the command returns.
        responder.onWindow([&](Window &dialog) {
            auto &confirm = static_cast<ConfirmDialog &>(dialog);
            asked = confirm.question->Text();
            answers = {confirm.okButton->Caption(), confirm.cancelButton->Caption()};
            confirm.cancelButton_Action();
        });
        // The second argument says whether to skip the question; false asks, unless the shown
        // section is empty.
        Sections::menuDeleteSection(*w, false);
        EXPECT_EQ(asked, question);
        // The question answers with the command's verb.
        EXPECT_EQ(answers, (QStringList{"Remove", "Cancel"}));
        EXPECT_EQ(w->topicsList->ListCount(), 3);
    }
    {
        TestResponder responder;
        responder.press(QStringLiteral("Remove"));
        Sections::menuDeleteSection(*w, false);
        EXPECT_EQ(rowNames(w), (QStringList{"A", "C"}));
        EXPECT_EQ(w->topicsList->ListIndex(), 1) << "the next section is shown";
    }
    // Without asking: with Option, or when the shown section is empty.
    {
        TestResponder responder; // any question would fail the test
        Sections::menuDeleteSection(*w, true);
        EXPECT_EQ(rowNames(w), QStringList{"A"});
        // addTopic selects the new section, which has no text yet, so the next call removes it
        // without a question although it passes false.
        Sections::addTopic(*w, QStringLiteral("Empty"));
        Sections::menuDeleteSection(*w, false);
        EXPECT_EQ(rowNames(w), QStringList{"A"});
    }
}

TEST_F(SectionsTest, TheConfirmationAnswersNosaveForTheDKeyAndCancelWhenClosedWithoutAnAnswer)
{
    docWindow *w = documentOf({QStringLiteral("A")});
    // act works on the open dialog, and answer is what gTheResult must hold once the dialog has
    // gone.
    struct Case {
        std::function<void(ConfirmDialog &)> act;
        QString answer;
    };
    const QList<Case> cases = {
        {[](ConfirmDialog &d) { EXPECT_TRUE(d.Event_KeyDown(QStringLiteral("d"))); }, "Nosave"},
        {[](ConfirmDialog &d) { EXPECT_TRUE(d.Event_KeyDown(QStringLiteral("D"))); }, "Nosave"},
        {[](ConfirmDialog &d) {
             // A key the dialog does not handle returns false and leaves it open, so OK can still
             // answer.
             EXPECT_FALSE(d.Event_KeyDown(QStringLiteral("x")));
             d.okButton_Action();
         },
         "OK"},
        {[](ConfirmDialog &d) { d.Close(); }, "Cancel"},
    };
    for (const Case &c : cases) {
        TestResponder responder;
        // With OK set beforehand, a dialog that closes without writing a result would look like a
        // consent; the last case therefore expects Cancel to replace it.
        GlobalsModule::gTheResult = QStringLiteral("OK"); // a caller may set it before asking
        responder.onWindow([&](Window &window) { c.act(dynamic_cast<ConfirmDialog &>(window)); });
        ConfirmDialog::get().ShowModalWithin(*w);
        EXPECT_EQ(GlobalsModule::gTheResult, c.answer);
    }
}
