/*
 * Runs pattern searches and replacements on small documents, mostly by filling the find dialog as
 * a user would and pressing its buttons while the modal call is still running. The outcome is then
 * read in three places: the text and its style runs, the dialog's result line, and the global
 * query that the next search starts from. A handler or an answer has to be queued before the call
 * that opens its window, because that call does not return until the window is closed. The query
 * and the last pressed button are globals, so cases that check them set them first.
 */
#include "FindTestSupport.h"

#include "src/editing/Editing.h"
#include "src/findmarks/FindDialog.h"
#include "src/shared/ConfirmDialog.h"
#include "src/shared/FindState.h"

#include "platform/ui/CheckBox.h"
#include "platform/ui/EditField.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/StaticText.h"

using namespace GlobalsModule;

namespace {

// What the user types into the find dialog before pressing one of its buttons.
struct Request {
    // The cases fill this struct by position, so the order of the fields matters to them.
    QString find;
    QString replace;
    // False limits the work to the shown section.
    bool allSections = false;
    bool caseSensitive = false;
    // On by default, so a case that leaves it out runs its find text as a pattern.
    bool regex = true;
};

// Holds the two ways into most cases: showing builds a document with a known first section, and
// useDialog makes one complete visit to the find dialog on it.
class RegexFind : public FindTest {
protected:
    // Fills the dialog as the user does and presses the button, which runs what it asks for on
    // the window while the dialog stays open, the modals it shows answered in turn; then closes the
    // dialog. The dialog's result line.
    static QString useDialog(docWindow &w, const Request &r, const QString &button, const QStringList &answers = {})
    {
        TestResponder responder;
        QString result;
        // The handler may hold references to the locals and parameters here because it runs inside
        // menuFind below, before this function returns.
        responder.onWindow([&](Window &window) {
            auto &d = dynamic_cast<FindDialog &>(window);
            d.FindEdit->setText(r.find);
            d.ReplaceEdit->setText(r.replace);
            (r.allSections ? d.RadioAll : d.RadioLimit)->setValue(true);
            d.caseCheck->setValue(r.caseSensitive);
            d.regexCheck->setValue(r.regex);
            EXPECT_EQ(TestResponder::pressWindowButton(window, button), "");
            EXPECT_FALSE(d.isClosed()) << "the dialog stays open after " << button.toStdString();
            // Read while the dialog is still up; the Cancel after it only ends the modal call.
            result = d.resultText->Text();
            TestResponder::pressWindowButton(window, QStringLiteral("Cancel"));
        });
        // Queued behind the dialog's own handler, since the windows these answers are for open
        // only after the dialog, during its button press.
        for (const QString &answer : answers)
            responder.press(answer);
        Findmarks::menuFind(w);
        return result;
    }

    // The shown section holds text in one plain run and one bold run; the caret at 0.
    docWindow *showing(const char *plain, const char *bold = "")
    {
        docWindow *w = threeSections();
        // An empty bold text gives a single plain run, not a second run with nothing in it.
        setSection(w, 1, *bold ? runs({{plain}, {bold, true}}) : runs({{plain}}));
        // Picked after the section is filled, so that the text area shows the new runs.
        w->topicsList->setListIndex(0);
        // Searches go on from the caret, so the positions the cases expect count on this start.
        w->wpText->setSelStart(0);
        return w;
    }

    static void close(docWindow *w)
    {
        // Set before Close, since the cases leave the document changed.
        w->dontSave = true;
        w->Close();
    }
};

} // namespace

