#include "src/code_editor_engine/text/CodePoints.h"

#include <QList>

#include <algorithm>

namespace CodePoints {

std::u32string fromQString(const QString &text)
{
    // toUcs4 pairs surrogates and turns a lone one into U+FFFD.
    const QList<uint> ucs4 = text.toUcs4();
    std::u32string out;
    out.reserve(size_t(ucs4.size()));
    for (uint c : ucs4)
        out.push_back(char32_t(c));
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
