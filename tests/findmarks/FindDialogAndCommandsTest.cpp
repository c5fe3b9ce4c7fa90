/*
 * Drives the find dialog and the commands around it through the globals they share: the dialog's
 * buttons write gFindQuery, gFindPressed, gReplaceAll and gFindFast, and the find commands act on
 * what stands there. The dialog is modal, so what is to happen in it is registered on a
 * TestResponder before it opens, and that callback has to end by pressing a button. The command
 * tests set the globals directly and read the outcome from the selection and the text of the
 * section shown.
 */
#include "FindTestSupport.h"

#include "src/findmarks/FindDialog.h"
#include "src/findmarks/FindGlobals.h"
#include "src/shared/FindState.h"
#include "src/toolbar/OVToolbarButton.h"

#include "platform/ui/BevelButton.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/EditField.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/RadioButton.h"

using namespace GlobalsModule;

namespace {

class FindCommands : public FindTest {
protected:
    void TearDown() override
    {
        // The modifiers are static and would outlast the test, leaving Option held down for
        // whatever runs next.
        Keyboard::setTestModifiers(std::nullopt);
        FindTest::TearDown();
    }

    // The shown section holds text; the caret at 0.
    docWindow *showing(const char *text)
    {
        docWindow *w = threeSections();
        setSection(w, 1, runs({{text}}));
        w->topicsList->setListIndex(0);
        w->wpText->setSelStart(0);
        return w;
    }
};

} // namespace

TEST_F(FindCommands, TheDialogOpensWithTheFindProperties)
{
    gFindQuery.find = QStringLiteral("cat");
    gFindQuery.replace = QStringLiteral("dog");
    gFindQuery.caseSensitive = true;
    // Opened once with each setting, so the radio buttons have to follow the query at every
    // opening and can't keep the state of the last one.
    for (bool limit : {true, false}) {
        gFindQuery.shownSectionOnly = limit;
        TestResponder responder;
        responder.onWindow([limit](Window &window) {
            auto &d = dynamic_cast<FindDialog &>(window);
            EXPECT_EQ(d.Title(), "Find");
            EXPECT_EQ(d.FindEdit->Text(), "cat");
            EXPECT_EQ(d.FindEdit->SelStart(), 0);
            EXPECT_EQ(d.FindEdit->SelLength(), 3);
            EXPECT_EQ(d.ReplaceEdit->Text(), "dog");
            EXPECT_EQ(d.RadioLimit->Value(), limit);
            EXPECT_EQ(d.RadioAll->Value(), !limit);
            EXPECT_TRUE(d.caseCheck->Value());
            // InsertMenu_Action works from these row numbers: row 0 puts in '^t' and row 1 '^p'.
            EXPECT_EQ(d.InsertMenu[1]->MenuRow(0), "Tab");
            EXPECT_EQ(d.InsertMenu[1]->MenuRow(1), "Paragraph");
            TestResponder::pressWindowButton(window, QStringLiteral("Cancel"));
        });
        FindDialog::get().ShowModal();
    }
}

TEST_F(FindCommands, EachButtonWritesTheFindProperties)
{
    struct Case {
        const char *button;
        bool option;
        bool stored; // the fields were written back
        bool replaceAll;
        bool fast;
        int beeps;
    };
    // Both gReplaceAll and gFindFast start out true. Cancel leaves them so, while Find and Replace
    // have to bring gReplaceAll down to false. Option held with Replace All turns gFindFast off,
    // which asks for the one-by-one path, and beeps once.
    const Case cases[] = {
        {"Find", false, true, false, true, 0},       {"Replace", false, true, false, true, 0},
        {"Replace All", false, true, true, true, 0}, {"Replace All", true, true, true, false, 1},
        {"Cancel", false, false, true, true, 0},
    };
    for (const Case &c : cases) {
        // The query's start values are the opposite of what the callback enters below, so a field
        // that was written back can be told from one left alone. They are set again for each case
        // because the case before has changed them.
        gFindQuery.find = QStringLiteral("cat");
        gFindQuery.replace = QStringLiteral("dog");
        gFindQuery.shownSectionOnly = true;
        gFindQuery.caseSensitive = false;
        gReplaceAll = true;
        gFindFast = true;
        resetBeepCount();
        Keyboard::setTestModifiers(c.option ? std::optional<int>(Keyboard::Option) : std::nullopt);
        TestResponder responder;
        responder.onWindow([&c](Window &window) {
            auto &d = dynamic_cast<FindDialog &>(window);
            d.FindEdit->setText(QStringLiteral("cow"));
            d.ReplaceEdit->setText(QStringLiteral("^pbull"));
            d.RadioAll->setValue(true);
            d.caseCheck->setValue(true);
            EXPECT_EQ(TestResponder::pressWindowButton(window, QString::fromLatin1(c.button)), "");
        });
        FindDialog::get().ShowModal();
        const QString label = QString::fromLatin1(c.button) + (c.option ? " with Option" : "");
        // The button's name is recorded for Cancel as well, although the query stays as it was.
        EXPECT_EQ(gFindPressed, QString::fromLatin1(c.button)) << label.toStdString();
        EXPECT_EQ(gFindQuery.find, c.stored ? "cow" : "cat") << label.toStdString();
        EXPECT_EQ(gFindQuery.replace, c.stored ? "^pbull" : "dog") << label.toStdString();
        EXPECT_EQ(gFindQuery.shownSectionOnly, !c.stored) << label.toStdString();
        EXPECT_EQ(gFindQuery.caseSensitive, c.stored) << label.toStdString();
        EXPECT_EQ(gReplaceAll, c.replaceAll) << label.toStdString();
        EXPECT_EQ(gFindFast, c.fast) << label.toStdString();
        EXPECT_EQ(beepCount(), c.beeps) << label.toStdString();
    }
}