TEST_F(RegexFind, ReplaceAllInTheShownSectionTakesGroupsCaseAndAnchors)
{
    struct Case {
        const char *name;
        const char *text;
        const char *find;
        const char *replace;
        bool caseSensitive;
        const char *after;
    };
    // Backslashes are doubled for C++, so the replacement "\\$$1" arrives as \$$1: an escaped
    // dollar sign and then group 1, which turns 5 into $5. In a pattern ^p means a p at the start
    // of a paragraph, so both pen and pot change; it is not the paragraph code it is in a literal
    // search. A group that matched nothing puts in nothing, hence <> for cat and <r> for cart.
    const Case cases[] = {
        {"groups swapped", "a cat and a dog", "(\\w+) (cat|dog)", "$2 $1", false, "cat a and dog a"},
        {"the whole match", "a cat and a cot", "c[ao]t", "[$0]", false, "a [cat] and a [cot]"},
        {"a group that took no part", "cat cart", "ca(r)?t", "<$1>", false, "<> <r>"},
        {"a backslash group", "ab cd", "(\\w)(\\w)", "\\2\\1", false, "ba dc"},
        {"case ignored", "Cat CAT cat", "cat", "dog", false, "dog dog dog"},
        {"case kept", "Cat CAT cat", "cat", "dog", true, "Cat CAT dog"},
        {"an anchor at every paragraph", "pen\rpot\rtop", "^p", "P", false, "Pen\rPot\rtop"},
        {"a paragraph end found by its escape", "one\rtwo", "e\\rt", "e t", false, "one two"},
        {"a dollar sign kept", "5 apples", "(\\d+)", "\\$$1", false, "$5 apples"},
        {"quantifiers", "aaa b aa", "a{2,}", "x", false, "x b x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        docWindow *w = showing(c.text);
        useDialog(*w, {QString::fromUtf8(c.find), QString::fromUtf8(c.replace), false, c.caseSensitive},
                  QStringLiteral("Replace All"));
        EXPECT_EQ(w->wpText->Text(), QString::fromUtf8(c.after));
        EXPECT_EQ(gFindQuery.find, QString::fromUtf8(c.find)) << "the pattern is stored as typed";
        close(w);
    }
}

TEST_F(RegexFind, TheRunsKeepTheirStylesAndOneUndoTakesTheReplaceAllBack)
{
    // The bold run starts at 10, exactly where the second match starts, so each match lies within
    // one run and its replacement must take that run's style.
    docWindow *w = showing("a cat and ", "a cat");
    // The group number in "$2s" ends at the s, so the replacement reads cat, s, a blank and a:
    // "cats a".
    EXPECT_EQ(useDialog(*w, {QStringLiteral("(a) (cat)"), QStringLiteral("$2s $1")}, QStringLiteral("Replace All")),
              "2 occurrences replaced");
    const StyledText shown = w->wpText->StyledText();
    ASSERT_EQ(shown.StyleRunCount(), 2);
    EXPECT_EQ(shown.StyleRun(0).Text, "cats a and ");
    EXPECT_FALSE(shown.StyleRun(0).Bold);
    EXPECT_EQ(shown.StyleRun(1).Text, "cats a");
    EXPECT_TRUE(shown.StyleRun(1).Bold);
    EXPECT_EQ(w->theText[3].text, "cat at the end cat") << "another section is left alone";

    // A single call has to bring back both replacements and the bold run with them.
    Editing::doUndo(*w);
    EXPECT_EQ(w->wpText->Text(), "a cat and a cat");
    ASSERT_EQ(w->wpText->StyledText().StyleRunCount(), 2);
    EXPECT_TRUE(w->wpText->StyledText().StyleRun(1).Bold);
    close(w);
}

TEST_F(RegexFind, ReplaceAllOverEverySectionAsksFirstAndReplacesInEach)
{
    docWindow *w = threeSections();
    // The middle section has no match, so both sections that change are ones not shown.
    w->topicsList->setListIndex(1);
    TestResponder responder;
    QString result;
    responder.onWindow([&result](Window &window) {
        auto &d = dynamic_cast<FindDialog &>(window);
        d.FindEdit->setText(QStringLiteral("c(a)t"));
        d.ReplaceEdit->setText(QStringLiteral("d$1g"));
        d.RadioAll->setValue(true);
        d.regexCheck->setValue(true);
        TestResponder::pressWindowButton(window, QStringLiteral("Replace All"));
        // The press returns only after the question has been answered and the work done, so the
        // result line is final here.
        result = d.resultText->Text();
        TestResponder::pressWindowButton(window, QStringLiteral("Cancel"));
    });
    QString question;
    // Serves the second window, the question, which opens while the first handler is still inside
    // its Replace All press.
    responder.onWindow([&question](Window &window) {
        question = dynamic_cast<ConfirmDialog &>(window).question->Text();
        TestResponder::pressWindowButton(window, QStringLiteral("Replace"));
    });
    Findmarks::menuFind(*w);
    EXPECT_EQ(texts(w), "a dag and a dag | no felines here | dag at the end dag");
    EXPECT_EQ(question, "Replace 4 occurrences in 2 sections?");
    // The two entries are the find dialog and the question; a message box would make a third.
    EXPECT_EQ(responder.messages().size(), 2) << "the outcome is told in the dialog, in no message box";
    EXPECT_EQ(result, "4 occurrences replaced in 2 sections");
    EXPECT_TRUE(w->theText[3].sText->StyleRun(0).Bold) << "the runs of a section not shown keep their styles";

    // Answered Cancel, the question leaves every section as it is.
    TestResponder refusing;
    refusing.onWindow([](Window &window) {
        auto &d = dynamic_cast<FindDialog &>(window);
        // The first pass turned each cat into dag, so this pattern does have matches, and the
        // unchanged text below is due to the refusal alone.
        d.FindEdit->setText(QStringLiteral("d(a)g"));
        d.ReplaceEdit->setText(QStringLiteral("x"));
        d.RadioAll->setValue(true);
        d.regexCheck->setValue(true);
        TestResponder::pressWindowButton(window, QStringLiteral("Replace All"));
        TestResponder::pressWindowButton(window, QStringLiteral("Cancel"));
    });
    refusing.press(QStringLiteral("Cancel"));
    Findmarks::menuFind(*w);
    EXPECT_EQ(texts(w), "a dag and a dag | no felines here | dag at the end dag");
    close(w);
}

TEST_F(RegexFind, FindAndReplaceStepByStepInTheShownSectionAndOnThroughTheOthers)
{
    docWindow *w = showing("a cut, a cot");
    // In "a cut, a cot" the pattern fits at 2 and at 9; from the caret at 0 the first is selected,
    // and findAgain goes on to the second.
    useDialog(*w, {QStringLiteral("c.t")}, QStringLiteral("Find"));
    EXPECT_EQ(w->wpText->SelStart(), 2);
    EXPECT_EQ(w->wpText->SelLength(), 3);
    Findmarks::findAgain(*w);
    EXPECT_EQ(w->wpText->SelStart(), 9);

    // findAgain has left "cot" selected, and that occurrence becomes "oc"; "cut" does not fit this
    // pattern and stays.
    useDialog(*w, {QStringLiteral("(c)(o)t"), QStringLiteral("$2$1")}, QStringLiteral("Replace"));
    EXPECT_EQ(w->wpText->Text(), "a cut, a oc");

    // Through all sections: from the end of section One the next match is in section Three.
    w->wpText->setSelStart(int(w->wpText->Text().size()));
    // The third value searches all sections; the section between has no match and is passed over.
    useDialog(*w, {QStringLiteral("e[nx]d"), QString(), true}, QStringLiteral("Find"));
    EXPECT_EQ(w->topicsList->ListIndex(), 2);
    EXPECT_EQ(w->wpText->SelText(), "end");
    close(w);
}

TEST_F(RegexFind, WithTheTickOffTheFindTextIsLiteralAndItsCodesStillWork)
{
    docWindow *w = showing("pen\rc.t cat");
    // The dot is a plain dot here, so only "c.t" goes and "cat" stays. The ^p in the replacement
    // becomes a return, which makes two in a row.
    useDialog(*w, {QStringLiteral("c.t"), QStringLiteral("^p"), false, false, false}, QStringLiteral("Replace All"));
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("pen\r\r cat"));
    // The query keeps the code as typed, not the return it stands for.
    EXPECT_EQ(gFindQuery.replace, "^p");
    EXPECT_FALSE(gFindQuery.regex);
    close(w);
}

