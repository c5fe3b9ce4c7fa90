#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The ways a Mac file with a resource fork arrives on a file system without forks. Each reader
// checks every offset and length against the bytes there are and gives nothing for bytes that
// are not a well-formed carrier, so a damaged carrier reads as a file without a fork.
//
// - AppleDouble: the sidecar "._name" beside "name": the fork (entry 2) and the Finder info
//   (entry 9); the data fork is the plain file.
// - AppleSingle: one file holding the data fork (entry 1), the fork and the Finder info, in the
//   same entry layout as AppleDouble.
// - MacBinary (I, II or III): a 128-byte header with the name, type, creator and the two fork
//   lengths, then the data fork and the resource fork, each padded to a multiple of 128 bytes.
namespace MacCarriers {

struct Contents {
    QByteArray dataFork;
    QByteArray resourceFork; // empty when the carrier has none
    QString macType;         // four characters; empty when absent or zero
    QString macCreator;
    QString name;            // the original name, when the carrier keeps it (MacBinary)
};

std::optional<Contents> parseAppleDouble(const QByteArray &bytes);
std::optional<Contents> parseAppleSingle(const QByteArray &bytes);
std::optional<Contents> parseMacBinary(const QByteArray &bytes);

// The carrier of the file at nativePath: its AppleDouble sidecar when there is a well-formed one,
// else the file itself read as AppleSingle or as MacBinary; nothing when none applies.
std::optional<Contents> readFor(const QString &nativePath);

// CRC-16/XMODEM (polynomial 0x1021, start 0), as MacBinary II stores over its first 124 bytes.
quint16 crc16(const QByteArray &bytes);

} // namespace MacCarriers
