#pragma once

#include "src/code_editor_engine/syntax/DocumentSymbol.h"
#include "src/code_editor_engine/text/TextSegment.h"

#include "platform/core/Dictionary.h"

#include <QString>

#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class GapBuffer;
class Graphics;
class CharSelection;
class HighlightContext;
class HighlightDefinition;
class Picture;

// The widths of equal words met in one pass over a line, each measured once: a long line repeats
// its spaces and most of its words. Keyed by the text and the bold and italic settings; the
// graphics and its font stay the same through the pass. Off, it measures every time.
class WordWidthMemo {
public:
    explicit WordWidthMemo(bool on) : on_(on) {}
    // Lines of more words than this are worth a memo.
    static constexpr size_t kWords = 64;
    bool isOn() const { return on_; }
    double width(Graphics &g, const QString &text);
    double width(Graphics &g, std::u32string_view text);

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::u32string_view s) const { return std::hash<std::u32string_view>()(s); }
    };
    using Widths = std::unordered_map<std::u32string, double, Hash, std::equal_to<>>;
    bool on_;
    Widths widths_[4];
    // Words of one ASCII character (most of a script's operators and brackets), looked up
    // without hashing; negative where not measured yet.
    std::array<std::array<double, 128>, 4> single_{};
    bool singleMade_ = false;
};

// A line's highlighting under way (TextLine::BeginHighlight): the line's text as it was when
// begun, the scan's levels, positions and open contexts, and the segments found so far.
class LineHighlightProgress {
public:
    LineHighlightProgress();
    ~LineHighlightProgress();
    LineHighlightProgress(const LineHighlightProgress &) = delete;
    LineHighlightProgress &operator=(const LineHighlightProgress &) = delete;
    // How far the highlighting has come, in characters of the line.
    int position() const;
    // Once done: the words the line had before (a long line's many words take a while to let go
    // of).
    std::vector<TextSegment> takeReplacedWords();
    // The words made so far, of a highlighting given up (as many as the line has, for a long
    // line: they are let go of a part at a time).
    std::vector<TextSegment> takeMadeWords();
    // The line's text as read so far.
    std::u32string takeText();
    // Storage for the line's text, taken if it has room for the whole line (a long line read
    // again after each key then takes no new room).
    void offerText(std::u32string storage);
    // Storage for the line's new words (empty, its room in use before), taken if it has room for
    // them all: memory already in use costs no fault of the system's a page at a time while the
    // words are made, nor a giving back of it all at the end.
    void offerWords(std::vector<TextSegment> storage);

private:
    friend class TextLine;
    struct State;
    std::unique_ptr<State> state;
};

// The symbols of one line by name, offsets counted from the start of the line.
using LineSymbolTable = CaseInsensitiveDictionary<DocumentSymbol>;

// One line of a field's text: its range in the buffer (offset absolute, length including the line
// end), its words and the state that highlighting, folding and the field keep on it.
//
// Invariant kept by ParseLine and by highlighting: the words lie in text order, none is empty,
// and together they cover 0..length() without gap or overlap (wordsCoverLine() tells whether that
// still holds after an edit changed the length). delimiterLength <= length().
class TextLine : public TextSegment {
public:
    TextLine(int offset, int length, int delimiterLength, int tabWidth);

    // A new length marks the line dirty and ends a split under way (also a set to the same value).
    void setLength(int value)
    {
        TextSegment::setLength(value);
        isDirty = true;
        splitting = false;
    }

