// The text functions count characters (code points), never halves of a surrogate pair; their
// bad arguments and the numeric edge cases raise exceptions a script can catch.
#include "ScriptRecorder.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    // Becomes the gtest name of the case through the generator below, so it must stay unique once
    // its punctuation is replaced.
    const char *name;
    // Script text in UTF-8. Where a letter such as b follows an escaped byte, the literal is split
    // in two, because \x80b would be read as one longer hexadecimal escape.
    const char *source;
    // Example, "340": the first InStr finds "B" at character 3 without regard to case, the second
    // starts at 3 and finds b at 4, and the third finds nothing and gives 0.
    const char *outcome;
};

// "\xF0\x9F\x98\x80" is U+1F600, one character of two UTF-16 units.
const Case cases[] = {
    {"len counts characters", "Print Str(Len(\"a\xF0\x9F\x98\x80" "b\"))", "3"},
    {"mid takes whole characters", "Print Mid(\"a\xF0\x9F\x98\x80" "b\", 2, 1) + \"|\" + Mid(\"a\xF0\x9F\x98\x80" "b\", 3)", "\xF0\x9F\x98\x80|b"},
    {"left and right", "Print Left(\"\xF0\x9F\x98\x80\xF0\x9F\x98\x81x\", 1) + \"|\" + Right(\"x\xF0\x9F\x98\x80\", 1) + \"|\" + Right(\"ab\", 5)", "\xF0\x9F\x98\x80|\xF0\x9F\x98\x80|ab"},
    {"instr answers character positions", "Print Str(InStr(\"\xF0\x9F\x98\x80\xF0\x9F\x98\x80" "b\", \"B\")) + Str(InStr(3, \"\xF0\x9F\x98\x80" "b\xF0\x9F\x98\x80" "b\", \"b\")) + Str(InStr(\"abc\", \"z\"))", "340"},
    {"asc and chr round trip", "Print Str(Asc(\"\xF0\x9F\x98\x80\")) + \" \" + Str(Len(Chr(128512)))", "128512 1"},
    {"chr of no character", "Try\nPrint Chr(55296)\nCatch e As OutOfBoundsException\nPrint \"caught\"\nEnd Try\nPrint Chr(1114112)", "caught!runtime 5 OutOfBoundsException: Chr(1114112) is no character"},
    {"mid with a negative start", "Print Mid(\"abc\", -1, 1)", "!runtime 0 OutOfBoundsException: Mid needs a start and a length of 0 or more"},
    {"mid with a negative length", "Print Mid(\"abc\", 1, -2)", "!runtime 0 OutOfBoundsException: Mid needs a start and a length of 0 or more"},
    {"integer division by zero has its class", "Dim z As Integer\nTry\nPrint Str(7 \\ z)\nCatch e As DivideByZeroException\nPrint \"div\"\nEnd Try", "div"},
    {"double too large for an integer", "Dim d As Double = 3e9\nDim i As Integer = d\nPrint Str(i)", "!runtime 1 OutOfBoundsException: 3e+09 does not fit in an Integer"},
    {"double that fits", "Dim d As Double = -2147483648.5\nDim i As Integer = d\nPrint Str(i)", "-2147483648"},
    {"format of a huge number", "Print Format(1.5e300, \"#,###\") + \" \" + Format(1234.5, \"#,###.0\")", "1.5E+300 1,234.5"},
};

class TextFunctionsTest : public ::testing::TestWithParam<Case> {};

TEST_P(TextFunctionsTest, Outcome)
{
    const Case &c = GetParam();
    // The source is added to the failure message, since the case name alone does not show the
    // script.
    EXPECT_EQ(ScriptRecorder::run(QString::fromUtf8(c.source)), QString::fromUtf8(c.outcome)) << c.source;
}

// gtest accepts only letters, digits and underscores here, so "len counts characters" becomes
// len_counts_characters.
INSTANTIATE_TEST_SUITE_P(Scripts, TextFunctionsTest, ::testing::ValuesIn(cases), [](const auto &info) {
    std::string n;
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold for bytes above 127.
    for (const char *p = info.param.name; *p; ++p)
        n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
});

} // namespace
