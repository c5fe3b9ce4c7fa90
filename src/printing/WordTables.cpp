#include "src/printing/WordTables.h"

#include "src/printing/LineBreaker.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <map>
#include <memory>
#include <optional>
#include <type_traits>

namespace {

// A style's table as a thread finds it: the table of styles is looked up once a thread.
struct SpacedStyle {
    SharedStyle *shared = nullptr;
};

SharedStyle &sharedStyle(const QString &key)
{
    // Never destroyed: threads may measure while the program ends.
    static std::mutex mutex;
    static auto *all = new std::map<QString, std::unique_ptr<SharedStyle>>;
    const std::lock_guard lock(mutex);
    std::unique_ptr<SharedStyle> &style = (*all)[key];
    if (!style)
        style = std::make_unique<SharedStyle>();
    return *style;
}

SpacedStyle &spacedStyle(const QString &key)
{
    // Node by node, so that a style found stays where it is as others come.
    thread_local TextTable<SpacedStyle> styles;
    SpacedStyle &style = styles[key];
    if (!style.shared)
        style.shared = &sharedStyle(key);
    return style;
}

// A style's table holds at most this many pieces, a shard a sixty-fourth of that; a fuller shard
// starts again. A novel uses some tens of thousands of words a style: the prose of a 16M-word novel
// some 28,000, one of words drawn from a dictionary some 35,000.
constexpr std::size_t kMostPieces = 65536;

// The tables of all styles hold at most about this many bytes: past it, a shard that a piece is
// added to lets go of its pieces and their room first. A style's words fill its table (a novel of
// a million words of prose in 25 styles fills them with some 25 megabytes, of a dictionary's words
// with some 85), but a longer book's pieces of words that runs cut off keep coming, and so do the
// styles of another book.
constexpr qint64 kMostTableBytes = qint64(128) << 20;

// Each in a cache line of its own: every thread reads both for each piece it keeps.
struct alignas(64) SharedCount {
    std::atomic<qint64> value;
};

std::atomic<qint64> &tablesLimit()
{
    static SharedCount limit{kMostTableBytes};
    return limit.value;
}

// The bytes the tables of all styles hold (PieceTable::bytes), changed under the lock of the
// shard that changes: only as a shard's lists grow, so that the threads that read it seldom find
// it changed by another.
std::atomic<qint64> &tablesBytes()
{
    static SharedCount bytes{0};
    return bytes.value;
}

// The change in a table's bytes since it held before (under its shard's lock), counted.
void countBytes(const PieceTable &table, qint64 before)
{
    if (const qint64 grown = qint64(table.bytes()) - before)
        tablesBytes().fetch_add(grown, std::memory_order_relaxed);
}

// Whether the tables of all styles hold more than quarters / 4 of their bytes at most.
bool tablesFuller(int quarters)
{
    return tablesBytes().load(std::memory_order_relaxed) > tablesLimit().load(std::memory_order_relaxed) / 4 * quarters;
}

// Room in a shard's table (held under its lock) for a piece's width (or shape) that it does not
// hold, where it holds count widths (shapes): a table that holds as many as a shard keeps starts
// again (its widths and shapes both), and one added to while the tables of all styles are full
// gives back its room as well.
void makeRoom(PieceTable &table, std::size_t count)
{
    if (count >= kMostPieces / SharedStyle::kShards)
        table.clear();
    else if (tablesFuller(4))
        table.release();
}

// The piece's width (or shape) added to a shard's table (held under its lock), after the room is
// made; the bytes counted with the tables'. The width the table keeps.
double keepWidthInShard(PieceTable &table, QStringView piece, std::size_t hash, double made)
{
    const qint64 before = qint64(table.bytes());
    if (!table.width(piece, hash))
        makeRoom(table, table.widths());
    const double kept = table.keepWidth(piece, hash, made);
    countBytes(table, before);
    return kept;
}

void keepShapeInShard(PieceTable &table, QStringView piece, std::size_t hash, QByteArrayView made)
{
    const qint64 before = qint64(table.bytes());
    if (table.shape(piece, hash).isNull())
        makeRoom(table, table.shapes());
    table.keepShape(piece, hash, made);
    countBytes(table, before);
}

// Whether c (measured by its words) then a space (before), or a space then c, measure in g's
// style as the two apart, asked by the first thread to need it.
bool aloneBesideSpace(Graphics &g, SharedStyle &style, QChar c, bool before)
{
    std::atomic<quint8> &known = (before ? style.beforeSpace : style.afterSpace)[wordLetter(c)];
    quint8 answer = known.load(std::memory_order_relaxed);
    if (answer == 0) {
        double space = style.spaceWidth.load(std::memory_order_relaxed);
        if (space < 0) {
            space = g.StringWidth(QStringLiteral(" "));
            style.spaceWidth.store(space, std::memory_order_relaxed);
        }
        const QString pair = before ? QString(c) + u' ' : QStringLiteral(" ") + c;
        answer = g.StringWidth(pair) == letterWidth(g, style, c) + space ? 2 : 1;
        known.store(answer, std::memory_order_relaxed);
    }
    return answer == 2;
}

// s cut into its words and runs of spaces (more than one piece), where each can be measured and
// shaped alone in g's style; nullptr when s is to be measured or shaped whole.
SpacedStyle *spacedPieces(Graphics &g, QStringView s, QVarLengthArray<QStringView, 48> &pieces)
{
    if (s.size() < 2 || !measuresAsQt(g) || s.indexOf(u' ') < 0)
        return nullptr;
    SpacedStyle &style = spacedStyle(g.styleKey());
    SharedStyle &shared = *style.shared;
    auto alone = [&](QChar c, bool before) { return aloneBesideSpace(g, shared, c, before); };
    pieces.clear();
    for (qsizetype at = 0; at < s.size();) {
        const bool spaces = s[at] == u' ';
        qsizetype end = at;
        while (end < s.size() && (s[end] == u' ') == spaces) {
            if (measuredWhole(s[end]))
                return nullptr;
            ++end;
        }
        if (!spaces && ((at > 0 && !alone(s[at], false)) || (end < s.size() && !alone(s[end - 1], true))))
            return nullptr;
        pieces.append(s.mid(at, end - at));
        at = end;
    }
    return pieces.size() > 1 ? &style : nullptr;
}

// The piece's width in the style's table, made (outside any lock) where it has none, and kept
// there the first time unless !keep.
template <typename Make>
double keptWidthPiece(SharedStyle &style, QStringView piece, Make make, std::size_t hash, bool keep = true)
{
    SharedStyle::Shard &shard = style.shards[hash % SharedStyle::kShards];
    {
        const std::lock_guard lock(shard.mutex);
        if (const std::optional<double> kept = shard.pieces.width(piece, hash))
            return *kept;
    }
    const double made = make(piece.toString());
    if (!keep)
        return made;
    const std::lock_guard lock(shard.mutex);
    return keepWidthInShard(shard.pieces, piece, hash, made);
}

// The same of its shape; a copy, since the shard may start again while the caller holds it.
template <typename Make>
KeptShape keptShapePiece(SharedStyle &style, QStringView piece, Make make, std::size_t hash)
{
    SharedStyle::Shard &shard = style.shards[hash % SharedStyle::kShards];
    {
        const std::lock_guard lock(shard.mutex);
        if (const QByteArrayView kept = shard.pieces.shape(piece, hash); !kept.isNull())
            return kept.toByteArray();
    }
    const KeptShape made = make(piece.toString());
    const std::lock_guard lock(shard.mutex);
    keepShapeInShard(shard.pieces, piece, hash, made);
    return made;
}

template <typename Make>
KeptShape keptShapePiece(SharedStyle &style, QStringView piece, Make make)
{
    return keptShapePiece(style, piece, make, TextHash{}(piece));
}

// The widths a thread found last, in front of the styles' shared tables: every thread asks for
// the commonest words and runs of spaces over and over, and would otherwise wait for each other
// at the locks of the few shards those fall in. A slot a hash, holding its text (a longer piece
// is not kept here); a width once measured stays what it is, so a slot is never out of date.
class RecentWidths {
public:
    const double *find(const SharedStyle &style, QStringView piece, std::size_t hash) const
    {
        const Slot &slot = slots_[index(style, hash)];
        if (slot.style != &style || slot.hash != hash || slot.length != piece.size()
            || std::memcmp(slot.chars, piece.utf16(), std::size_t(piece.size()) * sizeof(char16_t)) != 0)
            return nullptr;
        return &slot.width;
    }

