/*
 * Turns bytes into Base64 text, whole or cut into lines, and reads such text back. Both decoders
 * run one template over 16-bit or 8-bit characters, with a lookup table built at compile time
 * telling what each character means.
 */
#include "platform/core/Base64.h"

#include <type_traits>

QString EncodeBase64(const QByteArray &bytes, int lineLength)
{
    const QByteArray encoded = bytes.toBase64();
    if (lineLength <= 0 || encoded.size() <= lineLength)
        return QString::fromLatin1(encoded);
    QString out;
    // One place per full line covers the line breaks: 8 characters in lines of 4 reserve 10 and
    // use 9.
    out.reserve(encoded.size() + encoded.size() / lineLength);
    for (qsizetype at = 0; at < encoded.size(); at += lineLength) {
        if (at > 0)
            out += QLatin1Char('\n');
        out += QLatin1StringView(encoded.constData() + at, qMin<qsizetype>(lineLength, encoded.size() - at));
    }
    return out;
}

QString EncodeBase64(const QString &text, int lineLength) { return EncodeBase64(text.toUtf8(), lineLength); }

namespace {

// The value of each alphabet character; -1 for the rest, -2 for the padding that ends the data.
struct SextetTable {
    signed char value[256];
    constexpr SextetTable() : value()
    {
        for (int c = 0; c < 256; ++c)
            value[c] = -1;
        for (int c = 'A'; c <= 'Z'; ++c)
            value[c] = static_cast<signed char>(c - 'A');
        for (int c = 'a'; c <= 'z'; ++c)
            value[c] = static_cast<signed char>(c - 'a' + 26);
        for (int c = '0'; c <= '9'; ++c)
            value[c] = static_cast<signed char>(c - '0' + 52);
        value[int('+')] = 62;
        value[int('/')] = 63;
        value[int('=')] = -2;
    }
};
constexpr SextetTable kSextets;

template <typename Char>
QByteArray decode(const Char *text, qsizetype size)
{
    // Four characters give at most three bytes, so this bound covers the writes through at, which
    // are unchecked; truncate() cuts it to what was written.
    QByteArray out(size * 3 / 4 + 3, Qt::Uninitialized);
    char *at = out.data();
    quint32 bits = 0;
    int count = 0;
    auto sextetOf = [](Char ch) -> int {
        // Without the unsigned cast a byte above 127 would be a negative index where char is
        // signed.
        const auto c = static_cast<std::make_unsigned_t<Char>>(ch);
        if constexpr (sizeof(Char) == 1)
            return kSextets.value[c];
        else
            return c < 256 ? kSextets.value[c] : -1;
    };
    for (qsizetype i = 0; i < size; ++i) {
        // Four alphabet characters with no bits pending make three bytes at once.
        if (count == 0 && i + 4 <= size) {
            const int a = sextetOf(text[i]), b = sextetOf(text[i + 1]), c = sextetOf(text[i + 2]),
                      d = sextetOf(text[i + 3]);
            // Both marks are negative, so one of them among the four makes the OR negative. "TWFu"
            // gives 19, 22, 5 and 46, together 0x4D616E, the bytes of "Man".
            if ((a | b | c | d) >= 0) {
                const quint32 group = (quint32(a) << 18) | (quint32(b) << 12) | (quint32(c) << 6) | quint32(d);
                *at++ = char(group >> 16);
                *at++ = char((group >> 8) & 0xFF);
                *at++ = char(group & 0xFF);
                i += 3;
                continue;
            }
        }
        // One character at a time until count is 0 again. "TWE=" gives "M" and "a", then stops at
        // the padding and drops the 2 bits left over.
        const int v = sextetOf(text[i]);
        if (v < 0) {
            if (v == -2)
                break;
            continue;
        }
        bits = (bits << 6) | quint32(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            *at++ = char((bits >> count) & 0xFF);
        }
    }
    out.truncate(at - out.constData());
    return out;
}

} // namespace

QByteArray DecodeBase64(const QString &text)
{
    return decode(reinterpret_cast<const char16_t *>(text.utf16()), text.size());
}

QByteArray DecodeBase64(const QByteArray &text) { return decode(text.constData(), text.size()); }