    // Splits the line into words: runs of text, single spaces, single tabs and the line end
    // (LF, CR or CR LF), each a word of its own, coloured `color`.
    void ParseLine(const GapBuffer &buffer, Color color);
    // Splits as ParseLine does, but only as far as needed: the words go on from where they end
    // now until they reach at least the line-relative offset upTo (a word is never cut) or the
    // line's end. A line longer than kSplitStretch is split so, a stretch at a time, as painting
    // and measuring reach further; until its split is complete isSplitting() holds, and the words
    // cover 0..SplitEnd(). An edit of the line's length ends the split; it starts again afresh.
    void SplitTo(const GapBuffer &buffer, Color color, int upTo);
    bool isSplitting() const { return splitting; }
    int SplitEnd() const { return words.empty() ? 0 : wordEnd(words.size() - 1); }
    // Whether the line still has words to be made before it can be measured or drawn whole.
    bool needsSplit() const { return splitting || (words.empty() && length() > 0); }
    static constexpr int kSplitStretch = 16384;
    // Blanks and tabs among count characters from the line-relative offset from: a split of them
    // makes at most twice as many words, and one more.
    int blanksIn(const GapBuffer &buffer, int from, int count) const;
    // Measures the words first..last-1 that have no width in g's font settings, as TextWidth
    // would measure them; the sum of their widths, all of them, in order. The memo may serve
    // several calls while g's font stays the same.
    float measureWords(const GapBuffer &buffer, Graphics &g, bool showInvisible, WordWidthMemo &memo, size_t first,
                       size_t last);
    // The display text of the character at a line-relative offset: " " for a space, TABCHAR for a
    // tab, a pilcrow for a line end when invisibles are shown ("" otherwise), else the character.
    // "" outside the text.
    std::u32string CharToDisplayAt(const GapBuffer &buffer, int offset, bool showInvisible) const;
    // The word under pixel x from the line's left edge, by the widths cached at the last paint; at
    // the border of two words the left one; beyond either end the last word; nullptr for a line
    // without words.
    TextSegment *LocalSegmentForXPos(int x);
    void setTabWidth(int tabWidth);
    // The width of the last paint as whole pixels (the fraction dropped); of a line still being
    // split only as far as that paint went (paintedWhole() false).
    int TotalWidth() const { return int(width); }
    bool paintedWhole() const { return wholePainted; }
    int ScreenWidth() const { return TotalWidth(); }
    // The pixel width of the text from the line start up to the line-relative offset; a negative
    // offset asks for the whole line.
    float TextWidth(const GapBuffer &buffer, Graphics &g, bool showInvisible, int offset);
    // Text words at least this long are measured and drawn by blocks (WordAdvances).
    static constexpr int kLongWord = 4 * WordAdvances::kBlock;
    // The block starts of a long text word (one of words) in g's font settings as they are now,
    // measured and kept in the word if it has none for them; nullptr for any other word.
    const WordAdvances *blockStarts(const GapBuffer &buffer, Graphics &g, TextSegment &w);
    // The pixel width of the first `count` code points of the text word w (0..w.length()) in g's
    // font settings; for a long word it measures at most one block.
    double wordPrefixWidth(const GapBuffer &buffer, Graphics &g, TextSegment &w, int count);

    // Highlights the line from the context open at the end of the line before (nil: none) and
    // returns the context open at its end (nil: none). Sets words, StartContext, Context,
    // isBlockStart, isBlockEnd, LineSymbols and highlighted. Without a definition the line is
    // split plainly in defaultColor; an empty line gets no words. A pattern that fails leaves the
    // line split plainly (not highlighted) and returns nil.
    std::shared_ptr<HighlightContext> Highlight(HighlightDefinition *definition, const GapBuffer &buffer,
                                                const std::shared_ptr<HighlightContext> &previousContext,
                                                Color defaultColor);
    // The same highlighting a stretch at a time, for a line too long to be highlighted between
    // two events: BeginHighlight takes what Highlight takes and does nothing to the line; each
    // ContinueHighlight goes on by about `stretch` characters and, once the whole line is done,
    // sets the line just as Highlight would have (and returns true); until then the line keeps
    // its words and state. A line whose length changed meanwhile is begun afresh (an edit that
    // keeps the length is the caller's to notice: it begins again).
    std::unique_ptr<LineHighlightProgress> BeginHighlight(HighlightDefinition *definition, const GapBuffer &buffer,
                                                          const std::shared_ptr<HighlightContext> &previousContext,
                                                          Color defaultColor) const;
    // With a graphics to measure in, a long line's new words are given their widths (those of the
    // words before where the same, else measured in g) a stretch of words per call before they
    // are put in, with the running x positions over them, so the line is never measured whole
    // at once.
    bool ContinueHighlight(LineHighlightProgress &progress, const GapBuffer &buffer, int stretch,
                           Graphics *g = nullptr, bool showInvisible = false);

