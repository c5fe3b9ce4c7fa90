/*
 * Provides the text functions behind searching, replacing, field splitting, trimming, case changes
 * and number conversion. The InStr family and Mid count positions from 1 in QString units, with 0
 * as "not found", while indexOfIgnoringCase and the UTF-8 offset functions count from 0.
 * Case-insensitive forward searches and replacements all pass through indexOfIgnoringCase, which
 * looks for candidates by their first character and compares the rest only there. RegEx relies on
 * the UTF-8 functions here to turn its byte offsets into string positions and back. Two caches,
 * the fold classes and the last field found, belong to each thread, so they need no lock.
 */
#include "platform/core/Strings.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The code units that fold to the same character as c (c among them), at most four of them;
// count 0 when there are more, or when c is a surrogate. The last few are kept: a search asks for
// the same first character again and again.
struct FoldClass {
    char16_t of = 0;
    int count = -1; // -1: not worked out
    std::array<char16_t, 4> units{};
};

FoldClass foldClassOf(char16_t c)
{
    // Eight classes, replaced in turn from the oldest. An entry with count 0 is kept too, so a
    // character that has no usable class does not pay for the scan below again.
    thread_local std::array<FoldClass, 8> kept;
    thread_local size_t nextKept = 0;
    for (const FoldClass &k : kept)
        if (k.count >= 0 && k.of == c)
            return k;
    FoldClass found;
    found.of = c;
    found.count = 0;
    // Half of a surrogate pair has no case of its own; count stays 0 and the caller takes the
    // general search.
    if (!QChar::isSurrogate(c)) {
        const char32_t folded = QChar::toCaseFolded(char32_t(c));
        // Folding goes one way only, so finding all the units that share a fold means trying the
        // whole 16-bit range. For "k" this gives three: "K", "k" and the Kelvin sign U+212A.
        for (char32_t u = 0; u <= 0xFFFF; ++u) {
            if (QChar::isSurrogate(u) || QChar::toCaseFolded(u) != folded)
                continue;
            // A fifth unit does not fit. Count 0 then says "no class", since a partial list would
            // make the search pass over real matches.
            if (found.count == int(found.units.size())) {
                found.count = 0;
                break;
            }
            found.units[size_t(found.count++)] = char16_t(u);
        }
    }
    kept[nextKept] = found;
    nextKept = (nextKept + 1) % kept.size();
    return found;
}

// The first position in [i, end) whose code unit is one of the class's, or -1.
qsizetype nextCandidate(const char16_t *text, qsizetype i, qsizetype end, const FoldClass &cls)
{
#if defined(__SSE2__)
    // At least one unit is needed, because wanted[0] is read whatever the count;
    // indexOfIgnoringCase turns away a class with count 0 before it calls.
    __m128i wanted[4];
    for (int k = 0; k < cls.count; ++k)
        wanted[k] = _mm_set1_epi16(short(cls.units[size_t(k)]));
    for (; i + 8 <= end; i += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + i));
        __m128i hit = _mm_cmpeq_epi16(chunk, wanted[0]);
        for (int k = 1; k < cls.count; ++k)
            hit = _mm_or_si128(hit, _mm_cmpeq_epi16(chunk, wanted[k]));
        // The mask has two bits for each 16-bit unit, so the lowest set bit is halved to get the
        // unit: a hit in unit 3 sets bits 6 and 7, and 6 >> 1 is 3.
        const int mask = _mm_movemask_epi8(hit);
        if (mask != 0)
            return i + (__builtin_ctz(unsigned(mask)) >> 1);
    }
#endif
    // Takes the last units, fewer than eight, or the whole range where SSE2 is not available.
    for (; i < end; ++i)
        for (int k = 0; k < cls.count; ++k)
            if (text[i] == cls.units[size_t(k)])
                return i;
    return -1;
}

