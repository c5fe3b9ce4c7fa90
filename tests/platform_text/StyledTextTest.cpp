/*
 * Exercises a text held as a list of styled runs, where appended runs stay separate, empty ones
 * included, and offsets count UTF-16 units over all of them. The small tests cover indexes,
 * ranges, copies, and the way range setters clip and split. The long one makes the same edits on
 * the text and on a plain vector and compares the two after every step. Copies are compared again
 * once their source has changed, because storage shared between them and altered in place would
 * show up there.
 */
#include "platform/text/StyledText.h"

#include "platform/core/RuntimeException.h"

#include <QStringList>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace {

// An empty font and size 0 are also what a default StyleRun holds, so leaving the arguments out
// gives an unstyled run.
StyleRun run(const QString &text, const QString &font = QString(), int size = 0)
{
    StyleRun r;
    r.Text = text;
    r.Font = font;
    r.Size = size;
    return r;
}

// Runs "abc" (Geneva 10), "" (Times 14), "defg" (Monaco 12), "hi" (Courier 9).
StyledText sample()
{
    // The starts are 0, 3, 3 and 7: the empty run shares offset 3 with the run after it, which is
    // what the lookups by offset have to tell apart.
    StyledText st;
    st.AppendStyleRun(run("abc", "Geneva", 10));
    st.AppendStyleRun(run("", "Times", 14));
    st.AppendStyleRun(run("defg", "Monaco", 12));
    st.AppendStyleRun(run("hi", "Courier", 9));
    return st;
}

TEST(StyledText, RunsAreNumberedFromZeroAndEmptyRunsCount)
{
    StyledText st = sample();
    EXPECT_EQ(st.StyleRunCount(), 4);
    EXPECT_EQ(st.Text(), "abcdefghi");
    EXPECT_EQ(st.Length(), 9);
    EXPECT_EQ(st.StyleRun(0).Font, "Geneva");
    EXPECT_EQ(st.StyleRun(1).Text, "");
    EXPECT_EQ(st.StyleRun(1).Font, "Times");
    EXPECT_EQ(st.StyleRunRange(0), (StyledText::Range{0, 3}));
    EXPECT_EQ(st.StyleRunRange(1), (StyledText::Range{3, 0}));
    EXPECT_EQ(st.StyleRunRange(2), (StyledText::Range{3, 4}));
    EXPECT_EQ(st.StyleRunRange(3), (StyledText::Range{7, 2}));
    // The end is exclusive, 7 + 2 = 9, and for the last run equals Length().
    EXPECT_EQ(st.StyleRunRange(3).EndPos(), 9);

    StyledText empty;
    EXPECT_EQ(empty.StyleRunCount(), 0);
    EXPECT_EQ(empty.Text(), "");
    // A run with no text still adds to the count while Text() stays empty, so a count of 0 and an
    // empty text are different things.
    empty.AppendStyleRun(StyleRun());
    EXPECT_EQ(empty.StyleRunCount(), 1);
    EXPECT_EQ(empty.Text(), "");
}

TEST(StyledText, RunIndexOutsideTheListThrows)
{
    // Four runs make 0 to 3 the valid indexes; a text without runs has none, so even 0 throws.
    StyledText st = sample();
    EXPECT_THROW(st.StyleRun(4), OutOfBoundsException);
    EXPECT_THROW(st.StyleRun(-1), OutOfBoundsException);
    EXPECT_THROW(st.StyleRunRange(4), OutOfBoundsException);
    EXPECT_THROW(StyledText().StyleRun(0), OutOfBoundsException);
}

TEST(StyledText, OffsetsCountUtf16Units)
{
    StyledText st;
    st.AppendStyleRun(run(QString::fromUtf8("\xF0\x9F\x98\x80"))); // one character, two units
    st.AppendStyleRun(run("x"));
    EXPECT_EQ(st.StyleRunRange(1).StartPos, 2);
    EXPECT_EQ(st.StyleRunIndexAt(2), 1);
}

