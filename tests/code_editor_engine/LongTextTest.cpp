// A long text set at once: one announcement for all its lines, line objects made as they are
// needed or from the event loop, the waiting-line set kept as runs, and the text decoded
// straight into the buffer.
#include "EngineTestSupport.h"

#include "src/code_editor_engine/text/ChangedLines.h"

#include "platform/testing/Growth.h"

#include "tests/support/Slowdown.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <random>
#include <set>

namespace {

using Kind = LineTableMessage::Kind;

// Lines of one to seven letters and every kind of line end; `count` lines in all.
std::u32string longText(int count)
{
    std::u32string t;
    const std::u32string ends[] = {U"\n", U"\r\n", U"\r"};
    for (int i = 0; i < count - 1; ++i)
        t += std::u32string(size_t(i % 7) + 1, U'a') + ends[i % 3];
    return t + U"last";
}

struct LongTable {
    explicit LongTable(const std::u32string &text)
    {
        MessageCenter::registerForMessage(seen, lines);
        buffer.setText(text);
        lines.setText(text);
    }
    ~LongTable() { MessageCenter::unregisterReceiver(seen); }

    GapBuffer buffer;
    LineManager lines{buffer, 4};
    RecordingReceiver seen;
};

} // namespace

TEST(LongText, SetTextAnnouncesAllLinesInOneMessageWhateverTheLength)
{
    for (const int count : {3, 10000}) {
        LongTable t(longText(count));
        const std::vector<LineShape> fresh = freshScan(longText(count));
        const auto longest = std::max_element(fresh.begin(), fresh.end(), [](const LineShape &a, const LineShape &b) {
            return std::get<1>(a) < std::get<1>(b);
        }); // the first of the longest
        const std::vector<SeenMessage> expected = {{Kind::AllLinesChanged, count, QString()},
                                                   {Kind::LineCountChanged, count, QString()},
                                                   {Kind::MaxLineLengthChanged, int(longest - fresh.begin()), QString()}};
        EXPECT_EQ(t.seen.seen, expected) << count;
        t.seen.clear();
        t.lines.MarkAllLinesAsChanged();
        ASSERT_EQ(t.seen.seen.size(), 1u);
        EXPECT_EQ(t.seen.seen[0], (SeenMessage{Kind::AllLinesChanged, count, QString()}));
        EXPECT_FALSE(t.seen.messages[0].Info(3).toBool()); // the lines are not new
    }
}

TEST(LongText, LinesMadeLateEqualAFreshScan)
{
    const std::u32string text = longText(10000);
    LongTable t(text);
    ASSERT_GT(t.lines.linesToMake(), 0);
    const std::vector<LineShape> fresh = freshScan(text);
    ASSERT_EQ(t.lines.Count(), int(fresh.size()));
    // Offsets map to lines without making them.
    const int toMake = t.lines.linesToMake();
    for (const int i : {0, 1, 4321, 9998, 9999}) {
        EXPECT_EQ(t.lines.findLineNumberForOffset(std::get<0>(fresh[size_t(i)])), i);
        EXPECT_EQ(t.lines.getLineNumberForOffset(std::get<0>(fresh[size_t(i)]), 0), i);
    }
    EXPECT_EQ(t.lines.getLineNumberForOffset(int(text.size()), 0), 9999);
    EXPECT_EQ(t.lines.calcInvisibleLines(), 0);
    EXPECT_EQ(t.lines.getNumberOfVisibleLinesUpToLine(9000), 9000);
    EXPECT_LE(t.lines.linesToMake(), toMake);
    EXPECT_GE(t.lines.linesToMake(), toMake - 1); // at most the last line, for its line end

    // Asked for out of order: the line is made at once, as setText would have made it.
    const TextLinePtr late = t.lines.getLine(7777);
    ASSERT_TRUE(late);
    EXPECT_EQ(LineShape(late->offset, late->length(), late->delimiterLength), fresh[7777]);
    EXPECT_TRUE(late->isDirty);
    EXPECT_TRUE(late->visible);
    EXPECT_EQ(late->TABCHAR, U"    ");
    EXPECT_EQ(t.lines.getLine(7777), late); // the same object from then on
    EXPECT_EQ(t.lines.getLongestLine()->length(), 9); // seven letters and CR LF

    // What happens to the table before a line is made reaches it when it is made.
    t.lines.setTabWidth(2);
    t.lines.clearDirtyLines();
    const TextLinePtr after = t.lines.getLine(8888);
    EXPECT_FALSE(after->isDirty);
    EXPECT_EQ(after->TABCHAR, U"  ");
    EXPECT_EQ(shapes(t.lines), fresh);
    EXPECT_EQ(t.lines.linesToMake(), 0);
}

