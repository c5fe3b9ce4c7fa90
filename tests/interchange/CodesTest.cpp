/*
 * Checks how the codes written in angle brackets are expanded, found and removed. Most tests put
 * text into the window's hiddenEdit4, run HTMLHandleInsert or one of the removers on the window,
 * and compare what the field then holds; the sections to insert come from the document built for
 * the test. The last two tests leave the field out and hand StyledText values to findCodes and
 * removeOutputCodes. Runs in different fonts show which style a character ends up with, and serve
 * to cut a code into pieces.
 */
#include "InterchangeTestSupport.h"

#include "src/interchange/OutputCodes.h"

#include <QElapsedTimer>

using namespace Interchange;

namespace {

class CodesTest : public InterchangeTest {
protected:
    // Fills the field, expands it and gives back the text. An expansion that stops early fails the
    // expectation in here, so a test of a capped result calls HTMLHandleInsert or expandInserts
    // itself. nestedCount goes back to 0 first, so that no count carries over from an earlier
    // expansion.
    static QString expand(docWindow *w, const QString &buffer)
    {
        w->hiddenEdit4->setText(buffer);
        w->nestedCount = 0;
        EXPECT_EQ(HTMLHandleInsert(*w), ExpandResult::Complete);
        return w->hiddenEdit4->Text();
    }
};

} // namespace

TEST_F(CodesTest, InsertCodesAreExpandedToAnyDepthInAnyCase)
{
    docWindow *w = documentWith({{"A", "x<insert B>y"}, {"B", "1<INSERT c>2"}, {"C", "c"}, {"chapter 2", "[ch2]"},
                                 {"Empty", ""}});
    struct Case {
        QString buffer, expected;
    };
    // The first case goes three levels down: A puts x and y around B, B puts 1 and 2 around C, and
    // C is c, which gives x1c2y. A code that names no section is taken out and leaves nothing,
    // while one without a closing bracket stays as text. In the last case the name runs on to the
    // first closing bracket and matches no section, so only the exclamation mark is left.
    const QList<Case> cases = {
        {"<insert A>", "x1c2y"},
        {"a <Insert Chapter 2> b", "a [ch2] b"},
        {"<insert  Chapter 2>|<insert Chapter 2 >", "|"},  // blanks count: no section has these names
        {"<insert C><insert C>", "cc"},
        {"[<insert Empty>]", "[]"},
        {"no codes here", "no codes here"},
        {"", ""},
        {"<insert C> then <insert unfinished", "c then <insert unfinished"},
        {"<insert A then <insert C>!", "!"},  // takes in the text up to the next ">"
    };
    for (const Case &c : cases)
        EXPECT_EQ(expand(w, c.buffer), c.expected) << c.buffer.toStdString();
}

TEST_F(CodesTest, InsertedSectionsKeepTheirRunsAndSplitTheRunAroundTheCode)
{
    docWindow *w = documentWith({{"Main", ""}, {"Two", ""}});
    setSection(w, 2, styled({run("R", "Times", 20, true), run("G", "Courier", 9, false, Color(0, 255, 0))}));
    w->hiddenEdit4->setStyledText(styled({run("ab<insert two>cd", "Geneva", 12), run("|", "Monaco", 10),
                                          run("<insert Two>", "Monaco", 10), run("ef", "Palatino", 14)}));
    ASSERT_EQ(HTMLHandleInsert(*w), ExpandResult::Complete);
    const StyledText s = w->hiddenEdit4->StyledText();
    ASSERT_EQ(s.Text(), "abRGcd|RGef");
    const QStringList fonts = [&] {
        QStringList f;
        for (int i = 0; i < s.Text().size(); ++i)
            f.append(s.StyleAt(i).Font);
        return f;
    }();
    // The code splits the Geneva run into ab and cd, with R in Times and G in Courier between
    // them. The run that was nothing but a code leaves no trace of its own Monaco style: after the
    // bar come R and G in the section's fonts, then ef in Palatino.
    EXPECT_EQ(fonts, (QStringList{"Geneva", "Geneva", "Times", "Courier", "Geneva", "Geneva", "Monaco", "Times",
                                  "Courier", "Palatino", "Palatino"}));
    EXPECT_TRUE(s.StyleAt(2).Bold);
    EXPECT_EQ(s.StyleAt(3).TextColor, Color(0, 255, 0));
}

