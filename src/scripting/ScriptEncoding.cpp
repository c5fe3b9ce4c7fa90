/*
 * Guesses the encoding of a script's bytes and decodes them by that guess. detect tries byte-order
 * marks, then pure ASCII, then the places of zero bytes, then well-formed UTF-8, and falls back to
 * the system default. decodeScript passes its answer straight to decodeAs; decodeScriptStart first
 * trims what the end of a partial read cut off, so that the trimmed rest decodes as a whole script
 * would.
 */
#include "src/scripting/ScriptEncoding.h"

#include "platform/core/TextEncoding.h"

#include <algorithm>

using namespace Encodings;

namespace ScriptEncoding {

namespace {

bool beginsWith(const QByteArray &bytes, std::initializer_list<unsigned char> mark)
{
    if (bytes.size() < qsizetype(mark.size()))
        return false;
    qsizetype i = 0;
    // QByteArray holds plain char, which may be signed; without the cast a byte such as 0xFE could
    // compare as negative and not match.
    for (unsigned char b : mark)
        if (static_cast<unsigned char>(bytes[i++]) != b)
            return false;
    return true;
}

// UTF-32 in the given order; a value that is no character becomes U+FFFD, a cut last unit too.
QString decodeUtf32(const QByteArray &bytes, qsizetype from, bool bigEndian)
{
    QString out;
    out.reserve((bytes.size() - from) / 4);
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    qsizetype i = from;
    for (; i + 4 <= bytes.size(); i += 4) {
        // Big-endian bytes 00 01 F6 00 give 0x1F600, which fromUcs4 turns into a surrogate pair,
        // so one unit can add two QChars.
        const char32_t cp = bigEndian ? (char32_t(p[i]) << 24 | char32_t(p[i + 1]) << 16 | char32_t(p[i + 2]) << 8 | p[i + 3])
                                      : (char32_t(p[i + 3]) << 24 | char32_t(p[i + 2]) << 16 | char32_t(p[i + 1]) << 8 | p[i]);
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            out.append(QChar(0xFFFD));
        else
            out.append(QString::fromUcs4(&cp, 1));
    }
    if (i < bytes.size())
        out.append(QChar(0xFFFD));
    return out;
}

} // namespace

bool machineIsBigEndian()
{
    static const bool big = [] {
        const QByteArray mark = UTF16.encode(QString(QChar(0xFEFF)));
        return !mark.isEmpty() && static_cast<unsigned char>(mark[0]) == 0xFE;
    }();
    return big;
}

bool wellFormedUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char lead = p[i];
        int further = 0;
        // The narrowed ranges refuse overlong forms (E0 9F 80 fails because 9F is below A0) and,
        // after F4, values above U+10FFFF. Leads C0, C1 and F5 upwards, and a further byte without
        // a lead, end in the last else.
        unsigned char low = 0x80, high = 0xBF; // the range of the first further byte
        if (lead <= 0x7F) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            further = 1;
        } else if (lead == 0xE0) {
            further = 2, low = 0xA0;
        } else if (lead >= 0xE1 && lead <= 0xEF) {
            further = 2;
        } else if (lead == 0xF0) {
            further = 3, low = 0x90;
        } else if (lead >= 0xF1 && lead <= 0xF3) {
            further = 3;
        } else if (lead == 0xF4) {
            further = 3, high = 0x8F;
        } else {
            return false;
        }
        // The sequence's last byte is at i + further, which must be below n: E2 82 alone gives 0 +
        // 2 >= 2 and is refused.
        if (i + further >= n)
            return false; // cut off at the end
        for (int k = 1; k <= further; ++k) {
            const unsigned char b = p[i + k];
            if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF))
                return false;
        }
        i += further + 1;
    }
    return true;
}