int inStr(int start, const QString &source, const QString &find, Qt::CaseSensitivity cs)
{
    if (find.isEmpty())
        return 0;
    // A start below 1 counts as 1; start 3 becomes index 2.
    const qsizetype from = start < 1 ? 0 : qsizetype(start) - 1;
    if (from >= source.size())
        return 0;
    // Both searches give -1 for a miss, so adding 1 makes it 0 and turns a found index into a
    // 1-based position.
    if (cs == Qt::CaseInsensitive)
        return int(indexOfIgnoringCase(source, find, from)) + 1;
    return int(source.indexOf(find, from, cs)) + 1;
}

QString replace(const QString &source, const QString &find, const QString &replacement,
                Qt::CaseSensitivity cs, bool all)
{
    // An empty find would match at the same place forever, as from would not move on.
    if (find.isEmpty())
        return source;
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = cs == Qt::CaseInsensitive ? indexOfIgnoringCase(source, find, from)
                                                       : source.indexOf(find, from, cs);
        if (at < 0)
            break;
        out += QStringView(source).mid(from, at - from);
        out += replacement;
        // The search goes on in the source after the match, so inserted text is never searched:
        // replacing every "a" in "aa" by "aa" gives "aaaa" and ends.
        from = at + find.size();
        if (!all)
            break;
    }
    out += QStringView(source).mid(from);
    return out;
}

bool isTrimmed(QChar c)
{
    // Only these four are trimmed; other Unicode spaces, such as the no-break space, stay.
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool isWordChar(QChar c)
{
    // Both apostrophes belong to the word, so Titlecase makes "Don't" and not "Don'T".
    return c.isLetterOrNumber() || c == u'\'' || c == QChar(0x2019);
}

// Bytes the character at i takes in UTF-8, moving i past it. A lone surrogate is written as "?".
int utf8Step(const QString &text, qsizetype &i)
{
    // The caller makes sure that i is inside the text. "A" takes 1 byte, "é" 2, "€" 3, and a
    // surrogate pair 4 while i moves by two units.
    const char16_t c = text.at(i++).unicode();
    if (c < 0x80)
        return 1;
    if (c < 0x800)
        return 2;
    if (QChar::isSurrogate(c)) {
        if (QChar::isHighSurrogate(c) && i < text.size() && QChar::isLowSurrogate(text.at(i).unicode())) {
            ++i;
            return 4;
        }
        return 1;
    }
    return 3;
}

} // namespace

int InStr(const QString &source, const QString &find) { return inStr(1, source, find, Qt::CaseInsensitive); }
int InStr(int start, const QString &source, const QString &find) { return inStr(start, source, find, Qt::CaseInsensitive); }
int InStrExact(const QString &source, const QString &find) { return inStr(1, source, find, Qt::CaseSensitive); }
int InStrExact(int start, const QString &source, const QString &find) { return inStr(start, source, find, Qt::CaseSensitive); }

