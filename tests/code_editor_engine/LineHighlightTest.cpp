// Highlighting lines with a definition: segments, offsets in characters, contexts across lines.

#include "SyntaxSupport.h"

#include "platform/core/Random.h"

#include <random>

namespace {

// The order in which the contexts are added counts, because the earlier one wins at the same
// place. Expected segments read as offset, length, type and text colour, where type 0 is a word, 1
// a space, 2 a tab and 3 a line end.
struct Highlighting : ::testing::Test, LinesFixture {
    HighlightDefinition d;
    std::shared_ptr<HighlightContext> comment;
    Highlighting()
    {
        d.setDefaultColor(kDefault);
        d.addContext(keywordContext(QStringLiteral("kw"), {QStringLiteral("Dim"), QStringLiteral("As")}, kRed));
        comment = delimitedContext(QStringLiteral("comment"), QStringLiteral("/\\*"), QStringLiteral("\\*/"), kGrey,
                                   Color(1, 2, 3));
        d.addContext(comment);
        d.addContext(entryContext(QStringLiteral("string"), QStringLiteral("\"[^\"]*\""), kGreen));
        QString error;
        // EXPECT, because a fatal assertion cannot be used in a constructor. A pattern that does
        // not compile is reported with its error text, and the test body still runs.
        EXPECT_TRUE(d.checkPatterns(&error)) << error.toStdString();
    }
    // Takes the context still open from the line above and returns the one open at this line's
    // end, or null. Nothing is carried over by itself: a caller that leaves out the second
    // argument starts outside every context.
    std::shared_ptr<HighlightContext> highlightLine(int i, std::shared_ptr<HighlightContext> from = nullptr)
    {
        return lines.getLine(i)->Highlight(&d, buffer, from, Color());
    }
    std::vector<Seg> words(int i) { return segs(*lines.getLine(i)); }
};

} // namespace

TEST_F(Highlighting, KeywordsWhitespaceAndLineEnds)
{
    setText(QStringLiteral("Dim x\r\nDim\tAs \"s t\"\rdim"));
    EXPECT_EQ(highlightLine(0), nullptr);
    EXPECT_EQ(words(0), (std::vector<Seg>{{0, 3, 0, kRed}, {3, 1, 1, Color()}, {4, 1, 0, kDefault}, {5, 2, 3, Color()}}));
    EXPECT_EQ(highlightLine(1), nullptr);
    // The string pattern matches offsets 7 to 11 as one piece, yet the segments still break at the
    // space: two green words, with the space between them left at Color().
    EXPECT_EQ(words(1), (std::vector<Seg>{{0, 3, 0, kRed},
                                         {3, 1, 2, Color()},
                                         {4, 2, 0, kRed},
                                         {6, 1, 1, Color()},
                                         {7, 2, 0, kGreen},
                                         {9, 1, 1, Color()},
                                         {10, 2, 0, kGreen},
                                         {12, 1, 3, Color()}}));
    // The last line, without a line end, ends with its last word; keywords ignore case.
    EXPECT_EQ(highlightLine(2), nullptr);
    EXPECT_EQ(words(2), (std::vector<Seg>{{0, 3, 0, kRed}}));
    EXPECT_TRUE(lines.getLine(2)->highlighted);
}

TEST_F(Highlighting, OffsetsCountCharactersOutsideAscii)
{
    setText(QStringLiteral("\u00e9\U0001F600 Dim"));
    highlightLine(0);
    // The emoji takes two UTF-16 units in the QString but counts as one character, so Dim starts
    // at 3; counting units would give 4.
    EXPECT_EQ(words(0), (std::vector<Seg>{{0, 2, 0, kDefault}, {2, 1, 1, Color()}, {3, 3, 0, kRed}}));
}

