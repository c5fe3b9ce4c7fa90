/*
 * Runs find-and-replace requests against a small document and checks the stored texts, the section
 * shown, the messages and the beeps they leave. The settings travel through globals that
 * findSettings fills first, and the answers to any modals have to be queued on a TestResponder
 * before the call. runCases drives the table tests; the other tests build their own sections to
 * look at style runs, undo, word counts, stopping, escapes, progress and growth. Rows of the
 * topics list count from 0, while theText and setSection count sections from 1.
 */
#include "FindTestSupport.h"

#include "src/editing/Editing.h"
#include "src/findmarks/FindGlobals.h"
#include "src/shared/FindState.h"
#include "src/shared/progressWindow.h"
#include "src/statistics/Statistics.h"

#include "platform/testing/Growth.h"
#include "platform/ui/Application.h"
#include "platform/ui/WindowList.h"

#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

namespace {

// limit, pressed and fast together choose the path. message and asks are expectations, but they
// also decide which answers runCases queues before the run.
struct PathCase {
    const char *path;
    bool limit;
    const char *pressed;
    bool fast;
    int row;             // selected before the run, caret at 0; -1 none
    const char *message; // "" for none
    int beeps;
    const char *after;   // the stored texts afterwards
    int shownRow;
    bool asks = false;   // a Replace All over every section asks first; "Replace" answers
};

// The messages of the modals shown that were no windows: the question a Replace All over every
// section asks is one.
QStringList boxes(const TestResponder &responder)
{
    QStringList texts;
    for (const TestResponder::Shown &shown : responder.shown())
        if (!shown.isWindow)
            texts.append(shown.message);
    return texts;
}

class FindAndReplace : public FindTest {
protected:
    // Each case gets a document of its own, because a replacement changes the texts and the caret
    // that the next path starts from.
    void runCases(const std::vector<PathCase> &cases, const QString &find, const QString &replace)
    {
        for (const PathCase &c : cases) {
            docWindow *w = threeSections();
            if (c.row >= 0) {
                w->topicsList->setListIndex(c.row);
                w->wpText->setSelStart(0);
            }
            findSettings(find, replace, c.limit, QString::fromLatin1(c.pressed), c.fast);
            resetBeepCount();
            TestResponder responder;
            // The answers are queued in the order the modals come up: first the question, then the
            // result.
            if (c.asks)
                responder.press(QStringLiteral("Replace"));
            if (*c.message)
                responder.press(QStringLiteral("OK"));
            Findmarks::FindAndReplaceIt(*w, GlobalsModule::gFindQuery, Findmarks::Report::InMessageBoxes);
            // The whole list is compared, so an extra message box fails a case just as a wrong
            // text does.
            EXPECT_EQ(boxes(responder), *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList())
                << c.path;
            EXPECT_EQ(!responder.shown().isEmpty() && responder.shown().first().isWindow, c.asks) << c.path;
            EXPECT_EQ(beepCount(), c.beeps) << c.path;
            EXPECT_EQ(w->topicsList->ListIndex(), c.shownRow) << c.path;
            EXPECT_EQ(texts(w), QString::fromUtf8(c.after)) << c.path;
            EXPECT_FALSE(GlobalsModule::gReplaceAll) << c.path;
            w->dontSave = true;
            w->Close();
        }
    }
};

const char *const kRA = "Replace All";

} // namespace

TEST_F(FindAndReplace, TheSixPathsAndTheirMessages)
{
    // Section One holds 'cat' twice, Two not at all and Three twice, so a limited Replace All
    // reports 2 and an unlimited one 4. D starts in Two, finds nothing there and goes on to Three,
    // where it replaces the first 'cat' and leaves row 2 shown. E and F end on row 1, where they
    // began. One pass beeps and counts "occurrences"; one by one stays silent and counts "items".
    runCases(
        {
            {"A one in the shown section", true, "Replace", false, 0, "", 0,
             "a dog and a cat | no felines here | cat at the end cat", 0},
            {"B one pass over the shown section", true, kRA, true, 0, "2 occurrences replaced.", 1,
             "a dog and a dog | no felines here | cat at the end cat", 0},
            {"C one by one in the shown section", true, kRA, false, 0, "2 items were replaced.", 0,
             "a dog and a dog | no felines here | cat at the end cat", 0},
            {"D the next one anywhere", false, "Replace", false, 1, "", 0,
             "a cat and a cat | no felines here | dog at the end cat", 2},
            {"E one by one through every section", false, kRA, false, 1, "4 items were replaced.", 0,
             "a dog and a dog | no felines here | dog at the end dog", 1, true},
            {"F one pass over every section", false, kRA, true, 1, "4 occurrences replaced.", 1,
             "a dog and a dog | no felines here | dog at the end dog", 1, true},
        },
        QStringLiteral("cat"), QStringLiteral("dog"));
}

