#pragma once

#include "src/printing/FontSetUpThreads.h"

#include "platform/graphics/Graphics.h"
#include "platform/graphics/ShapedText.h"

#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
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

// Text keys looked up by view, with no copy of the text. The tables hash every word of a novel
// many times, most of them a few characters long: eight bytes at a time, each mixed in with a
// multiply, and the whole mixed once more at the end so that its low bits (which pick a shard)
// and its high bits (which pick a slot) both depend on every character. The framework's seeded
// hash takes several times as long on texts this short.
// Not declared noexcept on purpose: the standard library keeps the hash of each entry beside it
// only for a hash that may throw, and with it kept a lookup compares hashes before texts and
// walks a bucket without hashing every entry in it again (which took most of a lookup's time).
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(QStringView s) const
    {
        constexpr quint64 kMix = 0xbf58476d1ce4e5b9ULL;
        const char *at = reinterpret_cast<const char *>(s.utf16());
        std::size_t bytes = std::size_t(s.size()) * sizeof(char16_t);
        quint64 h = 0x9e3779b97f4a7c15ULL ^ (quint64(bytes) * 0x94d049bb133111ebULL);
        for (; bytes >= 8; bytes -= 8, at += 8) {
            quint64 word;
            std::memcpy(&word, at, 8);
            h = (h ^ word) * kMix;
            h ^= h >> 29;
        }
        quint64 last = 0;
        std::memcpy(&last, at, bytes);
        h = (h ^ last) * kMix;
        h ^= h >> 32;
        h *= 0x94d049bb133111ebULL;
        h ^= h >> 29;
        return std::size_t(h);
    }
};
struct TextEqual {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
};
template <typename T>
using TextTable = std::unordered_map<QString, T, TextHash, TextEqual>;

// A style's table is split in shards by its hashes' low bits, this many of them.
constexpr int kShardBits = 6;

// A shard of a style's pieces, looked up by view: each text once, with its width and its shape
// (packed, ShapedText::packInto) where either is kept. The texts' characters stand one after
// another in one list, the shapes' bytes in another, the entries in a third, and open slots of 32
// bits (16 bits of the hash's top, an entry's number plus one; 0: free) at most three quarters
// full. A lookup reads a slot, an entry and the characters, where a table of nodes reads a
// bucket, the node before, the node and the characters, each elsewhere in the heap: the print
// looks every word of a book up several times. A word's width and shape share its entry and its
// characters, and a shape is kept in the bytes it packs into, with no block of its own. A novel of
// high vocabulary keeps some 800,000 pieces in its styles, so an entry takes 16 bytes: a width is
// kept in 64ths of a point (the framework measures in those), and a text too long for the entry,
// or a width of another kind, is not kept at all. The slot of a hash starts past its low bits,
// which chose the table's shard. It counts the bytes it holds: the room of its lists.
class PieceTable {
public:
    // The width kept for text, if any.
    std::optional<double> width(QStringView text, std::size_t hash) const
    {
        const Entry *entry = find(text, hash);
        if (!entry || !entry->hasWidth)
            return std::nullopt;
        return entry->x64 / 64.0;
    }

    // The bytes of the shape kept for text, null when there is none: valid until the table next
    // changes (a caller that keeps them copies them).
    QByteArrayView shape(QStringView text, std::size_t hash) const
    {
        const Entry *entry = find(text, hash);
        return entry && entry->shapeSize != kNoShape ? QByteArrayView(shapes_.data() + entry->shapeAt, entry->shapeSize)
                                                     : QByteArrayView();
    }

    // text's width (or shape) kept, unless the table has one for it already; the one kept (the one
    // given, where the table cannot keep it).
    double keepWidth(QStringView text, std::size_t hash, double width)
    {
        const double x64 = width * 64;
        if (!(x64 >= INT32_MIN && x64 <= INT32_MAX) || double(qint32(x64)) != x64)
            return width;
        Entry *entry = entryFor(text, hash);
        if (!entry)
            return width;
        if (!entry->hasWidth) {
            entry->x64 = qint32(x64);
            entry->hasWidth = 1;
            ++widths_;
        }
        return entry->x64 / 64.0;
    }

