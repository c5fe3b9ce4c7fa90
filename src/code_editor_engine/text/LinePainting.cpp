// Drawing lines on screen and on paper.

#include "src/code_editor_engine/text/CharSelection.h"
#include "src/code_editor_engine/text/CodePoints.h"
#include "src/code_editor_engine/text/GapBuffer.h"
#include "src/code_editor_engine/text/TextLine.h"
#include "src/code_editor_engine/util/EditFieldGlobals.h"

#include "platform/carbon/SystemColors.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QString kMiddleDot = QStringLiteral("\u00B7");
const QString kArrow = QStringLiteral("\u279D");
const QString kPilcrow = QStringLiteral("\u00B6");

Color markColor() { return EditFieldGlobals::DarkerColor(HighlightColor(), 50); }

// The text a word measures, the text it draws, and whether it is a text word.
struct WordText {
    QString measured;
    QString drawn;
    bool isText = false;
};

WordText wordText(const TextLine &line, const TextSegment &w, const GapBuffer &buffer, bool showInvisible)
{
    switch (w.Type) {
    case TextSegment::Space:
        return {QStringLiteral(" "), kMiddleDot, false};
    case TextSegment::Tab:
        return {CodePoints::toQString(line.TABCHAR.data(), int(line.TABCHAR.size())), kArrow, false};
    case TextSegment::LineEnd:
        return {showInvisible ? kPilcrow : QString(), kPilcrow, false};
    default: {
        const QString t = CodePoints::toQString(buffer.getText(line.offset + line.offsetOf(w), w.length()));
        return {t, t, true};
    }
    }
}

// font: MeasuredFont::of g's font settings.
void forgetStaleWidth(TextSegment &w, uint16_t font, bool invisibleChanged)
{
    if (!w.measuredIn(font) || invisibleChanged)
        w.forgetWidth();
}

void measure(TextSegment &w, const WordText &t, Graphics &g, uint16_t font, bool invisibleChanged)
{
    forgetStaleWidth(w, font, invisibleChanged);
    if (w.width < 0)
        w.width = g.StringWidth(t.measured);
}

bool onCanvas(Graphics &g, double x, double y, double width)
{
    return x + width >= 0 && x < g.Width() && y >= 0 && y <= g.Height() + g.TextHeight();
}

// Draws the blocks of a long word at x that can reach into the canvas: from one block before the
// one at the left edge to one block past the one at the right edge (glyphs may overhang their
// advance), starting where drawing the whole word from x would put that block.
void drawVisibleBlocks(const TextLine &line, const TextSegment &w, const WordAdvances &a, const GapBuffer &buffer,
                       Graphics &g, double x, double y)
{
    constexpr int K = WordAdvances::kBlock;
    const std::vector<double> &s = a.starts;
    const int atLeft = int(std::upper_bound(s.begin(), s.end(), -x) - s.begin()) - 1;
    const int pastRight = int(std::upper_bound(s.begin(), s.end(), g.Width() - x) - s.begin());
    const int from = std::max(0, atLeft - 1) * K;
    const int to = std::min(w.length(), (pastRight + 1) * K);
    if (to > from)
        g.DrawString(CodePoints::toQString(buffer.getText(line.offset + line.offsetOf(w) + from, to - from)),
                     x + s[size_t(from / K)], int(y));
}

} // namespace

void TextLine::Paint(const GapBuffer &buffer, Graphics &g, double x, double y, Color textColor, bool invisible,
                     bool drawLeadingWhitespace)
{
    // A long line is split only as far as the canvas reaches; the rest when measured or later.
    if (needsSplit() && SplitEnd() < kSplitStretch)
        SplitTo(buffer, textColor, kSplitStretch);
    width = 0;
    bool textSeen = false;
    const Color mark = markColor();
    const QString font = g.TextFont();
    const double size = g.TextSize();
    const uint16_t fontId = MeasuredFont::of(font, size);
    WordWidthMemo memo(words.size() > WordWidthMemo::kWords || splitting);
    // On a line of many words, a chunk of them wholly outside the canvas is passed by its width.
    const bool byChunks = drawLeadingWhitespace && useChunks(g, invisible);
    size_t nextChunk = 0;
    for (size_t i = 0;; ++i) {
        while (byChunks && nextChunk < chunks.first.size() && chunks.first[nextChunk] <= i) {
            const size_t c = nextChunk++;
            if (chunks.first[c] < i)
                continue; // the loop is inside this chunk already
            // The chunks wholly left of the canvas, or all that are left once past its right edge,
            // are passed by their widths at once.
            const double start = chunkX(buffer, g, invisible, c);
            const size_t to = x >= g.Width() ? chunks.first.size()
                                             : std::max(c, chunkReaching(buffer, g, invisible, start - x));
            if (to == c)
                break;
            const double passed = chunkX(buffer, g, invisible, to) - start;
            x += passed;
            width += passed;
            i = to < chunks.first.size() ? chunks.first[to] : chunks.chunked;
            nextChunk = to;
        }
        if (i == words.size()) {
            if (!splitting || x >= g.Width())
                break;
            SplitTo(buffer, textColor, SplitEnd() + kSplitStretch);
            if (i == words.size())
                break;
        }
        TextSegment &w = words[i];
        const bool isText = w.Type != TextSegment::Space && w.Type != TextSegment::Tab
            && w.Type != TextSegment::LineEnd;
        if (!isText && !drawLeadingWhitespace && !textSeen)
            continue;
        textSeen = textSeen || isText;
        const bool wordBold = w.bold || bold;
        const bool wordItalic = w.italic || italic;
        const bool wordUnderline = w.underline || underline;
        if (g.Bold() != wordBold)
            g.setBold(wordBold);
        if (g.Underline() != wordUnderline)
            g.setUnderline(wordUnderline);
        if (g.Italic() != wordItalic)
            g.setItalic(wordItalic);
        if (const WordAdvances *a = blockStarts(buffer, g, w)) {
            w.width = a->total;
            if (onCanvas(g, x, y, w.width)) {
                g.setForeColor(highlighted ? w.textColor : textColor);
                drawVisibleBlocks(*this, w, *a, buffer, g, int(x), y);
            }
        } else {
            // The word's text is read only to measure it or to draw it: most words of a long
            // line are neither.
            forgetStaleWidth(w, fontId, showInvisible != invisible);
            std::optional<WordText> t;
            if (w.width < 0) {
                t = wordText(*this, w, buffer, invisible);
                w.width = memo.width(g, t->measured);
            }
            if ((isText || invisible) && onCanvas(g, x, y, w.width)) {
                if (!t)
                    t = wordText(*this, w, buffer, invisible);
                g.setForeColor(isText ? (highlighted ? w.textColor : textColor) : mark);
                g.DrawString(t->drawn, int(x), int(y));
            }
        }
        x += w.width;
        width += w.width;
        w.measuredFont = fontId;
    }
    wholePainted = !splitting;
    if (folded) {
        if (const auto trail = EditFieldGlobals::BlockFoldedTrailImage())
            g.DrawPicture(trail.get(), int(x + 3), int(y - g.TextAscent() + (g.TextHeight() - trail->Height()) / 2.0 + 1));
    }
    showInvisible = invisible;
}