TEST_F(FindCommands, TheInsertMenusPutEscapesInPlaceOfTheSelection)
{
    TestResponder responder;
    responder.onWindow([](Window &window) {
        auto &d = dynamic_cast<FindDialog &>(window);
        d.FindEdit->setText(QStringLiteral("xaby"));
        d.FindEdit->setSelStart(1);
        d.FindEdit->setSelLength(2);
        // Menu 0 belongs to the find field and menu 1 to the replace field. The selection covers
        // 'ab' at offsets 1 and 2, which gives way to the code: x, ^p, y.
        d.InsertMenu[0]->setMenuValue(1);
        d.InsertMenu_Action(0);
        EXPECT_EQ(d.FindEdit->Text(), "x^py");
        d.ReplaceEdit->setText(QString());
        d.InsertMenu[1]->setMenuValue(0);
        d.InsertMenu_Action(1);
        EXPECT_EQ(d.ReplaceEdit->Text(), "^t");
        TestResponder::pressWindowButton(window, QStringLiteral("Find"));
    });
    FindDialog::get().ShowModal();
    EXPECT_EQ(gFindQuery.find, "x^py");
    EXPECT_EQ(gFindQuery.replace, "^t");
}

TEST_F(FindCommands, FindStepsInTheShownSection)
{
    struct Case {
        const char *text;
        const char *find;
        std::vector<int> selections; // each Find Again's selection start
    };
    // Each step searches from one character past the start of the selection. In 'aaa' the caret at
    // 0 therefore leads to the 'aa' at 1; from 2 there is none, so the search wraps to 0, and then
    // finds 1 again. Matches may thus overlap. A lone match, like the tab at 3, is found again
    // after the wrap.
    for (const Case &c : {Case{"a cat and a cat", "cat", {2, 12, 2}}, Case{"aaa", "aa", {1, 0, 1}},
                          Case{"one\ttwo", "^t", {3, 3}}}) {
        docWindow *w = showing(c.text);
        gFindQuery.find = QString::fromUtf8(c.find);
        gFindQuery.shownSectionOnly = true;
        gFindPressed = QStringLiteral("Find");
        for (int at : c.selections) {
            Findmarks::findAgain(*w);
            EXPECT_EQ(w->wpText->SelStart(), at) << c.text;
        }
        // '^t' is two characters in the query but stands for a single tab, so the selection is 1
        // long.
        EXPECT_EQ(w->wpText->SelLength(), gFindQuery.find == "^t" ? 1 : int(gFindQuery.find.size())) << c.text;
        EXPECT_EQ(gFindQuery.find, QString::fromUtf8(c.find)) << "escapes again after the run";
        w->dontSave = true;
        w->Close();
    }
}