TEST(LongText, AnEditMakesOnlyTheLinesItTouches)
{
    // Edits of a long text whose lines are mostly still to be made: the lines after the edit stay
    // to be made (a key right after a long paste does not wait for them), and the table agrees
    // with a fresh scan, first by the offsets alone, then line by line.
    struct Case {
        const char *name;
        int line;             // the edit's line of the old text
        int column;           // and its column there
        int removed;          // characters taken away there
        std::u32string text;  // put in their place
    } cases[] = {
        {"two lines put in at the start", 0, 0, 0, U"x\ny"},
        {"one character typed far down", 7000, 1, 0, U"x"},
        {"one character deleted far down", 6000, 1, 1, U""},
        {"some seventy lines taken away", 5000, 2, 400, U""},
        {"a line end after a lone CR: one CR LF", 5004, 0, 0, U"\n"},
        {"many lines pasted among lines still to be made", 4000, 1, 0, longText(20000)},
    };
    for (const Case &c : cases) {
        LongTable t(longText(10000));
        const int toMake = t.lines.linesToMake();
        ASSERT_GE(toMake, 8000) << c.name; // all but the first 2,000
        const int offset = std::get<0>(freshScan(longText(10000))[size_t(c.line)]) + c.column;
        t.buffer.replace(offset, c.removed, c.text);
        t.lines.replace(offset, c.removed, c.text);
        // Only the lines the edit touched were made (those it took away are gone).
        EXPECT_GE(t.lines.linesToMake(), toMake - 100) << c.name;
        const std::vector<LineShape> fresh = freshScan(t.buffer.getText(0, t.buffer.Length()));
        ASSERT_EQ(t.lines.Count(), int(fresh.size())) << c.name;
        const int left = t.lines.linesToMake();
        for (size_t i = 0; i < fresh.size(); i += 97)
            ASSERT_EQ(t.lines.findLineNumberForOffset(std::get<0>(fresh[i])), int(i)) << c.name << ", line " << i;
        EXPECT_EQ(t.lines.linesToMake(), left) << c.name; // the look-ups made no line
        EXPECT_EQ(shapes(t.lines), fresh) << c.name;
        EXPECT_EQ(t.lines.linesToMake(), 0) << c.name;
    }
    // The old lines after an edit keep what they were: line 3 ("aaa\r") moved by the three put in.
    LongTable t(longText(10000));
    t.buffer.insert(0, U"x\ny");
    t.lines.insert(0, U"x\ny");
    EXPECT_EQ(t.lines.getLine(3)->offset, 6 + 3);
    EXPECT_EQ(t.lines.getLine(3)->length(), 4);

    // A new text drops whatever was left to make of the old one.
    LongTable u(longText(10000));
    u.lines.setText(U"a\nb");
    EXPECT_EQ(u.lines.linesToMake(), 0);
    EXPECT_EQ(u.lines.Count(), 2);
}

