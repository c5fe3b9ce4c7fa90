/*
 * Runs the binary and text streams over memory instead of files. A writer takes over an open
 * QBuffer and a callback, which hands out the written bytes once the stream is closed or
 * destroyed. The tests therefore keep the writer in an inner scope and look at the bytes after
 * that scope ends. Readers are built straight from a byte array, so what a writer produced can be
 * fed back or compared with bytes spelled out by hand.
 */
#include "platform/files/BinaryStream.h"
#include "platform/files/TextInputStream.h"
#include "platform/files/TextOutputStream.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The callback writes through the pointer when the stream goes, so the array must outlive the
// stream. The buffer is open for reading too, because a test reads back from a stream it is still
// writing.
std::unique_ptr<BinaryStream> memoryStream(QByteArray *out)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->open(QIODevice::ReadWrite);
    return std::make_unique<BinaryStream>(std::move(buffer), true, [out](const QByteArray &b) { *out = b; });
}

TEST(BinaryStream, EveryWidthRoundTripsInBothByteOrders)
{
    for (const bool little : {false, true}) {
        QByteArray bytes;
        {
            auto s = memoryStream(&bytes);
            s->setLittleEndian(little);
            s->WriteInt8(-128);
            s->WriteInt16(-12345);
            s->WriteInt32(std::numeric_limits<qint32>::min());
            s->WriteInt64(-1234567890123456789LL);
            s->WriteUInt8(255);
            s->WriteUInt16(65535);
            s->WriteUInt32(4000000000U);
            s->WriteUInt64(std::numeric_limits<quint64>::max());
            s->WriteSingle(1.5);
            s->WriteDouble(M_PI);
            s->WriteBoolean(true);
            // In UTF-8 é takes two bytes, so this writes a length byte and five bytes of text, the
            // 6 in the sum below.
            s->WritePString(QStringLiteral("café"), Encodings::UTF8);
            // The explicit length keeps the leading zero byte, which would otherwise end the
            // literal at once.
            s->Write(QByteArray("\x00\x01raw", 5));
            EXPECT_FALSE(s->WriteError());
        }
        EXPECT_EQ(bytes.size(), 1 + 2 + 4 + 8 + 1 + 2 + 4 + 8 + 4 + 8 + 1 + 6 + 5);
        BinaryStream r(bytes);
        // The bytes carry no mark of their order, so the reader has to be told the one the writer
        // used.
        r.setLittleEndian(little);
        EXPECT_EQ(r.ReadInt8(), -128);
        EXPECT_EQ(r.ReadInt16(), -12345);
        EXPECT_EQ(r.ReadInt32(), std::numeric_limits<qint32>::min());
        EXPECT_EQ(r.ReadInt64(), -1234567890123456789LL);
        EXPECT_EQ(r.ReadUInt8(), 255);
        EXPECT_EQ(r.ReadUInt16(), 65535);
        EXPECT_EQ(r.ReadUInt32(), 4000000000U);
        EXPECT_EQ(r.ReadUInt64(), std::numeric_limits<quint64>::max());
        EXPECT_EQ(r.ReadSingle(), 1.5);
        EXPECT_EQ(r.ReadDouble(), M_PI);
        EXPECT_TRUE(r.ReadBoolean());
        EXPECT_EQ(r.ReadPString(Encodings::UTF8), QStringLiteral("café"));
        EXPECT_EQ(r.Read(5), QByteArray("\x00\x01raw", 5));
        EXPECT_TRUE(r.EndOfFile());
    }
}

TEST(BinaryStream, ByteLayoutOfEachOrder)
{
    struct Case { bool little; const char *expect; };
    // As a single, 1.5 is 0x3FC00000, so its bytes end the row as 3F C0 00 00 or, reversed, 00 00
    // C0 3F. Each number is reversed by itself; their sequence stays.
    for (const Case &c : {Case{false, "\x01\x02\x03\x04\x05\x06\x3F\xC0\x00\x00"},
                          Case{true, "\x04\x03\x02\x01\x06\x05\x00\x00\xC0\x3F"}}) {
        QByteArray bytes;
        {
            auto s = memoryStream(&bytes);
            s->setLittleEndian(c.little);
            s->WriteLong(0x01020304);
            s->WriteShort(0x0506);
            s->WriteSingle(1.5);
        }
        EXPECT_EQ(bytes, QByteArray(c.expect, 10)) << c.little;
    }
    BinaryStream r(QByteArray("\xFF\xFE", 2));
    // Big-endian is the default: FF FE reads as -2, where little-endian would give -257.
    EXPECT_FALSE(r.LittleEndian());
    EXPECT_EQ(r.ReadShort(), -2);
}

TEST(BinaryStream, PascalStringsKeepAtMost255Bytes)
{
    QByteArray bytes;
    {
        auto s = memoryStream(&bytes);
        s->WritePString(QByteArray(300, 'x'));
        s->WritePString(QByteArray());
    }
    // The 300 bytes are cut to 255 behind a length byte of 255, and the empty string is a lone
    // zero byte: 257 in all.
    ASSERT_EQ(bytes.size(), 1 + 255 + 1);
    EXPECT_EQ(quint8(bytes.at(0)), 255);
    BinaryStream r(bytes);
    EXPECT_EQ(r.ReadPString(), QByteArray(255, 'x'));
    EXPECT_EQ(r.ReadPString(), QByteArray());
    EXPECT_TRUE(r.EndOfFile());
}