TEST(StyledText, StyleAtAnOffset)
{
    StyledText st = sample();
    struct Case {
        int offset;
        int index;
        const char *font;
    } cases[] = {
        {0, 0, "Geneva"},  {2, 0, "Geneva"},  {3, 2, "Monaco"}, // the empty run holds nothing
        {6, 2, "Monaco"},  {7, 3, "Courier"}, {8, 3, "Courier"},
        {9, 3, "Courier"}, // the end belongs to the last run
        {10, -1, ""},      {-1, -1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(st.StyleRunIndexAt(c.offset), c.index);
        // Gives the style alone, with Text emptied. An offset outside the text yields a run with
        // an empty font instead of the exception StyleRun throws for a bad index.
        StyleRun style = st.StyleAt(c.offset);
        EXPECT_EQ(style.Font, c.font);
        EXPECT_EQ(style.Text, "");
    }
    // With no last run for the end to belong to, offset 0 finds nothing.
    EXPECT_EQ(StyledText().StyleRunIndexAt(0), -1);
}

TEST(StyledText, CopiesAreIndependent)
{
    StyledText original = sample();
    StyledText copy = original;
    // Three kinds of change to the copy: a style over all runs, an added run, and a setter that
    // splits "abc" after two characters. None may reach the original.
    copy.setBold(0, 9, true);
    copy.AppendStyleRun(run("zz"));
    copy.setFont(0, 2, "Symbol");

    EXPECT_EQ(original, sample());
    EXPECT_FALSE(original.StyleRun(0).Bold);
    EXPECT_EQ(original.StyleRunCount(), 4);
    EXPECT_EQ(original.Text(), "abcdefghi");
    EXPECT_TRUE(copy.StyleRun(0).Bold);

    // A run handed out and changed does not reach back into the styled text, and an appended run
    // is not changed by later changes of the caller's object.
    StyleRun taken = original.StyleRun(2);
    taken.Text = "changed";
    EXPECT_EQ(original.StyleRun(2).Text, "defg");
    StyleRun appended = run("new");
    original.AppendStyleRun(appended);
    appended.Text = "other";
    EXPECT_EQ(original.StyleRun(4).Text, "new");

    StyledText assigned;
    // Assignment is tested apart from copy construction; the later setText on the source must
    // leave all twelve characters here.
    assigned = original;
    original.setText("gone");
    EXPECT_EQ(assigned.Text(), "abcdefghinew");
}

TEST(StyledText, RangeSettersSplitRunsAtTheRangeEnds)
{
    StyledText st;
    st.AppendStyleRun(run("abcdef", "Geneva", 12));
    // Start 2 and length 2 cut at 2 and 4, giving ab, cd and ef; the outer pieces keep the old
    // style.
    st.setBold(2, 2, true);
    ASSERT_EQ(st.StyleRunCount(), 3);
    EXPECT_EQ(st.StyleRun(0).Text, "ab");
    EXPECT_EQ(st.StyleRun(1).Text, "cd");
    EXPECT_EQ(st.StyleRun(2).Text, "ef");
    EXPECT_FALSE(st.StyleRun(0).Bold);
    EXPECT_TRUE(st.StyleRun(1).Bold);
    EXPECT_FALSE(st.StyleRun(2).Bold);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(st.StyleRun(i).Font, "Geneva");

    // Over several runs, in the order a restyle applies them.
    st.setFont(1, 4, "Times");
    // setFont has already cut at 1 and 5, so these setters find their ends on run borders and add
    // no runs: the count stays at five.
    st.setItalic(1, 4, true);
    st.setSize(1, 4, 18);
    st.setTextColor(1, 4, Color(10, 20, 30));
    st.setUnderline(1, 4, true);
    EXPECT_EQ(st.Text(), "abcdef");
    ASSERT_EQ(st.StyleRunCount(), 5);
    const char *texts[] = {"a", "b", "cd", "e", "f"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const StyleRun &r = st.StyleRun(i);
        bool inside = i >= 1 && i <= 3;
        EXPECT_EQ(r.Text, texts[i]);
        EXPECT_EQ(r.Font, inside ? "Times" : "Geneva");
        EXPECT_EQ(r.Italic, inside);
        EXPECT_EQ(r.Underline, inside);
        EXPECT_EQ(r.Size, inside ? 18 : 12);
        EXPECT_EQ(r.TextColor, inside ? Color(10, 20, 30) : Color());
        // The bold set earlier stays on "cd" alone, since a setter changes its own attribute and
        // leaves the others.
        EXPECT_EQ(r.Bold, i == 2);
    }
}

// Every attribute set over a range takes the range out of its style; setStyle puts it in one.
TEST(StyledText, RangeSettersEndTheStyleOfTheirRange)
{
    using Setter = void (*)(StyledText &);
    // Italic off, Geneva and size 12 are what the run already has, so the style must end even when
    // the value set changes nothing.
    const Setter setters[] = {
        [](StyledText &st) { st.setBold(1, 2, true); },   [](StyledText &st) { st.setItalic(1, 2, false); },
        [](StyledText &st) { st.setUnderline(1, 2, true); }, [](StyledText &st) { st.setFont(1, 2, "Geneva"); },
        [](StyledText &st) { st.setSize(1, 2, 12); },      [](StyledText &st) { st.setTextColor(1, 2, Color(1, 2, 3)); },
    };
    for (const Setter set : setters) {
        StyledText st;
        st.AppendStyleRun(run("abcd", "Geneva", 12));
        st.setStyle(0, 4, QStringLiteral("Ship Name"));
        set(st);
        QStringList styles;
        // Joining text and style for each run checks the cuts along with the styles: "bc:" is a
        // middle run in no style.
        for (int i = 0; i < st.StyleRunCount(); ++i)
            styles << st.StyleRun(i).Text + ":" + st.StyleRun(i).Style;
        EXPECT_EQ(styles, (QStringList{"a:Ship Name", "bc:", "d:Ship Name"}));
    }
}

TEST(StyledText, RangeSettersClipToTheText)
{
    // Clipping cuts the range and does not shift it: start -3 with length 5 covers -3 to 2, which
    // leaves "ab", not five characters. A range wholly outside, or with a length of zero or less,
    // changes nothing.
    struct Case {
        int start;
        int length;
        QString boldText; // the characters that end up bold
    } cases[] = {
        {-3, 5, "ab"}, {4, 10, "ef"}, {6, 3, ""}, {10, 2, ""},
        {-5, 2, ""},   {2, -1, ""},   {0, 0, ""}, {-100, 1000, "abcdef"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start);
        StyledText st;
        st.AppendStyleRun(run("abcdef"));
        st.setBold(c.start, c.length, true);
        // Gathers the bold characters over all runs, so the result does not depend on how many
        // pieces the setter left.
        QString bold;
        for (int i = 0; i < st.StyleRunCount(); ++i) {
            if (st.StyleRun(i).Bold)
                bold += st.StyleRun(i).Text;
        }
        EXPECT_EQ(bold, c.boldText);
        EXPECT_EQ(st.Text(), "abcdef");
    }
}

TEST(StyledText, SettingTheTextKeepsTheFirstRunsStyle)
{
    StyledText st = sample();
    st.setText("new text");
    // All four runs collapse into one that takes the style of run 0, Geneva 10.
    ASSERT_EQ(st.StyleRunCount(), 1);
    EXPECT_EQ(st.StyleRun(0).Font, "Geneva");
    EXPECT_EQ(st.StyleRun(0).Size, 10);
    EXPECT_EQ(st.Text(), "new text");
    EXPECT_EQ(st.StyleRunRange(0), (StyledText::Range{0, 8}));

    StyledText none;
    // With no runs, empty text adds none; the first characters bring in one run with the default
    // style.
    none.setText("");
    EXPECT_EQ(none.StyleRunCount(), 0);
    none.setText("plain");
    ASSERT_EQ(none.StyleRunCount(), 1);
    EXPECT_EQ(none.StyleRun(0).Font, "");
    EXPECT_EQ(none.StyleRun(0).Size, 0);
}

// Edits across the blocks a long text keeps its runs in (hundreds of runs), each checked against
// the same edit on a plain list of runs; a copy taken before each edit keeps what it had.
TEST(StyledText, EditsOfALongTextAgreeWithAPlainListOfRuns)
{
    // Letter, size and bold all follow from i, so a run that slips by one place differs from the
    // one expected there.
    auto runOf = [](int i, int length) {
        ::StyleRun r;
        r.Text = QString(length, QChar('a' + i % 26));
        r.Size = i % 7;
        r.Bold = i % 2;
        return r;
    };
    std::vector<::StyleRun> model;
    StyledText text;
    for (int i = 0; i < 900; ++i) {
        model.push_back(runOf(i, i % 5)); // every fifth run empty
        text.AppendStyleRun(model.back());
    }
    // Compares every run and its start, adding up lengths as it goes. It returns nothing because a
    // failing ASSERT leaves through a bare return, which here ends the lambda and not the test.
    auto expectModel = [&](const char *step) {
        ASSERT_EQ(text.StyleRunCount(), int(model.size())) << step;
        int at = 0;
        for (size_t i = 0; i < model.size(); ++i) {
            ASSERT_EQ(text.StyleRun(int(i)), model[i]) << step << ", run " << i;
            ASSERT_EQ(text.StyleRunRange(int(i)).StartPos, at) << step << ", run " << i;
            at += int(model[i].Text.size());
        }
        ASSERT_EQ(text.Length(), at) << step;
        // at now holds the whole length. It is left out of the loop because the end offset lies in
        // no run's half-open range.
        for (int offset = 0; offset < at; offset += 7) {
            const int index = text.StyleRunIndexAt(offset);
            const StyledText::Range range = text.StyleRunRange(index);
            // An empty run can never meet this condition, so the index found must be that of a run
            // holding the character.
            ASSERT_TRUE(range.StartPos <= offset && offset < range.EndPos()) << step << ", offset " << offset;
        }
    };
    expectModel("appended");
    // Places counted from the end when negative: -1 past the last run, -2 the last run.
    struct Edit {
        const char *what;
        int from, to, put; // replaceRuns(from, to, put new runs); put < 0: replaceInRun(from, 1, 2, "xyz")
    };
    // The order counts, as each edit works on the result of those before it. The number of runs
    // goes from 900 to 900, 891, 893, 593, 1293 and 1295, and the two text changes leave it there.
    const Edit edits[] = {
        {"one run inside a block", 10, 11, 1},
        {"runs across a block's end", 250, 262, 3},
        {"an insertion at a block's start", 256, 256, 2},
        {"a block's runs all removed", 300, 600, 0},
        {"many runs put in one place", 40, 40, 700},
        {"runs put at the end", -1, -1, 2},
        {"the text of a run changed", 500, 0, -1},
        {"the text of the last run changed", -2, 0, -1},
    };
    // Reads the model's current size: with 1293 runs -1 gives 1293, and with 1295 runs -2 gives
    // 1294, the last index.
    auto place = [&](int i) { return i < 0 ? int(model.size()) + 1 + i : i; };
    int fresh = 1000;
    for (const Edit &e : edits) {
        const StyledText copy = text;
        const std::vector<::StyleRun> modelBefore = model;
        if (e.put < 0) {
            const int index = place(e.from);
            QString &t = model[size_t(index)].Text;
            // Holds the place and the count to the run's text, as replaceInRun is expected to do.
            // The last run, "rr", loses one character instead of two and becomes "rxyz"; a run of
            // one character loses none.
            const int at = std::min<int>(1, int(t.size()));
            t.replace(at, std::clamp(2, 0, int(t.size()) - at), QStringLiteral("xyz"));
            text.replaceInRun(index, 1, 2, QStringLiteral("xyz"));
        } else {
            const int from = place(e.from);
            // Both ends are worked out before the erase, which changes the size place() reads.
            const int to = place(e.to);
            std::vector<::StyleRun> put;
            for (int k = 0; k < e.put; ++k)
                put.push_back(runOf(fresh++, 1 + k % 4));
            model.erase(model.begin() + from, model.begin() + to);
            // begin() is taken anew since the erase invalidates iterators. With from equal to to
            // nothing was erased and this is a pure insertion; with nothing to put it is a pure
            // removal.
            model.insert(model.begin() + from, put.begin(), put.end());
            text.replaceRuns(from, to, put);
        }
        expectModel(e.what);
        // The copy must still match the model as it was before the edit.
        ASSERT_EQ(copy.StyleRunCount(), int(modelBefore.size())) << e.what;
        for (size_t i = 0; i < modelBefore.size(); ++i)
            ASSERT_EQ(copy.StyleRun(int(i)), modelBefore[i]) << e.what << ": the copy, run " << i;
    }
    // A range setter over many blocks splits at its ends and styles what is between.
    const StyledText copy = text;
    // The text is 2947 characters long by now, so the range is clipped to 100 up to the end.
    text.setBold(100, 3000, true);
    for (int i = 0; i < text.StyleRunCount(); ++i) {
        const StyledText::Range r = text.StyleRunRange(i);
        // Empty runs are passed over, as they hold no character of the range.
        if (r.Length > 0 && r.StartPos >= 100 && r.EndPos() <= 3100) {
            ASSERT_TRUE(text.StyleRun(i).Bold) << "run " << i;
        }
    }
    EXPECT_EQ(text.Text(), copy.Text());
    // The characters agree, so the difference must come from the styles, which also shows that the
    // copy did not turn bold.
    EXPECT_FALSE(text == copy);
}

} // namespace