Detection detect(const QByteArray &bytes)
{
    if (beginsWith(bytes, {0x00, 0x00, 0xFE, 0xFF}))
        return {Guess::UCS4, true, 4};
    // This mark begins with the UTF-16 mark FF FE, so it has to be tested first, or UTF-32 would
    // be taken for UTF-16.
    if (beginsWith(bytes, {0xFF, 0xFE, 0x00, 0x00}))
        return {Guess::UCS4, false, 4};
    if (beginsWith(bytes, {0xFE, 0xFF}))
        return {Guess::UTF16, true, 2};
    if (beginsWith(bytes, {0xFF, 0xFE}))
        return {Guess::UTF16, false, 2};
    if (beginsWith(bytes, {0xEF, 0xBB, 0xBF}))
        return {Guess::UTF8, false, 3};
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    bool ascii = true;
    for (qsizetype i = 0; i < n && ascii; ++i)
        ascii = p[i] <= 0x7F;
    // Empty input ends here as well, so n is at least 1 below.
    if (ascii)
        return {Guess::ASCII, false, 0};
    qsizetype evenZeros = 0, oddZeros = 0;
    for (qsizetype i = 0; i < n; ++i)
        if (p[i] == 0)
            ++((i % 2 == 0) ? evenZeros : oddZeros);
    // Characters below U+0100 have a zero high byte, at even offsets when big-endian and at odd
    // ones when little-endian. For 00 E9 00 41, half is 1, evenZeros 2 and oddZeros 0, so the
    // answer is big-endian. With n = 8, half is 3 and all four high bytes must be zero.
    const qsizetype half = (n - 1) / 2;
    if (oddZeros * 2 < evenZeros && half < evenZeros)
        return {Guess::UTF16, true, 0};
    if (evenZeros * 2 < oddZeros && half < oddZeros)
        return {Guess::UTF16, false, 0};
    if (wellFormedUtf8(bytes))
        return {Guess::UTF8, false, 0};
    return {Guess::SystemDefault, false, 0};
}

Guess GuessEncoding(const QByteArray &bytes, bool &swapBytes)
{
    const Detection d = detect(bytes);
    // The other guesses do not write swapBytes, so the caller gives it a value beforehand.
    if (d.guess == Guess::UTF16 || d.guess == Guess::UCS4)
        swapBytes = d.bigEndian != machineIsBigEndian();
    return d.guess;
}

namespace {

QString decodeAs(const Detection &d, const QByteArray &bytes)
{
    const QByteArray body = bytes.mid(d.bomLength);
    switch (d.guess) {
    case Guess::UTF16: return (d.bigEndian ? UTF16BE : UTF16LE).decode(body);
    // decodeUtf32 skips the mark itself, so it gets the whole bytes and an offset, not body.
    case Guess::UCS4: return decodeUtf32(bytes, d.bomLength, d.bigEndian);
    case Guess::UTF8:
    case Guess::ASCII: return UTF8.decode(body);
    case Guess::SystemDefault: return WindowsLatin1.decode(bytes);
    }
    return QString();
}

// The bytes without a UTF-8 sequence that their end cuts off (a lead byte in the last three
// bytes still waiting for further bytes).
QByteArray withoutCutSequence(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    // Three bytes back are enough, since a cut sequence lacks at least one of at most four. After
    // "a", E2 82 has its lead at back 2 and length 3, so only "a" is kept; with AC added, length
    // equals back and nothing goes.
    for (qsizetype back = 1; back <= 3 && back <= n; ++back) {
        const unsigned char b = p[n - back];
        if (b < 0x80)
            break;
        if (b < 0xC0)
            continue; // a further byte: look for its lead
        const int length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        return length > back ? bytes.left(n - back) : bytes;
    }
    return bytes;
}

} // namespace

QString decodeScript(const QByteArray &bytes) { return decodeAs(detect(bytes), bytes); }

QString decodeScriptStart(const QByteArray &start)
{
    // Detection needs the trimmed copy: a cut sequence would fail wellFormedUtf8 and turn UTF-8
    // text into Windows-1252. The other encodings go on from start, because for them the bytes
    // trimmed here may be whole characters.
    const QByteArray complete = withoutCutSequence(start);
    const Detection d = detect(complete);
    QByteArray bytes = start;
    switch (d.guess) {
    case Guess::UTF8:
    case Guess::ASCII: bytes = complete; break;
    case Guess::UTF16: {
        bytes.chop((bytes.size() - d.bomLength) % 2);
        // The first half of a surrogate pair whose second half was not read.
        if (bytes.size() - d.bomLength >= 2) {
            const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData()) + bytes.size() - 2;
            // The high byte alone tells a first half: big-endian D8 3D has 0xD8 and is dropped.
            const unsigned high = d.bigEndian ? p[0] : p[1];
            if (high >= 0xD8 && high <= 0xDB)
                bytes.chop(2);
        }
        break;
    }
    // With a mark of 4 and 10 bytes read, 2 are dropped; decodeUtf32 would otherwise show them as
    // U+FFFD.
    case Guess::UCS4: bytes.chop((bytes.size() - d.bomLength) % 4); break;
    case Guess::SystemDefault: break;
    }
    QString text = decodeAs(d, bytes);
    // The last line read is cut short.
    const qsizetype end = std::max(text.lastIndexOf(QLatin1Char('\r')), text.lastIndexOf(QLatin1Char('\n')));
    // "a\rbc" becomes "a\r". Without a line end both searches give -1 and the text stays as read.
    if (end >= 0)
        text.truncate(end + 1);
    return text;
}

} // namespace ScriptEncoding
