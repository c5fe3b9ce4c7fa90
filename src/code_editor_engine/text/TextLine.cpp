#include "src/code_editor_engine/text/TextLine.h"

#include "src/code_editor_engine/text/CodePoints.h"
#include "src/code_editor_engine/text/GapBuffer.h"

#include "platform/graphics/Graphics.h"

#include <map>

namespace {

constexpr char32_t kLF = U'\n';
constexpr char32_t kCR = U'\r';
constexpr char32_t kPilcrow = U'\u00B6';

// One string of n spaces per tab width in use, made once and kept.
std::u32string_view spaces(int n)
{
    static std::map<int, std::u32string> made;
    auto it = made.find(n);
    if (it == made.end())
        it = made.emplace(n, std::u32string(size_t(n), U' ')).first;
    return it->second;
}

} // namespace

TextLine::TextLine(int offset, int length, int delimiterLength, int tabWidth)
    : delimiterLength(delimiterLength)
{
    this->offset = offset;
    setLength(length);
    width = 0; // a line's width is what its last paint advanced over
    setTabWidth(tabWidth);
}

void TextLine::addWord(const TextSegment &segment)
{
    if (segment.length() > 0)
        words.push_back(segment);
}

void TextLine::ParseLine(const GapBuffer &buffer, Color color)
{
    words.clear();
    const std::u32string text = buffer.getText(offset, length());
    const int n = int(text.size());
    auto segment = [&](int from, int count, int type) {
        addWord(TextSegment(from, count, type, color, Color(), false, false, false));
    };
    int pos = 0;
    for (int i = 0; i < n; ++i) {
        const char32_t c = text[size_t(i)];
        int type = -1;
        int sepLength = 1;
        if (c == U' ')
            type = Space;
        else if (c == U'\t')
            type = Tab;
        else if (c == kLF)
            type = LineEnd;
        else if (c == kCR) {
            type = LineEnd;
            if (i + 1 < n && text[size_t(i + 1)] == kLF)
                sepLength = 2;
        }
        if (type < 0)
            continue;
        segment(pos, i - pos, Text);
        segment(i, sepLength, type);
        i += sepLength - 1;
        pos = i + 1;
    }
    if (pos < n)
        segment(pos, n - pos, Text);
}

std::u32string TextLine::CharToDisplayAt(const GapBuffer &buffer, int at, bool invisible) const
{
    if (at < 0 || at >= length())
        return {};
    const char32_t c = buffer.charAt(offset + at);
    if (c == U' ')
        return U" ";
    if (c == U'\t')
        return std::u32string(TABCHAR);
    if (c == kLF || c == kCR)
        return invisible ? std::u32string(1, kPilcrow) : std::u32string();
    return std::u32string(1, c);
}

void TextLine::setTabWidth(int tabWidth)
{
    TABCHAR = spaces(tabWidth < 1 ? 0 : tabWidth);
    for (TextSegment &w : words)
        w.width = -1;
}

bool TextLine::wordsCoverLine() const
{
    int at = 0;
    for (const TextSegment &w : words) {
        if (w.offset != at || w.length() <= 0)
            return false;
        at = w.EndOffset();
    }
    return at == length();
}

float TextLine::TextWidth(const GapBuffer &buffer, Graphics &g, bool invisible, int upTo)
{
    if (upTo == 0)
        return 0;
    if (upTo < 0) {
        upTo = length();
        if (TotalWidth() > 0)
            return float(TotalWidth());
    }
    if (words.empty() && length() > 0)
        ParseLine(buffer, Color());
    if (words.empty())
        return float(g.StringWidth(CodePoints::toQString(buffer.getText(offset, length()))));

    float total = 0;
    for (TextSegment &w : words) {
        std::u32string shown;
        bool partial = false;
        switch (w.Type) {
        case Space:
            shown = U" ";
            break;
        case Tab:
            shown = TABCHAR;
            break;
        case LineEnd:
            shown = invisible ? U" " : U"";
            break;
        default:
            partial = upTo < w.EndOffset();
            shown = buffer.getText(offset + w.offset, partial ? upTo - w.offset : w.length());
            break;
        }
        if (w.lastFont != g.TextFont() || w.lastSize != g.TextSize())
            w.width = -1;
        if (w.width < 0 || partial) {
            g.setBold(w.bold);
            g.setItalic(w.italic);
            g.setUnderline(w.underline);
            total += float(g.StringWidth(CodePoints::toQString(shown)));
        } else {
            total += float(w.width);
        }
        w.lastFont = g.TextFont();
        w.lastSize = g.TextSize();
        if (w.EndOffset() >= upTo)
            break;
    }
    return total;
}

TextSegment *TextLine::LocalSegmentForXPos(int x)
{
    if (words.empty())
        return nullptr;
    float left = 0;
    for (TextSegment &w : words) {
        if (left <= float(x) && left + float(w.width) >= float(x))
            return &w;
        left += float(w.width);
    }
    return &words.back();
}
