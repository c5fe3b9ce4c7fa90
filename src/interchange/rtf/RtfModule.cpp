/*
 * Cuts RTF bytes into control words, labels and whole groups. All the readers work on the caller's
 * RtfInput and leave its position just after what they took. RtfParseCommand expects the backslash
 * to be consumed already, and the two group readers expect the opening brace to be. Both of those
 * go through RtfParseCommand, so an escaped brace arrives as a symbol and leaves their depth count
 * alone.
 */
#include "src/interchange/rtf/RtfModule.h"

#include <limits>
#include <utility>

namespace RtfModule {

bool RtfIsAlpha(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A minus counts wherever it stands, so a loop over this takes "12-3" whole; RtfParseCommand tests
// for digits itself.
bool RtfIsNumeric(int c) { return (c >= '0' && c <= '9') || c == '-'; }

// Callers must skip the word's parameter in bytes, or braces inside the data would be taken for
// group ends.
bool isBinaryWord(const QString &word)
{
    return word.size() == 3 && word.compare(u"bin", Qt::CaseInsensitive) == 0;
}

namespace {

int hexDigit(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // A character that is no hex digit counts as 0: "\'g1" gives 1.
    return 0;
}

} // namespace

void RtfParseCommand(RtfInput &input, QString &word, int &parameter, bool *hasNumberOut)
{
    // Emptied, its room kept for the next word.
    word.resize(0);
    if (hasNumberOut)
        *hasNumberOut = false;
    if (input.atEnd()) {
        parameter = 1;
        return;
    }
    int c = input.read();
    if (c == '\'') {
        int value = 0;
        int digits = 0;
        for (; digits < 2 && !input.atEnd(); ++digits)
            value = value * 16 + hexDigit(input.read());
        if (digits < 2)
            return; // cut off by the end: no character
        word = QStringLiteral("'");
        parameter = value;
        return;
    }
    if (!RtfIsAlpha(c)) {
        word = QChar(char16_t(c));
        return;
    }
    // The letters straight from the bytes: control words come by the hundred thousand.
    const char *data = input.bytes().constData();
    // The first letter has been read already, so the word starts one byte back.
    const qint64 first = input.position() - 1;
    qint64 end = input.position();
    while (end < input.size() && RtfIsAlpha(static_cast<unsigned char>(data[end])))
        ++end;
    word.resize(end - first);
    char16_t *letters = reinterpret_cast<char16_t *>(word.data());
    for (qint64 i = first; i < end; ++i)
        *letters++ = char16_t(static_cast<unsigned char>(data[i]));
    input.skip(end - input.position());
    c = input.read();
    // A minus sign belongs to the number only in front: "\\u8212-" is a word and its
    // one-character fallback "-".
    bool hasNumber = false;
    bool negative = false;
    qint64 value = 0;
    if (c == '-') {
        negative = hasNumber = true;
        c = input.read();
    }
    bool sawDigit = false;
    while (c >= '0' && c <= '9') {
        // Digits past the int range are still consumed but no longer added, so the 64-bit value
        // cannot overflow: "99999999999" stops at 9999999999 and is clamped to 2147483647.
        if (value <= std::numeric_limits<int>::max())
            value = value * 10 + (c - '0');
        hasNumber = sawDigit = true;
        c = input.read();
    }
    if (negative)
        value = -value;
    value = std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    parameter = hasNumber ? static_cast<int>(value) : 1;
    // A lone minus sets the parameter to 0 but reports no number, as no digit was seen.
    if (hasNumberOut)
        *hasNumberOut = sawDigit;
    // c < 0: the word or number ran to the end; there is no delimiter to give back.
    if (c >= 0 && c != ' ')
        input.back();
}

QByteArray RtfParseLabel(RtfInput &input)
{
    QByteArray text;
    while (!input.atEnd()) {
        const int c = input.read();
        if (c == ';')
            break;
        // The delimiter goes back so that the caller sees the group's end or the next control
        // word.
        if (c == '\\' || c == '{' || c == '}') {
            input.back();
            break;
        }
        text += char(c);
    }
    return text;
}

void RtfIgnoreGroup(RtfInput &input)
{
    // Starts at 1 for the brace the caller has read; input that ends early just ends the loop.
    int depth = 1;
    QString word;
    int parameter = 0;
    while (!input.atEnd()) {
        const int c = input.read();
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0)
                return;
        } else if (c == '\\') {
            RtfParseCommand(input, word, parameter);
            if (isBinaryWord(word))
                input.skip(parameter);
        }
    }
}

QString RtfGroupText(RtfInput &input)
{
    QString text;
    int depth = 1;
    QString word;
    int parameter = 0;
    bool hasNumber = false;
    bool fallback = false; // the unit after a \u is its fallback
    while (!input.atEnd()) {
        const int c = input.read();
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0)
                break;
        } else if (c == '\r' || c == '\n') {
            continue;
        } else if (c == '\\') {
            RtfParseCommand(input, word, parameter, &hasNumber);
            const bool dropped = std::exchange(fallback, false);
            // Tested ahead of the dropped fallback, since the binary bytes must be skipped even
            // then.
            if (isBinaryWord(word)) {
                input.skip(parameter);
            } else if (word == u"u" && hasNumber) {
                // RTF writes units above 32767 as negative numbers: -3913 + 65536 = 61623, which
                // is U+F0B7.
                text += QChar(char16_t(parameter < 0 ? parameter + 65536 : parameter));
                fallback = true;
            } else if (dropped) {
                continue;
            } else if (word == u"'") {
                text += QChar(char16_t(0xF000 + (parameter & 0xFF)));
            } else if (word == u"{" || word == u"}" || word == u"\\") {
                text += word;
            }
        } else if (!std::exchange(fallback, false)) {
            text += c < 0x80 ? QChar(char16_t(c)) : QChar(char16_t(0xF000 + c));
        }
    }
    return text;
}

QString Hex2(int n)
{
    // Pads to at least two digits: 10 gives "0A", while 300 keeps its three, "12C".
    const QString digits = QString::number(n, 16).toUpper();
    return n < 16 && n >= 0 ? QStringLiteral("0") + digits : digits;
}

} // namespace RtfModule