    // Draws the line with its left edge at x and its baseline at y: text words in their colours
    // (textColor for a line not highlighted), spaces, tabs and line ends as marks when
    // showInvisible, the folded-block trail after a folded line. Of a long word only the blocks
    // that can reach into g's width are drawn, each glyph where drawing the whole word would put
    // it. Backgrounds are not drawn here (AppendHighlightedWords). With drawLeadingWhitespace
    // false the white space before the first text word is neither drawn nor counted. Sets width
    // to what it advanced over.
    void Paint(const GapBuffer &buffer, Graphics &g, double x, double y, Color textColor, bool showInvisible,
               bool drawLeadingWhitespace);
    // Prints the line from x, first baseline y, in rows no wider than maxWidth (only the first
    // row unless wrap), filling word backgrounds; returns the rows used (at least 1). Works on
    // copies of the words, so the screen's words and widths stay as they are. Every row holds at
    // least one character.
    int PrinterPaint(const GapBuffer &buffer, Graphics &g, double x, double y, int maxWidth, Color textColor,
                     bool showInvisible, bool wrap);
    // Appends a range (absolute offsets, this line only) for every word with a background, of
    // the words first..last-1 (all by default).
    void AppendHighlightedWords(std::vector<std::shared_ptr<CharSelection>> &list, int lineIndex, size_t first = 0,
                                size_t last = SIZE_MAX) const;

    // Whether the words still cover exactly 0..length() (an edit changes the length of a line
    // without splitting it again; such a line is split again before it is painted). The words
    // always lie in order without gap, so only their ends are looked at.
    bool wordsCoverLine() const;
    // Of the words, those from first to last-1 reach into a canvas whose left edge lies at pixel
    // x from the line's start and that is `width` pixels wide (all of them for a line of few
    // words); words not yet measured are measured in g.
    std::pair<size_t, size_t> wordsInView(const GapBuffer &buffer, Graphics &g, bool showInvisible, double x,
                                          double width);
    // Whether the line's words are all made and, but for a chunk or two (an edit's), measured in
    // g's font settings: then its whole width costs no measure of the line.
    bool widthsKnown(Graphics &g, bool showInvisible);
    // Lines of more words than this keep running x positions over chunks of this many words.
    static constexpr size_t kChunkWords = 512;
    // After delta (+1 or -1) characters were typed or deleted at the line-relative offset `at`
    // inside the line's text, its length already changed: the words around the edit are split
    // again from the buffer (in the colour of the word edited), those after it move, and every
    // other word keeps its width, so a long line is neither split nor measured again whole. Words
    // that did not cover the line (or, while wasSplitting, the split so far) are dropped.
    void wordsEdited(const GapBuffer &buffer, int at, int delta, bool wasSplitting);
    // Gives each word of made the width of the word of before at the same place, of the same
    // length, kind and style (the text there is the same), where that one was measured.
    static void keepWidths(std::vector<TextSegment> &made, const std::vector<TextSegment> &before);

    // The line-relative offset at which word i starts, and where it ends. An edit leaves the
    // offsets of the words after it as they were and keeps how far they moved: a key near the
    // start of a line of millions of words moves none of them, and the next key near it only
    // those between the two. words[i].offset is the offset as kept; read offsets here, or after
    // settleOffsets().
    int wordOffset(size_t i) const { return words[i].offset + (i >= shiftFrom ? shiftBy : 0); }
    int wordEnd(size_t i) const { return wordOffset(i) + words[i].length(); }
    // The same of a word of this line's (any other segment, a copy, has its own offset).
    int offsetOf(const TextSegment &w) const
    {
        const auto at = reinterpret_cast<std::uintptr_t>(&w);
        const auto first = reinterpret_cast<std::uintptr_t>(words.data());
        if (at < first || at >= first + words.size() * sizeof(TextSegment))
            return w.offset;
        return wordOffset(size_t(&w - words.data()));
    }
    int endOf(const TextSegment &w) const { return offsetOf(w) + w.length(); }
    // Moves the words' kept offsets to where they are: words[i].offset == wordOffset(i).
    void settleOffsets();

