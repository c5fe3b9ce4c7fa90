#include "platform/core/TextEncoding.h"

#include <gtest/gtest.h>

namespace {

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
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(Encodings::MacRoman.encode(text), all);
}

TEST(TextEncoding, MissingCharactersBecomeQuestionMarks)
{
    EXPECT_EQ(Encodings::MacRoman.encode(u"a\u0416b\U0001F600"_qs), "a?b?");
    EXPECT_EQ(Encodings::Latin1.encode(u"\u20AC"_qs), "?");
    EXPECT_EQ(Encodings::ASCII.encode(u"\u00E9"_qs), "?");
    EXPECT_EQ(ConvertEncoding(u"\u201Cx\u201D \u0416"_qs, Encodings::MacRoman), u"\u201Cx\u201D ?"_qs);
}

TEST(TextEncoding, InvalidUtf8BecomesReplacementCharacters)
{
    const QString text = Encodings::UTF8.decode(bytes({'a', 0xFF, 'b', 0xC3, 0xE2, 0x82}));
    EXPECT_TRUE(text.startsWith(u"a\uFFFDb"_qs)) << text.toStdString();
    EXPECT_FALSE(text.contains(QChar(0xC3)));
    EXPECT_TRUE(text.endsWith(QChar(QChar::ReplacementCharacter)));
    EXPECT_EQ(Encodings::ASCII.decode(bytes({'a', 0xE9})), u"a\uFFFD"_qs);
    // A sequence cut off by the end of the bytes is not silently dropped.
    const QString cut = Encodings::UTF8.decode(bytes({'a', 0xE2, 0x82}));
    EXPECT_TRUE(cut.size() > 1 && cut.startsWith(u'a') && cut.endsWith(QChar(QChar::ReplacementCharacter)));
    EXPECT_EQ(Encodings::UTF8.decode(bytes({0xEF, 0xBB, 0xBF, 'x'})), "x");
    EXPECT_EQ(Encodings::UTF8.encode(u"\u00E9"_qs), bytes({0xC3, 0xA9}));
}

TEST(TextEncoding, Utf16WithByteOrderMark)
{
    const QString text = u"A\u00E9\U0001F600"_qs;
    const QByteArray written = Encodings::UTF16.encode(text);
    EXPECT_EQ(written.left(2), bytes({0xFF, 0xFE})); // host order on x86-64
    EXPECT_EQ(written.size(), 2 + 2 * text.size());
    EXPECT_EQ(Encodings::UTF16.decode(written), text);
    // A big-endian file with its mark reads right too.
    EXPECT_EQ(Encodings::UTF16.decode(bytes({0xFE, 0xFF, 0x00, 0x41, 0x00, 0xE9})), u"A\u00E9"_qs);
    EXPECT_EQ(Encodings::UTF16BE.encode("A"), bytes({0x00, 0x41}));
    EXPECT_EQ(Encodings::UTF16LE.encode("A"), bytes({0x41, 0x00}));
    EXPECT_EQ(Encodings::UTF16BE.decode(bytes({0x00, 0x41, 0x20, 0xAC})), u"A\u20AC"_qs);
    EXPECT_EQ(Encodings::UTF32.decode(Encodings::UTF32.encode(text)), text);
    EXPECT_FALSE(Encodings::UTF16LE.decode(bytes({0x41, 0x00, 0x42})).isEmpty()); // odd byte, no crash
}

TEST(TextEncoding, Names)
{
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
