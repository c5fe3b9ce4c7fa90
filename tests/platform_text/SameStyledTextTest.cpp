// Styled texts compared by what they hold, not by how their runs are cut.

#include "platform/text/SameStyledText.h"

#include "tests/support/StyleRuns.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using StyleRuns::run;

// Keeps the cuts as given: equal neighbours are not joined, and an empty run stays a run.
StyledText styled(const std::vector<StyleRun> &runs)
{
    StyledText st;
    for (const StyleRun &r : runs)
        st.AppendStyleRun(r);
    return st;
}

} // namespace

TEST(SameStyledText, ComparesCharactersAndStylesHoweverTheRunsAreCut)
{
    const StyleRun plain = run("one two three", "Times", 12);
    const StyledText whole = styled({plain, run(" bold", "Times", 12, true)});
    struct Case {
        const char *name;
        StyledText other;
        bool same;
    };
    // In the case cut across the other's ends the characters agree, but the space before "bold" is
    // plain there and bold in whole, so the texts differ. The empty Geneva run has no character to
    // carry its style, so it makes no difference.
    const Case cases[] = {
        {"the same runs", whole, true},
        {"a run in pieces", styled({run("one t", "Times", 12), run("wo three", "Times", 12), run(" bold", "Times", 12, true)}), true},
        {"pieces cut across the other's ends", styled({run("one two three ", "Times", 12), run("bold", "Times", 12, true)}), false},
        {"an empty run between", styled({plain, run("", "Geneva", 9), run(" bold", "Times", 12, true)}), true},
        {"another character", styled({run("one twe three", "Times", 12), run(" bold", "Times", 12, true)}), false},
        {"another style in a piece", styled({run("one t", "Times", 12), run("wo three", "Times", 14), run(" bold", "Times", 12, true)}), false},
        {"shorter", styled({plain, run(" bol", "Times", 12, true)}), false},
        {"longer", styled({plain, run(" bold!", "Times", 12, true)}), false},
    };
    // Both orders are tried because a walk that stops at the end of one side could overlook what
    // the other still holds, as with "shorter" and "longer".
    for (const Case &c : cases) {
        EXPECT_EQ(sameStyledText(whole, c.other), c.same) << c.name;
        EXPECT_EQ(sameStyledText(c.other, whole), c.same) << c.name << ", the other way round";
    }
    EXPECT_TRUE(sameStyledText(StyledText(), StyledText()));
    EXPECT_FALSE(sameStyledText(StyledText(), whole));
}
