#pragma once

#include "src/printing/FontSetUpThreads.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/ShapedText.h"

#include <QString>
#include <QStringView>

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

// The word tables the print measures and shapes its text by: for each style, every word and run
// of spaces measured (and shaped) once in the process, by whichever thread needs it first, and
// found there by every other. The threads that work out line breaks, those that shape pages and
// the layout itself all read and fill them at once; each table is split into shards of their own
// lock, each held alone and only to look a piece up or to add one (the measuring is done outside
// it).

// text shaped in g's style as Graphics::shape does, from its words and runs of spaces shaped
// alone (each once in the process, whatever thread shapes it) where the font shapes a word alone
// as it does in the text.
ShapedText shapeInWords(Graphics &g, const QString &text);

// Text keys looked up by view, with no copy of the text. Hashed with a seed of their own: the
// framework hashes a text with a seed on the processor's own instructions where it has them,
// several times faster than without one, and the tables hash every word of a novel many times.
// Not declared noexcept on purpose: the standard library keeps the hash of each entry beside it
// only for a hash that may throw, and with it kept a lookup compares hashes before texts and
// walks a bucket without hashing every entry in it again (which took most of a lookup's time).
struct TextHash {
    using is_transparent = void;
    static constexpr std::size_t kSeed = 0x9e3779b97f4a7c15ULL;
    std::size_t operator()(QStringView s) const { return qHash(s, kSeed); }
};
struct TextEqual {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
};
template <typename T>
using TextTable = std::unordered_map<QString, T, TextHash, TextEqual>;
// A piece's shape as a table holds it: a caller that takes it shares it, copying none of its lists.
using KeptShape = std::shared_ptr<const ShapedText>;

// Characters whose width or glyph depends on what stands around them beyond a pair: a tab goes to
// the next stop, a soft hyphen shows at a line's end, a mark sits on the letter before it, line
// breaks are dropped, and letters of other scripts than Latin may come from another font, which
// the spaces beside them then take as well. Latin letters, the general punctuation (dashes,
// quotes, ellipses) and the euro are measured by their words.
inline bool measuredWhole(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0x2000)
        return !(u <= 0x206F || u == 0x20AC) || c.category() == QChar::Other_Format;
    // The combining marks all stand above these.
    return u > 0x024F || u < 0x20 || u == 0x7F || u == 0x00AD;
}

// The characters measured by their words, numbered: the Latin ones, then the general punctuation
// and the euro.
constexpr std::size_t kWordLetters = 0x250 + 0x70 + 1;
inline std::size_t wordLetter(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x250 ? u : u == 0x20AC ? kWordLetters - 1 : 0x250 + (u - 0x2000);
}

// A style's words and runs of spaces, each measured (and shaped) alone once in this process by
// whichever thread first needs it, and whether the font leaves a letter alone beside a space.
// Where it does, a text measures as the sum of its words and spaces and draws as their glyphs one
// after the other: shaping (kerning, ligatures) works within a word, and Qt adds the glyphs'
// advances. A font that kerns a letter with a space has every text holding that pair measured and
// shaped whole. Widths and shapes depend on the style alone, so each thread's serve the others.
struct SharedStyle {
    // The pieces, in shards of their own lock so that threads seldom wait for each other.
    struct Shard {
        std::mutex mutex;
        TextTable<double> widths;
        TextTable<KeptShape> shapes;
    };
    static constexpr std::size_t kShards = 64;
    std::array<Shard, kShards> shards;
    // The first sums and joins are checked against the whole text measured or shaped; one that
    // differs turns them off for the style.
    std::atomic<int> widthChecksLeft{48};
    std::atomic<bool> widthsOff{false};
    std::atomic<int> shapeChecksLeft{48};
    std::atomic<bool> shapesOff{false};
    // The same of a piece's width taken from its shape, against the piece measured alone.
    std::atomic<int> shapeWidthChecksLeft{48};
    std::atomic<bool> shapeWidthsOff{false};
    // The same of words shaped many at once (Graphics::shapeWords) against each shaped alone: every
    // batch is checked until this many have passed, and one that differs turns them off.
    std::atomic<int> wordBatchChecksLeft{4};
    std::atomic<bool> wordBatchesOff{false};
    // The characters measured by their words (see measuredWhole), each with its width alone (-1:
    // not measured yet) and whether it then a space (beforeSpace) or a space then it (afterSpace)
    // measure as the two apart (0: not known yet, 1: no, 2: yes); and the space's width.
    std::array<std::atomic<double>, kWordLetters> letters;
    std::array<std::atomic<quint8>, kWordLetters> beforeSpace {};
    std::array<std::atomic<quint8>, kWordLetters> afterSpace {};
    std::atomic<double> spaceWidth{-1};

    SharedStyle()
    {
        for (std::atomic<double> &width : letters)
            width.store(-1, std::memory_order_relaxed);
    }
};


// The measuring of Qt's own contexts: a width that depends on the text style alone.
inline bool measuresAsQt(const Graphics &g)
{
    return typeid(g) == typeid(Graphics) || dynamic_cast<const MeasuringGraphics *>(&g) != nullptr;
}

// The word table of g's style, shared by every thread; nullptr where g does not measure as the
// framework's own contexts do.
SharedStyle *sharedWordTable(Graphics &g);

// c's width alone in g's style (c measured by its words), measured by the first thread to need it.
inline double letterWidth(Graphics &g, SharedStyle &style, QChar c)
{
    std::atomic<double> &kept = style.letters[wordLetter(c)];
    double width = kept.load(std::memory_order_relaxed);
    if (width < 0) {
        width = g.StringWidth(QString(c));
        kept.store(width, std::memory_order_relaxed);
    }
    return width;
}

// The width of s as the sum of its words' and spaces' widths, where the style's font keeps a
// letter beside a space as it is alone (and s holds nothing whose width depends on more than its
// neighbour); false when s is to be measured whole.
bool summedWidth(Graphics &g, QStringView s, double &sum);
// s measured whole in g's style (a context that measures as the framework's own do), by the first
// thread to need it, and kept in the style's table.
double keptWholeWidth(Graphics &g, QStringView s);

// The widths and shapes that the line breaks of texts (all in g's style) come to ask for, measured
// now on this thread into the style's table.
void measureAhead(Graphics &g, const std::vector<QStringView> &texts);
