/*
 * Checks replacement in styled texts, the position search and the wrap-around helper without a
 * document. fastFindReplace changes its text in place and returns the number of replacements, or
 * -1 when stopped. The progress window is shared and its runs nest, so the fixture closes it
 * before and after each test. Its updates are what lets events run during a replacement, so timers
 * and key presses are queued before the call. Positions from doInStr count from 1 with 0 for none;
 * the wrap helper's count from 0 with -1 for none.
 */
#include "src/findmarks/FindReplaceModule.h"

#include "src/shared/GlobalsModule.h"
#include "src/shared/FindState.h"
#include "src/shared/progressWindow.h"

#include "platform/core/Color.h"
#include "platform/text/StyledText.h"
#include "platform/ui/Application.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowList.h"

#include "tests/shared/QtPrinters.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using FindReplaceModule::doInStr;
using FindReplaceModule::fastFindReplace;
using FindReplaceModule::inStrCaseSensitive;

namespace {

struct Piece {
    QString text;
    bool bold = false;
    int size = 12;
};

StyledText styled(const std::vector<Piece> &runs)
{
    StyledText result;
    for (const Piece &r : runs) {
        StyleRun run;
        run.Text = r.text;
        run.Bold = r.bold;
        run.Size = r.size;
        run.Font = QStringLiteral("Geneva");
        result.AppendStyleRun(run);
    }
    return result;
}

// The runs as "text/B" (bold) or "text/-" (plain), joined by "|".
QString runsOf(const StyledText &s)
{
    QStringList parts;
    for (int i = 0; i < s.StyleRunCount(); ++i)
        parts.append(s.StyleRun(i).Text + (s.StyleRun(i).Bold ? QStringLiteral("/B") : QStringLiteral("/-")));
    return parts.join(u'|');
}

// Many runs, alternating plain and bold, each "cat n ".
StyledText manyRuns(int count)
{
    std::vector<Piece> runs;
    // One 'cat' for each run, so the number of replacements equals count. Alternating bold keeps
    // neighbours from sharing one style.
    for (int i = 0; i < count; ++i)
        runs.push_back({QStringLiteral("cat ") + QString::number(i) + QStringLiteral(" "), i % 2 == 1});
    return styled(runs);
}

bool progressWindowOpen()
{
    for (Window *w : WindowList::all()) {
        if (dynamic_cast<progressWindow *>(w) && !w->isClosed())
            return true;
    }
    return false;
}

void closeProgress()
{
    // Runs nest, so one stop may not be enough. The bound of 10 keeps a depth that never falls
    // from hanging the tests.
    for (int i = 0; i < 10 && progressWindow::get().depth() > 0; ++i)
        progressWindow::get().stopProgress();
    // Needed even at depth 0, as a cancelled replacement leaves the window open for its caller.
    // Events still waiting run now and not in the next test.
    progressWindow::get().Close();
    QCoreApplication::processEvents();
}

class FastFindReplace : public ::testing::Test {
protected:
    void SetUp() override
    {
        GlobalsModule::setLaunchValues();
        closeProgress();
    }
    void TearDown() override
    {
        closeProgress();
        application.UserCancelled(); // no Command-period left for the next test
    }
    Application application;
};

} // namespace

