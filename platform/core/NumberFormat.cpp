/*
 * Writes a number by a pattern and tests whether a text is a number. Format() picks one section by
 * the sign of the number, parseSection() turns it into tokens and flags, and formatSection() walks
 * the tokens twice: first to count placeholders, then, once the digits are rounded and trimmed, to
 * write them. The sign travels apart from the magnitude, and allZero reports that the rounded
 * digits are all zero, so that no minus is put before them. IsNumeric() is a separate scan that
 * shares nothing with the formatter.
 */
#include "platform/core/NumberFormat.h"

#include "platform/core/Strings.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace {

// One parsed section of a pattern.
struct Section {
    enum Kind { Literal, Digit, Point, Sign, MinusSign, Exponent };
    struct Token {
        Kind kind;
        QChar ch; // the literal, or '#' / '0' for a digit
    };
    QList<Token> tokens;
    bool grouped = false;
    bool percent = false;
    bool hasSign = false;
    // Scientific notation: "E+00" writes the exponent with its sign always, "E-0" only when
    // negative, with at least as many digits as the exponent's 0 placeholders.
    bool scientific = false;
    bool exponentPlus = false;
    int exponentDigits = 0;
};

QStringList splitSections(const QString &pattern)
{
    // Starts with one empty section, so Format() can read section 0 whatever the pattern holds.
    QStringList sections{QString()};
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // An escaped character is copied with its backslash, so "\;" does not split here and
        // parseSection() still sees the escape. A lone backslash at the end is an ordinary
        // character.
        if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            sections.last() += c;
            sections.last() += pattern.at(++i);
        } else if (c == QLatin1Char(';')) {
            sections.append(QString());
        } else {
            sections.last() += c;
        }
    }
    return sections;
}

Section parseSection(const QString &text)
{
    Section s;
    bool afterPoint = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '\\':
            s.tokens.append({Section::Literal, i + 1 < text.size() ? text.at(++i) : c});
            break;
        case '#':
        case '0':
            s.tokens.append({Section::Digit, c});
            break;
        case '.':
            if (afterPoint) {
                s.tokens.append({Section::Literal, c});
            } else {
                afterPoint = true;
                s.tokens.append({Section::Point, c});
            }
            break;
        case ',':
            // The comma itself writes nothing: before the point it turns on grouping, after it it
            // is dropped.
            if (!afterPoint)
                s.grouped = true;
            break;
        case '%':
            s.percent = true;
            s.tokens.append({Section::Literal, c});
            break;
        case 'e':
        case 'E': {
            qsizetype at = i + 1;
            const bool hasExponentSign =
                at < text.size() && (text.at(at) == QLatin1Char('+') || text.at(at) == QLatin1Char('-'));
            if (hasExponentSign)
                ++at;
            const auto isPlaceholder = [&](qsizetype k) {
                return k < text.size() && (text.at(k) == QLatin1Char('0') || text.at(k) == QLatin1Char('#'));
            };
            // A letter with no placeholder behind it, or a second exponent, is plain text, so the
            // E in "0 EUR" is written as it stands.
            if (s.scientific || !isPlaceholder(at)) {
                s.tokens.append({Section::Literal, c});
                break;
            }
            s.scientific = true;
            s.exponentPlus = hasExponentSign && text.at(i + 1) == QLatin1Char('+');
            // Only the 0s count towards the least number of digits. Afterwards i is set to the
            // last placeholder taken, as the loop adds one.
            for (; isPlaceholder(at); ++at)
                s.exponentDigits += text.at(at) == QLatin1Char('0') ? 1 : 0;
            s.tokens.append({Section::Exponent, c});
            i = at - 1;
            break;
        }
        case '+':
            s.hasSign = true;
            s.tokens.append({Section::Sign, c});
            break;
        case '-':
            s.hasSign = true;
            s.tokens.append({Section::MinusSign, c});
            break;
        default:
            s.tokens.append({Section::Literal, c});
        }
    }
    return s;
}

QString groupDigits(const QString &digits)
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three: 1234567 gets one
        // before the 2 and one before the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

