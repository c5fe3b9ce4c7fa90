// The counting rules. Counts made by them are stored in documents and kept while a section's text
// is unchanged, so their exact results, odd ones included, are part of the file's meaning:
//
//   W: runs of two or more blanks become one blank; three passes each turn a doubled return into
//      one (a run of k returns ends as ceil(k / 8)); one pass turns " - " into " " (of
//      " - - " only the first); then blanks + returns + 1.
//   S: "?" and "!" become "."; one pass turns ". . ." into "."; three passes each turn "..." into
//      "."; then stops + 1.
//
// Both are worked out here in one pass over the trimmed text, without building the rewritten
// text: each rewrite only thins runs of one mark, so counting the marks that would survive it is
// enough.

#include "src/statistics/Statistics.h"

#include "src/shared/PreferenceValues.h"

#include <algorithm>
#include <bit>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool isTrimmed(char16_t c)
{
    return c == u' ' || c == u'\t' || c == Statistics::kEOL || c == u'\n';
}

bool isStop(char16_t c)
{
    return c == u'.' || c == u'?' || c == u'!';
}

bool isLowSurrogateAfterHigh(const char16_t *p, qsizetype i, qsizetype begin)
{
    return (p[i] & 0xFC00) == 0xDC00 && i > begin && (p[i - 1] & 0xFC00) == 0xD800;
}

// Characters looked at together where a text is mostly letters and blanks.
constexpr qsizetype kBlock = 16;

#if defined(__SSE2__)
// One bit a character of p[0, kBlock), set where the lane of the two halves is set.
unsigned laneBits(__m128i low, __m128i high)
{
    return unsigned(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
}

bool hasSurrogate(const char16_t *p)
{
    const __m128i mask = _mm_set1_epi16(short(0xF800));
    const __m128i surrogate = _mm_set1_epi16(short(0xD800));
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 8));
    return laneBits(_mm_cmpeq_epi16(_mm_and_si128(a, mask), surrogate), _mm_cmpeq_epi16(_mm_and_si128(b, mask), surrogate)) != 0;
}

// For p[0, kBlock) of letters (above '?') and blanks only, ending with a letter: true, and the
// number of blank runs that start in it. Anything else: false.
bool lettersAndBlanks(const char16_t *p, int &blankRuns)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i mark = _mm_set1_epi16(short(u'?'));
    const __m128i blank = _mm_set1_epi16(short(u' '));
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 8));
    // Unsigned: a character at or below '?' saturates to 0.
    const unsigned notLetters = laneBits(_mm_cmpeq_epi16(_mm_subs_epu16(a, mark), zero), _mm_cmpeq_epi16(_mm_subs_epu16(b, mark), zero));
    const unsigned blanks = laneBits(_mm_cmpeq_epi16(a, blank), _mm_cmpeq_epi16(b, blank));
    if (notLetters != blanks || (blanks & (1u << (kBlock - 1))) != 0)
        return false;
    blankRuns = std::popcount(blanks & ~(blanks << 1));
    return true;
}
#else
bool hasSurrogate(const char16_t *p)
{
    for (qsizetype i = 0; i < kBlock; ++i) {
        if ((p[i] & 0xF800) == 0xD800)
            return true;
    }
    return false;
}

bool lettersAndBlanks(const char16_t *, int &)
{
    return false;
}
#endif

// What a run of k stops leaves after three left-to-right passes of "..." -> ".".
int thinnedStops(int k)
{
    for (int pass = 0; pass < 3; ++pass)
        k -= 2 * (k / 3);
    return k;
}

// What a run of k returns leaves after three passes of a doubled return -> one.
int thinnedReturns(int k)
{
    return (k + 7) / 8;
}

} // namespace