TEST_F(CodesTest, CyclesAreCutAndFanOutEndsWithinTheBudget)
{
    // A section inserting itself, and two inserting each other: the code naming a section already
    // being expanded is removed.
    docWindow *w = documentWith({{"Self", "s<insert self>e"}, {"P", "p<insert Q>"}, {"Q", "q<insert P>"}});
    EXPECT_EQ(expand(w, "<insert Self>"), "se");
    EXPECT_EQ(expand(w, "<insert P>"), "pq");
    // Only a section still being expanded counts as a cycle. In the first half Q is cut where P
    // names it again, yet in the second half Q is expanded inside P, because its earlier expansion
    // has ended.
    EXPECT_EQ(expand(w, "<insert Q>|<insert P>"), "qp|pq");

    // Three inserts of the next level, ten levels deep: 3^10 leaves.
    QList<QPair<QString, QString>> levels;
    for (int i = 0; i < 10; ++i) {
        const QString next = QStringLiteral("<insert L%1>").arg(i + 1);
        levels.append({QStringLiteral("L%1").arg(i), next + next + next});
    }
    levels.append({QStringLiteral("L10"), QStringLiteral("x")});
    docWindow *fan = documentWith(levels);
    EXPECT_EQ(expand(fan, "<insert L0>"), QString(59049, u'x'));

    // The same with a budget far smaller than the tree: the expansion stops, says so, and ends.
    const codes::SectionLookup lookup = [fan](const QString &name, int &index) -> const StyledText * {
        // Entry 0 is passed over. index is set only on a match, and nullptr says that no section
        // has the name. The pointer given back leads into fan's own text, so fan must stay alive
        // and unchanged while the expansion runs.
        for (int i = 1; i < fan->theText.size(); ++i) {
            if (fan->theText[i].name.compare(name, Qt::CaseInsensitive) == 0) {
                index = i;
                return &*fan->theText[i].sText;
            }
        }
        return nullptr;
    };
    const codes::Expansion capped = codes::expandInserts(styled({run("<insert L0>")}), lookup, {}, 1000);
    EXPECT_EQ(capped.result, ExpandResult::Capped);
    EXPECT_LT(capped.text.Length(), 1000);

    // Through the window, the cap beeps and shows its message.
    fan->hiddenEdit4->setText("<insert L0>");
    TestResponder responder;
    responder.press("OK");
    // A budget of 5000 is well below the 59049 characters of the whole tree, so the cap is
    // reached. The responder has to exist before this call, since the message is answered while
    // the call is running.
    EXPECT_EQ(HTMLHandleInsert(*fan, 5000), ExpandResult::Capped);
    EXPECT_EQ(beepCount(), 1);
    EXPECT_TRUE(responder.messages().value(0).contains("64 million"));
    EXPECT_LT(fan->hiddenEdit4->Text().size(), 5000);
}

TEST_F(CodesTest, TheRemoversDeleteOrReplaceTheirCodes)
{
    docWindow *w = documentWith({{"A", ""}});
    struct Case {
        bool (*remove)(docWindow &);
        QString buffer, expected;
    };
    // In the second case, taking out the inner page code leaves characters that read as a page
    // code again; the search resumes at the second character, past the opening bracket, so they
    // stay. The tab code is replaced by a tab character, where the other codes just go. A link
    // code runs to the first closing bracket and swallows an insert code begun inside it.
    const QList<Case> cases = {
        {removeCodes, "a<N>b<n>c<C>d<c>e", "abcde"},
        {removeCodes, "<<N>N>", "<N>"},  // the search goes on from where the code began
        {removeBookmarkCodes, "<bookmark one>word <Bookmark>x<bookmark>y a<tab>b<TAB>", "word xy a\tb\t"},
        {removeBookmarkCodes, "<bookmark open", "<bookmark open"},
        {removeInsertCodes, "<link Chapter 2>word <insert B>!<LINK x>", "word !"},
        {removeInsertCodes, "keep <link without end", "keep <link without end"},
        {removeInsertCodes, "<link a <insert b>c", "c"},
        {removeHCodes, "<H><b>bold</b></H> and <h>x</h>", "<b>bold</b> and x"},
        {removeHCodes, "", ""},
    };
    for (const Case &c : cases) {
        w->hiddenEdit4->setText(c.buffer);
        EXPECT_TRUE(c.remove(*w));
        EXPECT_EQ(w->hiddenEdit4->Text(), c.expected) << c.buffer.toStdString();
    }
    // A non-ASCII letter never stands in for an ASCII one of a code.
    w->hiddenEdit4->setText(QStringLiteral("<in\u017Fert x><li\u0130nk y>"));
    // Unicode case folding makes U+017F equal to s, and lowercasing turns U+0130 into i, so a
    // comparison by Unicode rules could read these as insert and link. The remover returns true
    // also when it takes nothing out.
    EXPECT_TRUE(removeInsertCodes(*w));
    EXPECT_EQ(w->hiddenEdit4->Text(), QStringLiteral("<in\u017Fert x><li\u0130nk y>"));
}