TEST_F(RegexFind, AnInvalidPatternIsNamedInTheDialogWithItsPositionAndNothingChanges)
{
    struct Case {
        const char *pattern;
        const char *fault;
        int position;
    };
    // Positions count from 1. In "(cat" the lack shows only after the fourth character, hence 5;
    // in "ca{3,1}" 7 is the closing brace.
    const Case cases[] = {
        {"(cat", "missing closing parenthesis", 5},
        {"c[at", "missing terminating ] for character class", 5},
        {"*cat", "quantifier does not follow a repeatable item", 1},
        {"ca{3,1}", "numbers out of order in {} quantifier", 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pattern);
        docWindow *w = showing("a cat");
        // A known query of another kind, so that each round starts from the same state, whatever
        // the round before stored.
        gFindQuery.find = QStringLiteral("before");
        gFindQuery.regex = false;
        gFindPressed = QStringLiteral("Find");
        resetBeepCount();
        TestResponder responder;
        responder.onWindow([&c](Window &window) {
            auto &d = dynamic_cast<FindDialog &>(window);
            d.FindEdit->setText(QString::fromLatin1(c.pattern));
            d.ReplaceEdit->setText(QStringLiteral("dog"));
            d.regexCheck->setValue(true);
            // All three buttons are pressed in the same open dialog, and each has to refuse the
            // pattern by itself.
            for (const char *button : {"Find", "Replace", "Replace All"}) {
                TestResponder::pressWindowButton(window, QString::fromLatin1(button));
                EXPECT_FALSE(d.isClosed()) << button;
                EXPECT_TRUE(d.resultText->Text().contains(QString::fromLatin1(c.fault))) << d.resultText->Text().toStdString();
                EXPECT_TRUE(d.resultText->Text().contains(QStringLiteral("at character %1").arg(c.position)))
                    << d.resultText->Text().toStdString();
            }
            // Mended, the pattern is taken; the dialog stays, telling what came of it.
            d.FindEdit->setText(QStringLiteral("c(a)t"));
            // The replacement field still holds "dog", and one match is found because the three
            // refusals left "a cat" untouched.
            TestResponder::pressWindowButton(window, QStringLiteral("Replace All"));
            EXPECT_FALSE(d.isClosed());
            EXPECT_EQ(d.resultText->Text(), "1 occurrence replaced");
            TestResponder::pressWindowButton(window, QStringLiteral("Cancel"));
        });
        Findmarks::menuFind(*w);
        // One beep for each of the three buttons; the mended pass and the Cancel add none.
        EXPECT_EQ(beepCount(), 3) << "each refusal beeps";
        EXPECT_EQ(w->wpText->Text(), "a dog");
        close(w);
    }

    // Cancelled after a refusal, the dialog stores nothing.
    gFindQuery.find = QStringLiteral("before");
    // The loop ended with a valid pattern stored and the tick on, so both are set back; otherwise
    // the checks below could not tell that nothing was stored.
    gFindQuery.regex = false;
    docWindow *w = showing("a cat");
    TestResponder responder;
    responder.onWindow([](Window &window) {
        auto &d = dynamic_cast<FindDialog &>(window);
        d.FindEdit->setText(QStringLiteral("(cat"));
        d.regexCheck->setValue(true);
        TestResponder::pressWindowButton(window, QStringLiteral("Find"));
        TestResponder::pressWindowButton(window, QStringLiteral("Cancel"));
    });
    Findmarks::menuFind(*w);
    EXPECT_EQ(gFindQuery.find, "before");
    EXPECT_FALSE(gFindQuery.regex);
    // The button is recorded even though the query is left alone.
    EXPECT_EQ(gFindPressed, "Cancel");
    EXPECT_EQ(w->wpText->Text(), "a cat");
    close(w);
}