TEST(LongText, APasteOfManyLinesIsAnnouncedOnceAndItsLinesAreMadeLate)
{
    // Pastes of a few, some and many lines into the middle of a text, at its start and at its
    // end: the table equals a fresh scan, the new lines are announced together (after the lines
    // they replace), the longest line follows, and lines made later are new (dirty) lines.
    struct Case {
        const char *name;
        int lines;      // in the pasted text
        int at;         // line of the old text pasted into (at its second character), -1: the end
        int makeLater;  // lines left to make after the paste
    } cases[] = {
        {"a few lines, one message each", 5, 3, 0},
        {"some lines, made at once", 500, 3, 0},
        {"many lines, made later", 20000, 3, 19999},
        {"many lines at the end", 20000, -1, 19999},
        {"many lines at the start", 20000, 0, 19999},
    };
    for (const Case &c : cases) {
        LongTable t(longText(50));
        t.lines.clearDirtyLines();
        std::u32string paste = longText(c.lines);
        paste += std::u32string(3000, U'w') + U"\n"; // one line longer than any, in the middle
        paste += longText(c.lines).substr(0, 20);
        const int offset = c.at < 0 ? t.buffer.Length() : t.lines.getLine(c.at)->offset + (c.at > 0 ? 1 : 0);
        const int lineOfPaste = t.lines.getLineNumberForOffset(offset, 0);
        t.seen.clear();
        t.buffer.insert(offset, paste);
        t.lines.insert(offset, paste);
        EXPECT_GE(t.lines.linesToMake(), c.makeLater) << c.name; // before anything asks for them
        const std::vector<LineShape> fresh = freshScan(t.buffer.getText(0, t.buffer.Length()));
        EXPECT_EQ(shapes(t.lines), fresh) << c.name;
        const std::vector<int> kinds = t.seen.kinds();
        const auto replaced = std::find(kinds.begin(), kinds.end(), int(Kind::LinesReplaced));
        ASSERT_NE(replaced, kinds.end()) << c.name;
        if (c.lines > 16) {
            EXPECT_EQ(std::count(kinds.begin(), kinds.end(), int(Kind::LineChanged)), 0) << c.name;
            const auto together = std::find(kinds.begin(), kinds.end(), int(Kind::LinesChanged));
            ASSERT_NE(together, kinds.end()) << c.name;
            EXPECT_LT(replaced, together) << c.name;
            const Message &m = t.seen.messages[qsizetype(together - kinds.begin())];
            EXPECT_EQ(m.Info(2).toInt(), lineOfPaste) << c.name;
            EXPECT_EQ(m.Info(3).toInt(), t.seen.messages[qsizetype(replaced - kinds.begin())].Info(4).toInt()) << c.name;
        } else {
            EXPECT_EQ(std::count(kinds.begin(), kinds.end(), int(Kind::LinesChanged)), 0) << c.name;
            EXPECT_GT(std::count(kinds.begin(), kinds.end(), int(Kind::LineChanged)), 5) << c.name;
        }
        const int longest = std::get<1>(*std::max_element(fresh.begin(), fresh.end(), [](const LineShape &a, const LineShape &b) {
            return std::get<1>(a) < std::get<1>(b);
        }));
        EXPECT_GT(longest, 3000) << c.name;
        EXPECT_EQ(t.lines.getLongestLine()->length(), longest) << c.name;
        EXPECT_EQ(kinds.back(), int(Kind::LineCountChanged)) << c.name;
        // Lines made late are what was pasted: changed; the old lines after them are not.
        const int lastPasted = t.lines.getLineNumberForOffset(offset + int(paste.size()) - 1, 0);
        EXPECT_TRUE(t.lines.getLine(lineOfPaste + c.lines / 2)->isDirty) << c.name;
        if (lastPasted + 1 < t.lines.Count()) {
            EXPECT_FALSE(t.lines.getLine(lastPasted + 1)->isDirty) << c.name;
        }
        // An edit after it makes the rest first and still agrees with a fresh scan; so does the
        // paste taken away again.
        t.buffer.insert(3, U"x\ny");
        t.lines.insert(3, U"x\ny");
        EXPECT_EQ(t.lines.linesToMake(), 0) << c.name;
        EXPECT_EQ(shapes(t.lines), freshScan(t.buffer.getText(0, t.buffer.Length()))) << c.name;
        t.buffer.remove(offset + 3, int(paste.size()));
        t.lines.remove(offset + 3, int(paste.size()));
        EXPECT_EQ(shapes(t.lines), freshScan(t.buffer.getText(0, t.buffer.Length()))) << c.name;
    }

    // Left alone, the event loop makes the pasted lines.
    LongTable t(longText(50));
    const std::u32string paste = longText(100000);
    t.buffer.insert(10, paste);
    t.lines.insert(10, paste);
    ASSERT_GT(t.lines.linesToMake(), 0);
    QElapsedTimer waited;
    waited.start();
    while (t.lines.linesToMake() > 0 && waited.elapsed() < 10000)
        QCoreApplication::processEvents();
    EXPECT_EQ(t.lines.linesToMake(), 0);
    EXPECT_EQ(shapes(t.lines), freshScan(t.buffer.getText(0, t.buffer.Length())));
}

TEST(LongText, ATableThatGoesLetsGoOfItsManyLinesBetweenEvents)
{
    // A closed field's table: its lines are let go of in slices, not all in its destructor.
    std::weak_ptr<TextLine> first, last;
    {
        LongTable t(longText(30000));
        t.lines.makeAllLines();
        first = t.lines.getLine(0);
        last = t.lines.getLine(29999);
    }
    EXPECT_FALSE(first.expired());
    QElapsedTimer waited;
    waited.start();
    while (!(first.expired() && last.expired()) && waited.elapsed() < 10000)
        QCoreApplication::processEvents();
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(last.expired());

    // A short table lets go of its lines at once.
    {
        LongTable t(longText(100));
        first = t.lines.getLine(0);
    }
    EXPECT_TRUE(first.expired());
}