TEST(BinaryStream, ReadingPastTheEndGivesZeroAndWhatIsLeft)
{
    BinaryStream r(QByteArray("\x01\x02\x03", 3));
    EXPECT_EQ(r.Length(), 3);
    EXPECT_EQ(r.ReadLong(), 0); // only three bytes
    r.setPosition(1);
    EXPECT_EQ(r.Position(), 1);
    // The count is only an upper limit; two bytes are left after position 1, so two come back.
    EXPECT_EQ(r.Read(1'000'000'000), QByteArray("\x02\x03", 2));
    EXPECT_TRUE(r.EndOfFile());
    EXPECT_EQ(r.ReadByte(), 0);
    // Positions are clamped to the stream: -5 becomes 0 and 99 becomes the length, 3.
    r.setPosition(-5);
    EXPECT_EQ(r.Position(), 0);
    r.setPosition(99);
    EXPECT_EQ(r.Position(), 3);
    r.Close();
    EXPECT_EQ(r.ReadByte(), 0);
    EXPECT_TRUE(r.EndOfFile());
}

TEST(BinaryStream, PositionMovesWithinAWritableStream)
{
    QByteArray bytes;
    {
        auto s = memoryStream(&bytes);
        s->WriteLong(0);
        s->WriteLong(2);
        // Going back overwrites in place and inserts nothing, so the length stays 8 and the second
        // number is untouched.
        s->setPosition(0);
        s->WriteLong(1);
        EXPECT_EQ(s->Length(), 8);
        s->setPosition(4);
        EXPECT_EQ(s->ReadLong(), 2);
    }
    EXPECT_EQ(bytes, QByteArray("\0\0\0\x01\0\0\0\x02", 8));
}

TEST(TextInputStream, EveryLineEndEndsALine)
{
    // CR, LF and CRLF each end one line, but LF followed by CR is two ends with an empty line
    // between. A final line end opens no further line, and empty input has no lines.
    struct Case { const char *bytes; QStringList lines; };
    const Case cases[] = {
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"one\n\rtwo\r\n", {"one", "", "two"}},
        {"\r\n\r\n", {"", ""}},
        {"no end", {"no end"}},
        {"", {}},
    };
    for (const Case &c : cases) {
        TextInputStream in(QByteArray(c.bytes));
        QStringList lines;
        while (!in.EndOfFile())
            lines << in.ReadLine();
        EXPECT_EQ(lines, c.lines) << c.bytes;
        EXPECT_EQ(in.ReadLine(), QString());
    }
}

TEST(TextInputStream, ReadAllKeepsLineEndsAndEncodingsApply)
{
    TextInputStream in(QByteArray("first\r\nsecond\rthird\n"));
    EXPECT_EQ(in.ReadLine(), QStringLiteral("first"));
    // ReadLine must have taken both bytes of the CRLF, or the rest would begin with a line feed.
    EXPECT_EQ(in.ReadAll(), QStringLiteral("second\rthird\n"));
    EXPECT_TRUE(in.EndOfFile());

    TextInputStream latin(QByteArray("caf\xE9\n"));
    // A lone E9 byte is not valid UTF-8, the default, so the encoding has to be set before the
    // first read.
    latin.setEncoding(Encodings::Latin1);
    EXPECT_EQ(latin.ReadLine(), QStringLiteral("café"));

    TextInputStream mac(QByteArray("\x8E"));
    mac.setEncoding(Encodings::MacRoman);
    EXPECT_EQ(mac.ReadAll(), QStringLiteral("é"));

    TextInputStream utf8(QByteArray("caf\xC3\xA9\r"));
    EXPECT_EQ(utf8.Encoding(), Encodings::UTF8);
    EXPECT_EQ(utf8.ReadLine(), QStringLiteral("café"));
}

TEST(TextOutputStream, DelimiterAndEncoding)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->open(QIODevice::WriteOnly);
    QByteArray written;
    {
        TextOutputStream out(std::move(buffer), [&](const QByteArray &b) { written = b; });
        EXPECT_EQ(out.Delimiter(), QStringLiteral("\r"));
        out.WriteLine(QStringLiteral("a"));
        // A new delimiter counts for later lines only: the first line keeps its CR, and Write adds
        // none.
        out.setDelimiter(QStringLiteral("\n"));
        out.WriteLine(QStringLiteral("é"));
        out.Write(QStringLiteral("end"));
    }
    EXPECT_EQ(written, QByteArray("a\r\xC3\xA9\nend"));

    auto buffer16 = std::make_unique<QBuffer>();
    buffer16->open(QIODevice::WriteOnly);
    {
        TextOutputStream out(std::move(buffer16), [&](const QByteArray &b) { written = b; });
        out.setEncoding(Encodings::UTF16BE);
        out.Write(QStringLiteral("A"));
        out.Write(QStringLiteral("B"));
    }
    EXPECT_EQ(written, QByteArray("\0A\0B", 4));

    // UTF-16 with a byte-order mark writes it once, at the start.
    auto bufferBom = std::make_unique<QBuffer>();
    bufferBom->open(QIODevice::WriteOnly);
    {
        TextOutputStream out(std::move(bufferBom), [&](const QByteArray &b) { written = b; });
        out.setEncoding(Encodings::UTF16);
        out.Write(QStringLiteral("A"));
        out.Write(QStringLiteral("B"));
    }
    // Two bytes of mark and two for each letter make 6; a mark with each Write would make 8.
    ASSERT_EQ(written.size(), 6);
    EXPECT_EQ(Encodings::UTF16.decode(written), QStringLiteral("AB"));
}

} // namespace