TEST_F(RegexFind, TheDialogOpensWithTheTickAsLastLeft)
{
    // On first and then off, so a tick merely left over in the dialog from the first round would
    // show up in the second.
    for (bool regex : {true, false}) {
        gFindQuery.regex = regex;
        TestResponder responder;
        responder.onWindow([regex](Window &window) {
            auto &d = dynamic_cast<FindDialog &>(window);
            EXPECT_EQ(d.regexCheck->Value(), regex);
            EXPECT_EQ(d.regexCheck->Caption(), "Regular expression");
            EXPECT_EQ(d.resultText->Text(), "");
            TestResponder::pressWindowButton(window, QStringLiteral("Cancel"));
        });
        // Opened directly, without menuFind, so only the state at opening is at stake.
        FindDialog::get().ShowModal();
    }
}

TEST_F(RegexFind, TheOptionHeldReplaceAllThroughTheTextAreaTakesPatternsToo)
{
    // It goes occurrence by occurrence through the text area, from the caret and round.
    docWindow *w = showing("cut cat cot");
    // The caret stands inside "cat", so the run meets "cot" first and reaches "cut" and "cat" only
    // by going round to the start.
    w->wpText->setSelStart(5);
    // Set apart from findSettings, which is not given the tick; it stays on for the second run
    // below as well.
    gFindQuery.regex = true;
    findSettings(QStringLiteral("c(.)t"), QStringLiteral("<$1$1>"), true, QStringLiteral("Replace All"), false);
    TestResponder responder;
    // Without the dialog the outcome comes in a message box, which needs its OK.
    responder.press(QStringLiteral("OK"));
    Findmarks::FindAndReplaceIt(*w, GlobalsModule::gFindQuery, Findmarks::Report::InMessageBoxes);
    EXPECT_EQ(w->wpText->Text(), "<uu> <aa> <oo>");
    EXPECT_EQ(responder.messages(), QStringList{"3 items were replaced."});

    // Empty matches move on by a character each, so the run ends.
    w->topicsList->setListIndex(1);
    // Another row is shown while the text is exchanged, so that going back to row 0 is a real
    // change and brings "ab" into the text area.
    setSection(w, 1, runs({{"ab"}}));
    w->topicsList->setListIndex(0);
    w->wpText->setSelStart(0);
    findSettings(QStringLiteral("x*"), QStringLiteral("-"), true, QStringLiteral("Replace All"), false);
    TestResponder again;
    again.press(QStringLiteral("OK"));
    Findmarks::FindAndReplaceIt(*w, GlobalsModule::gFindQuery, Findmarks::Report::InMessageBoxes);
    // x* finds no x but matches the empty places at 0, 1 and 2 of "ab": before a, before b and at
    // the end, three dashes in all.
    EXPECT_EQ(w->wpText->Text(), "-a-b-");
    close(w);
}
