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

// The kind of separator word the character makes (Space, Tab or LineEnd) and its length, a CR
// followed by an LF (lfFollows tells) being one line end of two; -1 for a character of text.
template <class LfFollows> int separatorType(char32_t c, LfFollows lfFollows, int &length)
{
    length = 1;
    if (c == U' ')
        return TextSegment::Space;
    if (c == U'\t')
        return TextSegment::Tab;
    if (c == kLF)
        return TextSegment::LineEnd;
    if (c == kCR) {
        if (lfFollows())
            length = 2;
        return TextSegment::LineEnd;
    }
    return -1;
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
    splitting = false;
    SplitTo(buffer, color, length());
}

namespace {

// Reads a line's characters in pieces, so a very long line needs no copy of its own.
class PieceReader {
public:
    PieceReader(const GapBuffer &buffer, int lineOffset, int n) : buffer(buffer), lineOffset(lineOffset), n(n) {}
    char32_t operator()(int i)
    {
        if (i < pieceStart || i >= pieceStart + int(piece.size())) {
            pieceStart = i;
            piece = buffer.getText(lineOffset + i, std::min(kPiece, n - i));
        }
        return piece[size_t(i - pieceStart)];
    }
    static constexpr int kPiece = 4096;

private:
    const GapBuffer &buffer;
    int lineOffset;
    int n;
    std::u32string piece;
    int pieceStart = 0;
};

} // namespace

int TextLine::blanksIn(const GapBuffer &buffer, int from, int count) const
{
    const int n = std::min(length(), buffer.Length() - offset);
    const int to = std::min(n, from + count);
    PieceReader charAt(buffer, offset, n);
    int blanks = 0;
    for (int i = std::max(0, from); i < to; ++i) {
        const char32_t c = charAt(i);
        blanks += c == U' ' || c == U'\t' ? 1 : 0;
    }
    return blanks;
}

void TextLine::SplitTo(const GapBuffer &buffer, Color color, int upTo)
{
    if (!splitting) {
        words.clear();
        forgetShift();
        wordsRemade();
    }
    const int n = std::min(length(), buffer.Length() - offset);
    int pos = SplitEnd();
    if (pos >= n) {
        splitting = false;
        return;
    }
    settleOffsets(); // the new words go after the kept ones
    upTo = std::clamp(upTo, pos, n);
    if (upTo - pos > PieceReader::kPiece && words.capacity() - words.size() < size_t(upTo - pos) + 1) {
        // The words of a long stretch are counted first (at most two for each blank or tab, and
        // one more), so they are not moved again and again as the list grows.
        const size_t needed = words.size() + 2 * size_t(blanksIn(buffer, pos, upTo - pos)) + 3;
        if (needed > words.capacity())
            words.reserve(needed);
    }
    PieceReader charAt(buffer, offset, n);
    auto segment = [&](int from, int count, int type) {
        if (count > 0)
            words.emplace_back(from, count, type, color, Color(), false, false, false);
    };
    int i = pos;
    for (; i < n && pos < upTo; ++i) {
        int sepLength = 1;
        const int type = separatorType(charAt(i), [&] { return i + 1 < n && charAt(i + 1) == kLF; }, sepLength);
        if (type < 0)
            continue;
        segment(pos, i - pos, Text);
        segment(i, sepLength, type);
        i += sepLength - 1;
        pos = i + 1;
    }
    if (pos < upTo) {
        // The scan reached the line's end inside a text word.
        segment(pos, n - pos, Text);
        pos = n;
    }
    splitting = pos < n;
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
    wordsRemade();
}

void TextLine::settleOffsets()
{
    for (size_t i = shiftFrom; i < words.size(); ++i)
        words[i].offset += shiftBy;
    forgetShift();
}

