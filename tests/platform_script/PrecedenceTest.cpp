// Operator precedence and associativity: each level against the levels beside it and against
// itself, by the value an expression gives (a wrong grouping gives another value or fails to
// compile). The levels, loosest first: Or Xor; And; Not; comparisons and IsA; + -; Mod; \; * /;
// the signs; ^; then calls, indexing and members.
#include "ScriptRecorder.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char *expression;
    const char *value; // as CStr gives it
};

const Case cases[] = {
    // Or and Xor: one level, from the left; looser than And.
    {"True Xor True Or True", "True"},    // (True Xor True) Or True
    {"True Or True Xor True", "False"},   // (True Or True) Xor True
    {"True Or True And False", "True"},   // True Or (True And False)
    {"True Xor True And False", "True"},  // True Xor (True And False)
    {"12 Or 3 And 5", "13"},              // 12 Or (3 And 5)
    // And: looser than Not and the comparisons. (And, like Or, gives the same value grouped
    // either way.)
    {"Not False And False", "False"},     // (Not False) And False
    {"Not True Or True", "True"},         // (Not True) Or True
    {"Not True Xor True", "True"},        // (Not True) Xor True
    {"1 = 1 And 2 = 2", "True"},          // (1 = 1) And (2 = 2)
    // Not: applies again to itself; looser than the comparisons.
    {"Not Not True", "True"},
    {"Not 1 = 2", "True"},                // Not (1 = 2); (Not 1) = 2 is False
    {"Not 1 = 2 And 3 > 2", "True"},
    // Comparisons and IsA: one level, from the left; looser than + and -.
    {"1 < 2 = True", "True"},             // (1 < 2) = True; 1 < (2 = True) does not compile
    {"e IsA RuntimeException = True", "True"},
    {"1 + 1 = 2", "True"},                // (1 + 1) = 2
    // + and -: one level, from the left; looser than Mod.
    {"10 - 4 - 3", "3"},                  // (10 - 4) - 3
    {"10 - 4 + 3", "9"},                  // (10 - 4) + 3
    {"1 + 7 Mod 4", "4"},                 // 1 + (7 Mod 4)
    // Mod: from the left; looser than \.
    {"17 Mod 10 Mod 4", "3"},             // (17 Mod 10) Mod 4
    {"17 Mod 9 \\ 2", "1"},               // 17 Mod (9 \ 2)
    // \: from the left; looser than * and /.
    {"100 \\ 5 \\ 2", "10"},              // (100 \ 5) \ 2
    {"7 \\ 2 * 2", "1"},                  // 7 \ (2 * 2)
    {"7 \\ 4 / 2", "3"},                  // 7 \ (4 / 2)
    // * and /: one level, from the left; looser than the signs.
    {"12 / 3 * 2", "8"},                  // (12 / 3) * 2
    {"12 / 3 / 2", "2"},                  // (12 / 3) / 2
    {"12 / 3 Mod 3", "1"},                // (12 / 3) Mod 3
    {"-1 + 2", "1"},                      // (-1) + 2
    {"- 2 * - 3", "6"},                   // a sign may follow an operator
    // The signs: apply again to themselves (a plus changes nothing); looser than ^.
    {"- - 2", "2"},
    {"-+-2", "2"},
    {"+2", "2"},
    {"-2 ^ 2", "-4"},                     // -(2 ^ 2)
    {"+ 2 ^ 2", "4"},
    // ^: from the right, and a sign may follow it; looser than calls and indexing.
    {"2 ^ 3 ^ 2", "512"},                 // 2 ^ (3 ^ 2); from the left it would be 64
    {"2 ^ -1", "0.5"},
    {"-2 ^ -2", "-0.25"},                 // -(2 ^ (-2))
    {"2 * 3 ^ 2", "18"},                  // 2 * (3 ^ 2)
    {"a(1) ^ 2", "25"},
    {"Abs(-3) ^ 2", "9"},
    {"e.ErrorNumber ^ 2", "49"},
    // Parentheses override every level.
    {"(10 - 4) - (3 - 1)", "4"},
    {"(2 ^ 3) ^ 2", "64"},
    {"(1 + 7) Mod 4", "0"},
    {"Not (False And False)", "True"},
};

TEST(Precedence, EachLevelGroupsAgainstItsNeighboursAndItself)
{
    for (const Case &c : cases) {
        const QString source = QStringLiteral("Dim a() As Integer = Array(4, 5, 6)\n"
                                              "Dim e As New RuntimeException(\"m\", 7)\n"
                                              "Print CStr(%1)")
                                   .arg(QString::fromUtf8(c.expression));
        EXPECT_EQ(ScriptRecorder::run(source), QString::fromUtf8(c.value)) << c.expression;
    }
}

} // namespace