// The magnitude (>= 0) as decimal text with places fraction digits; exact ties of the stored
// double round away from zero (0.125 -> "0.13").
QString fixedText(double magnitude, int places)
{
    return QString::number(magnitude, 'f', std::max(places, 0));
}

QString formatSection(const Section &s, double magnitude, bool negative, bool *allZero)
{
    // Scaled before rounding, so the fraction places apply to the percentage: 0.1234 with "0.0%"
    // becomes 12.34 and then "12.3%".
    if (s.percent)
        magnitude *= 100.0;

    int intCount = 0;
    int fracCount = 0;
    int firstIntZero = -1; // index among the integer placeholders
    int lastFracZero = -1; // index among the fraction placeholders
    bool afterPoint = false;
    bool literalInside = false; // a literal between two integer placeholders
    bool pendingLiteral = false;
    for (const Section::Token &t : s.tokens) {
        if (t.kind == Section::Point) {
            afterPoint = true;
        } else if (t.kind == Section::Digit) {
            if (afterPoint) {
                if (t.ch == QLatin1Char('0'))
                    lastFracZero = fracCount;
                ++fracCount;
            } else {
                if (t.ch == QLatin1Char('0') && firstIntZero < 0)
                    firstIntZero = intCount;
                // A literal counts as inside only with integer placeholders on both sides: the
                // slash in "00/00" does, the prefix in "$0" does not.
                if (pendingLiteral && intCount > 0)
                    literalInside = true;
                pendingLiteral = false;
                ++intCount;
            }
        } else if (!afterPoint) {
            pendingLiteral = true;
        }
    }

    // Scientific: the number is written as mantissa x 10^exponent with as many integer digits in
    // the mantissa as there are integer placeholders (at least one).
    int exponent = 0;
    QString fixed;
    if (s.scientific && magnitude > 0) {
        // 12345 with "0.00E+00" has lead 1, exponent 4 and mantissa 1.2345, written as 1.23. Zero
        // has no logarithm, so it takes the other branch and keeps exponent 0.
        const int lead = std::max(1, intCount);
        exponent = int(std::floor(std::log10(magnitude))) - (lead - 1);
        fixed = fixedText(magnitude / std::pow(10.0, exponent), fracCount);
        const qsizetype point = fixed.indexOf(QLatin1Char('.'));
        if ((point < 0 ? fixed.size() : point) > lead) { // rounding carried: 9.996 -> 10.00
            ++exponent;
            fixed = fixedText(magnitude / std::pow(10.0, exponent), fracCount);
        }
    } else {
        fixed = fixedText(magnitude, fracCount);
    }
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    QString intDigits = point < 0 ? fixed : fixed.left(point);
    QString fracDigits = point < 0 ? QString() : fixed.mid(point + 1);
    // A lone 0 counts as no digit, so "#" writes nothing for it; the padding below puts back what
    // the 0 placeholders ask for.
    if (intDigits == QLatin1String("0"))
        intDigits.clear();
    *allZero = intDigits.isEmpty()
        && std::all_of(fracDigits.begin(), fracDigits.end(), [](QChar c) { return c == QLatin1Char('0'); });

    // From the first 0 on, each integer placeholder demands a digit: "#,##0" has 4 placeholders
    // with its 0 at index 3, so at least 1 digit; "0#" demands 2. allZero must be settled before
    // this padding makes intDigits non-empty.
    const int minInt = firstIntZero < 0 ? 0 : intCount - firstIntZero;
    if (intDigits.size() < minInt)
        intDigits = QString(minInt - intDigits.size(), QLatin1Char('0')) + intDigits;
    // Trailing zeros are cut only down to the last 0 placeholder: 1.5 with "0.0##" is first
    // "1.500", then "1.5".
    const int minFrac = lastFracZero + 1;
    while (fracDigits.size() > minFrac && fracDigits.endsWith(QLatin1Char('0')))
        fracDigits.chop(1);

    QString out;
    int intSeen = 0;
    int fracSeen = 0;
    afterPoint = false;
    const bool positional = literalInside;
    const QString grouped = s.grouped ? groupDigits(intDigits) : intDigits;
    for (const Section::Token &t : s.tokens) {
        switch (t.kind) {
        case Section::Literal:
            out += t.ch;
            break;
        case Section::Sign:
            out += negative && !*allZero ? QLatin1Char('-') : QLatin1Char('+');
            break;
        case Section::MinusSign:
            if (negative && !*allZero)
                out += QLatin1Char('-');
            break;
        case Section::Point:
            afterPoint = true;
            out += QLatin1Char('.');
            break;
        case Section::Exponent: {
            out += t.ch;
            if (exponent < 0)
                out += QLatin1Char('-');
            else if (s.exponentPlus)
                out += QLatin1Char('+');
            // The sign is already written, so only the size is padded: 4 with two 0 placeholders
            // gives "04".
            const QString digits = QString::number(std::abs(exponent));
            out += QString(std::max<qsizetype>(0, s.exponentDigits - digits.size()), QLatin1Char('0')) + digits;
            break;
        }
        case Section::Digit:
            if (afterPoint) {
                if (fracSeen < fracDigits.size())
                    out += fracDigits.at(fracSeen);
                ++fracSeen;
            } else if (!positional) {
                // With no literal inside, the first integer placeholder writes the whole integer
                // part and the others write nothing.
                if (intSeen == 0)
                    out += grouped;
                ++intSeen;
            } else {
                // Placeholder intSeen of intCount takes the digit at the same distance from the
                // right; the first one also takes the digits beyond the placeholders.
                const qsizetype fromRight = intCount - 1 - intSeen;
                // With "00/00/00", 1234567 has at = 1 for the first placeholder, which writes
                // "12", and ends as "123/45/67". Where the number has no digit for a placeholder,
                // at is negative and nothing is written for it.
                const qsizetype at = intDigits.size() - 1 - fromRight;
                if (intSeen == 0 && at >= 0)
                    out += intDigits.left(at + 1);
                else if (at >= 0)
                    out += intDigits.at(at);
                ++intSeen;
            }
            break;
        }
    }
    return out;
}

} // namespace