    void keep(const SharedStyle &style, QStringView piece, std::size_t hash, double width)
    {
        if (piece.size() > kLongest)
            return;
        Slot &slot = slots_[index(style, hash)];
        slot.style = &style;
        slot.hash = hash;
        slot.width = width;
        slot.length = piece.size();
        std::memcpy(slot.chars, piece.utf16(), std::size_t(piece.size()) * sizeof(char16_t));
    }

private:
    static constexpr qsizetype kLongest = 15;
    static constexpr std::size_t kSlots = 1024;
    struct Slot {
        const SharedStyle *style = nullptr;
        std::size_t hash = 0;
        double width = 0;
        qsizetype length = 0;
        char16_t chars[kLongest] = {};
    };

    static std::size_t index(const SharedStyle &style, std::size_t hash)
    {
        return ((hash >> 32) ^ (reinterpret_cast<std::uintptr_t>(&style) >> 6)) & (kSlots - 1);
    }

    std::unique_ptr<Slot[]> slots_ {new Slot[kSlots]()};
};

// This thread's recent widths, one for all the callers on it.
RecentWidths &recentWidths()
{
    thread_local RecentWidths recent;
    return recent;
}

// The piece's width in the style, from this thread's recent widths or the style's table.
template <typename Make>
double keptWidth(SharedStyle &style, QStringView piece, Make make)
{
    RecentWidths &recent = recentWidths();
    const std::size_t hash = TextHash{}(piece);
    if (const double *width = recent.find(style, piece, hash))
        return *width;
    const double width = keptWidthPiece(style, piece, make, hash);
    recent.keep(style, piece, hash, width);
    return width;
}

// Views of texts seen, in open slots at most half full: the words of a style's part of a novel
// are looked for once each, with no node made for each.
class SeenTexts {
public:
    // False where text (of that hash) was seen already.
    bool insert(QStringView text, std::size_t hash)
    {
        if ((count_ + 1) * 2 > slots_.size())
            grow();
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = hash & mask;
        for (; slots_[i].seen; i = (i + 1) & mask) {
            if (slots_[i].hash == hash && slots_[i].text == text)
                return false;
        }
        slots_[i] = Slot{text, hash, true};
        ++count_;
        return true;
    }

private:
    struct Slot {
        QStringView text;
        std::size_t hash = 0;
        bool seen = false;
    };