int TextLine::PrinterPaint(const GapBuffer &buffer, Graphics &g, double x, double y, int maxWidth, Color textColor,
                           bool invisible, bool wrap)
{
    const int rowStart = int(x);
    if (needsSplit())
        SplitTo(buffer, textColor, length());
    std::vector<TextSegment> work;
    work.reserve(words.size());
    for (size_t i = 0; i < words.size(); ++i) {
        work.push_back(words[i].Clone());
        work.back().offset = wordOffset(i);
    }
    width = 0;
    int rows = 1;
    const Color mark = markColor();
    const uint16_t fontId = MeasuredFont::of(g.TextFont(), g.TextSize());
    for (size_t i = 0; i < work.size(); ++i) {
        TextSegment &w = work[i];
        g.setForeColor(mark);
        WordText t = wordText(*this, w, buffer, invisible);
        if (t.isText)
            g.setForeColor(highlighted ? w.textColor : textColor);
        g.setBold(w.bold || bold);
        g.setUnderline(w.underline || underline);
        g.setItalic(w.italic || italic);
        measure(w, t, g, fontId, showInvisible != invisible);
        if (w.width > 0 && rowStart + maxWidth < x + w.width) {
            const bool atRowStart = int(x) == rowStart;
            if (maxWidth < w.width && t.isText && w.length() > 1) {
                // Wider than a row: keep the longest run that fits (at least one character).
                int n = 1;
                while (n <= w.length()
                       && g.StringWidth(CodePoints::toQString(buffer.getText(offset + offsetOf(w), n))) < maxWidth)
                    ++n;
                const int keep = std::max(1, n - 1);
                if (keep < w.length()) {
                    if (!atRowStart && wrap) {
                        // Start the long word on a row of its own first.
                    } else {
                        TextSegment rest = w.SplitAtLength(keep);
                        if (wrap)
                            work.insert(work.begin() + qsizetype(i) + 1, rest);
                        --i; // the shortened word again, measured afresh
                        continue;
                    }
                }
            }
            if (!wrap)
                return rows;
            if (!atRowStart) {
                y += g.TextHeight();
                x = rowStart;
                ++rows;
                --i; // the same word at the start of the new row
                continue;
            }
            // A single character (or a tab) wider than a row stands alone on its row.
        }
        if (w.hasBackgroundColor && w.Type != TextSegment::LineEnd) {
            const Color saved = g.ForeColor();
            g.setForeColor(w.backgroundColor);
            g.FillRect(int(std::ceil(x)), int(y - g.TextAscent()), int(std::ceil(w.width)), g.TextHeight() + 1);
            g.setForeColor(saved);
        }
        if ((t.isText || invisible) && onCanvas(g, x, y, w.width))
            g.DrawString(t.drawn, int(x), int(y));
        x += w.width;
        width += w.width;
        w.measuredFont = fontId;
    }
    showInvisible = invisible;
    return rows;
}

void TextLine::AppendHighlightedWords(std::vector<std::shared_ptr<CharSelection>> &list, int lineIndex, size_t first,
                                      size_t last) const
{
    last = std::min(last, words.size());
    for (size_t i = first; i < last; ++i)
        if (const TextSegment &w = words[i]; w.hasBackgroundColor)
            list.push_back(std::make_shared<CharSelection>(offset + wordOffset(i), w.length(), lineIndex, lineIndex,
                                                           w.backgroundColor));
}
