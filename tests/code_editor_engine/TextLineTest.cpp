/*
 * Checks how a line of text is split into words, how the words follow edits, and how their widths
 * are measured and reused. Most tests build a LineFixture, which pairs a buffer with one line over
 * it, since a line holds offsets and lengths and takes the buffer as an argument when it needs
 * characters. ParseLine then fills the words, and width tests follow with TextWidth on a drawing
 * surface whose widths can be worked out by hand. Width and font number are state kept on each
 * word, so several tests set them directly to stand for an earlier paint.
 */
#include "EngineTestSupport.h"

#include "platform/graphics/Graphics.h"

#include <random>

namespace {

// Every character is 7 pixels wide, 9 in bold; counts the measurements it makes.
class FixedWidthGraphics : public Graphics {
public:
    FixedWidthGraphics() : Graphics(100, 20) {}
    // Counts code points, not UTF-16 units, so a character stored as a surrogate pair is still 7
    // or 9 wide.
    double StringWidth(const QString &text) const override
    {
        ++measured;
        return double(CodePoints::fromQString(text).size()) * (Bold() ? 9 : 7);
    }
    // Mutable because StringWidth is const yet has to count its calls.
    mutable int measured = 0;
};

// The line is first built empty, then replaced by the first line that a fresh scan finds, so text
// after a first line end is in the buffer but outside the line. Even empty text has to scan to one
// line, or front() would have nothing to return.
struct LineFixture {
    explicit LineFixture(const QString &text, int tabWidth = 4) : line(0, 0, 0, tabWidth)
    {
        buffer.setText(U(text));
        const auto shape = freshScan(U(text)).front();
        line = TextLine(std::get<0>(shape), std::get<1>(shape), std::get<2>(shape), tabWidth);
    }
    GapBuffer buffer;
    TextLine line;
};

using WordShape = std::tuple<int, int, int>; // offset, length, type

// Reads offsets through wordOffset rather than from the words, because a stored offset may lag
// behind after an edit until settleOffsets runs. Types appear as numbers: 0 text, 1 blank, 2 tab,
// 3 line end.
std::vector<WordShape> wordShapes(const TextLine &line)
{
    std::vector<WordShape> out;
    for (size_t i = 0; i < line.words.size(); ++i)
        out.emplace_back(line.wordOffset(i), line.words[i].length(), line.words[i].Type);
    return out;
}

} // namespace

TEST(DataRange, RangeHoldsItsStartButNotItsEnd)
{
    // Start 3 and length 2 hold offsets 3 and 4; 5 is the end and already outside. With length 0
    // even the start is outside.
    const DataRange r(3, 2);
    EXPECT_FALSE(r.inRange(2));
    EXPECT_TRUE(r.inRange(3));
    EXPECT_TRUE(r.inRange(4));
    EXPECT_FALSE(r.inRange(5));
    EXPECT_EQ(r.EndOffset(), 5);
    const DataRange empty(3, 0);
    EXPECT_FALSE(empty.inRange(3));
}

TEST(TextSegment, FontSettingsAreNumberedOnceEach)
{
    const uint16_t mono12 = MeasuredFont::of(QStringLiteral("Mono"), 12);
    EXPECT_NE(mono12, MeasuredFont::kNone);
    EXPECT_EQ(MeasuredFont::of(QStringLiteral("Mono"), 12), mono12);
    const uint16_t mono13 = MeasuredFont::of(QStringLiteral("Mono"), 13);
    const uint16_t sans12 = MeasuredFont::of(QStringLiteral("Sans"), 12);
    EXPECT_NE(mono13, mono12);
    EXPECT_NE(sans12, mono12);
    EXPECT_NE(sans12, mono13);
    EXPECT_EQ(MeasuredFont::font(sans12), QStringLiteral("Sans"));
    EXPECT_EQ(MeasuredFont::size(mono13), 13);

    TextSegment w(0, 3, TextSegment::Text, Color(), Color(), false, false, false);
    EXPECT_FALSE(w.measuredIn(mono12)); // never measured
    w.measuredFont = mono12;
    EXPECT_TRUE(w.measuredIn(mono12));
    EXPECT_FALSE(w.measuredIn(mono13));
    // kFull does not match even itself: different settings can end up sharing it, so equality
    // would not prove that a width still fits.
    w.measuredFont = MeasuredFont::kFull;
    EXPECT_FALSE(w.measuredIn(MeasuredFont::kFull)); // settings without a number of their own
}

