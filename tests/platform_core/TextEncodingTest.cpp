/*
 * Checks the conversion between bytes and QString for single-byte sets, the Unicode forms and the
 * numbered code pages, mostly with rows run in both directions. What an encoding lacks is written
 * as "?", and bytes that form no character are read as U+FFFD, so bad input shows in the result.
 * Encodings compare as values: a lookup by name or by number must equal the constant for the same
 * set. TextDecoder is tested apart because it keeps state: decode() takes the pieces in order and
 * finish() gives out what is still waiting.
 */
#include "platform/core/TextEncoding.h"

#include <gtest/gtest.h>

namespace {

// Takes int because values from 0x80 up do not fit a signed char, and a braced list of char would
// refuse them as narrowing.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b += char(v);
    return b;
}

TEST(TextEncoding, SingleByteSetsBothWays)
{
    struct Case { TextEncoding encoding; QByteArray bytes; QString text; };
    // Byte 0x80 tells the sets apart: Ä in MacRoman, the control character U+0080 in Latin1 and
    // the euro sign in WindowsLatin1. Byte 0x81 has no printable character in WindowsLatin1 but
    // still maps to U+0081, so it survives the way back.
    const Case cases[] = {
        {Encodings::MacRoman, bytes({0x80, 0x8E, 0xA5, 0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xDB, 0xF0, 0xFF}),
         u"\u00C4\u00E9\u2022\u2013\u2014\u201C\u201D\u2018\u2019\u20AC\uF8FF\u02C7"_qs},
        {Encodings::Latin1, bytes({0x41, 0xE9, 0xFF, 0x80}), u"A\u00E9\u00FF\u0080"_qs},
        {Encodings::WindowsLatin1, bytes({0x80, 0x93, 0x94, 0x97, 0xE9, 0x81}), u"\u20AC\u201C\u201D\u2014\u00E9\u0081"_qs},
        {Encodings::ASCII, bytes({0x41, 0x0D, 0x7E}), u"A\r~"_qs},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.encoding.decode(c.bytes), c.text) << c.encoding.name().toStdString();
        EXPECT_EQ(c.encoding.encode(c.text), c.bytes) << c.encoding.name().toStdString();
    }
}

TEST(TextEncoding, MacRomanCoversEveryByte)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString text = Encodings::MacRoman.decode(all);
    // 256 units mean one for each byte. Encoding them back to the same bytes then shows that no
    // two bytes share a character, as one of the two would come back changed.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(Encodings::MacRoman.encode(text), all);
}

TEST(TextEncoding, MissingCharactersBecomeQuestionMarks)
{
    // The emoji is two units in the QString but one character, so it gives a single "?".
    EXPECT_EQ(Encodings::MacRoman.encode(u"a\u0416b\U0001F600"_qs), "a?b?");
    EXPECT_EQ(Encodings::Latin1.encode(u"\u20AC"_qs), "?");
    EXPECT_EQ(Encodings::ASCII.encode(u"\u00E9"_qs), "?");
    // ConvertEncoding returns text, not bytes: it shows what would be left after a trip through
    // the encoding. The curly quotes exist in MacRoman and stay.
    EXPECT_EQ(ConvertEncoding(u"\u201Cx\u201D \u0416"_qs, Encodings::MacRoman), u"\u201Cx\u201D ?"_qs);
}

TEST(TextEncoding, InvalidUtf8BecomesReplacementCharacters)
{
    // After "b" comes a lead byte followed by another lead byte, and then a three-byte sequence
    // that lacks its last byte. The checks leave open how many replacement characters this makes.
    const QString text = Encodings::UTF8.decode(bytes({'a', 0xFF, 'b', 0xC3, 0xE2, 0x82}));
    EXPECT_TRUE(text.startsWith(u"a\uFFFDb"_qs)) << text.toStdString();
    // U+00C3 would appear if a stray byte were taken over as Latin-1.
    EXPECT_FALSE(text.contains(QChar(0xC3)));
    EXPECT_TRUE(text.endsWith(QChar(QChar::ReplacementCharacter)));
    EXPECT_EQ(Encodings::ASCII.decode(bytes({'a', 0xE9})), u"a\uFFFD"_qs);
    // A sequence cut off by the end of the bytes is not silently dropped.
    const QString cut = Encodings::UTF8.decode(bytes({'a', 0xE2, 0x82}));
    EXPECT_TRUE(cut.size() > 1 && cut.startsWith(u'a') && cut.endsWith(QChar(QChar::ReplacementCharacter)));
    // The three-byte mark at the start is dropped and does not become a character of the text.
    EXPECT_EQ(Encodings::UTF8.decode(bytes({0xEF, 0xBB, 0xBF, 'x'})), "x");
    EXPECT_EQ(Encodings::UTF8.encode(u"\u00E9"_qs), bytes({0xC3, 0xA9}));
}