TEST_F(Highlighting, ABlockCommentRunsAcrossLines)
{
    setText(QStringLiteral("x /* a\nb c\nd */ Dim\n"));
    const auto end0 = highlightLine(0);
    EXPECT_EQ(end0, comment);
    const std::vector<Seg> first = words(0);
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(first[2], (Seg{2, 2, 0, kGrey}));
    EXPECT_EQ(first[3].type, 1); // the comment's space, in its background
    EXPECT_EQ(lines.getLine(0)->words[3].backgroundColor, Color(1, 2, 3));
    EXPECT_EQ(first[5], (Seg{6, 1, 3, Color()})); // white space keeps its own (black) colour
    EXPECT_EQ(highlightLine(1, end0), comment); // covered entirely: the same context again
    // The start is kept apart from the context at the line's end, since a line can end the same
    // way after a different start.
    EXPECT_EQ(lines.getLine(1)->StartContext, comment);
    // The closing mark is still comment text, so it is grey too. The scan then goes on outside the
    // comment, finds Dim at 5 and returns null because nothing is left open.
    EXPECT_EQ(highlightLine(2, comment), nullptr);
    EXPECT_EQ(words(2), (std::vector<Seg>{{0, 1, 0, kGrey}, {1, 1, 1, Color()}, {2, 2, 0, kGrey}, {4, 1, 1, Color()},
                                         {5, 3, 0, kRed}, {8, 1, 3, Color()}}));
    // The empty last line gets no words and no context.
    EXPECT_EQ(highlightLine(3, nullptr), nullptr);
    EXPECT_TRUE(lines.getLine(3)->words.empty());
}

TEST_F(Highlighting, WithoutADefinitionTheLineIsSplitPlainly)
{
    setText(QStringLiteral("Dim x\n"));
    // Without a definition the colour passed in goes to every segment, including the space and the
    // line end, which a definition with no background leaves at Color().
    EXPECT_EQ(lines.getLine(0)->Highlight(nullptr, buffer, nullptr, kBlue), nullptr);
    EXPECT_EQ(words(0), (std::vector<Seg>{{0, 3, 0, kBlue}, {3, 1, 1, kBlue}, {4, 1, 0, kBlue}, {5, 1, 3, kBlue}}));
    EXPECT_FALSE(lines.getLine(0)->highlighted);
}

TEST_F(Highlighting, TheContextAddedFirstWinsAtTheSamePlace)
{
    HighlightDefinition two;
    two.addContext(entryContext(QStringLiteral("a"), QStringLiteral("ab"), kRed));
    two.addContext(entryContext(QStringLiteral("b"), QStringLiteral("abc"), kBlue));
    std::vector<TextSegment> out;
    // Both patterns match at 0, and the first added wins although the other match is longer. The
    // scan goes on at 2, where neither matches, so c gets the default colour.
    two.highlight(U(QStringLiteral("abc")), out, nullptr);
    EXPECT_EQ(segs(out), (std::vector<Seg>{{0, 2, 0, kRed}, {2, 1, 0, Color()}}));
}

TEST_F(Highlighting, EmptyMatchesAdvanceAndCoverEveryCharacter)
{
    HighlightDefinition e;
    e.addContext(entryContext(QStringLiteral("maybe"), QStringLiteral("x*"), kRed));
    std::vector<TextSegment> out;
    // The pattern matches nothing at 0, 1 and 2. After an empty match the scan has to step one
    // character on or it would never end, which is why a and b are two segments and not one word.
    e.highlight(U(QStringLiteral("ab xx")), out, nullptr);
    EXPECT_EQ(segs(out), (std::vector<Seg>{{0, 1, 0, Color()}, {1, 1, 0, Color()}, {2, 1, 1, Color()}, {3, 2, 0, kRed}}));
}

TEST_F(Highlighting, ABadPatternLeavesTheLinePlain)
{
    HighlightDefinition bad;
    bad.setDefaultColor(kBlue);
    bad.addContext(entryContext(QStringLiteral("bad"), QStringLiteral("(x"), kRed));
    setText(QStringLiteral("a x\n"));
    // The unclosed group cannot compile, so the line falls back to the plain split: a, the space,
    // x and the line end are the four segments.
    EXPECT_EQ(lines.getLine(0)->Highlight(&bad, buffer, nullptr, Color()), nullptr);
    EXPECT_FALSE(lines.getLine(0)->highlighted);
    EXPECT_EQ(words(0).size(), 4u);
    EXPECT_TRUE(lines.getLine(0)->wordsCoverLine());
}