TEST_F(FindCommands, FindThroughAllSections)
{
    docWindow *w = threeSections();
    gFindQuery.shownSectionOnly = false;
    gFindPressed = QStringLiteral("Find");

    // From section Two: the next 'cat' is the first character of section Three.
    gFindQuery.find = QStringLiteral("cat");
    w->topicsList->setListIndex(1);
    Findmarks::FindIt(*w, GlobalsModule::gFindQuery);
    EXPECT_EQ(w->topicsList->ListIndex(), 2);
    EXPECT_EQ(w->wpText->SelStart(), 0);

    // The only 'no' lies before the caret in the starting section: found after the full round.
    gFindQuery.find = QStringLiteral("no");
    w->topicsList->setListIndex(1);
    // From here the search runs to the end of Two, through Three and One, and comes back to Two
    // from its start.
    w->wpText->setSelStart(5);
    Findmarks::FindIt(*w, GlobalsModule::gFindQuery);
    EXPECT_EQ(w->topicsList->ListIndex(), 1);
    EXPECT_EQ(w->wpText->SelStart(), 0);

    // Passing section Two on its record leaves the Escape key where showing it would have.
    w->previousSection = -1;
    w->topicsList->setListIndex(0);
    gFindQuery.find = QStringLiteral("end");
    Findmarks::FindIt(*w, GlobalsModule::gFindQuery);
    EXPECT_EQ(w->topicsList->ListIndex(), 2);
    EXPECT_EQ(w->wpText->SelStart(), 11);
    EXPECT_EQ(w->wpText->SelLength(), 3);
    EXPECT_EQ(w->previousSection, 1);
    EXPECT_EQ(w->lastSection, 2);

    TestResponder responder;
    responder.press(QStringLiteral("OK"));
    gFindQuery.find = QStringLiteral("nowhere");
    w->topicsList->setListIndex(1);
    // A search that fails comes back to the section it started in, but the caret goes to 0 and
    // does not return to 4.
    w->wpText->setSelStart(4);
    Findmarks::FindIt(*w, GlobalsModule::gFindQuery);
    EXPECT_EQ(responder.messages(), QStringList{"Sorry, the text wasn't found in the document."});
    EXPECT_EQ(w->topicsList->ListIndex(), 1);
    EXPECT_EQ(w->wpText->SelStart(), 0);
    EXPECT_EQ(w->wpText->Text(), "no felines here");

    responder.press(QStringLiteral("OK"));
    gFindQuery.shownSectionOnly = true;
    Findmarks::FindIt(*w, GlobalsModule::gFindQuery);
    EXPECT_EQ(responder.messages().last(), "Sorry, the text was not found.");
}

TEST_F(FindCommands, FindAgainRepeatsTheLastRequest)
{
    docWindow *w = showing("a cat and a cat");
    gFindQuery.find = QStringLiteral("cat");
    gFindQuery.replace = QStringLiteral("dog");
    gFindQuery.shownSectionOnly = true;

    // The menu item reads "Replace Again" then (the window's menu enabling); it replaces the next.
    gFindPressed = QStringLiteral("Replace");
    // gFindPressed decides what is repeated. With "Replace" each call replaces one occurrence,
    // first the one at 2 and then the one at 12.
    Findmarks::findAgain(*w);
    Findmarks::findAgain(*w);
    EXPECT_EQ(w->wpText->Text(), "a dog and a dog");

    // A Replace All is not repeated: the command beeps and leaves the text alone.
    gFindPressed = QStringLiteral("Replace All");
    resetBeepCount();
    Findmarks::findAgain(*w);
    EXPECT_EQ(beepCount(), 1);
    EXPECT_EQ(w->wpText->Text(), "a dog and a dog");
}

TEST_F(FindCommands, TheFindCommandAndTheToolbarButton)
{
    docWindow *w = showing("a cat and a cat");
    gFindQuery.shownSectionOnly = true;
    {
        TestResponder responder;
        responder.setFieldAndPress(QStringLiteral("FindEdit"), QStringLiteral("CAT"), QStringLiteral("Find"));
        Findmarks::menuFind(*w);
        EXPECT_EQ(w->wpText->SelStart(), 2);
        EXPECT_EQ(w->wpText->SelLength(), 3);
    }
    {
        // Cancel leaves the texts as they were and does nothing more.
        TestResponder responder;
        responder.setFieldAndPress(QStringLiteral("FindEdit"), QStringLiteral("other"), QStringLiteral("Cancel"));
        w->findButton->onAction();
        EXPECT_EQ(gFindQuery.find, "CAT");
        EXPECT_EQ(w->wpText->SelStart(), 2);
    }
    // With Option: no dialog; finds while the replacement is empty, replaces otherwise.
    Keyboard::setTestModifiers(Keyboard::Option);
    gFindPressed = QStringLiteral("Find");
    gFindQuery.replace.clear();
    w->findButton->onAction();
    EXPECT_EQ(w->wpText->SelStart(), 12);
    gFindQuery.replace = QStringLiteral("dog");
    // The last find selected the 'cat' at 12; going back to 0 makes the first one the next to be
    // replaced.
    w->wpText->setSelStart(0);
    w->findButton->onAction();
    EXPECT_EQ(w->wpText->Text(), "a dog and a cat");
    // With nothing to find, the button changes nothing even with Option held. No responder is in
    // place here to answer a dialog.
    gFindQuery.find.clear();
    w->findButton->onAction();
    EXPECT_EQ(w->wpText->Text(), "a dog and a cat");
}