TEST(TextSegment, CloneSplitAndBackground)
{
    // A black background counts as none, while one step of blue in the next segment is enough to
    // count as a colour.
    TextSegment black(0, 3, TextSegment::Text, Color(1, 2, 3), Color(0, 0, 0), true, false, false);
    EXPECT_FALSE(black.hasBackgroundColor);
    TextSegment coloured(0, 3, TextSegment::Text, Color(), Color(0, 0, 1), false, false, false);
    EXPECT_TRUE(coloured.hasBackgroundColor);

    TextSegment w(4, 5, TextSegment::Text, Color(9, 9, 9), Color(), true, true, false);
    w.width = 35;
    w.measuredFont = MeasuredFont::of(QStringLiteral("Mono"), 12);
    // Cuts 4..8 into 4..5, kept in w, and 6..8, returned. The width of 35 belonged to all five
    // characters, so both halves go back to -1, while style and font number carry over.
    TextSegment rest = w.SplitAtLength(2);
    EXPECT_EQ(w.offset, 4);
    EXPECT_EQ(w.length(), 2);
    EXPECT_EQ(rest.offset, 6);
    EXPECT_EQ(rest.length(), 3);
    EXPECT_EQ(w.width, -1);
    EXPECT_EQ(rest.width, -1);
    EXPECT_TRUE(rest.bold && rest.italic);
    EXPECT_EQ(MeasuredFont::font(rest.measuredFont), QStringLiteral("Mono"));
    EXPECT_EQ(MeasuredFont::size(rest.measuredFont), 12);

    // Splitting at 0 or at the full length is allowed and leaves one side empty, with its offset
    // still right: 0 + 4 = 4.
    TextSegment whole(0, 4, TextSegment::Text, Color(), Color(), false, false, false);
    TextSegment all = whole.SplitAtLength(0);
    EXPECT_EQ(whole.length(), 0);
    EXPECT_EQ(all.length(), 4);
    TextSegment none = all.SplitAtLength(4);
    EXPECT_EQ(none.offset, 4);
    EXPECT_EQ(none.length(), 0);
}

TEST(TextLine, NewLineIsDirtyAndEverySetOfItsLengthMarksIt)
{
    TextLine line(10, 5, 1, 4);
    EXPECT_TRUE(line.isDirty);
    EXPECT_TRUE(line.visible);
    EXPECT_FALSE(line.folded);
    EXPECT_EQ(line.width, 0);
    line.isDirty = false;
    // The length is the same 5 as before; setting it marks the line dirty even without a change of
    // value.
    line.setLength(5);
    EXPECT_TRUE(line.isDirty);

    line.width = 12;
    const TextSegment plain = line.Clone();
    EXPECT_EQ(plain.offset, 10);
    EXPECT_EQ(plain.length(), 5);
    EXPECT_EQ(plain.width, 12);
}

TEST(TextLine, ParseLineSplitsWordsSeparatorsAndLineEnds)
{
    // Blanks stay one word each, so two in a row give two words, whereas CR LF is a single word of
    // length 2. An empty line has no words and still counts as covered.
    struct Case {
        QString text;
        std::vector<WordShape> words;
    } cases[] = {
        {QStringLiteral("ab c\r\n"), {{0, 2, 0}, {2, 1, 1}, {3, 1, 0}, {4, 2, 3}}},
        {QStringLiteral("a  b"), {{0, 1, 0}, {1, 1, 1}, {2, 1, 1}, {3, 1, 0}}},
        {QStringLiteral("\tx\r"), {{0, 1, 2}, {1, 1, 0}, {2, 1, 3}}},
        {QStringLiteral("word\n"), {{0, 4, 0}, {4, 1, 3}}},
        {QString(), {}},
    };
    for (const Case &c : cases) {
        LineFixture f(c.text);
        f.line.ParseLine(f.buffer, Color(1, 2, 3));
        EXPECT_EQ(wordShapes(f.line), c.words) << c.text.toStdString();
        EXPECT_TRUE(f.line.wordsCoverLine());
        for (const TextSegment &w : f.line.words) {
            EXPECT_EQ(w.textColor, Color(1, 2, 3));
            EXPECT_FALSE(w.hasBackgroundColor);
            EXPECT_EQ(w.width, -1);
        }
    }
}

TEST(TextLine, WordsNoLongerCoverALineAnEditLengthened)
{
    LineFixture f(QStringLiteral("ab cd"));
    f.line.ParseLine(f.buffer, Color());
    ASSERT_TRUE(f.line.wordsCoverLine());
    // The words still add up to 5 while the line now claims 6, which is how stale words are
    // noticed.
    f.line.setLength(6);
    EXPECT_FALSE(f.line.wordsCoverLine());
}