TEST(TextEncoding, Utf16WithByteOrderMark)
{
    const QString text = u"A\u00E9\U0001F600"_qs;
    const QByteArray written = Encodings::UTF16.encode(text);
    EXPECT_EQ(written.left(2), bytes({0xFF, 0xFE})); // host order on x86-64
    // Two bytes for the mark and two for each unit: the text has 4 units, the emoji counting as 2,
    // so 10 bytes.
    EXPECT_EQ(written.size(), 2 + 2 * text.size());
    EXPECT_EQ(Encodings::UTF16.decode(written), text);
    // A big-endian file with its mark reads right too.
    EXPECT_EQ(Encodings::UTF16.decode(bytes({0xFE, 0xFF, 0x00, 0x41, 0x00, 0xE9})), u"A\u00E9"_qs);
    // The forms with a fixed byte order write no mark.
    EXPECT_EQ(Encodings::UTF16BE.encode("A"), bytes({0x00, 0x41}));
    EXPECT_EQ(Encodings::UTF16LE.encode("A"), bytes({0x41, 0x00}));
    EXPECT_EQ(Encodings::UTF16BE.decode(bytes({0x00, 0x41, 0x20, 0xAC})), u"A\u20AC"_qs);
    EXPECT_EQ(Encodings::UTF32.decode(Encodings::UTF32.encode(text)), text);
    EXPECT_FALSE(Encodings::UTF16LE.decode(bytes({0x41, 0x00, 0x42})).isEmpty()); // odd byte, no crash
}

TEST(TextEncoding, Names)
{
    // Names are found whatever their case and by several aliases, and name() gives one fixed
    // spelling. An unknown name gives an empty optional.
    EXPECT_EQ(TextEncoding::fromName("utf8"), Encodings::UTF8);
    EXPECT_EQ(TextEncoding::fromName("MacRoman"), Encodings::MacRoman);
    EXPECT_EQ(TextEncoding::fromName("MACINTOSH"), Encodings::MacRoman);
    EXPECT_EQ(TextEncoding::fromName("ISO-8859-1"), Encodings::Latin1);
    EXPECT_EQ(TextEncoding::fromName("CP1252"), Encodings::WindowsLatin1);
    EXPECT_FALSE(TextEncoding::fromName("klingon").has_value());
    EXPECT_EQ(Encodings::MacRoman.name(), "macintosh");
    EXPECT_EQ(Encodings::UTF8.name(), "UTF-8");
}

} // namespace