TEST_F(FindAndReplace, NothingFound)
{
    const char *same = "a cat and a cat | no felines here | cat at the end cat";
    // E and F ask no question here, although they are a Replace All over every section: with
    // nothing to replace, the result comes at once. B names the text and the section, where C
    // gives a count of 0.
    runCases(
        {
            {"A", true, "Replace", false, 0, "Sorry, the text was not found.", 0, same, 0},
            {"B", true, kRA, true, 0, "\"cow\" was not found in Section One.", 1, same, 0},
            {"C", true, kRA, false, 0, "0 items were replaced.", 0, same, 0},
            {"D", false, "Replace", false, 1, "Sorry, the text wasn't found in the document.", 0, same, 1},
            {"E", false, kRA, false, 1, "0 items were replaced.", 0, same, 1},
            {"F", false, kRA, true, 1, "0 occurrences replaced.", 1, same, 1},
        },
        QStringLiteral("cow"), QStringLiteral("dog"));
}

TEST_F(FindAndReplace, WithNoSectionShown)
{
    // Find and the single replacements start at the first section; a Replace All in the shown
    // section beeps and changes nothing.
    const char *same = "a cat and a cat | no felines here | cat at the end cat";
    // E ends with row 0 shown, while F leaves the list without a selection, as it found it. A is
    // limited to the shown section and still works with none shown, by taking the first.
    runCases(
        {
            {"A", true, "Replace", false, -1, "", 0, "a dog and a cat | no felines here | cat at the end cat", 0},
            {"B", true, kRA, true, -1, "", 1, same, -1},
            {"C", true, kRA, false, -1, "", 1, same, -1},
            {"D", false, "Replace", false, -1, "", 0, "a dog and a cat | no felines here | cat at the end cat", 0},
            {"E", false, kRA, false, -1, "4 items were replaced.", 0,
             "a dog and a dog | no felines here | dog at the end dog", 0, true},
            {"F", false, kRA, true, -1, "4 occurrences replaced.", 1,
             "a dog and a dog | no felines here | dog at the end dog", -1, true},
        },
        QStringLiteral("cat"), QStringLiteral("dog"));

    docWindow *w = threeSections();
    findSettings(QStringLiteral("end"), QString(), false, QStringLiteral("Find"), false);
    Findmarks::FindIt(*w, GlobalsModule::gFindQuery);
    EXPECT_EQ(w->topicsList->ListIndex(), 2);
    EXPECT_EQ(w->wpText->SelText(), "end");
}

TEST_F(FindAndReplace, AReplacementHoldingTheFindTextReplacesEachOccurrenceOnce)
{
    // The caret stands after the first 'cat' of the shown section, so the one-by-one paths work
    // from there to the end and then from the start up to it.
    const char *cats = "a cats and a cats | no felines here | cats at the end cats";
    const char *firstOnly = "a cats and a cats | no felines here | cat at the end cat";
    struct Case {
        const char *path;
        bool limit;
        bool fast;
        const char *after;
    };
    // 'CAT' matches 'cat' because the search is blind to case. 'cats' holds 'cat' again, so a
    // search resumed at the start of a replacement, or a second round running past the old caret,
    // would yield 'catss'.
    for (const Case &c : {Case{"B", true, true, firstOnly}, Case{"C", true, false, firstOnly},
                          Case{"E", false, false, cats}, Case{"F", false, true, cats}}) {
        docWindow *w = threeSections();
        w->topicsList->setListIndex(0);
        // In 'a cat and a cat' the first 'cat' covers offsets 2 to 4 and the second begins at 12,
        // so a caret at 6 has one on either side.
        w->wpText->setSelStart(6);
        findSettings(QStringLiteral("CAT"), QStringLiteral("cats"), c.limit, QStringLiteral("Replace All"), c.fast);
        TestResponder responder;
        if (!c.limit)
            responder.press(QStringLiteral("Replace"));
        responder.press(QStringLiteral("OK"));
        Findmarks::FindAndReplaceIt(*w, GlobalsModule::gFindQuery, Findmarks::Report::InMessageBoxes);
        EXPECT_EQ(texts(w), QString::fromUtf8(c.after)) << c.path;
        w->dontSave = true;
        w->Close();
    }

    docWindow *w = threeSections();
    // Two occurrences lie after the caret and one before it: 2 + 1 = 3 replacements, and three
    // doubled letters make 6. Each inserted character is itself a match, so taking one up again
    // would raise both numbers.
    setSection(w, 1, runs({{"aaa"}}));
    w->topicsList->setListIndex(0);
    w->wpText->setSelStart(1);
    findSettings(QStringLiteral("a"), QStringLiteral("aa"), true, QStringLiteral("Replace All"), false);
    TestResponder responder;
    responder.press(QStringLiteral("OK"));
    Findmarks::FindAndReplaceIt(*w, GlobalsModule::gFindQuery, Findmarks::Report::InMessageBoxes);
    EXPECT_EQ(w->wpText->Text(), "aaaaaa");
    EXPECT_EQ(responder.messages(), QStringList{"3 items were replaced."});
}

