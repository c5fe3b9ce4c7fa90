/*
 * Pins down the string functions with small fixed inputs, mostly tables whose rows hold the
 * arguments and the expected answer. Positions and field numbers count from 1 with 0 for "not
 * found", while indexOfIgnoringCase and the UTF-8 offset pair work on QString's own indexes from
 * 0. Two tests go beyond fixed answers: one compares the case-blind search with QString's over
 * generated texts, the other measures how the time of a walk through fields grows. The tests share
 * no fixture or data, but NthField is also called in sequences, because a result must not depend
 * on what an earlier call saw.
 */
#include "platform/core/Strings.h"
#include "platform/testing/Growth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <thread>

namespace {

TEST(Strings, InStrIsOneBasedAndIgnoresCase)
{
    // One input serves both searches: ignoring is what InStr must return and exact what InStrExact
    // must return. In "Hello World" the find text "world" gives 7 and 0, and "World" gives 7 and
    // 7.
    struct Case { int start; const char *source, *find; int ignoring, exact; };
    const Case cases[] = {
        {1, "Hello World", "world", 7, 0},
        {1, "Hello World", "World", 7, 7},
        {1, "abc", "a", 1, 1},
        {1, "abc", "x", 0, 0},
        {1, "abc", "", 0, 0},
        {1, "", "a", 0, 0},
        {0, "abcabc", "ABC", 1, 0},   // a start below 1 searches from the first character
        {2, "abcabc", "abc", 4, 4},
        {4, "abcabc", "abc", 4, 4},
        {5, "abcabc", "abc", 0, 0},
        {7, "abcabc", "c", 0, 0},     // past the end
        {6, "abcabc", "C", 6, 0},
    };
    for (const Case &c : cases) {
        const QString s = QString::fromUtf8(c.source), f = QString::fromUtf8(c.find);
        EXPECT_EQ(InStr(c.start, s, f), c.ignoring) << c.source << " / " << c.find << " @" << c.start;
        EXPECT_EQ(InStrExact(c.start, s, f), c.exact) << c.source << " / " << c.find << " @" << c.start;
        // The overloads without a start begin at the first character, so they can be held only
        // against rows that start at 1.
        if (c.start == 1) {
            EXPECT_EQ(InStr(s, f), c.ignoring);
            EXPECT_EQ(InStrExact(s, f), c.exact);
        }
    }
    // Case is ignored outside ASCII too. "STRASSE " takes 8 characters, so the match is at 9.
    EXPECT_EQ(InStr(u"STRASSE \u00C4rger"_qs, u"\u00E4rger"_qs), 9);
}

// The fast case-blind search gives QString's own answer, for letters whose case class has more
// than two members (k, K and the Kelvin sign; s and the long s; the three sigmas) and for texts
// around the 8-unit blocks it scans in.
TEST(Strings, IndexOfIgnoringCaseAgreesWithQString)
{
    const QString kelvin(QChar(0x212A)), longS(QChar(0x17F));
    // The last two code points are a case pair outside the 16-bit range, four units together. The
    // loop below picks single units, so the texts also hold lone halves of surrogate pairs.
    const QString alphabet = QStringLiteral("akKsSzZ \u03c3\u03c2\u03a3\u00b5\u03bc\u00e9\u00c9") + kelvin + longS
        + QString::fromUtf16(u"\U00010400\U00010428");
    // The fourth needle has letters the alphabet lacks, so it can never match and the search has
    // to run to the end of the text.
    const QStringList needles = {QStringLiteral("k"), QStringLiteral("Ks"), QStringLiteral("SK"), QStringLiteral("zqxjv"),
                                 QStringLiteral("\u03a3\u03c3"), QStringLiteral("\u00b5"), QStringLiteral("\u00c9a"),
                                 QString::fromUtf16(u"\U00010400"), kelvin + QStringLiteral("s"), QStringLiteral("a a")};
    // The fixed seed makes every run build the same texts, so a failure can be repeated. The
    // arithmetic is unsigned and wraps at 32 bits by rule.
    quint32 seed = 7;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 400; ++round) {
        QString text;
        // Lengths run from 0 to 39: empty texts, texts shorter than one block, and several blocks
        // with a remainder.
        const int length = int(next() % 40);
        for (int i = 0; i < length; ++i)
            text += alphabet.at(int(next() % quint32(alphabet.size())));
        // A start of 3 or 9 can lie past the end of a short text, and text.size() leaves nothing
        // to search; both functions must agree there as well. The first mismatch ends the test,
        // since 400 texts, 10 needles and 4 starts make 16000 comparisons.
        for (const QString &needle : needles)
            for (qsizetype from : {qsizetype(0), qsizetype(3), qsizetype(9), text.size()})
                ASSERT_EQ(indexOfIgnoringCase(text, needle, from), text.indexOf(needle, from, Qt::CaseInsensitive))
                    << text.toStdString() << " / " << needle.toStdString() << " from " << from;
    }
    // An empty needle is found where the search starts, and a start past the end gives -1.
    EXPECT_EQ(indexOfIgnoringCase(QStringLiteral("abc"), QString(), 2), 2);
    EXPECT_EQ(indexOfIgnoringCase(QStringLiteral("abc"), QStringLiteral("c"), 5), -1);
}

