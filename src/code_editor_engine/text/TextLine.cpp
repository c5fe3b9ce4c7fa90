#include "src/code_editor_engine/text/TextLine.h"

#include "src/code_editor_engine/text/CodePoints.h"
#include "src/code_editor_engine/text/GapBuffer.h"

#include "platform/graphics/Graphics.h"

#include <algorithm>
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

void TextLine::ParseLine(const GapBuffer &buffer, Color color)
{
    words.clear();
    // Read in pieces, so a very long line needs no copy of its own.
    constexpr int kPiece = 4096;
    const int n = std::min(length(), buffer.Length() - offset);
    std::u32string piece;
    int pieceStart = 0;
    auto charAt = [&](int i) {
        if (i < pieceStart || i >= pieceStart + int(piece.size())) {
            pieceStart = i;
            piece = buffer.getText(offset + i, std::min(kPiece, n - i));
        }
        return piece[size_t(i - pieceStart)];
    };
    auto segment = [&](int from, int count, int type) {
        if (count > 0)
            words.emplace_back(from, count, type, color, Color(), false, false, false);
    };
    if (n > kPiece) {
        // A long line's words are counted first (at most two for each blank or tab, and one
        // more), so they are not moved again and again as the list grows.
        size_t blanks = 0;
        for (int i = 0; i < n; ++i) {
            const char32_t c = charAt(i);
            blanks += c == U' ' || c == U'\t' ? 1 : 0;
        }
        words.reserve(2 * blanks + 3);
    }
    int pos = 0;
    for (int i = 0; i < n; ++i) {
        const char32_t c = charAt(i);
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
            if (i + 1 < n && charAt(i + 1) == kLF)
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
        w.forgetWidth();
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

double WordWidthMemo::width(Graphics &g, const QString &text)
{
    if (!on_)
        return g.StringWidth(text);
    return width(g, std::u32string_view(CodePoints::fromQString(text)));
}

double WordWidthMemo::width(Graphics &g, std::u32string_view text)
{
    if (!on_)
        return g.StringWidth(CodePoints::toQString(text.data(), int(text.size())));
    Widths &widths = widths_[(g.Bold() ? 1 : 0) + (g.Italic() ? 2 : 0)];
    if (const auto it = widths.find(text); it != widths.end())
        return it->second;
    const double w = g.StringWidth(CodePoints::toQString(text.data(), int(text.size())));
    widths.emplace(std::u32string(text), w);
    return w;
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
    WordWidthMemo memo(words.size() > WordWidthMemo::kWords);
    // A line of many words is read once, and its words measured from there.
    const std::u32string whole = memo.isOn() ? buffer.getText(offset, length()) : std::u32string();
    // A whole word measured here is measured as painting measures it, so painting keeps the width
    // (not for the line end, whose mark differs, nor on a line styled as a whole).
    const bool keepWidths = !bold && !italic;
    for (TextSegment &w : words) {
        if (w.lastFont != g.TextFont() || w.lastSize != g.TextSize())
            w.forgetWidth();
        const bool isText = w.Type != Space && w.Type != Tab && w.Type != LineEnd;
        const bool partial = isText && upTo < w.EndOffset();
        if (w.width < 0 || partial) {
            g.setBold(w.bold);
            g.setItalic(w.italic);
            g.setUnderline(w.underline);
            double measured = 0;
            if (isText && (partial || w.length() >= kLongWord)) {
                measured = wordPrefixWidth(buffer, g, w, partial ? upTo - w.offset : w.length());
            } else if (isText && memo.isOn() && w.EndOffset() <= int(whole.size())) {
                measured = memo.width(g, std::u32string_view(whole).substr(size_t(w.offset), size_t(w.length())));
            } else if (isText) {
                measured = memo.width(g, CodePoints::toQString(buffer.getText(offset + w.offset, w.length())));
            } else {
                const std::u32string shown = w.Type == Space ? std::u32string(U" ")
                    : w.Type == Tab                          ? std::u32string(TABCHAR)
                    : invisible                              ? std::u32string(U" ")
                                                             : std::u32string();
                measured = memo.width(g, CodePoints::toQString(shown));
            }
            total += float(measured);
            if (!partial && keepWidths && w.Type != LineEnd)
                w.width = measured;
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

const WordAdvances *TextLine::blockStarts(const GapBuffer &buffer, Graphics &g, TextSegment &w)
{
    if (w.Type == Space || w.Type == Tab || w.Type == LineEnd || w.length() < kLongWord)
        return nullptr;
    const WordAdvances *kept = w.advances.get();
    if (kept && kept->length == w.length() && kept->font == g.TextFont() && kept->size == g.TextSize()
        && kept->bold == g.Bold() && kept->italic == g.Italic())
        return kept;
    auto made = std::make_shared<WordAdvances>();
    made->font = g.TextFont();
    made->size = g.TextSize();
    made->bold = g.Bold();
    made->italic = g.Italic();
    made->length = w.length();
    // One measure of the whole word, so that kerning and shaping across the blocks' borders are
    // as drawing it in one piece makes them.
    constexpr int K = WordAdvances::kBlock;
    const std::u32string text = buffer.getText(offset + w.offset, w.length());
    QList<qsizetype> at; // the UTF-16 position of each block start, then of the end
    at.reserve(qsizetype(text.size()) / K + 2);
    qsizetype utf16 = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i % K == 0)
            at << utf16;
        utf16 += text[i] > 0xFFFF ? 2 : 1;
    }
    if (text.size() % K == 0)
        at << utf16;
    at << utf16;
    const QList<double> x = g.CaretPositions(CodePoints::toQString(text), at);
    made->starts.assign(x.begin(), x.end() - 1);
    made->total = x.back();
    w.advances = made;
    return made.get();
}

double TextLine::wordPrefixWidth(const GapBuffer &buffer, Graphics &g, TextSegment &w, int count)
{
    int from = 0;
    double x = 0;
    if (const WordAdvances *a = blockStarts(buffer, g, w)) {
        if (count >= w.length())
            return a->total;
        const int k = count / WordAdvances::kBlock;
        from = k * WordAdvances::kBlock;
        x = a->starts[size_t(k)];
    }
    if (count > from)
        x += g.StringWidth(CodePoints::toQString(buffer.getText(offset + w.offset + from, count - from)));
    return x;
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