TEST_F(FindAndReplace, OnePassKeepsStyleRunsAndUndoGivesTheTextBack)
{
    docWindow *w = threeSections();
    w->topicsList->setListIndex(0);
    findSettings(QStringLiteral("cat"), QStringLiteral("kitten"), true, QStringLiteral("Replace All"), true);
    TestResponder responder;
    responder.press(QStringLiteral("OK"));
    Findmarks::FindAndReplaceIt(*w, GlobalsModule::gFindQuery, Findmarks::Report::InMessageBoxes);
    // Section One is plain 'a cat and ' followed by bold 'a cat'. Each run grows by 3 with its own
    // 'kitten', so the boundary between them has to move from 10 to 13.
    const StyledText shown = w->wpText->StyledText();
    ASSERT_EQ(shown.StyleRunCount(), 2);
    EXPECT_EQ(shown.StyleRun(0).Text, "a kitten and ");
    EXPECT_FALSE(shown.StyleRun(0).Bold);
    EXPECT_EQ(shown.StyleRun(1).Text, "a kitten");
    EXPECT_TRUE(shown.StyleRun(1).Bold);
    EXPECT_FALSE(w->doingUndo);

    // A single undo takes back both replacements, so the whole pass has to count as one step.
    Editing::doUndo(*w);
    EXPECT_EQ(w->wpText->Text(), "a cat and a cat");
    EXPECT_TRUE(w->wpText->StyledText().StyleRun(1).Bold);
}

TEST_F(FindAndReplace, ReplacedRecordsKeepTheirPlainTextAndCountsCurrent)
{
    // Same length, more words: the counts must not be kept for the old text.
    docWindow *w = threeSections();
    // 'cat cat' and 'a b a b' are both 7 characters long but hold 2 and 4 words, so comparing
    // lengths can't reveal that the counts are out of date.
    setSection(w, 2, runs({{"cat cat"}}));
    Statistics::loadInfo(*w);
    ASSERT_EQ(w->theText[2].info->wordQuantity, 2);
    w->topicsList->setListIndex(0);
    findSettings(QStringLiteral("cat"), QStringLiteral("a b"), false, QStringLiteral("Replace All"), true);
    TestResponder responder;
    responder.press(QStringLiteral("Replace"));
    responder.press(QStringLiteral("OK"));
    Findmarks::FindAndReplaceIt(*w, GlobalsModule::gFindQuery, Findmarks::Report::InMessageBoxes);
    // Sections 2 and 3 are changed while section One is the shown one. A record holds its plain
    // text beside the styled text, and both have to carry the new words.
    for (int i : {2, 3}) {
        EXPECT_EQ(w->theText[i].text, w->theText[i].sText->Text()) << i;
        EXPECT_FALSE(w->theText[i].text.contains(QStringLiteral("cat"))) << i;
    }
    EXPECT_EQ(w->theText[2].info->wordQuantity, 4);
}