TEST(Strings, InStrReverseFindsTheLastOccurrence)
{
    EXPECT_EQ(InStrReverse("a.b.C", "c"), 5);
    EXPECT_EQ(InStrReverse("a.b.c", "."), 4);
    // The third argument is the character to search back from: the point at 4 lies behind it, so
    // the one at 2 is found.
    EXPECT_EQ(InStrReverse("a.b.c", ".", 3), 2);
    EXPECT_EQ(InStrReverse("a.b.c", "x"), 0);
    EXPECT_EQ(InStrReverse("", "x"), 0);
}

TEST(Strings, MidLeftRightCountCharacters)
{
    const QString s = QStringLiteral("abcdef");
    EXPECT_EQ(Mid(s, 1, 2), "ab");
    EXPECT_EQ(Mid(s, 3), "cdef");
    EXPECT_EQ(Mid(s, 3, 100), "cdef");
    // A start of 0 counts as 1 and costs no length: two characters come back, not one.
    EXPECT_EQ(Mid(s, 0, 2), "ab");
    EXPECT_EQ(Mid(s, 6, 1), "f");
    EXPECT_EQ(Mid(s, 7, 1), "");
    EXPECT_EQ(Mid(s, 2, 0), "");
    EXPECT_EQ(Left(s, 2), "ab");
    EXPECT_EQ(Left(s, 0), "");
    EXPECT_EQ(Left(s, -1), "");
    EXPECT_EQ(Left(s, 10), s);
    EXPECT_EQ(Right(s, 2), "ef");
    EXPECT_EQ(Right(s, -3), "");
    EXPECT_EQ(Right(s, 10), s);
    EXPECT_EQ(Mid(u"\u00E9t\u00E9"_qs, 2, 1), "t");
    EXPECT_EQ(Len(u"\u00E9t\u00E9"_qs), 3);
    // LenB counts UTF-8 bytes, here 2 + 1 + 2, where Len counts 3 characters.
    EXPECT_EQ(LenB(u"\u00E9t\u00E9"_qs), 5);
}

TEST(Strings, Utf8OffsetsConvertBothWays)
{
    const QString s = u"a\u00E9\u20AC\U0001F600b"_qs; // 1 + 2 + 3 + 4 + 1 bytes; 1+1+1+2+1 units
    struct Case { qsizetype index; int bytes; };
    // Index 4 is left out because it falls between the two halves of the emoji's surrogate pair;
    // the rows step from 3 to 5 as the bytes go from 6 to 10.
    for (Case c : {Case{0, 0}, {1, 1}, {2, 3}, {3, 6}, {5, 10}, {6, 11}})
        EXPECT_EQ(Utf8OffsetOf(s, c.index), c.bytes) << c.index;
    for (Case c : {Case{0, 0}, {1, 1}, {2, 3}, {3, 6}, {5, 10}, {6, 11}})
        EXPECT_EQ(IndexOfUtf8Offset(s, c.bytes), c.index) << c.bytes;
    EXPECT_EQ(IndexOfUtf8Offset(s, 2), 2);   // inside "é": the next character
    EXPECT_EQ(IndexOfUtf8Offset(s, 99), 6);
    EXPECT_EQ(Utf8OffsetOf(s, 99), 11);
    // A surrogate half without its partner has no UTF-8 form of its own, so the expected length is
    // taken from toUtf8() itself and not written as a number.
    QString lone = QStringLiteral("xy");
    lone.insert(1, QChar(0xD800));
    EXPECT_EQ(LenB(lone), lone.toUtf8().size()); // offsets agree with the bytes written
}

