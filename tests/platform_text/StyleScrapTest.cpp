/*
 * Checks the binary style scrap and the font numbers it relies on. The scrap carries styles and
 * start offsets but no characters, so reading needs the text beside it. Tests go from styled text
 * to bytes and back, compare the bytes with a layout written out by hand, and feed the reader
 * damaged data built by entry(). Font names pass through FontNumbers in both directions, which is
 * why a known family can come back in another spelling.
 */
#include "platform/text/FontNumbers.h"
#include "platform/text/StyleScrap.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// face packs the seven style flags into bits, so 2 | 4 is italic underlined and 127 sets them all.
StyleRun run(const QString &text, const QString &font, int size, quint8 face, Color colour)
{
    StyleRun r;
    r.Text = text;
    r.Font = font;
    r.Size = size;
    r.Bold = face & 1;
    r.Italic = face & 2;
    r.Underline = face & 4;
    r.Outline = face & 8;
    r.Shadow = face & 16;
    r.Condense = face & 32;
    r.Extend = face & 64;
    r.TextColor = colour;
    return r;
}

// One 20-byte entry: 4 for the start, 2 each for line height, ascent and font, 1 for the face, 1
// filler, 2 for the size and 6 for the colour. Height and ascent stay at 16 and 12 whatever the
// size.
QByteArray entry(quint32 start, quint16 font, quint8 face, quint16 size, quint16 r, quint16 g,
                 quint16 b)
{
    QByteArray e;
    // Writes the high byte first, whatever the byte order of the machine.
    auto put16 = [&e](quint16 v) { e.append(char(v >> 8)).append(char(v & 0xFF)); };
    put16(quint16(start >> 16));
    put16(quint16(start & 0xFFFF));
    put16(16);
    put16(12);
    put16(font);
    e.append(char(face)).append('\0');
    put16(size);
    put16(r);
    put16(g);
    put16(b);
    return e;
}

TEST(StyleScrap, RoundTripOfSeveralRunsIsExact)
{
    StyledText st;
    st.AppendStyleRun(run("Plain ", "", 0, 0, Color()));
    st.AppendStyleRun(run("bold monaco", "Monaco", 12, 1, Color(255, 0, 0)));
    st.AppendStyleRun(run("", "Times", 24, 2, Color(0, 128, 0)));
    st.AppendStyleRun(run("italic underlined\r", "Times", 24, 2 | 4, Color(1, 2, 3)));
    st.AppendStyleRun(run("every face", "Helvetica", 9, 127, Color(255, 255, 255)));
    st.AppendStyleRun(run("unknown font", "DejaVu Sans", 300, 0, Color(254, 127, 128)));
    st.AppendStyleRun(run(QString::fromUtf8("caf\xC3\xA9 \xF0\x9F\x98\x80!"), "courier", 10, 8,
                          Color(0, 0, 255)));

    QByteArray scrap = StyleScrap::write(st);
    // A 2-byte count and seven entries; the run without text gets its entry too.
    ASSERT_EQ(scrap.size(), 2 + 7 * 20);
    StyledText back = StyleScrap::read(st.Text(), scrap);

    ASSERT_EQ(back.StyleRunCount(), st.StyleRunCount());
    for (int i = 0; i < st.StyleRunCount(); ++i) {
        SCOPED_TRACE(i);
        StyleRun expected = st.StyleRun(i);
        if (i == 6)
            expected.Font = "Courier"; // known families read back in their own spelling
        EXPECT_EQ(back.StyleRun(i), expected);
        EXPECT_EQ(back.StyleRunRange(i), st.StyleRunRange(i));
    }
    // Compares bytes, so the changed spelling of "courier" does not matter: both spellings give
    // the same number.
    EXPECT_EQ(StyleScrap::write(back), scrap);
}

TEST(StyleScrap, WritesTheClassicBigEndianLayout)
{
    StyledText st;
    st.AppendStyleRun(run("abc", "Monaco", 12, 1 | 4, Color(255, 0, 128)));
    st.AppendStyleRun(run("de", "", 0, 2 | 64, Color(0, 1, 0)));
    QByteArray scrap = StyleScrap::write(st);

    ASSERT_EQ(scrap.size(), 42);
    EXPECT_EQ(scrap.left(2), QByteArray::fromHex("0002"));
    // start 0; line height and ascent for 12 points; font 4; face 5; filler; size 12; colour
    EXPECT_EQ(scrap.mid(2, 20).toHex(), QByteArray("00000000" "0010" "0009" "0004" "05" "00" "000c"
                                                   "ffff" "0000" "8080"));
    // The second entry begins at 2 + 20 = 22, and its start is 3, the length of "abc".
    EXPECT_EQ(scrap.mid(22, 4).toHex(), "00000003");
    EXPECT_EQ(scrap.mid(30, 2).toHex(), "0001"); // "" is the application font
    // Face 2 | 64 is 0x42, followed by the zero filler byte.
    EXPECT_EQ(scrap.mid(32, 2).toHex(), "4200");
    // Size 0, then the colour: an 8-bit component fills both bytes of its 16, so green 1 becomes
    // 0101.
    EXPECT_EQ(scrap.mid(34, 8).toHex(), "0000" "0000" "0101" "0000");
}