TEST(TextLine, KeysAnywhereInALineLeaveTheWordsAFreshSplitMakes)
{
    // Letters, blanks and tabs typed and rubbed out near one place, then far from it: after each
    // key the words lie where a split of the new text puts them (the words after a key keep
    // their offsets with how far they moved), and once settled so do the offsets as kept.
    std::mt19937 rng(11);
    // The fixed seed makes each run press the same keys, so a failing key number can be
    // reproduced.
    QString text;
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("w%1 ").arg(i % 17);
    GapBuffer buffer;
    LineManager lines(buffer, 4);
    buffer.setText(U(text));
    lines.setText(U(text));
    TextLinePtr line = lines.getLine(0);
    line->ParseLine(buffer, Color());
    // No line end is among the keys, so the text stays one line and getLine(0) covers the whole
    // buffer.
    const char32_t typed[] = {U'a', U'b', U' ', U'\t', U'x'};
    int place = 0;
    for (int key = 0; key < 3000; ++key) {
        SCOPED_TRACE(key);
        const int n = line->length();
        if (key == 0 || key == 80)
            place = n - 20; // near the end, then near the start
        else if (key == 40 || key == 120)
            place = 20;
        else if (key % 40 == 0)
            place = int(rng() % unsigned(n)); // far from the keys before
        // Drifts by -2 to 2 from the last key. The upper limit is n - 1, not n, so that there is a
        // character at place to remove; the n > 10 check below keeps the line from running empty.
        place = std::clamp(place + int(rng() % 5) - 2, 0, n - 1);
        if (rng() % 3 == 0 && n > 10) {
            buffer.remove(place, 1);
            lines.remove(place, 1);
        } else {
            const std::u32string c(1, typed[rng() % 5]);
            buffer.insert(place, c);
            lines.insert(place, c);
        }
        ASSERT_EQ(lines.Count(), 1);
        // Fetched again after each key, so the checks look at the line the manager holds now and
        // not at one an edit may have replaced.
        line = lines.getLine(0);
        ASSERT_TRUE(line->wordsCoverLine());
        TextLine fresh(0, line->length(), 0, 4);
        fresh.ParseLine(buffer, Color());
        ASSERT_EQ(wordShapes(*line), wordShapes(fresh));
        // Settling only every 500th key lets the pending moves pile up over many edits in between.
        // The stored offsets can be compared directly only after it.
        if (key % 500 == 0) {
            line->settleOffsets();
            for (size_t i = 0; i < line->words.size(); ++i)
                ASSERT_EQ(line->words[i].offset, fresh.words[i].offset) << i;
        }
    }
}

TEST(TextLine, CharToDisplayAt)
{
    // The tab becomes three blanks, as the tab width is 3. Offset 4 is the LF inside the line end,
    // and 9 lies past the line's five characters, which yields empty text.
    LineFixture f(QStringLiteral(" \tx\r\n"), 3);
    EXPECT_EQ(f.line.CharToDisplayAt(f.buffer, 0, false), U" ");
    EXPECT_EQ(f.line.CharToDisplayAt(f.buffer, 0, true), U" ");
    EXPECT_EQ(f.line.CharToDisplayAt(f.buffer, 1, false), U"   ");
    EXPECT_EQ(f.line.CharToDisplayAt(f.buffer, 2, false), U"x");
    EXPECT_EQ(f.line.CharToDisplayAt(f.buffer, 3, false), U"");
    EXPECT_EQ(f.line.CharToDisplayAt(f.buffer, 4, true), U"\u00B6");
    EXPECT_EQ(f.line.CharToDisplayAt(f.buffer, 9, true), U"");
}

TEST(TextLine, TextWidthExpandsTabsAndMeasuresPartsOfWords)
{
    FixedWidthGraphics g;
    // An upTo of -1 asks for the whole line, and one past the end is cut to it. A tab is as wide
    // as the full tab width wherever it stands: a, four blanks and b make 6 columns, where tab
    // stops would make 5. The lines are not parsed beforehand, so measuring must work without
    // that.
    struct Case {
        QString text;
        int tabWidth;
        bool invisible;
        int upTo;
        float width;
    } cases[] = {
        {QStringLiteral("a\tb"), 4, false, -1, 6 * 7},
        {QStringLiteral("a\tb"), 0, false, -1, 2 * 7},
        {QStringLiteral("hello world"), 4, false, 3, 3 * 7},
        {QStringLiteral("hello world"), 4, false, 8, 8 * 7},
        {QStringLiteral("ab\r\n"), 4, false, 3, 2 * 7},
        {QStringLiteral("ab\r\n"), 4, true, 3, 3 * 7}, // inside the CR LF: the whole line end
        {QStringLiteral("ab"), 4, false, 0, 0},
        {QStringLiteral("ab"), 4, false, 50, 2 * 7},
    };
    for (const Case &c : cases) {
        LineFixture f(c.text, c.tabWidth);
        EXPECT_EQ(f.line.TextWidth(f.buffer, g, c.invisible, c.upTo), c.width) << c.text.toStdString() << " " << c.upTo;
    }

    // A painted line answers the whole width from its total, without measuring.
    LineFixture painted(QStringLiteral("abc"));
    // 99.7 comes back as 99: the fraction is dropped, not rounded.
    painted.line.width = 99.7;
    g.measured = 0;
    EXPECT_EQ(painted.line.TextWidth(painted.buffer, g, false, -1), 99);
    EXPECT_EQ(g.measured, 0);
}