TEST_F(FastFindReplace, StyleRunsFollowTheReplacedText)
{
    struct Case {
        const char *what;
        std::vector<Piece> runs;
        const char *find;
        const char *replacement;
        int result;
        const char *after;
    };
    // A change in length goes to the run where the occurrence starts. 'bc' at offset 1 of 'ab|cd'
    // becomes 'XYZ', one longer, so the first run grows from 2 to 3 characters: 'aXY|Zd'. For
    // 'bcd' in 'ab|c|de' the text shrinks by 2: the later runs move from 2 and 3 to 0 and 1, the
    // first run is left with no characters and goes, and the bold run now covers 'a'.
    const std::vector<Case> cases = {
        {"inside a run", {{"The "}, {"cat", true}, {" sat"}}, "cat", "kitten", 1, "The /-|kitten/B| sat/-"},
        {"across two runs: the run where it starts grows", {{"ab"}, {"cd", true}}, "bc", "XYZ", 1, "aXY/-|Zd/B"},
        {"at a run's first character it belongs to that run", {{"ab"}, {"cd", true}}, "cd", "X", 1, "ab/-|X/B"},
        {"same length keeps every boundary", {{"one "}, {"two", true}, {" one"}}, "one", "ONE", 2,
         "ONE /-|two/B| ONE/-"},
        {"empty replacement deletes", {{"a-b-"}, {"c-", true}}, "-", "", 3, "ab/-|c/B"},
        {"inserted text is not searched again", {{"banana"}}, "a", "aa", 3, "baanaanaa/-"},
        // 'c' lies wholly inside the occurrence: its start moves before the end of the first run,
        // which is clipped away; nothing is lost and no run is empty.
        {"covering a short run, replaced by a shorter text", {{"ab"}, {"c", true}, {"de"}}, "bcd", "X", 1,
         "a/B|Xe/-"},
        {"everything deleted keeps one empty run", {{"aa"}, {"a", true}}, "a", "", 3, "/-"},
        {"no occurrence leaves it untouched", {{"ab"}, {"cd", true}}, "zz", "y", 0, "ab/-|cd/B"},
        {"empty find text finds nothing", {{"ab"}}, "", "y", 0, "ab/-"},
    };
    for (const Case &c : cases) {
        StyledText text = styled(c.runs);
        const QString source = text.Text();
        EXPECT_EQ(fastFindReplace(text, QString::fromUtf8(c.find), QString::fromUtf8(c.replacement), source, false),
                  c.result)
            << c.what;
        EXPECT_EQ(runsOf(text), QString::fromUtf8(c.after)) << c.what;
        // The place where the next run has to start. The ranges must join without gap or overlap
        // from 0 to the end of the text.
        int covered = 0;
        for (int i = 0; i < text.StyleRunCount(); ++i) {
            EXPECT_EQ(text.StyleRunRange(i).StartPos, covered) << c.what;
            covered += text.StyleRunRange(i).Length;
        }
        EXPECT_EQ(covered, text.Text().size()) << c.what;
    }
}

TEST_F(FastFindReplace, KeepsEveryAttributeOfARun)
{
    StyledText text;
    StyleRun a;
    a.Text = QStringLiteral("red cat ");
    a.TextColor = Color(255, 0, 0);
    a.Italic = true;
    a.Size = 18;
    a.Font = QStringLiteral("Times");
    StyleRun b;
    b.Text = QStringLiteral("blue cat");
    b.Underline = true;
    b.Font = QStringLiteral("Monaco");
    text.AppendStyleRun(a);
    text.AppendStyleRun(b);
    EXPECT_EQ(fastFindReplace(text, QStringLiteral("cat"), QStringLiteral("dog"), false), 2);
    ASSERT_EQ(text.StyleRunCount(), 2);
    // The source runs serve again as the expected ones. Only their text is updated, so the
    // comparison covers every other attribute as it went in.
    a.Text = QStringLiteral("red dog ");
    b.Text = QStringLiteral("blue dog");
    EXPECT_EQ(text.StyleRun(0), a);
    EXPECT_EQ(text.StyleRun(1), b);
}

TEST_F(FastFindReplace, CaseBlindOrExact)
{
    StyledText text = styled({{"Cat cat "}, {"CAT", true}});
    StyledText exact = text;
    EXPECT_EQ(fastFindReplace(text, QStringLiteral("cat"), QStringLiteral("dog"), false), 3);
    EXPECT_EQ(runsOf(text), "dog dog /-|dog/B");

    // The fourth argument asks for the progress window and the fifth for exact case, so 'Cat' and
    // 'CAT' stay.
    EXPECT_EQ(fastFindReplace(exact, QStringLiteral("cat"), QStringLiteral("dog"), false, true), 1);
    EXPECT_EQ(runsOf(exact), "Cat dog /-|CAT/B");
}