TEST_F(CodesTest, RemovalKeepsTheRunsAroundACodeAndATabTakesTheCodesStyle)
{
    docWindow *w = documentWith({{"A", ""}});
    w->hiddenEdit4->setStyledText(
        styled({run("a<tab>", "Times", 12, true), run("b<bookmark m>c", "Courier", 9), run("<N>d", "Monaco", 10)}));
    ASSERT_TRUE(removeCodes(*w));
    ASSERT_TRUE(removeBookmarkCodes(*w));
    const StyledText s = w->hiddenEdit4->StyledText();
    ASSERT_EQ(s.Text(), "a\tbcd");
    // Character 1 is the tab that replaced its code, in the bold Times of the run that held the
    // code. b and c stay Courier on both sides of the removed bookmark, and d keeps Monaco
    // although its run began with a code.
    EXPECT_EQ(s.StyleAt(1).Font, "Times");
    EXPECT_TRUE(s.StyleAt(1).Bold);
    EXPECT_EQ(s.StyleAt(2).Font, "Courier");
    EXPECT_EQ(s.StyleAt(3).Font, "Courier");
    EXPECT_EQ(s.StyleAt(4).Font, "Monaco");
}

// One pass finds the insert codes and the codes of each removal asked for, a code cut across
// runs too; a removal given what that pass found removes as the one that looks for itself.
TEST_F(CodesTest, OnePassFindsInsertsAndTheRemovalsCodes)
{
    docWindow *w = documentWith({{"A", "a"}});
    struct Case {
        const char *name;
        StyledText text;
        int removals;
        bool inserts;
        int found;
        QString removed;
    };
    // An insert code is reported in inserts whatever removals are asked for: the last case asks
    // for page codes alone, still gets true, and keeps the code in its text. Nor does a section of
    // that name have to exist, as findCodes is given no document.
    const QList<Case> cases = {
        {"none", styled({run("a < b <notes> c")}), AllCodes, false, 0, "a < b <notes> c"},
        {"page", styled({run("a<n>b<C>c")}), AllCodes, false, PageCodes, "abc"},
        {"bookmark and tab", styled({run("a<bookmark x>b<TAB>c")}), AllCodes, false, BookmarkCodes, "ab\tc"},
        {"insert", styled({run("a<insert Nobody>b<link x>c")}), AllCodes, true, InsertCodes, "abc"},
        {"H", styled({run("a<h>b</H>c")}), AllCodes, false, HCodes, "abc"},
        {"cut across runs", styled({run("a<"), run("bo", "Times"), run("okmark>b</"), run("H>c<in"), run("sert z>")}),
         AllCodes, true, BookmarkCodes | HCodes | InsertCodes, "abc"},
        {"only the removals asked for", styled({run("a<N>b<H>c")}), HCodes, false, HCodes, "a<N>bc"},
        {"an insert not removed", styled({run("a<insert B>c<C>")}), PageCodes, true, PageCodes, "a<insert B>c"},
    };
    for (const Case &c : cases) {
        const CodesFound found = findCodes(c.text, c.removals);
        EXPECT_EQ(found.inserts, c.inserts) << c.name;
        EXPECT_EQ(found.removals, c.found) << c.name;
        StyledText once = c.text;
        StyledText alone = c.text;
        // Both copies start from the same text; one is cleaned with what findCodes found, the
        // other without it. Comparing them as styled texts also catches a difference in their runs
        // that equal characters would hide.
        ASSERT_TRUE(removeOutputCodes(*w, once, c.removals, found)) << c.name;
        ASSERT_TRUE(removeOutputCodes(*w, alone, c.removals)) << c.name;
        EXPECT_EQ(once.Text(), c.removed) << c.name;
        EXPECT_EQ(once, alone) << c.name;
    }
}

// A long text is looked through in pieces on several threads: a code cut across any two runs,
// wherever the pieces meet, is found, and so is one in the last run.
TEST_F(CodesTest, ALongTextsCodesAreFoundWhereverTheyStand)
{
    const QString filler(20000, QChar(u'x'));
    constexpr int kRuns = 40;
    // Builds forty runs of filler and cuts a bookmark code in two at the border before run cutAt.
    // With -1 neither condition is ever met, so the text holds no code. The fonts alternate so
    // that neighbouring runs differ in style and the cut really lies between two runs.
    auto longText = [&](int cutAt) {
        StyledText text;
        for (int r = 0; r < kRuns; ++r) {
            QString t = filler;
            if (r == cutAt - 1)
                t += QStringLiteral("<bookm");
            if (r == cutAt)
                t.prepend(QStringLiteral("ark>"));
            text.AppendStyleRun(run(t, r % 2 ? QStringLiteral("Times") : QStringLiteral("Geneva")));
        }
        return text;
    };
    EXPECT_EQ(findCodes(longText(-1), AllCodes).removals, 0);
    // Starts at 1 because the first half of the code needs a run before it. Trying all 39 borders
    // means the test need not know where the pieces meet.
    for (int cutAt = 1; cutAt < kRuns; ++cutAt) {
        const CodesFound found = findCodes(longText(cutAt), AllCodes);
        EXPECT_EQ(found.removals, BookmarkCodes) << cutAt;
        EXPECT_FALSE(found.inserts) << cutAt;
    }
    StyledText last = longText(-1);
    last.AppendStyleRun(run(QStringLiteral("<insert A>")));
    const CodesFound found = findCodes(last, AllCodes);
    EXPECT_TRUE(found.inserts);
    EXPECT_EQ(found.removals, InsertCodes);
}