TEST(TextLine, TextWidthUsesCachedWidthsOnlyForTheirFontAndSize)
{
    FixedWidthGraphics g;
    g.setTextFont(QStringLiteral("Mono"));
    g.setTextSize(12);
    LineFixture f(QStringLiteral("ab cd"));
    f.line.ParseLine(f.buffer, Color());
    for (TextSegment &w : f.line.words) {
        w.width = 100; // as a paint in Mono 12 left them
        w.measuredFont = MeasuredFont::of(QStringLiteral("Mono"), 12);
    }
    // Set after the widths were stored, so 300 shows that the kept 100 is used as it is, while the
    // cut at 4 measures one bold character, 9. At size 14 the kept widths no longer apply: 2 * 7 +
    // 7 + 2 * 9 = 39.
    f.line.words[2].bold = true;
    EXPECT_EQ(f.line.TextWidth(f.buffer, g, false, 5), 300);
    EXPECT_EQ(f.line.TextWidth(f.buffer, g, false, 4), 200 + 9); // the cut word is measured, bold
    g.setTextSize(14);
    EXPECT_EQ(f.line.TextWidth(f.buffer, g, false, 5), 14 + 7 + 18); // measured again at the new size
}

TEST(TextLine, EachBlankIsMeasuredInItsOwnStyleWhateverTheWordBeforeIt)
{
    // Bold every second text word, every third blank, so that blanks of both styles follow words
    // of both; a line of a few words (measured one by one) and one of many (through the memo).
    for (const int count : {4, 200}) {
        QString text;
        for (int i = 0; i < count; ++i)
            text += QStringLiteral("w%1 ").arg(i % 7);
        LineFixture f(text);
        f.line.ParseLine(f.buffer, Color());
        float expected = 0;
        int blanks = 0, texts = 0;
        for (TextSegment &w : f.line.words) {
            // Separate counters keep the two patterns out of step. Four words already give every
            // pairing: bold then bold, plain then plain, bold then plain, plain then bold.
            const bool bold = w.Type == TextSegment::Space ? blanks++ % 3 == 0 : texts++ % 2 == 0;
            w.bold = bold;
            expected += float(w.length() * (bold ? 9 : 7));
        }
        FixedWidthGraphics g;
        EXPECT_EQ(f.line.TextWidth(f.buffer, g, false, f.line.length()), expected) << count << " words";
        // Measured again, the kept widths give the same.
        EXPECT_EQ(f.line.TextWidth(f.buffer, g, false, f.line.length()), expected) << count << " words";
        // Measuring also stores each word's own width, so an error that cancels out in the total
        // would still show here.
        for (const TextSegment &w : f.line.words)
            EXPECT_EQ(w.width, w.length() * (w.bold ? 9 : 7)) << count << " words, at " << f.line.offsetOf(w);
    }
}

TEST(TextLine, LocalSegmentForXPos)
{
    LineFixture f(QStringLiteral("ab cd"));
    // Before the split there are no words to find, hence null.
    EXPECT_EQ(f.line.LocalSegmentForXPos(3), nullptr);
    f.line.ParseLine(f.buffer, Color());
    // The right edges are 14, 21 and 35. A position belongs to the first word whose edge it does
    // not pass; one beyond them all, or a negative one, gives the last word.
    f.line.words[0].width = 14;
    f.line.words[1].width = 7;
    f.line.words[2].width = 14;
    EXPECT_EQ(f.line.LocalSegmentForXPos(5), &f.line.words[0]);
    EXPECT_EQ(f.line.LocalSegmentForXPos(14), &f.line.words[0]); // the border: the left word
    EXPECT_EQ(f.line.LocalSegmentForXPos(15), &f.line.words[1]);
    EXPECT_EQ(f.line.LocalSegmentForXPos(500), &f.line.words[2]);
    EXPECT_EQ(f.line.LocalSegmentForXPos(-3), &f.line.words[2]);
}

TEST(TextLine, TabWidthChangeForgetsMeasuredWidths)
{
    LineFixture f(QStringLiteral("a\tb"));
    f.line.ParseLine(f.buffer, Color());
    for (TextSegment &w : f.line.words)
        w.width = 5;
    // All words lose their width, not just the tab. A negative tab width is accepted and gives an
    // empty replacement text.
    f.line.setTabWidth(2);
    EXPECT_EQ(f.line.TABCHAR, U"  ");
    for (const TextSegment &w : f.line.words)
        EXPECT_EQ(w.width, -1);
    f.line.setTabWidth(-1);
    EXPECT_TRUE(f.line.TABCHAR.empty());
}