TEST(Strings, FieldsInTurnStayRightWhenTheTextChanges)
{
    QString text = QStringLiteral("a,b,c,d");
    EXPECT_EQ(NthField(text, ",", 3), "c");
    // The rows run in order on the one text, so each starts from what the row before left:
    // "a,b,c,d", then "a;b,c,d", "a;b;c,d", "a;b;c,d,e" and last "a;b;c". Moving a row changes the
    // answers of those after it.
    struct Step {
        const char *what;
        std::function<void()> change;
        const char *sep;
        int n;
        const char *field;
    } steps[] = {
        {"the next field", [] {}, ",", 4, "d"},
        {"backwards", [] {}, ",", 2, "b"},
        {"a character changed in place", [&] { text[1] = QLatin1Char(';'); }, ",", 3, "d"},
        {"the same length, other separators", [&] { text = QStringLiteral("a;b;c,d"); }, ",", 2, "d"},
        {"appended to", [&] { text += QStringLiteral(",e"); }, ",", 3, "e"},
        {"cut short", [&] { text.chop(4); }, ",", 3, ""},
        {"another separator", [] {}, ";", 3, "c"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(NthField(text, step.sep, step.n), step.field);
    }

    // Text the string does not own can change under it.
    QChar raw[] = {u'x', u',', u'y', u',', u'z'};
    // fromRawData uses the array without copying it, so writing raw[2] changes the text while its
    // address and length stay the same. Neither of those can show that the text is still the one
    // seen before.
    const QString view = QString::fromRawData(raw, 5);
    EXPECT_EQ(NthField(view, ",", 2), "y");
    raw[2] = u'q';
    EXPECT_EQ(NthField(view, ",", 3), "z");
    EXPECT_EQ(NthField(view, ",", 2), "q");

    // Each thread keeps its own place.
    auto walk = [](QChar letter, QStringList *out) {
        // Both threads walk texts with the same length and the same separator places, so a field
        // taken from the other thread's text shows up as the wrong letter.
        const QString t = QStringList(200, QString(letter)).join(QLatin1Char('|'));
        for (int i = 1; i <= 200; ++i)
            *out << NthField(t, "|", i);
    };
    // Each thread fills a list of its own, and the lists are read after both joins, so they need
    // no lock.
    QStringList first, second;
    std::thread a(walk, QLatin1Char('a'), &first);
    std::thread b(walk, QLatin1Char('b'), &second);
    a.join();
    b.join();
    EXPECT_EQ(first, QStringList(200, "a"));
    EXPECT_EQ(second, QStringList(200, "b"));
}

TEST(Strings, EveryFieldInTurnIsLinear)
{
    auto every = [](int n) {
        QStringList fields;
        for (int i = 0; i < n; ++i)
            fields << QString::number(i);
        const QString text = fields.join(QLatin1Char('\t'));
        qsizetype total = 0;
        for (int i = 1; i <= n; ++i)
            total += NthField(text, "\t", i).size();
        // Shows that the timed walk returned the right amount of text, and puts every field it
        // fetched to use.
        EXPECT_EQ(total, fields.join(QString()).size());
    };
    // If each call counted from the first field, 4x the fields would cost about 16x the time; a
    // limit of 9 lies between that and 4 and leaves room for noise.
    EXPECT_LT(growthRatioBelow(9.0, every, 20000), 9.0) << "4x the fields should take about 4x the time";
}

TEST(Strings, FieldsAreOneBased)
{
    struct Case { const char *text, *sep; int n; const char *field; };
    // A number out of range gives empty text, just as an empty field does, so NthField alone
    // cannot tell the two apart. Empty text has one empty field, and an empty separator makes the
    // whole text field 1.
    const Case cases[] = {
        {"a,b,c", ",", 1, "a"},
        {"a,b,c", ",", 3, "c"},
        {"a,b,c", ",", 4, ""},
        {"a,b,c", ",", 0, ""},
        {"a,,c", ",", 2, ""},
        {"a,,c", ",", 3, "c"},
        {"a\tb", "\t", 2, "b"},
        {"one::two::three", "::", 2, "two"},
        {"aXbxc", "x", 2, "c"},     // separators compare exactly
        {"", ",", 1, ""},
        {"abc", "", 1, "abc"},
        {"abc", "", 2, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NthField(c.text, c.sep, c.n), QString::fromUtf8(c.field)) << c.text << " " << c.n;

    EXPECT_EQ(CountFields("a,b,c", ","), 3);
    // A separator at the end opens one more, empty field. Empty text and an empty separator both
    // count as 1, in step with NthField.
    EXPECT_EQ(CountFields("a,,", ","), 3);
    EXPECT_EQ(CountFields("abc", ","), 1);
    EXPECT_EQ(CountFields("", ","), 1);
    EXPECT_EQ(CountFields("abc", ""), 1);
    // Empty pieces are kept, so the list is as long as CountFields says. The parentheses keep the
    // commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(Split("a,,b", ","), (QStringList{"a", "", "b"}));
    EXPECT_EQ(Split("", ","), QStringList{""});
    EXPECT_EQ(Join({"a", "b"}, "\t"), "a\tb");
}

TEST(Strings, ReplaceIgnoresCaseUnlessExact)
{
    EXPECT_EQ(ReplaceAll("<N> and <n>", "<n>", "5"), "5 and 5");
    EXPECT_EQ(ReplaceAllExact("<N> and <n>", "<n>", "5"), "<N> and 5");
    EXPECT_EQ(ReplaceAll("aaaa", "aa", "b"), "bb");       // left to right, no overlap
    EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");     // replacement not searched again
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
    // Replace changes the first match and leaves the rest. Ignoring case that is the "A"; the
    // exact form passes over it and changes the last "a".
    EXPECT_EQ(Replace("xAx a", "a", "b"), "xbx a");
    EXPECT_EQ(ReplaceExact("xAx a", "a", "b"), "xAx b");
}

TEST(Strings, ReplaceLineEndingsMakesOneLineEnd)
{
    // CR LF is one line end, but LF CR is two, so "\n\r" turns into "\r\r". Without a second
    // argument the result uses CR.
    EXPECT_EQ(ReplaceLineEndings("a\r\nb\nc\rd\n\re"), "a\rb\rc\rd\r\re");
    EXPECT_EQ(ReplaceLineEndings("a\r\n\r\nb", "\n"), "a\n\nb");
    EXPECT_EQ(TextLineEnd, QString(QChar(13)));
    EXPECT_EQ(EndOfLine, QString(QChar(10))); // what leaves the application, on Linux
}

TEST(Strings, TrimRemovesBlanksTabsAndLineEnds)
{
    EXPECT_EQ(Trim(" \t\r\na b\n "), "a b");
    EXPECT_EQ(LTrim("  a  "), "a  ");
    EXPECT_EQ(RTrim("  a \r"), "  a");
    EXPECT_EQ(Trim(" \t "), "");
    // A no-break space stays, although QString::trimmed() would remove it.
    EXPECT_EQ(Trim(u"\u00A0a\u00A0"_qs), u"\u00A0a\u00A0"_qs);
}

TEST(Strings, Cases)
{
    EXPECT_EQ(Uppercase(u"abc \u00E9"_qs), u"ABC \u00C9"_qs);
    EXPECT_EQ(Lowercase("ABC"), "abc");
    // The rest of each word is lowered. A hyphen starts a new word, while an apostrophe or a
    // leading digit does not: "Don't" and "2nd" keep their small letters.
    EXPECT_EQ(Titlecase("the qUICK brown-fox don't 2nd"), "The Quick Brown-Fox Don't 2nd");
    EXPECT_TRUE(SameText(u"\u00C4rger"_qs, u"\u00E4RGER"_qs));
    EXPECT_FALSE(SameText("abc", "abd"));
}

TEST(Strings, AscAndChrAreCodePoints)
{
    EXPECT_EQ(Asc("A"), 65);
    EXPECT_EQ(Asc(""), 0);
    // The emoji takes two units in a QString, and Asc joins them into one code point.
    EXPECT_EQ(Asc(u"\U0001F600x"_qs), 0x1F600);
    EXPECT_EQ(Chr(13), "\r");
    EXPECT_EQ(Chr(0x1F600), u"\U0001F600"_qs);
    // Negative numbers and surrogate halves are not characters, so Chr gives empty text for them.
    EXPECT_EQ(Chr(-1), "");
    EXPECT_EQ(Chr(0xD800), "");
    EXPECT_EQ(Asc(Chr(0x20AC)), 0x20AC);
}

TEST(Strings, ValReadsTheLeadingNumber)
{
    struct Case { const char *text; double value; };
    // The longest start that forms a number counts and the rest is ignored. An exponent without
    // digits is dropped, so "3e" is 3 and "4e+" is 4; a second sign, or a blank after the sign,
    // leaves no number and gives 0.
    const Case cases[] = {
        {"-2x", -2}, {"1.5", 1.5}, {"abc", 0}, {"", 0}, {" 12", 12}, {"\t7", 7},
        {"300x", 300}, {"1..5", 1}, {"2-", 2}, {"--2", 0}, {"+3", 3}, {".5", 0.5},
        {"-.25", -0.25}, {".", 0}, {"-", 0}, {"1e3", 1000}, {"2E-2x", 0.02}, {"3e", 3},
        {"4e+", 4}, {"1,5", 1}, {"007", 7}, {"12 34", 12}, {"- 1", 0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(Val(c.text), c.value) << '"' << c.text << '"';
}

TEST(Strings, StrPrintsIntegersWithoutFraction)
{
    struct Case { double value; const char *text; };
    // Minus zero loses its sign here, unlike in DoubleToText below.
    const Case cases[] = {
        {3.0, "3"}, {-2.0, "-2"}, {0.0, "0"}, {-0.0, "0"}, {1.5, "1.5"}, {0.1, "0.1"},
        {1e6, "1000000"}, {123456789012.0, "123456789012"}, {-0.25, "-0.25"}, {1e-7, "1e-07"},
        {1e20, "1e+20"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Str(c.value), QString::fromLatin1(c.text)) << c.value;
    EXPECT_EQ(Str(42), "42");
    EXPECT_EQ(Str(qint64(-9000000000LL)), "-9000000000");
    // Compared with EXPECT_EQ, not EXPECT_DOUBLE_EQ, so the text must carry enough digits to give
    // back the very same double.
    for (double v : {0.1, 1.0 / 3, 12.345678901234567, -2.5e-300, 7.0 / 9 * 1e14})
        EXPECT_EQ(Val(Str(v)), v) << Str(v).toStdString();
}

TEST(Strings, DoubleToTextReadsBackExactly)
{
    const double values[] = {0.0, -0.0, 1.0, 0.1, 1.0 / 3, -2.5e-300, 1e300, 4.9e-324,
                             std::numeric_limits<double>::max(), 12.25,
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (double v : values) {
        bool ok = false;
        const double back = TextToDouble(DoubleToText(v), &ok);
        EXPECT_TRUE(ok) << DoubleToText(v).toStdString();
        EXPECT_EQ(back, v) << DoubleToText(v).toStdString();
        // 0.0 and -0.0 compare equal, so the sign has to be checked apart.
        EXPECT_EQ(std::signbit(back), std::signbit(v));
    }
    bool ok = true;
    // NaN equals nothing, itself included, so it cannot go through the loop above.
    EXPECT_TRUE(std::isnan(TextToDouble(DoubleToText(std::nan("")), &ok)));
    EXPECT_TRUE(ok);
    EXPECT_EQ(DoubleToText(12.25), "12.25");
    EXPECT_EQ(TextToDouble(" 1.5 "), 1.5);
    // Unlike Val, TextToDouble takes the whole text or nothing: "1.5x" is an error with result 0.
    // Blanks around the number are allowed.
    for (const char *bad : {"", "1.5x", "abc", "1,5", "--1"}) {
        // Set to true before each text, so that the call itself must clear it.
        ok = true;
        EXPECT_EQ(TextToDouble(bad, &ok), 0) << bad;
        EXPECT_FALSE(ok) << bad;
    }
}

} // namespace
