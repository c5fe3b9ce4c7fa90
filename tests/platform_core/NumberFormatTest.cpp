#include "platform/core/NumberFormat.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(NumberFormat, PatternsTable)
{
    struct Case { double n; const char *pattern, *expected; };
    const Case cases[] = {
        // grouping, as far as the number goes; 0 with only # placeholders is empty
        {1234567, "#,###,###", "1,234,567"},
        {1234567890, "#,###,###", "1,234,567,890"},
        {12, "#,###,###", "12"},
        {0, "#,###,###", ""},
        {-1234, "#,###,###", "-1,234"},
        {999, "###,###", "999"},
        {1000, "###,###", "1,000"},
        {123456789, "###,###", "123,456,789"},
        // positive; negative; zero
        {1234, ",###;,###;\\-", "1,234"},
        {-1234, ",###;,###;\\-", "1,234"},
        {0, ",###;,###;\\-", "-"},
        {-5, "#;(#)", "(5)"},
        {-5, "#;-#", "-5"},
        {0, "#;(#)", ""},
        // forced digits
        {5, "0#", "05"},
        {10, "0#", "10"},
        {100, "0#", "100"},
        {0, "0#", "00"},
        {0, "#0", "0"},
        {7, "000", "007"},
        // fractions, rounded half away from zero; # drops trailing zeros
        {3.14159, "0.00", "3.14"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.125, "0.00", "0.13"},
        {1.5, "#.##", "1.5"},
        {1, "#.##", "1."},
        {1, "0.0#", "1.0"},
        {0.5, "#.00", ".50"},
        {-0.001, "0.00", "0.00"}, // rounds to zero: no sign
        {1234.5, "#,##0.00", "1,234.50"},
        // percent, signs, literals
        {0.5, "0%", "50%"},
        {5, "+0", "+5"},
        {-5, "+0", "-5"},
        {5, "-0", "5"},
        {12, "\\#0", "#12"},
        {12, "$#,##0", "$12"},
        {5551234, "### ####", "555 1234"},
        {35551234, "### ####", "3555 1234"},
        {5, "#-", "5"},
        // scientific
        {12345, "0.00E+00", "1.23E+04"},
        {0.00012345, "0.00E+00", "1.23E-04"},
        {12345, "00.0e-0", "12.3e3"},
        {9.996, "0.00E+0", "1.00E+1"}, // the rounding carries into the exponent
        {0, "0.0E+00", "0.0E+00"},
        {-12345, "0.0E+0", "-1.2E+4"},
        {5, "0 Euro", "5 Euro"}, // an E without placeholders after it is a letter
        {-5, "#-", "5-"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Format(c.n, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
            << c.n << " with " << c.pattern;
}

TEST(NumberFormat, NoPatternOrNoNumberGivesTheDefaultText)
{
    EXPECT_EQ(Format(12.5, QString()), QStringLiteral("12.5"));
    EXPECT_EQ(Format(std::numeric_limits<double>::infinity(), QStringLiteral("#,###")), QStringLiteral("INF"));
    EXPECT_EQ(Format(std::numeric_limits<double>::quiet_NaN(), QStringLiteral("0.0")), QStringLiteral("NAN"));
    // A trailing backslash has nothing to escape and stands for itself.
    EXPECT_EQ(Format(3, QStringLiteral("0\\")), QStringLiteral("3\\"));
}

TEST(NumberFormat, IsNumericTable)
{
    struct Case { const char *text; bool numeric; };
    const Case cases[] = {
        {"12", true}, {"-1.5", true}, {"+7", true}, {".5", true}, {"5.", true}, {"1e3", true},
        {"1.5E-2", true}, {"  42 ", true}, {"", false}, {" ", false}, {"-", false}, {".", false},
        {"1,000", false}, {"1.2.3", false}, {"abc", false}, {"12a", false}, {"1e", false},
        {"INF", false}, {"NaN", false}, {"0x10", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsNumeric(QString::fromUtf8(c.text)), c.numeric) << '"' << c.text << '"';
}

} // namespace