TEST_F(FindAndReplace, ACaseOnlyEditInTheTextAreaIsNotLost)
{
    docWindow *w = threeSections();
    w->topicsList->setListIndex(0);
    w->wpText->setSelStart(0);
    w->wpText->setSelLength(1);
    // Nothing but the letter case of the first character changes. To a comparison blind to case
    // the text area and the record would look alike, and a run working from the record would bring
    // back the 'a'.
    w->wpText->setSelText(QStringLiteral("A"));
    findSettings(QStringLiteral("cat"), QStringLiteral("dog"), false, QStringLiteral("Replace All"), true);
    TestResponder responder;
    responder.press(QStringLiteral("Replace"));
    responder.press(QStringLiteral("OK"));
    Findmarks::FindAndReplaceIt(*w, GlobalsModule::gFindQuery, Findmarks::Report::InMessageBoxes);
    EXPECT_EQ(w->wpText->Text(), "A dog and a dog");
}

TEST_F(FindAndReplace, CommandPeriodStopsTheOneByOnePaths)
{
    struct Case {
        const char *path;
        bool limit;
        QStringList messages;
        const char *after;
    };
    // The press comes during the first replacement; C still reports, E in its first pass does not.
    for (const Case &c : {Case{"C", true, {"1 items were replaced."}, "a dog and a cat"},
                          Case{"E", false, {}, "a dog and a cat"}}) {
        docWindow *w = threeSections();
        w->topicsList->setListIndex(0);
        findSettings(QStringLiteral("cat"), QStringLiteral("dog"), c.limit, QStringLiteral("Replace All"), false);
        // The document's own handler is kept and called first by the wrapper, so the edit is dealt
        // with as usual before the key press is queued.
        auto changed = w->wpText->onTextChange;
        w->wpText->onTextChange = [w, changed] {
            changed();
            // Posted, not sent: the key waits in the event queue until the run lets events
            // through. Control stands for the Command key here.
            QCoreApplication::postEvent(w->qtWidget(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Period,
                                                                     Qt::ControlModifier, QStringLiteral(".")));
        };
        TestResponder responder;
        if (!c.limit)
            responder.press(QStringLiteral("Replace"));
        if (!c.messages.isEmpty())
            responder.press(QStringLiteral("OK"));
        Findmarks::FindAndReplaceIt(*w, GlobalsModule::gFindQuery, Findmarks::Report::InMessageBoxes);
        // Put back before Close, since the wrapper would queue another key press at each later
        // change.
        w->wpText->onTextChange = changed;
        EXPECT_EQ(boxes(responder), c.messages) << c.path;
        EXPECT_EQ(w->wpText->Text(), QString::fromUtf8(c.after)) << c.path;
        // Takes up a press that is still noted, so that the next case does not begin already
        // stopped.
        application.UserCancelled();
        w->dontSave = true;
        w->Close();
    }
}

TEST_F(FindAndReplace, EscapesAreCharactersForTheSearchAndStayEscapesInTheQuery)
{
    docWindow *w = threeSections();
    setSection(w, 2, runs({{"left\tright"}}));
    w->topicsList->setListIndex(1);
    findSettings(QStringLiteral("^T"), QStringLiteral("^p"), true, QStringLiteral("Replace All"), true);
    TestResponder responder;
    responder.press(QStringLiteral("OK"));
    Findmarks::FindAndReplaceIt(*w, GlobalsModule::gFindQuery, Findmarks::Report::InMessageBoxes);
    EXPECT_EQ(w->wpText->Text(), QStringLiteral("left") + QChar(13) + QStringLiteral("right"));
    EXPECT_EQ(GlobalsModule::gFindQuery.find, "^T") << "the query keeps the codes as typed";
    EXPECT_EQ(GlobalsModule::gFindQuery.replace, "^p");

    // searched() hands back a translated copy and leaves the typed query alone. The codes work in
    // either letter case: '^P' and '^p' are character 13, '^T' and '^t' a tab.
    FindQuery typed{QStringLiteral("a^Pb"), QStringLiteral("^t^tx")};
    const FindQuery searched = typed.searched();
    EXPECT_EQ(searched.find, QStringLiteral("a") + QChar(13) + QStringLiteral("b"));
    EXPECT_EQ(searched.replace, QStringLiteral("\t\tx"));
    EXPECT_EQ(typed.find, "a^Pb");
    typed.regex = true;
    EXPECT_EQ(typed.searched().find, "a^Pb") << "a pattern keeps its own escapes";
}

