#pragma once

#include <QString>

// The framework's number formatting and numeric test. Both are independent of the locale: the
// decimal point is "." and the thousands separator ",".
//
// Format(number, pattern). A pattern holds up to three sections separated by ";": the first for
// positive numbers, the second for negative ones, the third for zero. A negative number with a
// section of its own is written without a sign, except where that section asks for one; with
// one section it gets a leading "-". Zero takes the first section when there is no third.
// Within a section:
//   #   a digit when the number has one there; leading and trailing zeros are not written
//   0   a digit, "0" where the number has none (a 0 before # placeholders forces those too:
//       "0#" writes 5 as "05")
//   .   the decimal point; the placeholders after it set how many fraction digits are written
//       (rounded half away from zero)
//   ,   anywhere before the decimal point: digits grouped in threes (as far as the number goes)
//   %   writes "%" and multiplies the number by 100
//   E+0 E-0 e+0 e-0  (one or more 0 or # after the sign, which may be left out) scientific
//       notation: the mantissa gets as many integer digits as there are integer placeholders (at
//       least one), then the letter and the exponent; "+" writes the exponent's sign always, "-"
//       only when negative; its 0s set its least number of digits
//   +   the sign: "+" or "-";  -  "-" when the number is negative, nothing otherwise
//   \c  the character c itself; every other character is written as it stands
// Integer digits beyond the placeholders are written before the first one. Examples:
//   Format(1234567890, "#,###,###") = "1,234,567,890"    Format(0, "#,###,###") = ""
//   Format(-1234, ",###;,###;\-") = "1,234"              Format(0, ",###;,###;\-") = "-"
//   Format(5, "0#") = "05"          Format(3.14159, "0.00") = "3.14"     Format(0.5, "0%") = "50%"
//   Format(12345, "0.00E+00") = "1.23E+04"
// An empty pattern, an infinity or NaN gives the default decimal text (Str).
QString Format(double number, const QString &pattern);

// True when the text, blanks around it allowed, is a decimal number: an optional sign, digits with
// an optional "." fraction (at least one digit in all), and an optional exponent ("e" or "E",
// optional sign, digits). "12", "-1.5", ".5", "1e3" are numbers; "", "1,000", "1.2.3", "abc",
// "INF" are not.
bool IsNumeric(const QString &text);