TEST_F(FastFindReplace, SearchPositionsAreOneBased)
{
    struct Case {
        bool exact;
        int start;
        const char *source;
        const char *find;
        int at;
    };
    // A start of 0 works like 1, while a start past the end or an empty find text gives 0. In 'a
    // cat' the word begins at 3, so a search from 4 misses it. For 'Aa' in 'aAa' the exact search
    // gives 2, where a blind one would already match 'aA' at 1.
    const Case cases[] = {
        {false, 1, "a cat", "CAT", 3}, {false, 4, "a cat", "cat", 0}, {false, 0, "cat", "cat", 1},
        {true, 1, "a cat", "CAT", 0},  {true, 1, "aAa", "Aa", 2},     {true, 1, "AAaa", "Aa", 2},
        {false, 1, "x", "", 0},        {false, 9, "a cat", "cat", 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(doInStr(c.start, QString::fromUtf8(c.source), QString::fromUtf8(c.find), c.exact), c.at)
            << c.source << " / " << c.find << (c.exact ? " exact" : " blind");
    }
    EXPECT_EQ(inStrCaseSensitive(1, QStringLiteral("aAa"), QStringLiteral("Aa")), 2);
}

TEST_F(FastFindReplace, ProgressShowsFrom102RunsOrWhenAskedFor)
{
    struct Case {
        int runs;
        bool asked;
        bool shown;
    };
    // 101 runs stay one below the limit and 102 reach it; 3 runs show the window because it is
    // asked for.
    for (const Case &c : {Case{101, false, false}, Case{102, false, true}, Case{3, true, true}}) {
        StyledText text = manyRuns(c.runs);
        bool seen = false;
        // Runs at the first event pump; only the progress window's updates pump events.
        QTimer::singleShot(0, [&seen] { seen = seen || progressWindowOpen(); });
        EXPECT_EQ(fastFindReplace(text, QStringLiteral("cat"), QStringLiteral("dog"), false || c.asked), c.runs);
        EXPECT_EQ(seen, c.shown) << c.runs << " runs";
        EXPECT_FALSE(progressWindowOpen()) << "stopped at the end";
        // With 101 runs nothing has let events through, so the timer is still waiting with its
        // reference to seen. It fires here, before seen goes out of scope.
        QCoreApplication::processEvents();
        EXPECT_FALSE(text.Text().contains(QStringLiteral("cat")));
    }
}

TEST_F(FastFindReplace, CommandPeriodCancelsAndLeavesTheTextAsItWas)
{
    // 120 runs are enough to bring up the window, whose updates let the waiting key press through.
    StyledText text = manyRuns(120);
    const StyledText before = text;
    QWidget *target = progressWindow::get().qtWidget();
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Period, Qt::ControlModifier,
                                                      QStringLiteral(".")));
    EXPECT_EQ(fastFindReplace(text, QStringLiteral("cat"), QStringLiteral("dog"), false), -1);
    // None of the work done before the press may show, neither in the characters nor in the runs.
    EXPECT_EQ(text, before);
    EXPECT_TRUE(progressWindowOpen()) << "left for the caller to close";
    EXPECT_TRUE(progressWindow::get().gPleaseStop);
    EXPECT_TRUE(application.MouseCursor().shape() == MouseCursor::Shape::Arrow);
}

TEST_F(FastFindReplace, ProgressLabelsEvery25OccurrencesAndRuns)
{
    std::vector<Piece> pieces;
    // 30 runs with two occurrences each make 60, hence labels at 25 and 50 and none at 75. So few
    // runs show no window by themselves, which is why the call asks for one.
    for (int i = 0; i < 30; ++i)
        pieces.push_back({QStringLiteral("cat cat "), i % 2 == 1});
    StyledText text = styled(pieces);
    // Each update lets events run before it shows its label, so the timer sees the label before.
    QStringList labels;
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&labels] {
        if (!progressWindowOpen())
            return;
        const QString label = progressWindow::get().myLabel->Text();
        if (labels.isEmpty() || labels.last() != label)
            labels.append(label);
    });
    watcher.start();
    EXPECT_EQ(fastFindReplace(text, QStringLiteral("cat"), QStringLiteral("dog"), true), 60);
    watcher.stop();
    EXPECT_EQ(labels, (QStringList{"Initializing...", "Found 25", "Found 50", "Calculating...", "Replacing...",
                                   "Finalizing... 0"}));
}

