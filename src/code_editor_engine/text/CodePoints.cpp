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
    return QString::fromUcs4(text, length);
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