    QByteArrayView keepShape(QStringView text, std::size_t hash, QByteArrayView shape)
    {
        if (shape.size() >= qsizetype(kNoShape) || shapes_.size() + std::size_t(shape.size()) > UINT32_MAX)
            return shape;
        Entry *entry = entryFor(text, hash);
        if (!entry)
            return shape;
        if (entry->shapeSize == kNoShape) {
            entry->shapeAt = quint32(shapes_.size());
            entry->shapeSize = quint16(shape.size());
            append(shapes_, shape.data(), shape.size());
            ++shapesKept_;
        }
        return QByteArrayView(shapes_.data() + entry->shapeAt, entry->shapeSize);
    }

    // The widths and the shapes kept.
    std::size_t widths() const { return widths_; }
    std::size_t shapes() const { return shapesKept_; }

    std::size_t bytes() const
    {
        return slots_.capacity() * sizeof(quint32) + entries_.capacity() * sizeof(Entry)
             + chars_.capacity() * sizeof(char16_t) + shapes_.capacity();
    }

    // Empty, its room kept for the entries to come.
    void clear()
    {
        std::fill(slots_.begin(), slots_.end(), 0);
        entries_.clear();
        chars_.clear();
        shapes_.clear();
        widths_ = 0;
        shapesKept_ = 0;
    }

    // Empty, its room given back as well.
    void release()
    {
        std::vector<quint32>().swap(slots_);
        std::vector<Entry>().swap(entries_);
        std::vector<char16_t>().swap(chars_);
        std::vector<char>().swap(shapes_);
        widths_ = 0;
        shapesKept_ = 0;
    }

private:
    static constexpr quint16 kNoShape = 0xFFFF;
    static constexpr qsizetype kLongestText = 0x7FFF;
    static constexpr std::size_t kMostEntries = 0xFFFF;

    struct Entry {
        quint32 at;
        quint32 shapeAt;
        quint16 length : 15;
        quint16 hasWidth : 1;
        quint16 shapeSize;
        qint32 x64;
    };
    static_assert(sizeof(Entry) == 16);

    static quint32 tagOf(std::size_t hash) { return quint32(quint64(hash) >> 48) << 16; }

    // A list grows by half its room, where doubling it left a quarter of a table's bytes unused.
    template <typename T>
    static void append(std::vector<T> &list, const T *items, qsizetype count)
    {
        const std::size_t needed = list.size() + std::size_t(count);
        if (needed > list.capacity())
            list.reserve(std::max(needed, list.capacity() + list.capacity() / 2 + 16));
        list.insert(list.end(), items, items + count);
    }

    const Entry *find(QStringView text, std::size_t hash) const
    {
        if (slots_.empty())
            return nullptr;
        const std::size_t mask = slots_.size() - 1;
        const quint32 tag = tagOf(hash);
        for (std::size_t i = (hash >> kShardBits) & mask;; i = (i + 1) & mask) {
            const quint32 slot = slots_[i];
            if (slot == 0)
                return nullptr;
            if ((slot & 0xFFFF0000U) == tag) {
                const Entry &entry = entries_[(slot & 0xFFFFU) - 1];
                if (QStringView(chars_.data() + entry.at, entry.length) == text)
                    return &entry;
            }
        }
    }

    // text's entry, made where there is none; nullptr where the table cannot hold it.
    Entry *entryFor(QStringView text, std::size_t hash)
    {
        if (const Entry *found = find(text, hash))
            return const_cast<Entry *>(found);
        if (text.size() > kLongestText || entries_.size() >= kMostEntries
            || chars_.size() + std::size_t(text.size()) > UINT32_MAX)
            return nullptr;
        if ((entries_.size() + 1) * 4 > slots_.size() * 3)
            grow();
        const Entry entry{quint32(chars_.size()), 0, quint16(text.size()), 0, kNoShape, 0};
        append(entries_, &entry, 1);
        append(chars_, text.utf16(), text.size());
        place(hash, entries_.size());
        return &entries_.back();
    }

    void place(std::size_t hash, std::size_t number)
    {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = (hash >> kShardBits) & mask;
        while (slots_[i] != 0)
            i = (i + 1) & mask;
        slots_[i] = tagOf(hash) | quint32(number);
    }

