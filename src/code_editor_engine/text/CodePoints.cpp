#include "src/code_editor_engine/text/CodePoints.h"

#include <QChar>

#include <algorithm>

namespace CodePoints {

int decodeInto(const QString &text, char32_t *out)
{
    // Surrogate pairs become one character; a lone surrogate becomes U+FFFD (as toUcs4 does).
    const qsizetype n = text.size();
    const char16_t *units = reinterpret_cast<const char16_t *>(text.utf16());
    int made = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = units[i];
        if (!QChar::isSurrogate(c)) {
            out[made++] = c;
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(units[i + 1])) {
            out[made++] = QChar::surrogateToUcs4(c, units[i + 1]);
            ++i;
        } else {
            out[made++] = U'\uFFFD';
        }
    }
    return made;
}

std::u32string fromQString(const QString &text)
{
    std::u32string out(size_t(text.size()), U'\0');
    out.resize(size_t(decodeInto(text, out.data())));
    return out;
}

QString toQString(const char32_t *text, int length)
{
    // Text of the basic plane alone (nearly all text) is its own UTF-16: narrowed in one pass,
    // by blocks, looking for anything else on the way. Characters beyond the plane, surrogates,
    // values that are no character and a byte order mark first go the general way, which also
    // replaces and drops them as it does.
    if (length <= 0 || text[0] == U'\uFEFF')
        return QString::fromUcs4(text, length);
    QString out(length, Qt::Uninitialized);
    char16_t *units = reinterpret_cast<char16_t *>(out.data());
    constexpr int kBlock = 4096;
    for (int from = 0; from < length; from += kBlock) {
        const int to = std::min(length, from + kBlock);
        bool other = false;
        for (int i = from; i < to; ++i) {
            const char32_t c = text[i];
            other |= (c > 0xFFFF) | (c - 0xD800 < 0x800);
            units[i] = char16_t(c);
        }
        if (other)
            return QString::fromUcs4(text, length);
    }
    return out;
}

QString toQString(const std::u32string &text) { return toQString(text.data(), int(text.size())); }

qsizetype unitsForCharacters(const std::u32string &text, int characters)
{
    const int n = std::clamp(characters, 0, int(text.size()));
    qsizetype units = 0;
    for (int i = 0; i < n; ++i)
        units += text[size_t(i)] > 0xFFFF ? 2 : 1;
    return units;
}

int charactersForUnits(const QString &text, qsizetype units)
{
    const qsizetype n = std::clamp<qsizetype>(units, 0, text.size());
    int characters = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++characters;
    }
    return characters;
}

} // namespace CodePoints