TEST(LongText, TheEventLoopMakesTheRestInShortSlices)
{
    LongTable t(longText(200000));
    ASSERT_GT(t.lines.linesToMake(), 0);
    QElapsedTimer waited;
    waited.start();
    // Each pass of the loop timed in the process's processor time: the work of the slice, which a
    // busy machine that holds the process up does not lengthen.
    double longest = 0;
    while (t.lines.linesToMake() > 0 && waited.elapsed() < 10000) {
        const double start = processCpuSeconds();
        QCoreApplication::processEvents();
        longest = std::max(longest, (processCpuSeconds() - start) * 1000);
    }
    EXPECT_EQ(t.lines.linesToMake(), 0);
    EXPECT_LT(longest, 16.0 * kSlowdown);
    EXPECT_EQ(t.seen.seen.size(), 3u); // making lines announces nothing
    EXPECT_EQ(shapes(t.lines), freshScan(t.buffer.getText(0, t.buffer.Length())));

    // The lines of the text replaced are let go of between events too.
    const std::weak_ptr<TextLine> old = t.lines.getLine(150000);
    const std::u32string next = longText(3000);
    t.buffer.setText(next);
    t.lines.setText(next);
    EXPECT_FALSE(old.expired());
    EXPECT_EQ(shapes(t.lines), freshScan(next));
    waited.restart();
    while (!old.expired() && waited.elapsed() < 10000)
        QCoreApplication::processEvents();
    EXPECT_TRUE(old.expired());
}

TEST(ChangedLinesRuns, AgreeWithAPlainSetUnderRandomOperations)
{
    std::mt19937 random(46);
    ChangedLines runs;
    std::set<int> plain;
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    for (int step = 0; step < 20000; ++step) {
        switch (pick(6)) {
        case 0: {
            const int i = pick(300) - 5;
            runs.add(i);
            if (i >= 0)
                plain.insert(i);
            break;
        }
        case 1: {
            const int first = pick(300) - 20, count = pick(40) - 5;
            runs.addRange(first, count);
            for (int i = std::max(first, 0); i < first + count; ++i)
                plain.insert(i);
            break;
        }
        case 2: {
            const int i = pick(300);
            runs.remove(i);
            plain.erase(i);
            break;
        }
        case 3: {
            const int expected = plain.empty() ? -1 : *plain.begin();
            if (!plain.empty())
                plain.erase(plain.begin());
            ASSERT_EQ(runs.takeFirst(), expected) << step;
            break;
        }
        case 4: {
            const int first = pick(300), oldCount = pick(12), newCount = pick(12);
            runs.linesReplaced(first, oldCount, newCount);
            std::set<int> moved;
            for (int i : plain)
                if (i < first)
                    moved.insert(i);
                else if (i >= first + oldCount)
                    moved.insert(i + newCount - oldCount);
            plain = moved;
            break;
        }
        default: {
            const int i = pick(310) - 5;
            ASSERT_EQ(runs.contains(i), plain.count(i) != 0) << step;
            break;
        }
        }
        ASSERT_EQ(runs.count(), int(plain.size())) << step;
        ASSERT_EQ(runs.isEmpty(), plain.empty()) << step;
        if (step % 97 == 0) {
            ASSERT_EQ(runs.all(), plain) << step;
        }
        if (pick(500) == 0) {
            runs.clear();
            plain.clear();
        }
    }
}

TEST(GapBufferText, ATextInUnitsIsDecodedStraightIntoTheBuffer)
{
    const QString smile = QString::fromUcs4(U"\U0001F600");
    const QString text = QStringLiteral("a") + smile + QStringLiteral("b\r\nc") + smile;
    GapBuffer b;
    b.setText(text);
    EXPECT_EQ(b.Length(), 7); // a pair is one character; what the pairs leave over is the gap
    EXPECT_EQ(b.GapLength(), 2);
    EXPECT_EQ(b.getText(0, 99), U(text));
    EXPECT_EQ(std::u32string(b.wholeText()), U(text));
    b.insert(1, U"xy");
    b.remove(0, 1);
    const std::u32string now = U"xy" + U(smile) + U"b\r\nc" + U(smile);
    EXPECT_EQ(b.getText(0, 99), now);
    EXPECT_EQ(std::u32string(b.wholeText()), now); // the gap moved out of the way
    EXPECT_EQ(b.GapStart(), b.Length());
    b.setText(QString());
    EXPECT_EQ(b.Length(), 0);
    EXPECT_TRUE(b.wholeText().empty());
}