TEST_F(FindAndReplace, OnePassOverEverySectionShowsProgressAbove32000Characters)
{
    // The limit lies between these two totals: 32000 characters over all sections show no progress
    // window, one more brings it up.
    for (int total : {32000, 32001}) {
        docWindow *w = threeSections();
        // Section One keeps its 15 characters; the other two make up the rest.
        const int rest = total - int(w->theText[1].text.size());
        // For 32000 the rest is 31985: 15992 x here, then 15990 y and 'cat' in section Three, so
        // 15 + 15992 + 15993. Giving Three rest - rest / 2 keeps the sum right when rest is odd.
        setSection(w, 2, runs({{QString(rest / 2, u'x').toUtf8().constData()}}));
        setSection(w, 3, runs({{(QString(rest - rest / 2 - 3, u'y') + QStringLiteral("cat")).toUtf8().constData()}}));
        w->topicsList->setListIndex(0);
        findSettings(QStringLiteral("cat"), QStringLiteral("dog"), false, QStringLiteral("Replace All"), true);
        QString seen;
        // Fires when events are first let through, so with a progress window it looks at the list
        // while the replacement is under way.
        QTimer::singleShot(0, [&seen] {
            for (Window *window : WindowList::all()) {
                if (dynamic_cast<progressWindow *>(window) && !window->isClosed())
                    seen = window->Title();
            }
        });
        TestResponder responder;
        responder.press(QStringLiteral("Replace")).press(QStringLiteral("OK"));
        Findmarks::FindAndReplaceIt(*w, GlobalsModule::gFindQuery, Findmarks::Report::InMessageBoxes);
        EXPECT_EQ(seen, total > 32000 ? QStringLiteral("Searching Section \"One\"...") : QString()) << total;
        EXPECT_EQ(boxes(responder), QStringList{"3 occurrences replaced."}) << total;
        w->dontSave = true;
        w->Close();
        // Without a progress window the timer may still be waiting. It holds a reference to seen,
        // so it has to fire here, while seen is alive.
        QCoreApplication::processEvents();
    }
}

TEST_F(FindAndReplace, OnePassOverEverySectionGrowsLinearlyAndReplacesAsAPlainReplaceDoes)
{
    constexpr int kSections = 40;
    QStringList names;
    for (int i = 1; i <= kSections; ++i)
        names.append(QStringLiteral("S%1").arg(i));
    QStringList expected;
    docWindow *w = nullptr;
    // Each section holds `repeats` times a phrase with "the" in three letter cases, a run every
    // five phrases, so the run keeps its progress window and its nested replacements busy.
    auto fill = [&](int repeats) {
        // Each call needs a new document, since the last one has had its texts replaced. On the
        // first call there is none to close.
        if (w) {
            w->dontSave = true;
            w->Close();
            QCoreApplication::processEvents();
        }
        w = newDocument(names);
        expected.clear();
        for (int s = 1; s <= kSections; ++s) {
            std::vector<Piece> pieces;
            std::vector<QByteArray> texts;
            for (int r = 0; r < repeats; r += 5)
                texts.push_back(QByteArray("The cat and the dog, THEN other words. ").repeated(std::min(5, repeats - r)));
            // A second loop, once texts is complete, because the pieces are made from pointers
            // into its byte arrays. Every other piece is bold, which keeps neighbouring runs
            // apart.
            for (size_t k = 0; k < texts.size(); ++k)
                pieces.push_back({texts[k].constData(), k % 2 == 1});
            setSection(w, s, runs(pieces));
            // Worked out before the run and on a copy, because replace changes its string in
            // place.
            expected.append(QString(w->theText[s].text).replace(QStringLiteral("the"), QStringLiteral("THE"),
                                                                 Qt::CaseInsensitive));
        }
        w->topicsList->setListIndex(0);
    };
    auto replaceAll = [&] {
        findSettings(QStringLiteral("the"), QStringLiteral("THE"), false, QStringLiteral("Replace All"), true);
        GlobalsModule::gFindQuery.caseSensitive = false;
        Findmarks::FindAndReplaceIt(*w, GlobalsModule::gFindQuery, Findmarks::Report::Quietly);
    };
    const double ratio = growthRatioBelow(
        5.0,
        [&](int repeats) {
            // Filling is part of what is measured, so it has to stay linear in repeats as well.
            fill(repeats);
            replaceAll();
        },
        100, 3);
    EXPECT_LT(ratio, 5.0);
    // The document and expected both stem from the last fill, so they belong to the same number of
    // repeats.
    for (int s = 1; s <= kSections; ++s)
        ASSERT_EQ(w->theText[s].text, expected[s - 1]) << s;
    w->dontSave = true;
    w->Close();
}