    void grow()
    {
        slots_.assign(std::max<std::size_t>(16, slots_.size() * 2), 0);
        for (std::size_t n = 0; n < entries_.size(); ++n) {
            const Entry &entry = entries_[n];
            place(TextHash{}(QStringView(chars_.data() + entry.at, entry.length)), n + 1);
        }
    }

    std::vector<quint32> slots_;
    std::vector<Entry> entries_;
    std::vector<char16_t> chars_;
    std::vector<char> shapes_;
    std::size_t widths_ = 0;
    std::size_t shapesKept_ = 0;
};

// A piece's shape as a caller keeps it: packed (ShapedText::packInto, its glyphs kept), some four
// bytes a glyph, where the shape's record and lists took some three hundred bytes a word; it is
// unpacked or joined in the style's shape (SharedStyle::style).
using KeptShape = QByteArray;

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
    // A cache line each, so that a lock taken on one does not take the line of its neighbours.
    struct alignas(64) Shard {
        std::mutex mutex;
        PieceTable pieces;
    };
    static constexpr std::size_t kShards = std::size_t(1) << kShardBits;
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
    // The same of a start of a word whose shape is kept, taken from the places of its glyphs in
    // the word and its last letter's width alone, against the start measured alone.
    std::atomic<int> wordStartChecksLeft{48};
    std::atomic<bool> wordStartsOff{false};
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
    // The width of the mark that opens a section (-1: not measured yet).
    std::atomic<double> markWidth{-1};
    // A shape of no text in the style, made once by the first thread to need it: its pieces' shapes
    // are unpacked in its style.
    std::once_flag styleMade;
    ShapedText style;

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

// The bytes the word tables of all styles hold (their lists' room, and the shapes in them). Past
// their limit (96 MiB), a style's table that a piece is added to lets go of part of its pieces
// first.
qint64 wordTablesBytes();
// Another limit (a test's, to reach it with few words); 0 puts back the usual one.
void setWordTablesLimit(qint64 bytes);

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

// The width of the mark that opens a section (the character 0) alone in g's style, measured by
// the first thread to need it: the font's glyph for a letter it lacks, found once all the fallback
// fonts are looked through.
inline double sectionMarkWidth(Graphics &g, SharedStyle &style)
{
    double width = style.markWidth.load(std::memory_order_relaxed);
    if (width < 0) {
        width = g.StringWidth(QString(QChar(0)));
        style.markWidth.store(width, std::memory_order_relaxed);
    }
    return width;
}

// The width of s as the sum of its words' and spaces' widths, where the style's font keeps a
// letter beside a space as it is alone (and s holds nothing whose width depends on more than its
// neighbour); false when s is to be measured whole.
bool summedWidth(Graphics &g, QStringView s, double &sum);
// The widths of a text's words and runs of spaces summed from its start, kept while the line
// breaks measure one prefix of it after another: a prefix then costs the lookup of its last
// piece alone. The text's part looked at so far is kept as well, to tell it from another text
// at the same place.
struct PrefixSums {
    const QChar *start = nullptr;
    qsizetype size = -1;
    const Graphics *graphics = nullptr;
    const SharedStyle *style = nullptr;
    // s.left(seen.size()): the pieces looked at, in whole.
    QString seen;
    // The end of each piece looked at, and the sum of the widths up to it.
    std::vector<qsizetype> ends;
    std::vector<double> sums;
    // No prefix longer than this sums (a letter measured whole at it, or a word's edge that does
    // not stand alone beside the space there): the pieces after it are not looked at.
    qsizetype longestSummed = -1;
};

// summedWidth(g, s.left(k), sum), from the sums kept in sums for s where they serve.
bool summedPrefixWidth(Graphics &g, QStringView s, qsizetype k, PrefixSums &sums, double &sum);

// s measured whole in g's style (a context that measures as the framework's own do), by the first
// thread to need it, and kept in the style's table.
double keptWholeWidth(Graphics &g, QStringView s);

// The pieces g's style's table keeps: its widths and its shapes (0 where g has no table).
std::size_t keptPieces(Graphics &g);

// The widths and shapes that the line breaks of texts (all in g's style) come to ask for, measured
// now on this thread into the style's table; the widths alone where !keepShapes (the words shaped
// to be measured are not kept).
void measureAhead(Graphics &g, const std::vector<QStringView> &texts, bool keepShapes = true);