QString Format(double number, const QString &pattern)
{
    if (pattern.isEmpty() || !std::isfinite(number))
        return Str(number);
    const QStringList sections = splitSections(pattern);
    const bool negative = number < 0;
    const double magnitude = std::fabs(number);
    bool allZero = false;
    // The section is picked from the number as given, before rounding, so -0.001 takes a negative
    // section even where its digits come out as zeros.
    if (number == 0 && sections.size() >= 3)
        return formatSection(parseSection(sections.at(2)), 0.0, false, &allZero);
    if (negative && sections.size() >= 2)
        return formatSection(parseSection(sections.at(1)), magnitude, true, &allZero);
    const Section s = parseSection(sections.at(0));
    const QString text = formatSection(s, magnitude, negative, &allZero);
    // The minus is added only when the section has no sign of its own and some rounded digit is
    // not zero: -0.004 with "0.00" gives "0.00".
    return negative && !s.hasSign && !allZero ? QLatin1Char('-') + text : text;
}

bool IsNumeric(const QString &text)
{
    const QString s = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = s.size();
    // The bound is tested first, so the scan may ask about the position past the end. Only the
    // ASCII digits count.
    auto isDigit = [&](qsizetype at) { return at < n && s.at(at) >= QLatin1Char('0') && s.at(at) <= QLatin1Char('9'); };
    if (i < n && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-')))
        ++i;
    int digits = 0;
    while (isDigit(i)) {
        ++i;
        ++digits;
    }
    if (i < n && s.at(i) == QLatin1Char('.')) {
        ++i;
        while (isDigit(i)) {
            ++i;
            ++digits;
        }
    }
    // digits counts both sides of the point, so "5." and ".5" pass and "." fails.
    if (digits == 0)
        return false;
    if (i < n && (s.at(i) == QLatin1Char('e') || s.at(i) == QLatin1Char('E'))) {
        ++i;
        if (i < n && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-')))
            ++i;
        if (!isDigit(i))
            return false;
        while (isDigit(i))
            ++i;
    }
    // Whatever stopped the scan early, such as the second point of "1.2.3", fails here.
    return i == n;
}