namespace {

// Unwraps the lookup for the tests. An unknown number is recorded as a failure and the test goes
// on with UTF-8, where value() would throw.
TextEncoding codePage(int number)
{
    const std::optional<TextEncoding> e = TextEncoding::fromCodePage(number);
    EXPECT_TRUE(e.has_value()) << number;
    return e.value_or(Encodings::UTF8);
}

TEST(TextEncodingCodePages, EveryCodePageBothWays)
{
    struct Case { int number; QByteArray bytes; QString text; };
    // Pages 850 and 858 differ at 0xD5, a dotless i in one and the euro sign in the other. In the
    // 932 row two bytes make one character and the next byte stands alone; in the 1361 row the
    // second byte is also the ASCII "a", so it must be read together with its lead byte.
    const Case cases[] = {
        {437, bytes({0x82, 0xB0, 0x41}), u"\u00E9\u2591A"_qs},
        {737, bytes({0x80}), u"\u0391"_qs},
        {775, bytes({0x80}), u"\u0106"_qs},
        {850, bytes({0x82, 0xD5}), u"\u00E9\u0131"_qs},
        {852, bytes({0x85}), u"\u016F"_qs},
        {855, bytes({0x80}), u"\u0452"_qs},
        {857, bytes({0x8D}), u"\u0131"_qs},
        {858, bytes({0xD5}), u"\u20AC"_qs},
        {860, bytes({0x84}), u"\u00E3"_qs},
        {861, bytes({0x8B}), u"\u00D0"_qs},
        {862, bytes({0x80}), u"\u05D0"_qs},
        {863, bytes({0x84}), u"\u00C2"_qs},
        {864, bytes({0x80}), u"\u00B0"_qs},
        {865, bytes({0x9B}), u"\u00F8"_qs},
        {866, bytes({0x80}), u"\u0410"_qs},
        {869, bytes({0xA4}), u"\u0391"_qs},
        {874, bytes({0xA1}), u"\u0E01"_qs},
        {932, bytes({0x82, 0xA0, 0x41}), u"\u3042A"_qs},
        {936, bytes({0xC4, 0xE3}), u"\u4F60"_qs},
        {949, bytes({0xB0, 0xA1}), u"\uAC00"_qs},
        {950, bytes({0xA4, 0xA4}), u"\u4E2D"_qs},
        {1250, bytes({0x8A}), u"\u0160"_qs},
        {1251, bytes({0xC0}), u"\u0410"_qs},
        {1252, bytes({0x80}), u"\u20AC"_qs},
        {1253, bytes({0xC1}), u"\u0391"_qs},
        {1254, bytes({0xD0}), u"\u011E"_qs},
        {1255, bytes({0xE0}), u"\u05D0"_qs},
        {1256, bytes({0xC7}), u"\u0627"_qs},
        {1257, bytes({0xC0}), u"\u0104"_qs},
        {1258, bytes({0xC3}), u"\u0102"_qs},
        {1361, bytes({0x88, 0x61}), u"\uAC00"_qs},
        {10000, bytes({0x8E}), u"\u00E9"_qs},
    };
    for (const Case &c : cases) {
        const TextEncoding e = codePage(c.number);
        EXPECT_EQ(e.codePage(), c.number);
        EXPECT_EQ(e.decode(c.bytes), c.text) << c.number;
        EXPECT_EQ(e.encode(c.text), c.bytes) << c.number;
        // The name must lead back to the same page, so no two pages here can share one.
        EXPECT_EQ(TextEncoding::fromName(e.name()), e) << c.number;
    }
    const TextEncoding big5 = TextEncoding::big5();
    EXPECT_EQ(big5.decode(bytes({0xA4, 0xA4, 0x41})), u"\u4E2DA"_qs);
    EXPECT_EQ(big5.encode(u"\u4E2D"_qs), bytes({0xA4, 0xA4}));
    EXPECT_EQ(big5.name(), "Big5");
    // Big5 has no number of its own and reports 0, a number that fromCodePage refuses; it cannot
    // be found again that way.
    EXPECT_EQ(big5.codePage(), 0);
}

TEST(TextEncodingCodePages, UnknownNumbersAndBadBytes)
{
    EXPECT_FALSE(TextEncoding::fromCodePage(1234).has_value());
    EXPECT_FALSE(TextEncoding::fromCodePage(0).has_value());
    EXPECT_FALSE(TextEncoding::fromName("cp9999").has_value());
    EXPECT_EQ(TextEncoding::fromName("Shift_JIS"), TextEncoding::fromCodePage(932));
    EXPECT_EQ(TextEncoding::fromName("windows-1251"), TextEncoding::fromCodePage(1251));
    // Blanks around a name are ignored.
    EXPECT_EQ(TextEncoding::fromName(" ibm850 "), TextEncoding::fromCodePage(850));
    EXPECT_EQ(TextEncoding::fromName("cp1252"), Encodings::WindowsLatin1);

    const TextEncoding sjis = codePage(932);
    // A byte no character starts with, and a lead byte cut off at the end.
    EXPECT_EQ(sjis.decode(bytes({0x41, 0xFF, 0x42})), u"A\uFFFDB"_qs);
    EXPECT_EQ(sjis.decode(bytes({0x41, 0x82})), u"A\uFFFD"_qs);
    // Characters the code page lacks become one "?" each, an astral one included.
    EXPECT_EQ(codePage(437).encode(u"a\u20AC\U0001F600b"_qs), QByteArray("a??b"));
    EXPECT_EQ(codePage(1251).encode(u"\u4E2D"_qs), QByteArray("?"));
}

TEST(TextEncodingCodePages, DecoderJoinsTheBytesOfACharacterSplitBetweenPieces)
{
    TextDecoder decoder(codePage(932));
    // The complete "A" comes out at once, while 0x82 is held until the next piece brings its
    // second byte.
    EXPECT_EQ(decoder.decode(bytes({0x41, 0x82})), "A");
    EXPECT_EQ(decoder.decode(bytes({0xA0})), u"\u3042"_qs);
    EXPECT_EQ(decoder.decode(bytes({0x82})), "");
    EXPECT_EQ(decoder.finish(), u"\uFFFD"_qs); // the lead byte never got its trail
    // finish() has also emptied the decoder, so it can start on new text and "B" is not joined to
    // the old lead byte.
    EXPECT_EQ(decoder.decode(bytes({0x42})), "B");
    EXPECT_EQ(decoder.finish(), "");

    TextDecoder utf8(Encodings::UTF8);
    const QByteArray e = u"\u00E9"_qs.toUtf8();
    EXPECT_EQ(utf8.decode(e.left(1)), "");
    EXPECT_EQ(utf8.decode(e.mid(1)), u"\u00E9"_qs);
    EXPECT_EQ(utf8.decode(e.left(1)), "");
    EXPECT_EQ(utf8.finish(), u"\uFFFD"_qs);

    // In a single-byte set each byte is complete, so nothing waits for finish().
    TextDecoder mac(Encodings::MacRoman);
    EXPECT_EQ(mac.decode(bytes({0x8E})), u"\u00E9"_qs);
    EXPECT_EQ(mac.finish(), "");
}

} // namespace
