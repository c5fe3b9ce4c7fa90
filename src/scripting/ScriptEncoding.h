#pragma once

#include <QByteArray>
#include <QString>

// Which text encoding the bytes of a script file are most likely in, from byte-order marks,
// zero-byte patterns and well-formed UTF-8; every byte string gets an answer.
namespace ScriptEncoding {

enum class Guess { UTF8, UTF16, UCS4, ASCII, SystemDefault };

// The answer and, for UTF-16 and UCS-4, whether the bytes store the most significant byte first.
struct Detection {
    Guess guess = Guess::ASCII;
    bool bigEndian = false;
    int bomLength = 0; // bytes of a byte-order mark at the start
};

Detection detect(const QByteArray &bytes);

// The guess with swapBytes set, for UTF-16 and UCS-4 only, to whether the bytes' order differs
// from the machine's; other answers leave swapBytes alone.
Guess GuessEncoding(const QByteArray &bytes, bool &swapBytes);

// The machine's UTF-16 stores the most significant byte first (found once).
bool machineIsBigEndian();

// The text a script editor shows for the bytes: decoded in the detected encoding and byte order,
// a byte-order mark dropped; ASCII and well-formed UTF-8 as UTF-8, anything else as Windows-1252.
// Line ends are kept as they are.
QString decodeScript(const QByteArray &bytes);
// The same for the first bytes of a longer script, read alone: detected and decoded without a
// character that the end of the bytes cuts off, and without the text after the last line end (a
// line read only in part); a first line that is cut is kept as far as it was read.
QString decodeScriptStart(const QByteArray &start);

// Whether the bytes are well-formed UTF-8 (encoded surrogates count as well-formed).
bool wellFormedUtf8(const QByteArray &bytes);

} // namespace ScriptEncoding