void TextLine::wordsEdited(const GapBuffer &buffer, int at, int delta, bool wasSplitting)
{
    if (words.empty())
        return;
    const int end = SplitEnd();
    const int oldLength = length() - delta;
    if (wasSplitting ? end > oldLength : end != oldLength) {
        words.clear();
        forgetShift();
        wordsRemade();
        return;
    }
    if (wasSplitting && at >= end) {
        splitting = true; // the words so far lie before the edit; the split goes on from there
        return;
    }
    // The word the edit falls in (the first that ends after it), with its neighbours: a text
    // word joins or parts only with those.
    size_t k = 0;
    for (size_t count = words.size(); count > 0;) {
        const size_t half = count / 2;
        if (wordEnd(k + half) <= at) {
            k += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    k = std::min(k, words.size() - 1);
    const size_t lo = k > 0 ? k - 1 : 0;
    const size_t hi = std::min(k + 1, words.size() - 1);
    const int from = wordOffset(lo);
    const int to = wordEnd(hi) + delta;
    const Color color = words[k].textColor;
    std::vector<TextSegment> made;
    if (to > from) {
        const std::u32string text = buffer.getText(offset + from, to - from);
        const int n = int(text.size());
        int pos = 0;
        auto segment = [&](int start, int count, int type) {
            if (count > 0)
                made.emplace_back(from + start, count, type, color, Color(), false, false, false);
        };
        for (int i = 0; i < n; ++i) {
            int sepLength = 1;
            const int type =
                separatorType(text[size_t(i)], [&] { return i + 1 < n && text[size_t(i + 1)] == kLF; }, sepLength);
            if (type < 0)
                continue;
            segment(pos, i - pos, Text);
            segment(i, sepLength, type);
            i += sepLength - 1;
            pos = i + 1;
        }
        segment(pos, n - pos, Text);
    }
    // The words after the region move by delta. Their offsets are kept as they are, with how far
    // they moved, and one move serves all the words from one index on: the words between the
    // region and an older move take that move into their offsets (or out of them, so that they
    // share it), or else the words past the older move take it in or this move, whichever are
    // fewer. Keys near one place, or near the line's start and then its end, move a few words.
    const size_t n = words.size();
    int moved = shiftBy + delta; // the move of the words after the region
    bool keepOlder = false;      // the older move stays where it starts, before the region
    if (shiftBy != 0 && shiftFrom <= hi) {
        if (lo - std::min(lo, shiftFrom) <= n - hi - 1) {
            for (size_t i = shiftFrom; i < lo; ++i)
                words[i].offset += shiftBy;
        } else {
            for (size_t i = hi + 1; i < n; ++i)
                words[i].offset += delta;
            for (TextSegment &w : made)
                w.offset -= shiftBy;
            keepOlder = true;
        }
    } else if (shiftBy != 0 && shiftFrom < n) {
        if (shiftFrom - hi - 1 <= n - shiftFrom) {
            for (size_t i = hi + 1; i < shiftFrom; ++i)
                words[i].offset -= shiftBy;
        } else {
            for (size_t i = shiftFrom; i < n; ++i)
                words[i].offset += shiftBy;
            moved = delta;
        }
    } else {
        moved = delta;
    }
    // One move of the words after the region at most, however many the region now holds.
    const size_t old = hi - lo + 1;
    const size_t same = std::min(old, made.size());
    std::move(made.begin(), made.begin() + qsizetype(same), words.begin() + qsizetype(lo));
    if (made.size() > old)
        words.insert(words.begin() + qsizetype(lo + old), std::make_move_iterator(made.begin() + qsizetype(old)),
                     std::make_move_iterator(made.end()));
    else if (made.size() < old)
        words.erase(words.begin() + qsizetype(lo + made.size()), words.begin() + qsizetype(lo + old));
    if (!keepOlder) {
        shiftFrom = lo + made.size();
        shiftBy = moved;
    }
    chunksEdited(lo, old, made.size());
    splitting = wasSplitting;
}

bool TextLine::useChunks(Graphics &g, bool invisible)
{
    if (words.size() <= kChunkWords || bold || italic)
        return false;
    WordChunks &k = chunks;
    const QString font = g.TextFont();
    const double size = g.TextSize();
    if (k.made != wordsMade || k.chunked > words.size() || k.size != size || k.invisible != invisible || k.font != font) {
        k = WordChunks();
        k.made = wordsMade;
        k.font = font;
        k.size = size;
        k.invisible = invisible;
    }
    // Words split since go into the last chunk while it has room, then into new ones.
    while (k.chunked < words.size()) {
        const size_t room = k.first.empty() ? 0 : kChunkWords - std::min(kChunkWords, k.chunked - k.first.back());
        if (room == 0) {
            k.first.push_back(k.chunked);
            k.width.push_back(-1);
            continue;
        }
        k.chunked += std::min(room, words.size() - k.chunked);
        k.width.back() = -1;
        chunkChanged(k.width.size() - 1);
    }
    return true;
}

bool TextLine::widthsKnown(Graphics &g, bool invisible)
{
    if (needsSplit() || !wordsCoverLine() || !useChunks(g, invisible))
        return false;
    // The chunks whose sums are kept are all measured.
    const auto from = chunks.width.begin() + qsizetype(std::min(chunks.xKnown, chunks.width.size()));
    return std::count_if(from, chunks.width.end(), [](double w) { return w < 0; }) <= 2;
}

double TextLine::chunkWidth(const GapBuffer &buffer, Graphics &g, bool invisible, size_t c)
{
    double &kept = chunks.width[c];
    if (kept < 0) {
        WordWidthMemo memo(true);
        kept = measureWords(buffer, g, invisible, memo, chunks.first[c], chunkEnd(c));
    }
    return kept;
}

size_t TextLine::chunkOf(size_t index) const
{
    const auto it = std::upper_bound(chunks.first.begin(), chunks.first.end(), index);
    return size_t(std::max<std::ptrdiff_t>(0, it - chunks.first.begin() - 1));
}

double TextLine::chunkX(const GapBuffer &buffer, Graphics &g, bool invisible, size_t c)
{
    WordChunks &k = chunks;
    k.x.resize(k.first.size() + 1);
    k.x[0] = 0;
    for (; k.xKnown < c; ++k.xKnown)
        k.x[k.xKnown + 1] = k.x[k.xKnown] + chunkWidth(buffer, g, invisible, k.xKnown);
    return k.x[c];
}

size_t TextLine::chunkReaching(const GapBuffer &buffer, Graphics &g, bool invisible, double x, bool past)
{
    WordChunks &k = chunks;
    const size_t count = k.first.size();
    // The sums are made up to the first one past x (or to the end), then searched.
    chunkX(buffer, g, invisible, std::min(k.xKnown, count));
    while (k.xKnown < count && k.x[k.xKnown] <= x)
        chunkX(buffer, g, invisible, k.xKnown + 1);
    const auto known = k.x.begin() + qsizetype(k.xKnown) + 1;
    if (past) // the first c with x[c] > x
        return std::min(count, size_t(std::upper_bound(k.x.begin(), known, x) - k.x.begin()));
    // the first c with x[c + 1] >= x
    const auto right = std::lower_bound(k.x.begin() + 1, known, x);
    return right == known ? count : size_t(right - k.x.begin()) - 1;
}

double TextLine::xOfWord(const GapBuffer &buffer, Graphics &g, bool invisible, size_t index)
{
    const size_t c = index >= chunks.chunked ? chunks.first.size() : chunkOf(index);
    double x = chunkX(buffer, g, invisible, c);
    if (c < chunks.first.size() && index > chunks.first[c]) {
        WordWidthMemo memo(true);
        x += measureWords(buffer, g, invisible, memo, chunks.first[c], index);
    }
    return x;
}

void TextLine::chunksEdited(size_t lo, size_t removed, size_t added)
{
    WordChunks &k = chunks;
    if (k.made != wordsMade || k.first.empty() || lo >= k.chunked)
        return;
    const size_t hi = lo + removed;
    const size_t c = chunkOf(lo);
    k.width[c] = -1;
    chunkChanged(c);
    for (size_t i = c + 1; i < k.first.size(); ++i) {
        if (k.first[i] >= hi) {
            k.first[i] = k.first[i] + added - removed;
        } else {
            // A chunk that began among the words replaced begins after the new ones.
            k.first[i] = lo + added;
            k.width[i] = -1;
        }
    }
    k.chunked = k.chunked >= hi ? k.chunked + added - removed : lo + added;
    // A chunk that many words were typed into is parted again.
    const size_t from = k.first[c];
    const size_t to = chunkEnd(c);
    if (to - from > 4 * kChunkWords) {
        std::vector<size_t> starts;
        for (size_t at = from + kChunkWords; at < to; at += kChunkWords)
            starts.push_back(at);
        k.first.insert(k.first.begin() + qsizetype(c) + 1, starts.begin(), starts.end());
        k.width.insert(k.width.begin() + qsizetype(c) + 1, starts.size(), -1.0);
    }
}

std::pair<size_t, size_t> TextLine::wordsInView(const GapBuffer &buffer, Graphics &g, bool invisible, double x,
                                                double width)
{
    if (!useChunks(g, invisible))
        return {0, words.size()};
    const size_t count = chunks.first.size();
    const size_t reaching = chunkReaching(buffer, g, invisible, x);
    const size_t past = chunkReaching(buffer, g, invisible, x + width, true);
    const size_t from = reaching < count ? chunks.first[reaching] : words.size();
    const size_t to = past < count ? chunks.first[past] : words.size();
    return {std::min(from, to), to};
}

void TextLine::keepWidths(std::vector<TextSegment> &made, const std::vector<TextSegment> &before)
{
    size_t j = 0;
    for (TextSegment &w : made) {
        while (j < before.size() && before[j].offset < w.offset)
            ++j;
        if (j == before.size())
            return;
        const TextSegment &b = before[j];
        if (b.offset != w.offset || b.length() != w.length() || b.Type != w.Type || b.width < 0 || b.bold != w.bold
            || b.italic != w.italic || b.underline != w.underline)
            continue;
        w.width = b.width;
        w.measuredFont = b.measuredFont;
        w.advances = b.advances;
    }
}

bool TextLine::wordsCoverLine() const
{
    if (words.empty())
        return length() == 0;
    return wordOffset(0) == 0 && SplitEnd() == length();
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
    const int style = (g.Bold() ? 1 : 0) + (g.Italic() ? 2 : 0);
    if (text.size() == 1 && text[0] < 128) {
        if (!singleMade_) {
            for (auto &widths : single_)
                widths.fill(-1);
            singleMade_ = true;
        }
        double &kept = single_[size_t(style)][size_t(text[0])];
        if (kept < 0)
            kept = g.StringWidth(CodePoints::toQString(text.data(), 1));
        return kept;
    }
    Widths &widths = widths_[style];
    if (const auto it = widths.find(text); it != widths.end())
        return it->second;
    const double w = g.StringWidth(CodePoints::toQString(text.data(), int(text.size())));
    widths.emplace(std::u32string(text), w);
    return w;
}

namespace {

// Sets the style only where it differs: each change makes the graphics look its font up again.
void applyStyle(Graphics &g, bool bold, bool italic, bool underline)
{
    if (g.Bold() != bold)
        g.setBold(bold);
    if (g.Italic() != italic)
        g.setItalic(italic);
    if (g.Underline() != underline)
        g.setUnderline(underline);
}

} // namespace

// Measures words as TextWidth measures them, over one pass: the widths of equal words and of
// blanks are taken once.
class TextLine::WordMeasure {
public:
    // The text of the words measured lies in readFrom..readTo (line-relative).
    WordMeasure(TextLine &line, const GapBuffer &buffer, Graphics &g, bool invisible, WordWidthMemo &memo,
                int readFrom, int readTo)
        : line(line), buffer(buffer), g(g), invisible(invisible), memo(memo), font(MeasuredFont::of(g.TextFont(), g.TextSize())),
          textStart(readFrom)
    {
        // A line of many words is read once (as far as asked), and its words measured from there.
        if (memo.isOn())
            text = buffer.getText(line.offset + readFrom, std::min(readTo, line.length()) - readFrom);
    }
    // The width of w up to the line-relative offset upTo (its whole width when upTo is at or past
    // its end), kept in w when w was measured whole.
    double width(TextSegment &w, int upTo)
    {
        if (!w.measuredIn(font))
            w.forgetWidth();
        const bool isText = w.Type != Space && w.Type != Tab && w.Type != LineEnd;
        const int at = line.offsetOf(w);
        const bool partial = isText && upTo < at + w.length();
        double measured = w.width;
        if (!isText && w.width < 0) {
            // A blank's width is known by its style without setting the graphics to it: in a line
            // of italic or bold words the graphics would otherwise change its style twice a word.
            measured = blankWidth(w);
            if (!line.bold && !line.italic && w.Type != LineEnd)
                w.width = measured;
        } else if (w.width < 0 || partial) {
            applyStyle(g, w.bold, w.italic, w.underline);
            if (isText && (partial || w.length() >= kLongWord))
                measured = line.wordPrefixWidth(buffer, g, w, partial ? upTo - at : w.length());
            else if (isText && memo.isOn() && at >= textStart && at + w.length() <= textStart + int(text.size()))
                measured = memo.width(g, std::u32string_view(text).substr(size_t(at - textStart), size_t(w.length())));
            else
                measured = memo.width(g, CodePoints::toQString(buffer.getText(line.offset + at, w.length())));
            // A whole word measured here is measured as painting measures it, so painting keeps
            // the width (not for the line end, whose mark differs, nor on a line styled as a whole).
            if (!partial && !line.bold && !line.italic && w.Type != LineEnd)
                w.width = measured;
        }
        w.measuredFont = font;
        return measured;
    }

private:
    // The width of a space, tab or line end in the blank's own style; the graphics is set to
    // that style only to measure it the first time.
    double blankWidth(const TextSegment &w)
    {
        const int type = w.Type;
        double &kept = blanks[(w.bold ? 1 : 0) + (w.italic ? 2 : 0)][type == Space ? 0 : type == Tab ? 1 : 2];
        if (kept < 0) {
            applyStyle(g, w.bold, w.italic, w.underline);
            const std::u32string_view shown = type == Space ? std::u32string_view(U" ")
                : type == Tab                               ? line.TABCHAR
                : invisible                                 ? std::u32string_view(U" ")
                                                            : std::u32string_view();
            // A memo kept over several passes knows the blanks already.
            kept = memo.isOn() ? memo.width(g, shown) : g.StringWidth(CodePoints::toQString(shown.data(), int(shown.size())));
        }
        return kept;
    }

    TextLine &line;
    const GapBuffer &buffer;
    Graphics &g;
    bool invisible;
    WordWidthMemo &memo;
    const uint16_t font;
    const int textStart;
    std::u32string text;
    double blanks[4][3] = {{-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}};
};

float TextLine::TextWidth(const GapBuffer &buffer, Graphics &g, bool invisible, int upTo)
{
    if (upTo == 0)
        return 0;
    if (upTo < 0) {
        upTo = length();
        if (TotalWidth() > 0 && wholePainted && !splitting)
            return float(TotalWidth());
    }
    if (needsSplit())
        SplitTo(buffer, Color(), length() > kSplitStretch ? upTo : length());
    if (words.empty())
        return float(g.StringWidth(CodePoints::toQString(buffer.getText(offset, length()))));

    if (useChunks(g, invisible)) {
        // The chunks before the word that reaches upTo, its words before it, then the word itself
        // as far as upTo.
        size_t k = 0; // the first word that ends at or past upTo
        for (size_t count = words.size(); count > 0;) {
            const size_t half = count / 2;
            if (wordEnd(k + half) < upTo) {
                k += half + 1;
                count -= half + 1;
            } else {
                count = half;
            }
        }
        double total = xOfWord(buffer, g, invisible, k);
        if (k < words.size()) {
            WordWidthMemo memo(false);
            WordMeasure measure(*this, buffer, g, invisible, memo, wordOffset(k), wordEnd(k));
            total += measure.width(words[k], upTo);
        }
        return float(total);
    }
    float total = 0;
    WordWidthMemo memo(words.size() > WordWidthMemo::kWords);
    WordMeasure measure(*this, buffer, g, invisible, memo, 0, upTo);
    for (TextSegment &w : words) {
        total += float(measure.width(w, upTo));
        if (endOf(w) >= upTo)
            break;
    }
    return total;
}

float TextLine::measureWords(const GapBuffer &buffer, Graphics &g, bool invisible, WordWidthMemo &memo, size_t first,
                            size_t last)
{
    return float(measureSegments(buffer, g, invisible, memo, words, first, last));
}

double TextLine::measureSegments(const GapBuffer &buffer, Graphics &g, bool invisible, WordWidthMemo &memo,
                                 std::vector<TextSegment> &list, size_t first, size_t last)
{
    last = std::min(last, list.size());
    if (first >= last)
        return 0;
    float total = 0;
    WordMeasure measure(*this, buffer, g, invisible, memo, offsetOf(list[first]), endOf(list[last - 1]));
    for (size_t i = first; i < last; ++i)
        total += float(measure.width(list[i], length()));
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
    auto made = std::make_unique<WordAdvances>();
    made->font = g.TextFont();
    made->size = g.TextSize();
    made->bold = g.Bold();
    made->italic = g.Italic();
    made->length = w.length();
    // One measure of the whole word, so that kerning and shaping across the blocks' borders are
    // as drawing it in one piece makes them.
    constexpr int K = WordAdvances::kBlock;
    const std::u32string text = buffer.getText(offset + offsetOf(w), w.length());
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
    w.advances = SharedAdvances(std::move(made));
    return w.advances.get();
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
        x += g.StringWidth(CodePoints::toQString(buffer.getText(offset + offsetOf(w) + from, count - from)));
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
