/*
 * Checks the character state of the RTF reader on its own, without running the parser. It covers
 * the defaults of a fresh state, what a plain reset clears, how encoding words select a text
 * encoding number, and how single bytes and Unicode numbers become characters. The table-driven
 * tests build a new RtfState for each row, so no row depends on the one before it.
 */
#include "RtfTestSupport.h"

using namespace rtftest;

TEST(RtfState, DefaultsPlainAndClone)
{
    RtfState s;
    EXPECT_EQ(s.font, u"System");
    EXPECT_EQ(s.textsize, 12);
    EXPECT_EQ(s.foregroundcolor, Color(0, 0, 0));
    EXPECT_EQ(s.alignment, 1);
    EXPECT_EQ(s.encoding, 0);
    EXPECT_EQ(s.unicodeskip, 1);
    EXPECT_FALSE(s.bold || s.italic || s.underline || s.outline || s.shadow || s.capitals
                 || s.smallcapitals);

    s.bold = s.italic = true;
    s.textsize = 18;
    s.foregroundcolor = Color(255, 0, 0);
    s.alignment = 2;
    s.expanded = 2;
    // The clone is reset instead of s, so one step shows which values SetPlain clears (bold,
    // italic, expanded), which it keeps (size, colour, alignment), and that the two states are
    // separate.
    RtfState copy = s.Clone();
    copy.SetPlain();
    EXPECT_FALSE(copy.bold || copy.italic);
    EXPECT_EQ(copy.expanded, 0);
    EXPECT_EQ(copy.textsize, 18);
    EXPECT_EQ(copy.foregroundcolor, Color(255, 0, 0));
    EXPECT_EQ(copy.alignment, 2);
    EXPECT_TRUE(s.bold); // the original is untouched
}

TEST(RtfState, EncodingWords)
{
    struct Case {
        const char *word;
        int value;
        int start;
        int expected;
    } cases[] = {
        {"mac", 0, 0x0500, 0},
        {"ansi", 0, 0, 0x0500},
        {"PC", 0, 0, 0x0400},  // DOS 437
        {"pca", 0, 0, 0x0410}, // DOS 850
        {"deflang", 1033, 7, 7},
        {"ansicp", 1251, 0, 0x0502},
        {"ansicpg", 1251, 0, 0x0502},
        {"ansicpg", 1252, 0, 0x0500},
        {"ansicpg", 860, 0, 0x0415},
        {"ansicpg", 932, 0, 0x0420},
        {"ansicpg", 950, 0, 0x0423},
        {"ansicpg", 1361, 0, 0x0510},
        {"ansicpg", 437, 0, 0x0400},
        {"ansicpg", 850, 0, 0x0410},
        {"ansicpg", 10001, 0, 0x0420}, // Mac Japanese, read as Shift JIS
        {"ansicpg", 12345, 7, 7},
        {"fcharset", 0, 7, 0x0500},
        {"fcharset", 77, 7, 0},
        {"fcharset", 128, 7, 0x0420},
        {"fcharset", 78, 7, 0x0420},
        {"fcharset", 134, 7, 0x0421},
        {"fcharset", 136, 7, 0x0A03},
        {"fcharset", 204, 7, 0x0502},
        {"fcharset", 238, 7, 0x0501},
        {"fcharset", 2, 7, 7},   // symbol
        {"fcharset", 1, 7, 7},   // default
        {"fcharset", -1, 7, 7},  // a font that named none
        {"unknown", 1, 7, 7},
    };
    for (const auto &c : cases) {
        RtfState s;
        // The start value differs from the expected one wherever a word must change the encoding.
        // A word that has no effect therefore shows up as its start value: "mac" must go from
        // 0x0500 to 0, while "ansicpg" 12345 must leave the 7 alone.
        s.encoding = c.start;
        s.SetEncoding(QString::fromLatin1(c.word), c.value);
        EXPECT_EQ(s.encoding, c.expected) << c.word << " " << c.value;
    }
}

TEST(RtfState, DecodingBytesAndUnicode)
{
    struct Case {
        int encoding;
        int byte;
        QString expected;
    } cases[] = {
        {0x0500, 233, QStringLiteral("é")},
        {0x0500, 0x80, QStringLiteral("€")},
        {0, 142, QStringLiteral("é")},       // Mac Roman
        {0x0502, 0xCF, QStringLiteral("П")},
        {0x0503, 0xE1, QStringLiteral("α")},
        {0x0415, 0x87, QStringLiteral("ç")}, // DOS 860
        {0x0400, 0xB0, QStringLiteral("░")}, // DOS 437
    };
    for (const auto &c : cases) {
        RtfState s;
        s.encoding = c.encoding;
        EXPECT_EQ(s.Decode(c.byte), c.expected) << c.encoding << " " << c.byte;
    }
    EXPECT_EQ(RtfState::DecodeUnicode(8212), u"\u2014");
    EXPECT_EQ(RtfState::DecodeUnicode(233), u"é");
    // RTF writes Unicode numbers as signed 16-bit values, so a negative one stands for itself plus
    // 65536: -4064 + 65536 = 61472, which is 0xF020.
    EXPECT_EQ(RtfState::DecodeUnicode(-4064), QString(QChar(0xF020)));
}