namespace Statistics {

int characterCount(QStringView text)
{
    const auto *p = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    qsizetype pairs = 0;
    for (qsizetype i = 1; i < n; ++i) {
        // Blocks without a surrogate, most text, are passed over whole.
        while (i + kBlock <= n && !hasSurrogate(p + i))
            i += kBlock;
        if (i < n)
            pairs += isLowSurrogateAfterHigh(p, i, 0) ? 1 : 0;
    }
    return int(n - pairs);
}

namespace {

// Letters and everything else above '?' are neither blank, hyphen, return nor stop: each closes
// the runs before it. A high surrogate is left out, so that no cut falls inside a pair.
bool isCut(char16_t c)
{
    return c > u'?' && (c & 0xFC00) != 0xD800;
}

// The counts of p[begin, end), trimmed at the front and at the back as asked; sentences only when
// asked for (the info line needs none).
template <bool withSentences> PieceCounts countRange(const char16_t *p, qsizetype begin, qsizetype end, bool trimFront, bool trimBack)
{
    const qsizetype whole = end - begin;
    while (trimFront && begin < end && isTrimmed(p[begin]))
        ++begin;
    while (trimBack && end > begin && isTrimmed(p[end - 1]))
        --end;
    PieceCounts counts;
    // What the trim took are blanks and returns, one character each.
    const int trimmed = int(whole - (end - begin));
    counts.allChars = trimmed;
    if (begin == end)
        return counts;
    counts.empty = false;

    int returns = 0;

    // Words. hyphen: 0 nothing pending; 1 inside or just after a blank run that may open " - ";
    // 2 that blank run and one hyphen, so the next blank run completes a " - " and is used up.
    int blankRuns = 0;
    int hyphenMatches = 0;
    int returnsLeft = 0;
    int returnRun = 0;
    bool inBlanks = false;
    int hyphen = 0;

    // Sentences. The characters before skipUntil belong to a spaced ellipsis already counted as
    // one stop.
    int stopsLeft = 0;
    int stopRun = 0;
    qsizetype skipUntil = begin;

    // Set whenever one of the runs above is open, so plain characters can skip the bookkeeping.
    bool pending = false;

    auto endRuns = [&]() {
        inBlanks = false;
        hyphen = 0;
        if (returnRun) {
            returnsLeft += thinnedReturns(returnRun);
            returnRun = 0;
        }
    };
    auto endStops = [&](qsizetype i) {
        if (withSentences && stopRun && i >= skipUntil) {
            stopsLeft += thinnedStops(stopRun);
            stopRun = 0;
        }
    };

    for (qsizetype i = begin; i < end; ++i) {
        const char16_t c = p[i];
        if (c > u'?') {
            if (pending) {
                endRuns();
                endStops(i);
                pending = false;
            }
            // The rest of the word in a tight loop: nothing is counted inside it.
            while (i + 1 < end && p[i + 1] > u'?')
                ++i;
            // Every run is closed after a letter: words parted by blanks alone only add the
            // blank runs, so they are taken a block at a time while each block ends in a letter.
            int runs = 0;
            while (i + 1 + kBlock <= end && lettersAndBlanks(p + i + 1, runs)) {
                blankRuns += runs;
                i += kBlock;
            }
            continue;
        }
        pending = true;
        if (c == u' ') {
            if (!inBlanks) {
                ++blankRuns;
                if (hyphen == 2) {
                    ++hyphenMatches;
                    hyphen = 0;
                } else {
                    hyphen = 1;
                }
            }
            if (returnRun) {
                returnsLeft += thinnedReturns(returnRun);
                returnRun = 0;
            }
            inBlanks = true;
            endStops(i);
        } else if (c == u'-') {
            const int next = hyphen == 1 && inBlanks ? 2 : 0;
            endRuns();
            hyphen = next;
            endStops(i);
        } else if (c == kEOL) {
            ++returns;
            inBlanks = false;
            hyphen = 0;
            ++returnRun;
            endStops(i);
        } else if (isStop(c)) {
            endRuns();
            if (withSentences && i >= skipUntil) {
                if (i + 4 < end && p[i + 1] == u' ' && isStop(p[i + 2]) && p[i + 3] == u' ' && isStop(p[i + 4]))
                    skipUntil = i + 5;
                ++stopRun;
            }
        } else {
            endRuns();
            endStops(i);
        }
    }
    endRuns();
    if (stopRun)
        stopsLeft += thinnedStops(stopRun);

    // Characters apart, so the loop above leaves letters alone: a surrogate pair is one.
    counts.chars = characterCount(QStringView(p + begin, end - begin));
    counts.allChars = counts.chars + trimmed;
    counts.returns = returns;
    counts.blankRuns = blankRuns;
    counts.hyphenMatches = hyphenMatches;
    counts.returnsLeft = returnsLeft;
    counts.stopsLeft = stopsLeft;
    return counts;
}

template <bool withSentences> TextCounts countTrimmed(QStringView text)
{
    const auto *p = reinterpret_cast<const char16_t *>(text.utf16());
    return countRange<withSentences>(p, 0, text.size(), true, true).total(withSentences);
}

} // namespace

TextCounts countAll(QStringView text) { return countTrimmed<true>(text); }

TextCounts countCharactersAndWords(QStringView text) { return countTrimmed<false>(text); }

namespace {

// Pieces are cut at about this many characters, at the first cut point from there.
constexpr int kCounterPiece = 16384;

} // namespace

void PieceCounts::add(const PieceCounts &o)
{
    chars += o.chars;
    allChars += o.allChars;
    returns += o.returns;
    blankRuns += o.blankRuns;
    hyphenMatches += o.hyphenMatches;
    returnsLeft += o.returnsLeft;
    stopsLeft += o.stopsLeft;
    empty = empty && o.empty;
}

TextCounts PieceCounts::total(bool withSentences) const
{
    TextCounts counts;
    counts.allChars = allChars;
    if (empty)
        return counts;
    counts.chars = chars;
    counts.paragraphs = returns + 1;
    counts.words = (blankRuns - hyphenMatches) + returnsLeft + 1;
    counts.sentences = withSentences ? stopsLeft + 1 : 0;
    return counts;
}

TextCounts TextCounter::counts(const ChunkedText &text)
{
    TextCounts counts;
    countsWithin(text, std::numeric_limits<int>::max(), counts);
    return counts;
}

bool TextCounter::countsWithin(const ChunkedText &text, int budget, TextCounts &counts)
{
    std::vector<ChunkedText::Change> changes;
    if (serial_ != text.serial() || !text.changesSince(revision_, changes)) {
        // A text counted anew owes nothing to the total kept for the one before (an empty text
        // has no piece to recount, and its total would stand).
        pieces_.clear();
        totalValid_ = false;
        if (text.size() > 0)
            pieces_.push_back({0, text.size(), {}, true});
    } else {
        for (const ChunkedText::Change &c : changes)
            markChanged(c);
        // The pieces cover the text exactly, or the changes were not this text's: count it anew.
        if (pieces_.empty() ? text.size() != 0 : pieces_.back().start + pieces_.back().length != text.size()) {
            pieces_.clear();
            if (text.size() > 0)
                pieces_.push_back({0, text.size(), {}, true});
        }
    }
    serial_ = text.serial();
    revision_ = text.revision();
    countedLast_ = 0;
    bool recounted = false;
    for (size_t i = 0; i < pieces_.size(); ++i) {
        if (pieces_[i].dirty) {
            if (countedLast_ >= budget)
                return false;
            i = recount(text, i, budget - countedLast_);
            recounted = true;
        }
    }
    if (recounted || !totalValid_) {
        PieceCounts sum;
        for (const Piece &piece : pieces_) {
            if (piece.dirty)
                return false;
            sum.add(piece.counts);
        }
        total_ = sum.total(false);
        totalValid_ = true;
    }
    counts = total_;
    return true;
}

void TextCounter::markChanged(const ChunkedText::Change &c)
{
    totalValid_ = false;
    const int delta = c.added - c.removed;
    if (pieces_.empty()) {
        if (c.added > 0)
            pieces_.push_back({0, c.added, {}, true});
        return;
    }
    // The piece holding the character before the change and the one holding the character after
    // it take the change: the cuts around them stay after letters the change left alone.
    auto holding = [&](int position) {
        const auto after = std::upper_bound(pieces_.begin(), pieces_.end(), position,
                                            [](int at, const Piece &piece) { return at < piece.start; });
        return std::clamp(int(after - pieces_.begin()) - 1, 0, int(pieces_.size()) - 1);
    };
    const int first = holding(std::max(0, c.position - 1));
    const int last = holding(c.position + c.removed);
    Piece merged {pieces_[size_t(first)].start, 0, {}, true};
    merged.length = pieces_[size_t(last)].start + pieces_[size_t(last)].length - merged.start + delta;
    pieces_.erase(pieces_.begin() + first, pieces_.begin() + last + 1);
    for (size_t i = size_t(first); i < pieces_.size(); ++i)
        pieces_[i].start += delta;
    if (merged.length > 0)
        pieces_.insert(pieces_.begin() + first, merged);
}

size_t TextCounter::recount(const ChunkedText &text, size_t index, int budget)
{
    const int start = pieces_[index].start;
    const int end = start + pieces_[index].length;
    // Read a piece at a time into one small buffer: a copy of the whole span would cost the
    // memory of the whole text (two bytes a character, fresh pages) before the first is counted.
    QString window;
    std::vector<Piece> fresh;
    int from = start;
    int counted = 0;
    while (from < end && counted < budget) {
        int to = std::min(end, from + kCounterPiece);
        window.resize(0);
        text.appendTo(window, from, to - from);
        // A piece ends right after a letter (or at the end), so that no run is cut.
        while (to < end && !isCut(window.at(to - from - 1).unicode())) {
            const qsizetype scanned = window.size();
            text.appendTo(window, to, std::min(end - to, kCounterPiece));
            qsizetype i = scanned;
            while (i < window.size() && !isCut(window.at(i).unicode()))
                ++i;
            if (i < window.size()) {
                window.truncate(i + 1);
                to = from + int(i) + 1;
            } else {
                to = from + int(window.size());
            }
        }
        const auto *p = reinterpret_cast<const char16_t *>(window.utf16());
        Piece piece {from, to - from, {}, false};
        piece.counts = countRange<false>(p, 0, to - from, from == 0, to == text.size());
        countedLast_ += to - from;
        counted += to - from;
        fresh.push_back(piece);
        from = to;
    }
    if (from < end)
        fresh.push_back({from, end - from, {}, true});
    pieces_.erase(pieces_.begin() + std::ptrdiff_t(index));
    pieces_.insert(pieces_.begin() + std::ptrdiff_t(index), fresh.begin(), fresh.end());
    return index + fresh.size() - (from < end ? 2 : 1);
}

int countEm(const QString &kind, QStringView text)
{
    auto is = [&kind](const char *code) { return kind.compare(QLatin1String(code), Qt::CaseInsensitive) == 0; };
    if (is("C"))
        return countAll(text).chars;
    if (is("L"))
        return countAll(text).paragraphs;
    if (is("QW"))
        return characterCount(text) / 6;
    if (is("W"))
        return countAll(text).words;
    if (is("S"))
        return countAll(text).sentences;
    return 0;
}

int wordsPerPage()
{
    return GlobalsModule::gWordsPerPage > 0 ? GlobalsModule::gWordsPerPage : 250;
}

int pagesUp(int words)
{
    const int perPage = wordsPerPage();
    return words <= 0 ? words / perPage : (words + perPage - 1) / perPage;
}

int pagesDown(int words)
{
    return words / wordsPerPage();
}

} // namespace Statistics