    void grow()
    {
        std::vector<Slot> old(std::max<std::size_t>(64, slots_.size() * 2));
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (const Slot &slot : old) {
            if (!slot.seen)
                continue;
            std::size_t i = slot.hash & mask;
            while (slots_[i].seen)
                i = (i + 1) & mask;
            slots_[i] = slot;
        }
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

// A shape as the style's table keeps it, in one block of bytes of about its size (a glyph a letter
// mostly, each packed into four bytes after a head of thirteen).
KeptShape packed(const ShapedText &shape)
{
    KeptShape bytes;
    bytes.reserve(13 + 4 * shape.text().size());
    shape.packInto(bytes, true);
    return bytes;
}

// The style's shape of no text (g's style), made by the first thread to need it.
const ShapedText &styleShape(Graphics &g, SharedStyle &style)
{
    std::call_once(style.styleMade, [&] { style.style = g.shape(QString()); });
    return style.style;
}

// A shape the style's table kept, for text, in g's style.
// Words (no spaces) shaped together in one text, as Graphics::shapeWords shapes them: each as it is
// shaped alone, which the style's first batches check. Empty where they are to be shaped alone.
QList<ShapedText> shapedTogether(Graphics &g, SharedStyle &shared, const QList<QString> &words)
{
    QList<ShapedText> shaped;
    if (!shared.wordBatchesOff.load(std::memory_order_relaxed))
        shaped = g.shapeWords(words);
    if (shaped.size() != words.size())
        return {};
    if (shared.wordBatchChecksLeft.load() > 0) {
        for (qsizetype i = 0; i < words.size(); ++i) {
            const ShapedText alone = g.shape(words[i]);
            if (!alone.sameGlyphsAs(shaped[i]) || alone.width() != shaped[i].width()) {
                shared.wordBatchesOff.store(true);
                return {};
            }
        }
        shared.wordBatchChecksLeft.fetch_sub(1);
    }
    return shaped;
}

ShapedText unpackedIn(Graphics &g, SharedStyle &style, const KeptShape &kept, const QString &text)
{
    const char *at = kept.constData();
    return styleShape(g, style).unpackedInStyle(at, at + kept.size(), text);
}

// A sample of a text this long checks the sums of its style.
constexpr qsizetype kCheckedSample = 100;

// Pieces of a style's table made ahead leave this much of each shard's room to the layout (and of
// the tables' bytes, tablesFuller(3)).
constexpr std::size_t kMostPiecesAhead = kMostPieces / SharedStyle::kShards * 3 / 4;

// Words measured ahead are shaped this many at once.
constexpr qsizetype kWordsABatch = 64;

} // namespace

qint64 wordTablesBytes()
{
    return tablesBytes().load();
}

void setWordTablesLimit(qint64 bytes)
{
    tablesLimit().store(bytes > 0 ? bytes : kMostTableBytes);
}

SharedStyle *sharedWordTable(Graphics &g)
{
    return measuresAsQt(g) ? spacedStyle(g.styleKey()).shared : nullptr;
}

std::size_t keptPieces(Graphics &g)
{
    SharedStyle *style = sharedWordTable(g);
    if (!style)
        return 0;
    std::size_t pieces = 0;
    for (SharedStyle::Shard &shard : style->shards) {
        const std::lock_guard lock(shard.mutex);
        pieces += shard.pieces.widths() + shard.pieces.shapes();
    }
    return pieces;
}

double keptWholeWidth(Graphics &g, QStringView s)
{
    return keptWidth(*spacedStyle(g.styleKey()).shared, s, [&](const QString &t) { return g.StringWidth(t); });
}

bool summedWidth(Graphics &g, QStringView s, double &sum)
{
    QVarLengthArray<QStringView, 48> pieces;
    SpacedStyle *style = spacedPieces(g, s, pieces);
    if (!style || style->shared->widthsOff.load(std::memory_order_relaxed))
        return false;
    double total = 0;
    for (QStringView piece : std::as_const(pieces))
        total += keptWidth(*style->shared, piece, [&](const QString &text) { return g.StringWidth(text); });
    std::atomic<int> &checks = style->shared->widthChecksLeft;
    if (checks.load(std::memory_order_relaxed) > 0 && checks.fetch_sub(1) > 0) {
        const double whole = g.StringWidth(s.toString());
        if (whole != total) {
            style->shared->widthsOff.store(true);
            total = whole;
        }
    }
    sum = total;
    return true;
}

namespace {

// The width of word.left(k) (0 < k < word.size()) from the word's kept shape, where it has one
// glyph a letter: the place of its k-th glyph in the word and that letter's width alone. A line's
// break search measures the start of the word that reaches the line's end, and each start measured
// alone took the framework's font lock, which every thread that cut lines waited for in turn (and
// set up a font of its own under it). Qt adds the glyphs' advances, and a start alone differs from
// its word only in the advance of its last glyph, which no following letter kerns: the style's
// first starts are checked against the start measured alone.
std::optional<double> wordStartWidth(Graphics &g, SharedStyle &style, QStringView word, qsizetype k)
{
    if (style.wordStartsOff.load(std::memory_order_relaxed) || k <= 0 || k >= word.size())
        return std::nullopt;
    const std::size_t hash = TextHash{}(word);
    QVarLengthArray<char, 256> kept;
    {
        SharedStyle::Shard &shard = style.shards[hash % SharedStyle::kShards];
        const std::lock_guard lock(shard.mutex);
        const QByteArrayView found = shard.pieces.shape(word, hash);
        if (found.isNull())
            return std::nullopt;
        kept.append(found.data(), found.size());
    }
    qsizetype glyphs = 0;
    qint32 x64 = 0;
    if (!ShapedText::packedPlace(QByteArrayView(kept.data(), kept.size()), k - 1, glyphs, x64) || glyphs != word.size())
        return std::nullopt;
    const double width = x64 / 64.0 + letterWidth(g, style, word[k - 1]);
    std::atomic<int> &checks = style.wordStartChecksLeft;
    if (checks.load(std::memory_order_relaxed) > 0 && checks.fetch_sub(1) > 0) {
        const double alone = g.StringWidth(word.left(k).toString());
        if (alone != width) {
            style.wordStartsOff.store(true);
            return alone;
        }
    }
    return width;
}

} // namespace

bool summedPrefixWidth(Graphics &g, QStringView s, qsizetype k, PrefixSums &sums, double &sum)
{
    const QStringView prefix = s.left(k);
    if (prefix.size() < 2 || !measuresAsQt(g))
        return false;
    SharedStyle &shared = *spacedStyle(g.styleKey()).shared;
    if (shared.widthsOff.load(std::memory_order_relaxed))
        return false;
    // The style's first sums are checked against the whole measured, one prefix at a time.
    if (shared.widthChecksLeft.load(std::memory_order_relaxed) > 0)
        return summedWidth(g, prefix, sum);
    if (sums.start != s.data() || sums.size != s.size() || sums.graphics != &g || sums.style != &shared
        || QStringView(sums.seen) != s.left(sums.seen.size())) {
        sums.seen.clear();
        sums.ends.clear();
        sums.sums.clear();
        sums.start = s.data();
        sums.size = s.size();
        sums.graphics = &g;
        sums.style = &shared;
        sums.longestSummed = s.size();
    }
    auto alone = [&](QChar c, bool before) { return aloneBesideSpace(g, shared, c, before); };
    // The pieces up to the one that reaches k, each checked as spacedPieces checks it, in the
    // order of the places a check fails at: a word's first letter (measured whole, or not alone
    // beside the space before it), its letters, its end.
    while ((sums.ends.empty() || sums.ends.back() < k) && sums.seen.size() < s.size()
           && sums.seen.size() < sums.longestSummed) {
        const qsizetype at = sums.seen.size();
        const bool spaces = s[at] == u' ';
        if (measuredWhole(s[at]) || (!spaces && at > 0 && !alone(s[at], false))) {
            sums.longestSummed = at;
            break;
        }
        qsizetype end = at;
        while (end < s.size() && (s[end] == u' ') == spaces && !measuredWhole(s[end]))
            ++end;
        if (end < s.size() && (s[end] == u' ') == spaces) {
            sums.longestSummed = end;
            break;
        }
        const QStringView piece = s.mid(at, end - at);
        const double before = sums.sums.empty() ? 0 : sums.sums.back();
        sums.sums.push_back(before
                            + keptWidth(shared, piece, [&](const QString &text) { return g.StringWidth(text); }));
        sums.ends.push_back(end);
        sums.seen.append(piece);
        if (!spaces && end < s.size() && !alone(s[end - 1], true))
            sums.longestSummed = end;
    }
    if (k > sums.longestSummed)
        return false;
    // The last piece ending before k, and what of the next lies before it: a prefix of one piece
    // is measured whole.
    const auto after = std::lower_bound(sums.ends.cbegin(), sums.ends.cend(), k);
    if (after == sums.ends.cbegin())
        return false;
    const std::size_t last = std::size_t(after - sums.ends.cbegin()) - 1;
    const qsizetype from = sums.ends[last];
    // The word that k falls inside, where it ends after k.
    const QStringView word = after != sums.ends.cend() && s[from] != u' ' ? s.mid(from, *after - from) : QStringView();
    // A start of a word is not kept in the table (a run of spaces' start is one of the pieces
    // measured ahead): a long book's line ends probe starts by the hundred thousand, which would
    // crowd its words out. It is found from its word's shape where that is kept (a print's), or in
    // the table where it is a piece itself, or else measured alone.
    const QStringView start = s.mid(from, k - from);
    RecentWidths &recent = recentWidths();
    const std::size_t hash = TextHash{}(start);
    double width = 0;
    if (const double *found = recent.find(shared, start, hash)) {
        width = *found;
    } else {
        const std::optional<double> fromShape = word.isEmpty() ? std::nullopt : wordStartWidth(g, shared, word, k - from);
        width = fromShape ? *fromShape
                          : keptWidthPiece(shared, start, [&](const QString &text) { return g.StringWidth(text); },
                                           hash, word.isEmpty());
        recent.keep(shared, start, hash, width);
    }
    sum = sums.sums[last] + width;
    return true;
}

// The widths that the line breaks of texts (all in g's style) come to ask for, measured now on
// this thread into the style's shared table: every word, every run of spaces and each start of
// it, each end of a word where a line can start (after a break inside it), the letters,
// and whether a word's first and last letters stand beside a space as they stand alone; and the
// shapes of the words as the lines show them. The sums of the style are then checked here. The
// threads that work out the breaks, and those that shape the pages, find what they measure in the
// table: they seldom need a font of their own, or the lock that every font set-up and measurement
// of the framework takes.
void measureAhead(Graphics &g, const std::vector<QStringView> &pieces, bool keepShapes)
{
    if (!measuresAsQt(g))
        return;
    // The mark that opens a section is measured apart from the words after it (LineBreaker).
    std::vector<QStringView> texts = pieces;
    for (QStringView &text : texts) {
        if (text.startsWith(QChar(0)))
            text = text.mid(1);
    }
    SharedStyle &shared = *spacedStyle(g.styleKey()).shared;
    // A width (make returns a double) or a shape of the style's table made now, unless there is
    // one (or the table has no room left for what is made ahead). Each piece is hashed once (hash:
    // TextHash's of text), for every table and set it is looked for in: a novel's words are looked
    // for many times.
    auto keepAhead = [&](QStringView text, std::size_t hash, auto make) {
        constexpr bool width = std::is_same_v<std::invoke_result_t<decltype(make), const QString &>, double>;
        SharedStyle::Shard &shard = shared.shards[hash % SharedStyle::kShards];
        {
            const std::lock_guard lock(shard.mutex);
            const PieceTable &table = shard.pieces;
            if ((width ? table.widths() : table.shapes()) >= kMostPiecesAhead || tablesFuller(3)
                || (width ? table.width(text, hash).has_value() : !table.shape(text, hash).isNull()))
                return;
        }
        const auto made = make(text.toString());
        const std::lock_guard lock(shard.mutex);
        if constexpr (width)
            keepWidthInShard(shard.pieces, text, hash, made);
        else
            keepShapeInShard(shard.pieces, text, hash, made);
    };
    // A word or run of spaces as the lines of the page show it, and its width: the shape's where
    // the style's shapes measure as the text measured alone (its first are checked).
    // A start of a word that a line's break search probes is measured when it first does: a
    // search probes few of a word's starts, and measuring them all ahead took most of the time.
    SeenTexts measured;
    // made: the text's shape where it was shaped already (with other words); kept: the table is
    // known to hold its shape.
    auto shapeAndMeasure = [&](QStringView text, std::size_t hash, const ShapedText *made = nullptr,
                               bool kept = false) {
        std::optional<double> shapedWidth;
        if (!keepShapes) {
            if (made)
                shapedWidth = made->width();
        } else if (!kept) {
            keepAhead(text, hash, [&](const QString &t) -> KeptShape {
                const ShapedText shaped = made ? *made : g.shape(t);
                shapedWidth = shaped.width();
                return packed(shaped);
            });
        }
        if (!measured.insert(text, hash))
            return;
        keepAhead(text, hash, [&](const QString &t) -> double {
            if (!shapedWidth || shared.shapeWidthsOff.load(std::memory_order_relaxed))
                return g.StringWidth(t);
            std::atomic<int> &checks = shared.shapeWidthChecksLeft;
            if (checks.load(std::memory_order_relaxed) > 0 && checks.fetch_sub(1) > 0) {
                const double alone = g.StringWidth(t);
                if (alone != *shapedWidth) {
                    shared.shapeWidthsOff.store(true);
                    return alone;
                }
            }
            return *shapedWidth;
        });
    };
    // Words not in the table yet, shaped a batch at a time: a word shaped alone costs the
    // framework's whole set-up of a text, most of the time it takes to shape one.
    QList<QString> batch;
    QList<QStringView> batchViews;
    QList<std::size_t> batchHashes;
    auto shapeBatch = [&] {
        const QList<ShapedText> shaped = shapedTogether(g, shared, batch);
        const bool together = !shaped.isEmpty();
        for (qsizetype i = 0; i < batchViews.size(); ++i)
            shapeAndMeasure(batchViews[i], batchHashes[i], together ? &shaped[i] : nullptr);
        // The style's first word starts taken from shapes are checked here, on a thread that has
        // set up the style's font: the threads that cut lines then take them from the shapes
        // without setting theirs up.
        for (qsizetype i = 0; keepShapes && i < batchViews.size(); ++i) {
            if (shared.wordStartChecksLeft.load(std::memory_order_relaxed) <= 0)
                break;
            if (batchViews[i].size() >= 2)
                wordStartWidth(g, shared, batchViews[i], batchViews[i].size() - 1);
        }
        batch.clear();
        batchViews.clear();
        batchHashes.clear();
    };
    // A word without a shape in the table goes into the batch (once: the runs seen are not
    // looked at again), else it is measured at once.
    auto shapeWord = [&](QStringView word, std::size_t hash) {
        const bool alone = word.size() < 2 || std::any_of(word.cbegin(), word.cend(), measuredWhole)
                        || shared.wordBatchesOff.load(std::memory_order_relaxed);
        bool kept = false;
        if (!alone) {
            SharedStyle::Shard &shard = shared.shards[hash % SharedStyle::kShards];
            const std::lock_guard lock(shard.mutex);
            // Without shapes, a word is shaped (with others) to be measured.
            const PieceTable &table = shard.pieces;
            kept = keepShapes ? !table.shape(word, hash).isNull() : table.width(word, hash).has_value();
            const std::size_t size = keepShapes ? table.shapes() : table.widths();
            if (!kept && size < kMostPiecesAhead && !tablesFuller(3)) {
                batch.append(word.toString());
                batchViews.append(word);
                batchHashes.append(hash);
                return;
            }
        }
        shapeAndMeasure(word, hash, nullptr, kept);
    };
    SeenTexts runs;
    for (QStringView text : texts) {
        for (qsizetype at = 0; at < text.size();) {
            const bool spaces = text[at] == u' ';
            qsizetype end = at;
            while (end < text.size() && (text[end] == u' ') == spaces)
                ++end;
            const QStringView run = text.mid(at, end - at);
            const std::size_t hash = TextHash{}(run);
            if (!runs.insert(run, hash)) {
                at = end;
                continue;
            }
            if (spaces) {
                for (qsizetype n = 1; n <= run.size(); ++n)
                    shapeAndMeasure(run.left(n), n == run.size() ? hash : TextHash{}(run.left(n)));
            } else {
                shapeWord(run, hash);
                for (qsizetype k = 0; k < run.size(); ++k) {
                    if (!measuredWhole(run[k]))
                        letterWidth(g, shared, run[k]);
                    // The pieces a break inside the word leaves are shaped with the words (a
                    // novel's dashes and hyphens leave thousands).
                    if (k + 1 < run.size() && LineBreaker::breaksAfter(run[k])) {
                        if (keepShapes)
                            shapeWord(run.left(k + 1), TextHash{}(run.left(k + 1)));
                        shapeWord(run.mid(k + 1), TextHash{}(run.mid(k + 1)));
                    }
                }
                if (batch.size() >= kWordsABatch)
                    shapeBatch();
                // Whether the word's edges stand beside the spaces around it as alone.
                if (at > 0 && !measuredWhole(run.front()))
                    aloneBesideSpace(g, shared, run.front(), false);
                if (end < text.size() && !measuredWhole(run.back()))
                    aloneBesideSpace(g, shared, run.back(), true);
            }
            at = end;
        }
    }
    if (!batch.isEmpty())
        shapeBatch();
    // The style's first sums and joins are checked against whole measurements and shapes here, on
    // samples of its texts.
    for (QStringView text : texts) {
        const bool widths = shared.widthChecksLeft.load(std::memory_order_relaxed) > 0;
        const bool shapes = shared.shapeChecksLeft.load(std::memory_order_relaxed) > 0;
        if (!widths && !shapes)
            break;
        if (text.indexOf(u' ') <= 0)
            continue;
        const QStringView sample = text.left(kCheckedSample);
        double sum = 0;
        if (widths)
            summedWidth(g, sample, sum);
        if (shapes)
            shapeInWords(g, sample.toString());
    }
}

ShapedText shapeInWords(Graphics &g, const QString &text)
{
    QString plain = text;
    plain.remove(QChar(13));
    plain.remove(QChar(10));
    QVarLengthArray<QStringView, 48> pieces;
    SpacedStyle *style = spacedPieces(g, plain, pieces);
    if (!style && measuresAsQt(g) && !plain.isEmpty()) {
        // A text shaped whole (a word, mostly) is kept in the style's table as well.
        SharedStyle &shared = *spacedStyle(g.styleKey()).shared;
        return unpackedIn(g, shared,
                          keptShapePiece(shared, QStringView(plain), [&](const QString &t) { return packed(g.shape(t)); }),
                          plain);
    }
    if (!style || style->shared->shapesOff.load(std::memory_order_relaxed))
        return g.shape(text);
    // The pieces' shapes are copied out of the table (a shard may start again once its lock is let
    // go) and held one after another until they are joined. The words not in the table yet are
    // shaped together: a word shaped alone costs the framework's whole set-up of a text.
    SharedStyle &shared = *style->shared;
    QVarLengthArray<char, 2048> bytes;
    // Where each piece's bytes start among them, and how many.
    QVarLengthArray<std::pair<qsizetype, qsizetype>, 48> held(pieces.size());
    auto hold = [&](qsizetype i, QByteArrayView shape) {
        held[i] = {bytes.size(), shape.size()};
        bytes.append(shape.data(), shape.size());
    };
    QList<QString> missing;
    QVarLengthArray<qsizetype, 48> missingAt;
    QVarLengthArray<std::size_t, 48> missingHashes;
    auto shapeAlone = [&](const QString &t) { return packed(g.shape(t)); };
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QStringView piece = pieces[i];
        const std::size_t hash = TextHash{}(piece);
        {
            SharedStyle::Shard &shard = shared.shards[hash % SharedStyle::kShards];
            const std::lock_guard lock(shard.mutex);
            if (const QByteArrayView kept = shard.pieces.shape(piece, hash); !kept.isNull()) {
                hold(i, kept);
                continue;
            }
        }
        if (piece.size() >= 2 && piece.front() != u' ' && !shared.wordBatchesOff.load(std::memory_order_relaxed)) {
            missing.append(piece.toString());
            missingAt.append(i);
            missingHashes.append(hash);
        } else {
            hold(i, keptShapePiece(shared, piece, shapeAlone, hash));
        }
    }
    if (!missing.isEmpty()) {
        const QList<ShapedText> shaped = missing.size() > 1 ? shapedTogether(g, shared, missing) : QList<ShapedText>();
        for (qsizetype j = 0; j < missing.size(); ++j) {
            const KeptShape made = shaped.isEmpty() ? shapeAlone(missing[j]) : packed(shaped[j]);
            hold(missingAt[j], made);
            SharedStyle::Shard &shard = shared.shards[missingHashes[j] % SharedStyle::kShards];
            const std::lock_guard lock(shard.mutex);
            keepShapeInShard(shard.pieces, pieces[missingAt[j]], missingHashes[j], made);
        }
    }
    QList<QByteArrayView> parts;
    parts.reserve(held.size());
    for (const auto &[at, size] : std::as_const(held))
        parts.append(QByteArrayView(bytes.data() + at, size));
    ShapedText joined = styleShape(g, shared).joinedPacked(parts, plain);
    if (!joined.glyphsKept())
        return g.shape(text);
    std::atomic<int> &checks = style->shared->shapeChecksLeft;
    if (checks.load(std::memory_order_relaxed) > 0 && checks.fetch_sub(1) > 0) {
        ShapedText whole = g.shape(text);
        if (!whole.sameGlyphsAs(joined)) {
            style->shared->shapesOff.store(true);
            return whole;
        }
    }
    return joined;
}
