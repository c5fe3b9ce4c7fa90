/*
 * Extracts the forks and the type and creator codes of a Mac file from AppleDouble, AppleSingle or
 * MacBinary bytes. readFor tries the sidecar first, then judges the file by its first 128 bytes
 * and reads the rest only if they look like a carrier. The parsers work on bytes in memory and
 * keep no state between calls; the two Apple forms share parseEntries and differ only in the magic
 * number. Every stored number is big-endian.
 */
#include "platform/files/MacCarriers.h"

#include "platform/files/FileCheck.h"

#include "platform/core/TextEncoding.h"

#include <QFile>
#include <QtEndian>

namespace MacCarriers {
namespace {

constexpr quint32 kAppleSingleMagic = 0x00051600;
constexpr quint32 kAppleDoubleMagic = 0x00051607;
constexpr quint32 kDataForkId = 1;
constexpr quint32 kResourceForkId = 2;
constexpr quint32 kFinderInfoId = 9;
constexpr qsizetype kMacBinaryHeader = 128;
// Carriers are read whole; a bigger file is not one we take as a carrier.
constexpr qint64 kMaxCarrier = 256 * 1024 * 1024;

// Does not check the range: the caller must have made sure that four bytes exist at this offset.
quint32 be32(const QByteArray &b, qsizetype at)
{
    return qFromBigEndian<quint32>(b.constData() + at);
}

quint16 be16(const QByteArray &b, qsizetype at)
{
    return qFromBigEndian<quint16>(b.constData() + at);
}

// Four zero bytes mean that no code was set, which callers see as an empty string.
QString code(const QByteArray &fourBytes)
{
    if (fourBytes == QByteArray(4, '\0'))
        return {};
    return Encodings::MacRoman.decode(fourBytes);
}

// Rounds up to a multiple of 128: 0 stays 0, 1 and 128 give 128, 129 gives 256. In 64 bits, a
// length near the 32-bit limit does not wrap.
quint64 padded(quint64 length)
{
    return (length + 127) / 128 * 128;
}

// The entry layout AppleSingle and AppleDouble share: magic, version, 16 filler bytes, entry
// count, then 12 bytes an entry (id, offset, length).
std::optional<Contents> parseEntries(const QByteArray &bytes, quint32 magic)
{
    if (bytes.size() < 26 || be32(bytes, 0) != magic)
        return std::nullopt;
    const quint32 version = be32(bytes, 4);
    if (version != 0x00010000 && version != 0x00020000)
        return std::nullopt;
    const int count = be16(bytes, 24);
    // Checking the whole table once lets the loop read each 12-byte entry without further tests;
    // with two entries, 50 bytes must be there.
    if (26 + qsizetype(count) * 12 > bytes.size())
        return std::nullopt;
    Contents out;
    for (int i = 0; i < count; ++i) {
        const qsizetype at = 26 + qsizetype(i) * 12;
        const quint32 id = be32(bytes, at);
        const quint64 offset = be32(bytes, at + 4);
        const quint64 length = be32(bytes, at + 8);
        // Both values come from 32-bit fields, so their 64-bit sum cannot overflow and slip past
        // this test.
        if (offset + length > quint64(bytes.size()))
            return std::nullopt;
        const QByteArray data = bytes.mid(qsizetype(offset), qsizetype(length));
        // Entries with other ids are skipped, and when an id is repeated the last one wins.
        if (id == kDataForkId) {
            out.dataFork = data;
        } else if (id == kResourceForkId) {
            out.resourceFork = data;
        } else if (id == kFinderInfoId && data.size() >= 8) {
            out.macType = code(data.left(4));
            out.macCreator = code(data.mid(4, 4));
        }
    }
    return out;
}

// The header tests that tell MacBinary from other bytes: the fixed zero bytes, a name of 1 to 63
// bytes, and either the MacBinary II checksum or, for the first version, the zeroed tail.
bool isMacBinaryHeader(const QByteArray &b)
{
    if (b.size() < kMacBinaryHeader || b.at(0) != 0 || b.at(74) != 0 || b.at(82) != 0)
        return false;
    const int nameLength = quint8(b.at(1));
    if (nameLength < 1 || nameLength > 63)
        return false;
    // A checksum that does not match is not yet a refusal: a header of the first version has none
    // and must pass the zero test below.
    if (crc16(b.left(124)) == be16(b, 124))
        return true;
    for (qsizetype i = 99; i < kMacBinaryHeader; ++i)
        if (b.at(i) != 0)
            return false;
    return true;
}

} // namespace

quint16 crc16(const QByteArray &bytes)
{
    quint16 crc = 0;
    for (char c : bytes) {
        // Each byte enters at the top of the register; the loop then shifts it out bit by bit,
        // applying the polynomial whenever a set bit leaves.
        crc ^= quint16(quint8(c)) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

std::optional<Contents> parseAppleDouble(const QByteArray &bytes)
{
    return parseEntries(bytes, kAppleDoubleMagic);
}

std::optional<Contents> parseAppleSingle(const QByteArray &bytes)
{
    return parseEntries(bytes, kAppleSingleMagic);
}

std::optional<Contents> parseMacBinary(const QByteArray &b)
{
    if (!isMacBinaryHeader(b))
        return std::nullopt;
    const quint64 dataLength = be32(b, 83);
    const quint64 forkLength = be32(b, 87);
    // A secondary header (MacBinary II) sits, padded, between the header and the data fork.
    const quint64 secondary = be16(b, 120);
    // With no secondary header, 200 data bytes and a 50-byte fork, the data starts at 128 and the
    // fork at 128 + 256 = 384, so the file needs at least 434 bytes. Padding after the resource
    // fork is not required.
    const quint64 dataStart = kMacBinaryHeader + padded(secondary);
    const quint64 forkStart = dataStart + padded(dataLength);
    if (dataStart + dataLength > quint64(b.size()) || forkStart + forkLength > quint64(b.size()))
        return std::nullopt;
    Contents out;
    out.dataFork = b.mid(qsizetype(dataStart), qsizetype(dataLength));
    out.resourceFork = b.mid(qsizetype(forkStart), qsizetype(forkLength));
    out.macType = code(b.mid(65, 4));
    out.macCreator = code(b.mid(69, 4));
    // The header test held the length to 63, so the name ends before the type at byte 65.
    out.name = Encodings::MacRoman.decode(b.mid(2, quint8(b.at(1))));
    return out;
}

std::optional<Contents> readFor(const QString &nativePath)
{
    const qsizetype slash = nativePath.lastIndexOf(QLatin1Char('/'));
    // "/a/b.txt" gives "/a/._b.txt"; a path without a slash works too, as slash + 1 is then 0.
    const QString sidecarPath = nativePath.left(slash + 1) + QStringLiteral("._") + nativePath.mid(slash + 1);
    if (const FileCheck::WholeFile sidecar = FileCheck::readWhole(sidecarPath, kMaxCarrier);
        sidecar.outcome == FileCheck::Outcome::Read) {
        // A sidecar that does not parse is passed over, and the file itself gets its turn.
        if (auto contents = parseAppleDouble(sidecar.bytes))
            return contents;
    }
    int err = 0;
    bool notAFile = false;
    const std::unique_ptr<QFile> file = FileCheck::openForReading(nativePath, &err, &notAFile);
    if (!file || file->size() > kMaxCarrier)
        return std::nullopt;
    // Only a file whose first bytes look like a carrier is read whole.
    const QByteArray head = file->read(kMacBinaryHeader);
    const bool single = head.size() >= 4 && be32(head, 0) == kAppleSingleMagic;
    if (!single && !isMacBinaryHeader(head))
        return std::nullopt;
    // Reading goes on after the head, so the limit is lowered by what was already taken.
    QByteArray rest;
    if (!FileCheck::readAtMost(*file, kMaxCarrier - head.size(), &rest))
        return std::nullopt;
    const QByteArray bytes = head + rest;
    return single ? parseAppleSingle(bytes) : parseMacBinary(bytes);
}

} // namespace MacCarriers