TEST(StyleScrap, ReadsClassicDataWithoutFaults)
{
    const QString text = "Hello world";
    // The reader makes do with what fits. A count of 3 over two whole entries and 7 bytes gives
    // two runs. The first run begins at 0 even if its entry says 4. A start of 2 after one of 6 is
    // raised to 6, which leaves the middle run empty, and a start past the text is held to its
    // end.
    struct Case {
        const char *name;
        QByteArray scrap;
        QStringList texts;
    } cases[] = {
        {"no data", QByteArray(), {"Hello world"}},
        {"count only", QByteArray::fromHex("0000"), {"Hello world"}},
        {"count beyond the data", QByteArray::fromHex("0003") + entry(0, 3, 0, 12, 0, 0, 0)
                                      + entry(5, 3, 1, 12, 0, 0, 0) + QByteArray(7, '\0'),
         {"Hello", " world"}},
        {"first start not 0", QByteArray::fromHex("0002") + entry(4, 3, 0, 12, 0, 0, 0)
                                  + entry(6, 3, 1, 12, 0, 0, 0),
         {"Hello ", "world"}},
        {"start going back", QByteArray::fromHex("0003") + entry(0, 3, 0, 12, 0, 0, 0)
                                 + entry(6, 3, 1, 12, 0, 0, 0) + entry(2, 3, 2, 12, 0, 0, 0),
         {"Hello ", "", "world"}},
        {"start past the text", QByteArray::fromHex("0002") + entry(0, 3, 0, 12, 0, 0, 0)
                                    + entry(0xFFFFFFFF, 3, 1, 12, 0, 0, 0),
         {"Hello world", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StyledText st = StyleScrap::read(text, c.scrap);
        EXPECT_EQ(st.Text(), text);
        ASSERT_EQ(st.StyleRunCount(), c.texts.size());
        for (int i = 0; i < st.StyleRunCount(); ++i)
            EXPECT_EQ(st.StyleRun(i).Text, c.texts[i]);
    }
    // Empty text gives no run at all, where text without style data gets one.
    EXPECT_EQ(StyleScrap::read(QString(), QByteArray()).StyleRunCount(), 0);
}

TEST(StyleScrap, ReadsColoursSizesAndFontNumbers)
{
    // Face 0x83 has bits 1 and 2 set, bold and italic; its top bit must not disturb them.
    QByteArray scrap = QByteArray::fromHex("0001") + entry(0, 22, 0x83, 18, 0x80FF, 0x00FF, 0xFFFF);
    StyleRun r = StyleScrap::read("x", scrap).StyleRun(0);
    EXPECT_EQ(r.TextColor, Color(128, 0, 255)); // a 16-bit component keeps its high byte
    EXPECT_EQ(r.Size, 18);
    EXPECT_EQ(r.Font, "Courier");
    EXPECT_TRUE(r.Bold);
    EXPECT_TRUE(r.Italic);
    EXPECT_FALSE(r.Underline);
}

TEST(FontNumbers, KnownFamiliesBothWays)
{
    struct Case {
        const char *name;
        int number;
    } cases[] = {
        {"System", 0}, {"", 1},       {"New York", 2},   {"Geneva", 3},  {"Monaco", 4},
        {"Times", 20}, {"Helvetica", 21}, {"Courier", 22}, {"Symbol", 23},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FontNumbers::numberOf(c.name), c.number);
        EXPECT_EQ(FontNumbers::nameOf(c.number), c.name);
    }
    EXPECT_EQ(FontNumbers::numberOf("MONACO"), 4);
}

TEST(FontNumbers, OtherNamesGetAStableNumber)
{
    // This call comes first because nameOf can only give back a name that numberOf has met; the
    // later lower-case lookup does not replace the spelling.
    int number = FontNumbers::numberOf("Liberation Serif");
    EXPECT_GE(number, 1024);
    EXPECT_LE(number, 32767);
    EXPECT_EQ(FontNumbers::numberOf("liberation serif"), number);
    EXPECT_EQ(FontNumbers::nameOf(number), "Liberation Serif");
    EXPECT_NE(FontNumbers::numberOf("Liberation Sans"), number);
    // A number nobody gave out here reads as the field's default font.
    EXPECT_EQ(FontNumbers::nameOf(17), "");
    EXPECT_EQ(FontNumbers::nameOf(-5), "");
}

} // namespace
