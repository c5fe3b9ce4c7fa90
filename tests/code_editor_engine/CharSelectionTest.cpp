/*
 * Checks how coloured ranges overlap and how CharSelectionManager keeps them apart when one is
 * added. The newest range wins: older ones of another colour are cut, split or removed, while an
 * overlapping one of the same colour is merged into it. Fixed examples cover the line numbers and
 * object identity, and a seeded random test compares the ranges with a simple array of one colour
 * per character.
 */
#include "src/code_editor_engine/text/CharSelection.h"

#include <gtest/gtest.h>

#include <random>

namespace {
constexpr Color kBlue(0, 0, 255), kRed(255, 0, 0), kGreen(0, 255, 0);

// Takes an exclusive end and turns it into the length the constructor wants: range(10, 20, c) has
// offset 10 and length 10.
std::shared_ptr<CharSelection> range(int from, int to, Color c, int startLine = 0, int endLine = 0)
{
    return std::make_shared<CharSelection>(from, to - from, startLine, endLine, c);
}

// Colours become 1 for red, 2 for blue and 3 for green. The manager's own order is kept, so the
// expected lists check that order too.
std::vector<std::tuple<int, int, int>> spans(const CharSelectionManager &m)
{
    std::vector<std::tuple<int, int, int>> out;
    for (const auto &r : m.ranges())
        out.emplace_back(r->offset, r->EndOffset(), r->SelectionColor.Red ? 1 : r->SelectionColor.Blue ? 2 : 3);
    return out;
}
} // namespace

TEST(CharSelection, OverlapCodes)
{
    struct Case {
        int a0, a1, b0, b1, code;
    };
    // The code describes the first range as seen from the second: 7 equal, 3 same end but a later
    // start, 6 same start but an earlier end, 1 reaching in from the left, 4 reaching out to the
    // right, 2 strictly inside, 5 strictly around. Ends are exclusive, so 10-20 and 20-30 give 0.
    const Case cases[] = {{10, 20, 10, 20, 7}, {15, 20, 10, 20, 3}, {10, 15, 10, 20, 6}, {10, 20, 15, 25, 1},
                          {15, 25, 10, 20, 4}, {12, 18, 10, 20, 2}, {10, 20, 12, 18, 5}, {10, 20, 20, 30, 0},
                          {20, 30, 10, 20, 0}, {0, 5, 8, 9, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(range(c.a0, c.a1, kRed)->OverlapsSelection(*range(c.b0, c.b1, kRed)), c.code)
            << c.a0 << "-" << c.a1 << " with " << c.b0 << "-" << c.b1;
}

TEST(CharSelection, AddingMergesCutsAndSplits)
{
    CharSelectionManager m;
    const auto blue = range(10, 20, kBlue);
    EXPECT_EQ(m.AddSelection(blue), blue);
    EXPECT_EQ(m.SelectionCount(), 1);
    m.AddSelection(range(15, 25, kRed, 3, 4));
    EXPECT_EQ(spans(m), (std::vector<std::tuple<int, int, int>>{{10, 15, 2}, {15, 25, 1}}));
    EXPECT_EQ(blue->EndLine, 3);

    CharSelectionManager split;
    split.AddSelection(range(10, 30, kBlue, 1, 9));
    split.AddSelection(range(12, 18, kRed, 2, 5));
    EXPECT_EQ(spans(split), (std::vector<std::tuple<int, int, int>>{{10, 12, 2}, {18, 30, 2}, {12, 18, 1}}));
    EXPECT_EQ(split.ranges()[1]->StartLine, 5);
    EXPECT_TRUE(split.ranges()[1]->LosesFocus);

    CharSelectionManager merge;
    merge.AddSelection(range(10, 30, kBlue, 1, 2));
    const auto inner = range(12, 18, kBlue, 0, 1);
    // On a merge the added object survives and grows to 10-30. Its lines widen to cover both
    // ranges: 0 from itself and 2 from the older one.
    EXPECT_EQ(merge.AddSelection(inner), inner);
    EXPECT_EQ(spans(merge), (std::vector<std::tuple<int, int, int>>{{10, 30, 2}}));
    EXPECT_EQ(inner->StartLine, 0);
    EXPECT_EQ(inner->EndLine, 2);

    CharSelectionManager cover;
    cover.AddSelection(range(10, 20, kBlue));
    cover.AddSelection(range(25, 30, kGreen));
    cover.AddSelection(range(0, 40, kRed));
    EXPECT_EQ(spans(cover), (std::vector<std::tuple<int, int, int>>{{0, 40, 1}}));

    CharSelectionManager touch;
    touch.AddSelection(range(10, 20, kRed));
    touch.AddSelection(range(20, 30, kRed));
    // Ranges that only touch are not merged, even in the same colour.
    EXPECT_EQ(touch.SelectionCount(), 2);
    const auto same = touch.ranges().front();
    touch.AddSelection(same);
    EXPECT_EQ(touch.SelectionCount(), 2);
    // An empty range is refused with a null result and changes nothing.
    EXPECT_EQ(touch.AddSelection(range(5, 5, kRed)), nullptr);
    EXPECT_EQ(touch.SelectionCount(), 2);
    touch.Clear();
    EXPECT_EQ(touch.SelectionCount(), 0);
}

TEST(CharSelection, RangesForALineAndConstructors)
{
    CharSelectionManager m;
    m.AddSelection(range(0, 1, kRed, 5, 5));
    m.AddSelection(range(2, 3, kRed, 3, 7));
    m.AddSelection(range(4, 5, kRed, 6, 8));
    const auto five = m.SelectionsForLine(5);
    ASSERT_EQ(five.size(), 2u);
    // Both end lines count as inside, and the result follows the stored order, not the start
    // lines.
    EXPECT_EQ(five[0]->StartLine, 5);
    EXPECT_EQ(five[1]->StartLine, 3);
    EXPECT_TRUE(m.SelectionsForLine(50).empty());
    EXPECT_FALSE(CharSelection().LosesFocus);
    EXPECT_TRUE(CharSelection(0, 1, 0, 0, kRed).LosesFocus);
}

TEST(CharSelectionProperty, RandomAddsKeepRangesApartAndNonEmpty)
{
    std::mt19937 rng(7);
    const Color colours[] = {kRed, kBlue, kGreen};
    for (int round = 0; round < 300; ++round) {
        CharSelectionManager m;
        // Offsets reach 59 and lengths 9, so 80 entries are enough.
        std::vector<int> owner(80, -1); // the colour each character should show: the newest wins
        for (int k = 0; k < 12; ++k) {
            // The length may be 0, which also tests that empty ranges leave the colours alone.
            const int a = int(rng() % 60), len = int(rng() % 10);
            const int c = int(rng() % 3);
            m.AddSelection(range(a, a + len, colours[c]));
            for (int i = a; i < a + len; ++i)
                owner[size_t(i)] = c;
            std::vector<int> shown(80, -1);
            for (const auto &r : m.ranges()) {
                ASSERT_GT(r->length(), 0);
                for (int i = r->offset; i < r->EndOffset(); ++i) {
                    // Checked before the write, which would otherwise hide an overlap.
                    ASSERT_EQ(shown[size_t(i)], -1) << "ranges overlap at " << i;
                    shown[size_t(i)] = r->SelectionColor == kRed ? 0 : r->SelectionColor == kBlue ? 1 : 2;
                }
            }
            ASSERT_EQ(shown, owner);
            ASSERT_EQ(m.SelectionCount(), int(m.ranges().size()));
        }
    }
}