    int delimiterLength = 0;
    std::vector<TextSegment> words;
    std::shared_ptr<HighlightContext> Context; // the context in force at the line's end, or nil
    // The context the line was last highlighted from (the line before's end context), or nil.
    std::shared_ptr<HighlightContext> StartContext;
    std::shared_ptr<Picture> icon;
    bool showInvisible = false;
    bool highlighted = false;
    // What a tab shows: TabWidth spaces. Shared by every line with that width (a text of many
    // lines makes no string per line).
    std::u32string_view TABCHAR;
    bool isBlockStart = false;
    bool isBlockEnd = false;
    bool folded = false;
    bool visible = true;
    std::shared_ptr<LineSymbolTable> LineSymbols; // nil before the line is highlighted
    bool isDirty = false;

private:
    class WordMeasure;
    // The running x positions of a line of many words: the words in chunks (chunk c holds the
    // words from first[c] up to first[c + 1], the last one up to `chunked`), each chunk's width
    // kept once measured (-1 until then), in the font settings named. An edit of a word leaves
    // the chunks of the other words as they are, so the x of a word, what a canvas shows and the
    // whole width are found by adding the chunks' widths, not those of every word before. The
    // sums themselves are kept: x[c] is the width of the chunks before c, known for c up to
    // xKnown (every chunk before xKnown is measured); a chunk whose width changes takes xKnown
    // back to it, so a key near the line's end adds up no chunk again.
    struct WordChunks {
        std::vector<size_t> first;
        std::vector<double> width;
        std::vector<double> x;
        size_t xKnown = 0;
        size_t chunked = 0;
        unsigned made = 0; // the words' making they belong to (wordsMade)
        QString font;
        double size = 0;
        bool invisible = false;
    };
    // The words were made anew, or their widths let go of: the chunks are made again.
    void wordsRemade() { ++wordsMade; }
    // The words were let go of or made anew, their offsets as they are.
    void forgetShift()
    {
        shiftFrom = SIZE_MAX;
        shiftBy = 0;
    }
    // Whether the chunks serve this line (many words, no style of its own); brings them up to date
    // with the words and g's font settings.
    bool useChunks(Graphics &g, bool showInvisible);
    double chunkWidth(const GapBuffer &buffer, Graphics &g, bool showInvisible, size_t c);
    // The width of chunk c changed (or is no longer known).
    void chunkChanged(size_t c) { chunks.xKnown = std::min(chunks.xKnown, c); }
    // The width of the chunks before c (c <= the chunks' count), measuring those not yet measured.
    double chunkX(const GapBuffer &buffer, Graphics &g, bool showInvisible, size_t c);
    // The first chunk whose right edge lies at or past the line-relative x (the chunks' count
    // when none does); with past, the first chunk whose left edge lies past x.
    size_t chunkReaching(const GapBuffer &buffer, Graphics &g, bool showInvisible, double x, bool past = false);
    size_t chunkEnd(size_t c) const { return c + 1 < chunks.first.size() ? chunks.first[c + 1] : chunks.chunked; }
    // The chunk holding the word at index (index < chunked).
    size_t chunkOf(size_t index) const;
    // The x at which the word at index starts (index <= words.size()), with the chunks in use.
    double xOfWord(const GapBuffer &buffer, Graphics &g, bool showInvisible, size_t index);
    // After the words lo..lo+removed-1 were replaced by `added` words.
    void chunksEdited(size_t lo, size_t removed, size_t added);
    // Measures segments first..last-1 of a list of this line's words as measureWords does; the
    // sum of their widths.
    double measureSegments(const GapBuffer &buffer, Graphics &g, bool showInvisible, WordWidthMemo &memo,
                           std::vector<TextSegment> &list, size_t first, size_t last);
    WordChunks chunks;
    // The words from index shiftFrom on lie shiftBy characters from their kept offsets.
    size_t shiftFrom = SIZE_MAX;
    int shiftBy = 0;
    unsigned wordsMade = 0;
    bool splitting = false;
    bool wholePainted = true;
};