qsizetype indexOfIgnoringCase(QStringView source, QStringView find, qsizetype from)
{
    // A negative from counts back from the end: -1 in a text of five units starts at index 4.
    if (from < 0)
        from = std::max<qsizetype>(0, from + source.size());
    // An empty find matches at from itself, up to and including the end of the text.
    if (find.isEmpty() || from > source.size())
        return find.isEmpty() && from <= source.size() ? from : -1;
    const FoldClass cls = foldClassOf(find.front().unicode());
    if (cls.count == 0)
        return source.indexOf(find, from, Qt::CaseInsensitive);
    const char16_t *text = source.utf16();
    // One past the last index where find still fits: 5 units searched for 2 give 4, so starts 0 to
    // 3 are tried. With a find longer than the source this is 0 or less, and the loop does not
    // run.
    const qsizetype end = source.size() - find.size() + 1;
    const QStringView rest = find.mid(1);
    for (qsizetype i = from; i < end; ++i) {
        i = nextCandidate(text, i, end, cls);
        if (i < 0)
            return -1;
        // The first unit is already known to match by its fold class, so only the rest is
        // compared.
        if (rest.isEmpty() || source.mid(i + 1, rest.size()).compare(rest, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int InStrReverse(const QString &source, const QString &find, int start)
{
    if (find.isEmpty() || source.isEmpty())
        return 0;
    // start is the last position where a match may begin, not where it must end: "bc" in "abcabc"
    // from start 2 is found at 2. Below 1 means from the end.
    const qsizetype from = start < 1 ? source.size() - 1 : qMin(qsizetype(start) - 1, source.size() - 1);
    return int(source.lastIndexOf(find, from, Qt::CaseInsensitive)) + 1;
}

bool SameText(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

int Len(const QString &s) { return int(s.size()); }

int LenB(const QString &s) { return Utf8OffsetOf(s, s.size()); }

int Utf8OffsetOf(const QString &text, qsizetype index)
{
    // An index between the halves of a surrogate pair counts the whole pair, 4 bytes, since
    // utf8Step passes both units at once.
    index = qBound<qsizetype>(0, index, text.size());
    int bytes = 0;
    for (qsizetype i = 0; i < index;)
        bytes += utf8Step(text, i);
    return bytes;
}

// Walks forward until the bytes passed reach byteOffset. An offset inside a character gives the
// next one (1 in "é" gives index 1), one past the end gives the text's size, and a negative one
// gives 0.
qsizetype IndexOfUtf8Offset(const QString &text, int byteOffset)
{
    int bytes = 0;
    qsizetype i = 0;
    while (i < text.size() && bytes < byteOffset)
        bytes += utf8Step(text, i);
    return i;
}

QString Mid(const QString &s, int start, int length)
{
    // A negative length means the rest of the text. Mid("abcdef", 3, 2) starts at index 2 and
    // gives "cd".
    const qsizetype from = start < 1 ? 0 : qsizetype(start) - 1;
    if (from >= s.size() || length == 0)
        return QString();
    return s.mid(from, length < 0 ? -1 : length);
}

QString Left(const QString &s, int count) { return count <= 0 ? QString() : s.left(count); }
QString Right(const QString &s, int count) { return count <= 0 ? QString() : s.right(count); }

QStringList Split(const QString &s, const QString &separator)
{
    // Without this, QString::split would cut at every character; here an empty separator leaves
    // the text as one field.
    if (separator.isEmpty())
        return {s};
    return s.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

QString Join(const QStringList &fields, const QString &separator) { return fields.join(separator); }

int CountFields(const QString &s, const QString &separator)
{
    if (separator.isEmpty())
        return 1;
    return int(s.count(separator, Qt::CaseSensitive)) + 1;
}

namespace {

// Where the last NthField of this thread found its field, so that asking for the fields of one
// text in turn costs one pass over it, not one pass per field. The text is held (shared, not
// copied): while it is, any change to the caller's string moves that string to new memory, so a
// string at the same address with the same length holds the same characters.
struct FieldCursor {
    QString text;
    QString separator;
    // The number of the field that begins at from, counted from 1; 0 while nothing has been kept.
    int field = 0;
    qsizetype from = 0;
};

thread_local FieldCursor lastField;

} // namespace

QString NthField(const QString &s, const QString &separator, int n)
{
    if (n < 1)
        return QString();
    if (separator.isEmpty())
        return n == 1 ? s : QString();
    int field = 1;
    qsizetype from = 0;
    FieldCursor &cursor = lastField;
    // Text backed by memory the string does not own (fromRawData) can change under it: not held.
    const bool ownsItsText = s.data_ptr().isMutable();
    // The walk goes forward only, so the cursor helps for the same field or a later one; an
    // earlier field starts again from the beginning. In "a,b,c", field 2 leaves from at 2, and
    // field 3 then needs just the comma at index 3.
    if (ownsItsText && cursor.field > 1 && cursor.field <= n && cursor.text.constData() == s.constData()
        && cursor.text.size() == s.size() && cursor.separator == separator) {
        field = cursor.field;
        from = cursor.from;
    }
    for (; field < n; ++field) {
        const qsizetype at = s.indexOf(separator, from, Qt::CaseSensitive);
        if (at < 0)
            return QString();
        from = at + separator.size();
    }
    // Reached only when field n exists. Field 1 is not kept, as its start is always 0. The held
    // text stays in memory until a later call replaces it or the thread ends.
    if (n > 1 && ownsItsText) {
        cursor.text = s;
        cursor.separator = separator;
        cursor.field = n;
        cursor.from = from;
    }
    // The last field has no separator after it and runs to the end; it is empty when the text ends
    // with the separator.
    const qsizetype end = s.indexOf(separator, from, Qt::CaseSensitive);
    return s.mid(from, end < 0 ? -1 : end - from);
}

QString ReplaceAll(const QString &source, const QString &find, const QString &replacement)
{
    return replace(source, find, replacement, Qt::CaseInsensitive, true);
}
QString ReplaceAllExact(const QString &source, const QString &find, const QString &replacement)
{
    return replace(source, find, replacement, Qt::CaseSensitive, true);
}
QString Replace(const QString &source, const QString &find, const QString &replacement)
{
    return replace(source, find, replacement, Qt::CaseInsensitive, false);
}
QString ReplaceExact(const QString &source, const QString &find, const QString &replacement)
{
    return replace(source, find, replacement, Qt::CaseSensitive, false);
}

QString ReplaceLineEndings(const QString &source, const QString &lineEnd)
{
    QString out;
    out.reserve(source.size());
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source.at(i);
        if (c == u'\r') {
            // CR LF is one line end, so its LF is passed over here; otherwise it would be written
            // as a second one.
            if (i + 1 < source.size() && source.at(i + 1) == u'\n')
                ++i;
            out += lineEnd;
        } else if (c == u'\n') {
            out += lineEnd;
        } else {
            out += c;
        }
    }
    return out;
}

QString LTrim(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && isTrimmed(s.at(i)))
        ++i;
    return s.mid(i);
}

QString RTrim(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && isTrimmed(s.at(n - 1)))
        --n;
    return s.left(n);
}

QString Trim(const QString &s) { return LTrim(RTrim(s)); }

QString Uppercase(const QString &s) { return s.toUpper(); }
QString Lowercase(const QString &s) { return s.toLower(); }

QString Titlecase(const QString &s)
{
    QString out;
    out.reserve(s.size());
    bool wordStart = true;
    for (QChar c : s) {
        if (isWordChar(c)) {
            // Converted as a string because the result may be longer than one character: "ß"
            // becomes "SS".
            out += wordStart ? QString(c).toUpper() : QString(c).toLower();
            wordStart = false;
        } else {
            out += c;
            wordStart = true;
        }
    }
    return out;
}

int Asc(const QString &s)
{
    if (s.isEmpty())
        return 0;
    const char16_t c = s.at(0).unicode();
    // A surrogate pair gives the one code point it stands for; a lone surrogate gives its own
    // value.
    if (QChar::isHighSurrogate(c) && s.size() > 1 && QChar::isLowSurrogate(s.at(1).unicode()))
        return int(QChar::surrogateToUcs4(c, s.at(1).unicode()));
    return c;
}

QString Chr(int codePoint)
{
    // Surrogate values are not characters by themselves, so they give an empty string like numbers
    // out of range. Code points above 0xFFFF come back as two QString units.
    if (codePoint < 0 || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return QString();
    const char32_t cp = char32_t(codePoint);
    return QString::fromUcs4(&cp, 1);
}

QString DoubleToText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    char buffer[64];
    // Without a format, to_chars writes the shortest text that reads back as the same double, and
    // takes the exponent form when it is shorter: 100000 becomes "1e+05". Str avoids that form for
    // ordinary sizes.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QString Str(double value)
{
    // Negative zero equals 0 too, so it loses its sign here; DoubleToText keeps it as "-0".
    if (value == 0)
        return QStringLiteral("0");
    // Whole numbers below 1e15 are exact in a double and fit a qint64, so the cast loses nothing.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    if (std::isfinite(value)) {
        // Shortest round-trip digits, in exponent form only for very large or very small values.
        char buffer[64];
        // 0.00001 is still written out in full, while 0.000001 becomes "1e-06" and 1e15 becomes
        // "1e+15".
        const double magnitude = std::fabs(value);
        const auto format = (magnitude >= 1e-5 && magnitude < 1e15) ? std::chars_format::fixed
                                                                     : std::chars_format::scientific;
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
        return QString::fromLatin1(buffer, result.ptr - buffer);
    }
    return DoubleToText(value);
}

double TextToDouble(const QString &text, bool *ok)
{
    // A character outside Latin-1 becomes "?", which no number contains, so such text is refused
    // below.
    const QByteArray bytes = Trim(text).toLatin1();
    // Set first, so that every early return reports failure; only a complete number sets it to
    // true.
    if (ok)
        *ok = false;
    if (bytes.isEmpty())
        return 0;
    const QByteArray upper = bytes.toUpper();
    double value = 0;
    if (upper == "NAN" || upper == "-NAN" || upper == "+NAN") {
        value = upper.startsWith('-') ? -std::nan("") : std::nan("");
    } else if (upper == "INF" || upper == "+INF") {
        value = HUGE_VAL;
    } else if (upper == "-INF") {
        value = -HUGE_VAL;
    } else {
        // from_chars takes no leading "+", so it is skipped. It always reads "." as the decimal
        // point, whatever the locale.
        const char *begin = bytes.constData();
        if (*begin == '+')
            ++begin;
        const char *end = bytes.constData() + bytes.size();
        const auto result = std::from_chars(begin, end, value);
        // The whole text must be used: "12abc" fails, where Val would give 12. A number too large
        // for a double fails as well.
        if (result.ec != std::errc() || result.ptr != end)
            return 0;
    }
    if (ok)
        *ok = true;
    return value;
}

double Val(const QString &s)
{
    // Reads the longest number at the start and ignores what follows: " -12.5e3abc" gives -12500.
    // The accepted characters are gathered in number and converted once at the end.
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && (s.at(i) == u' ' || s.at(i) == u'\t'))
        ++i;
    std::string number;
    if (i < n && (s.at(i) == u'-' || s.at(i) == u'+')) {
        if (s.at(i) == u'-')
            number += '-';
        ++i;
    }
    // ASCII digits only, so the casts to char below lose nothing.
    auto isDigit = [&](qsizetype k) { return k < n && s.at(k) >= u'0' && s.at(k) <= u'9'; };
    bool digits = false;
    while (isDigit(i)) {
        number += char(s.at(i++).unicode());
        digits = true;
    }
    if (i < n && s.at(i) == u'.' ) {
        std::string fraction = ".";
        qsizetype k = i + 1;
        while (isDigit(k))
            fraction += char(s.at(k++).unicode());
        // A point needs a digit on at least one side: "5." and ".5" are numbers, "." alone is not.
        if (fraction.size() > 1 || digits) {
            number += fraction;
            digits = digits || fraction.size() > 1;
            i = k;
        }
    }
    if (!digits)
        return 0;
    if (i < n && (s.at(i) == u'e' || s.at(i) == u'E')) {
        qsizetype k = i + 1;
        std::string exponent = "e";
        if (k < n && (s.at(k) == u'-' || s.at(k) == u'+'))
            exponent += char(s.at(k++).unicode());
        // The exponent counts only if a digit follows, so "2em" gives 2.
        if (isDigit(k)) {
            while (isDigit(k))
                exponent += char(s.at(k++).unicode());
            number += exponent;
        }
    }
    // from_chars leaves value alone when the number is out of range, so the 0 set here is then the
    // result.
    double value = 0;
    std::from_chars(number.data(), number.data() + number.size(), value);
    return value;
}