TEST_F(Highlighting, ASubContextWithoutItsEndStopsWithItsParent)
{
    HighlightDefinition nested;
    auto outer = delimitedContext(QStringLiteral("outer"), QStringLiteral("\\["), QStringLiteral("\\]"), kRed);
    auto inner = delimitedContext(QStringLiteral("inner"), QStringLiteral("<"), QStringLiteral(">"), kBlue);
    auto withInner = std::make_shared<HighlightContext>(false, true);
    withInner->setStartRegEx(outer->StartRegEx());
    withInner->setEndRegEx(outer->EndRegEx());
    withInner->setHighlightColor(kRed);
    withInner->addSubContext(inner);
    nested.addContext(withInner);
    std::vector<TextSegment> out;
    // The inner end mark never comes, so the bracket closing the parent ends both. The inner
    // colour runs through that bracket, offsets 3 to 5, and null says nothing stays open.
    EXPECT_EQ(nested.highlight(U(QStringLiteral("a[b<c]d")), out, nullptr), nullptr);
    EXPECT_EQ(segs(out), (std::vector<Seg>{{0, 1, 0, Color()}, {1, 2, 0, kRed}, {3, 3, 0, kBlue}, {6, 1, 0, Color()}}));
    out.clear();
    // Here the inner context closes at 4 and the parent's colour resumes for d. With no closing
    // bracket, the parent is returned for the next line.
    EXPECT_EQ(nested.highlight(U(QStringLiteral("[b<c>d")), out, nullptr), withInner);
    EXPECT_EQ(segs(out), (std::vector<Seg>{{0, 2, 0, kRed}, {2, 3, 0, kBlue}, {5, 1, 0, kRed}}));
}

// Random lines under random small definitions: every scan ends, and the segments cover the line
// exactly, in order, none empty.
TEST(LineHighlightProperty, RandomLinesAreCoveredExactly)
{
    // The fixed seed gives the same draws on every run, so the round and line printed by a failure
    // lead back to the same case.
    std::mt19937 rng(20240611);
    // Several of these can match without taking a character, such as x*, $ and the lookahead;
    // those are the ones that could keep a scan in place.
    const QStringList pieces = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("ab"), QStringLiteral("x*"),
                                QStringLiteral("\\d+"), QStringLiteral("[a-c]+"), QStringLiteral("(?=b)"),
                                QStringLiteral("\\b"), QStringLiteral("\u00e9"), QStringLiteral("$"),
                                QStringLiteral("^"), QStringLiteral(".?"), QStringLiteral("\\s")};
    const std::u32string alphabet = U"ab01 \t\r\n\u00e9\U0001F600/*xc";
    auto piece = [&] { return pieces[qsizetype(rng() % pieces.size())]; };
    int lineCount = 0;
    for (int round = 0; round < 200; ++round) {
        HighlightDefinition d;
        const int contexts = 1 + int(rng() % 4);
        for (int k = 0; k < contexts; ++k) {
            auto c = std::make_shared<HighlightContext>(false, true);
            switch (rng() % 4) {
            case 0: c->setEntryRegEx(piece()); break;
            case 1: c->setStartRegEx(piece()); c->setEndRegEx(piece()); break;
            case 2: c->addKeyword(piece()); c->addKeyword(piece()); break;
            default: {
                auto sub = std::make_shared<HighlightContext>(false, true);
                sub->setStartRegEx(piece());
                sub->setEndRegEx(piece());
                c->setStartRegEx(piece());
                c->setEndRegEx(piece());
                c->addSubContext(sub);
            }
            }
            d.addContext(c);
        }
        ASSERT_TRUE(d.checkPatterns(nullptr));
        std::shared_ptr<HighlightContext> carried;
        for (int i = 0; i < 50; ++i, ++lineCount) {
            std::u32string line;
            const int n = int(rng() % 12);
            for (int j = 0; j < n; ++j)
                line.push_back(alphabet[rng() % alphabet.size()]);
            std::vector<TextSegment> out;
            carried = d.highlight(line, out, carried);
            // Holds the end of the previous segment, so a gap or an overlap fails at the next one.
            // An empty line, drawn when n is 0, must give no segments.
            int at = 0;
            for (const auto &s : out) {
                ASSERT_EQ(s.offset, at) << round << "/" << i;
                ASSERT_GT(s.length(), 0);
                at = s.EndOffset();
            }
            ASSERT_EQ(at, int(line.size()));
        }
    }
    EXPECT_EQ(lineCount, 10000);
}