TEST_F(FastFindReplace, InsideARunAlreadyShownItLeavesThatRunAsItIs)
{
    progressWindow::get().startProgress(QStringLiteral("Searching Section \"One\"..."), QStringLiteral("Outer"), 10);
    progressWindow::get().updateProgress(QStringLiteral("Section 2"), 2);
    StyledText text = manyRuns(300);
    // 300 runs, and progress asked for as well: either would start a run of its own if the outer
    // one were not open.
    EXPECT_EQ(fastFindReplace(text, QStringLiteral("cat"), QStringLiteral("dog"), true), 300);
    progressWindow &w = progressWindow::get();
    EXPECT_EQ(w.depth(), 1) << "no run of its own";
    EXPECT_TRUE(w.inited);
    EXPECT_EQ(w.Title(), QStringLiteral("Searching Section \"One\"..."));
    EXPECT_EQ(w.myLabel->Text(), QStringLiteral("Section 2"));
    EXPECT_EQ(w.ProgressBar1->Maximum(), 10);
    EXPECT_EQ(w.ProgressBar1->Value(), 2);

    // Command-period still reaches it while it works inside the outer run.
    const StyledText before = text;
    QCoreApplication::postEvent(w.qtWidget(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Period, Qt::ControlModifier,
                                                             QStringLiteral(".")));
    // The call above turned each 'cat' into 'dog', so this one looks for 'dog' to have work to
    // stop.
    EXPECT_EQ(fastFindReplace(text, QStringLiteral("dog"), QStringLiteral("cat"), true), -1);
    EXPECT_EQ(text, before);
    EXPECT_EQ(progressWindow::get().depth(), 1) << "the outer run is left for its loop to close";
}

// Find with wrap: from the offset to the end first, and only then round from the start.
TEST(FindWithWrap, FromHereThenRoundFromTheStart)
{
    const QString text = QStringLiteral("cat dog cat");
    struct Case {
        const char *name;
        QString find;
        int from;
        int expectedStart; // -1: none
        // The offsets searched from, in order. A single entry means that a hit ahead must not be
        // followed by a second search.
        QList<int> searchesFrom;
    };
    // The words start at 0, 4 and 8. 'cat' from 1 passes over the first and finds 8 in one search;
    // 'dog' from 5 finds nothing ahead, and the search from 0 gives 4. Without any match there are
    // two searches and no third.
    const QList<Case> cases = {
        {"found ahead", "cat", 1, 8, {1}},
        {"found at the offset itself", "dog", 4, 4, {4}},
        {"none ahead: the first from the start", "dog", 5, 4, {5, 0}},
        {"past the end: from the start", "cat", 40, 0, {40, 0}},
        {"nowhere", "cow", 3, -1, {3, 0}},
    };
    for (const Case &c : cases) {
        QList<int> searched;
        // A default Occurrence means "none" and has to carry the start -1 expected above. The
        // length 3 fits because each find text has three letters.
        const FindReplaceModule::Occurrence found = FindReplaceModule::fromHereThenFromStart([&](int from) {
            searched.append(from);
            const qsizetype at = text.indexOf(c.find, from);
            return at < 0 ? FindReplaceModule::Occurrence() : FindReplaceModule::Occurrence{int(at), 3, QString()};
        }, c.from);
        EXPECT_EQ(found.start, c.expectedStart) << c.name;
        EXPECT_EQ(searched, c.searchesFrom) << c.name;
    }
}
