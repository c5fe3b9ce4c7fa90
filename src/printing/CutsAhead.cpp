// The cuts of a text's paragraphs worked out on the kept threads (FontSetUpThreads.cpp tells
// their lifetime and the order of the print's locks), and those kept from one layout to the next.
// A CutsAhead's threads read its text and pieces, and each writes the cuts of the paragraphs it
// started (WorkStates hands each out once); the object waits in its destructor until they have
// all let go of it. The kept cuts are read as a layout starts and written after it ends, by a
// thread of their own that holds what it writes, under their own lock, held alone; a layout waits
// as it starts for those written by the layouts before it.

#include "src/printing/CutsAhead.h"

#include "src/printing/WordTables.h"
#include "src/printing/WordsAhead.h"

#include <algorithm>
#include <condition_variable>
#include <thread>
#include <unordered_map>

namespace {

// Styles compared by what they are, without building their keys: a long text has a run for every
// change of style.
struct StyleHash {
    std::size_t operator()(const FontStyle &s) const
    {
        return qHashMulti(0, s.font, s.size, s.bold, s.italic, s.underline);
    }
};

// A text this long or longer has its paragraphs' digests worked out on threads beside the
// caller's, at most this many in all.
constexpr qsizetype kDigestedAlone = 1 << 18;
constexpr qsizetype kDigestThreads = 8;

// The words of a style's paragraphs are measured ahead in parts of at least this many characters.
constexpr qsizetype kWordsPartAlone = 1 << 16;

// Only the cuts of texts up to this many characters (a novel of some five million words) are
// kept for the next layout.
constexpr qsizetype kKeptCutsUpTo = qsizetype(1) << 25;

struct DigestHash {
    std::size_t operator()(const std::pair<quint64, quint64> &d) const { return std::size_t(d.first ^ (d.second * 31)); }
};

// The cuts of paragraphs earlier layouts worked out, by digest, with the layout that last used
// each. Read as a layout starts, and written after it ends on a thread of its own (keeping: those
// threads still at it, which the next layout waits for).
struct KeptCutsStore {
    struct Entry {
        std::vector<PieceCuts> cuts;
        quint64 usedBy = 0;
    };
    std::mutex mutex;
    std::condition_variable kept;
    int keeping = 0;
    std::unordered_map<std::pair<quint64, quint64>, Entry, DigestHash> entries;
    quint64 layouts = 0;
    qsizetype lastKept = 0;
};

KeptCutsStore &keptCuts()
{
    static KeptCutsStore *store = new KeptCutsStore;
    return *store;
}

} // namespace

qsizetype lastLayoutKeptParagraphs()
{
    std::lock_guard lock(keptCuts().mutex);
    return keptCuts().lastKept;
}

CutsAhead::CutsAhead(QList<QString> runs, QList<Piece> pieces, QList<Style> styles, int pageWidth, int leftMargin,
                     int threads, qsizetype threadsFrom, std::function<void()> afterwards, bool callerWaits)
    : runs_(std::move(runs)), pieces_(std::move(pieces)), styles_(std::move(styles)), pageWidth_(pageWidth),
      leftMargin_(leftMargin), cuts_(std::size_t(pieces_.size()))
{
    for (const QString &run : runs_)
        length_ += run.size();
    paragraphOf_.resize(pieces_.size());
    for (qsizetype i = 0; i < pieces_.size(); ++i) {
        if (pieces_[i].startsParagraph || paragraphs_.isEmpty())
            paragraphs_.append(i);
        paragraphOf_[i] = paragraphs_.size() - 1;
    }
    const qsizetype count = paragraphs_.size();
    paragraphs_.append(pieces_.size());
    states_ = WorkStates(std::size_t(count));
    // Runs of one style share a context.
    std::unordered_map<Style, int, StyleHash> firstOfStyle;
    sameStyleAs_.resize(styles_.size());
    for (qsizetype s = 0; s < styles_.size(); ++s) {
        const auto [at, added] = firstOfStyle.try_emplace(styles_[s], int(s));
        sameStyleAs_[s] = at->second;
        if (added)
            fonts_.append(int(s));
    }
    takeKeptCuts();
    qsizetype first = 0;
    while (first < count && pieces_[paragraphs_[first]].start < threadsFrom)
        ++first;
    next_.store(first);
    threadsFrom_ = first;
    if (threads <= 0)
        return;
    // The characters of each style the threads will break into lines.
    std::unordered_map<int, qsizetype> characters;
    qsizetype all = 0;
    for (qsizetype i = paragraphs_[first]; i < pieces_.size(); ++i) {
        if (!states_.done(std::size_t(paragraphOf_[i]))) {
            characters[sameStyleAs_[pieces_[i].style]] += pieces_[i].length;
            all += pieces_[i].length;
        }
    }
    // The words are measured on the cores the line breaks leave as well (those that shape a
    // print's pages once some are laid out): until they are, the layout has nothing to take.
    const int measuring = std::max(threads, threadsBesideCaller());
    const qsizetype partSize = std::max(kWordsPartAlone, all / (2 * qsizetype(measuring)));
    for (int style : std::as_const(fonts_)) {
        const auto found = characters.find(style);
        // A print shapes its words ahead as well, for its pages' drawing: the widths measured ahead
        // are its words' widths alone.
        if (found == characters.end() || (!afterwards && wordsMeasuredAhead(styles_[style])))
            continue;
        const int parts = int(std::min<qsizetype>(measuring, (found->second + partSize - 1) / partSize));
        for (int part = 0; part < parts; ++part)
            wordsParts_.append({style, part, parts});
    }
    callerWaits_ = callerWaits;
    shapesAhead_ = bool(afterwards);
    working_->store(threads);
    // What follows on a thread once its paragraphs are done (the pages' shaping and drawing of a
    // print) measures and draws in every style: the thread sets its fonts up first, while the
    // layout goes on (its paragraphs need few, their words measured ahead).
    const auto fonts = std::make_shared<const QList<Style>>(afterwards ? this->fonts() : QList<Style>());
    // The count is shared with the threads, which tell it after this object may be gone.
    runOnKeptThreads(
        threads,
        [this, working = working_, fonts, afterwards = std::move(afterwards)] {
            work();
            if (working->fetch_sub(1) == 1)
                working->notify_all();
            setUpFonts(*fonts);
            if (afterwards)
                afterwards();
        },
        [] {});
    if (measuring > threads && !wordsParts_.isEmpty()) {
        working_->fetch_add(measuring - threads);
        runOnKeptThreads(
            measuring - threads,
            [this, working = working_] {
                measureWordsParts();
                if (working->fetch_sub(1) == 1)
                    working->notify_all();
            },
            [] {});
    }
}

QList<CutsAhead::Style> CutsAhead::fonts() const
{
    QList<Style> fonts;
    for (int style : std::as_const(fonts_))
        fonts.append(styles_[style]);
    return fonts;
}

CutsAhead::~CutsAhead()
{
    stop_.store(true);
    wordsPartsMeasured_.store(int(wordsParts_.size()));
    wordsPartsMeasured_.notify_all();
    for (int left = working_->load(); left > 0; left = working_->load())
        working_->wait(left);
    keepCuts();
}

void CutsAhead::takeKeptCuts()
{
    // Two digests of the paragraph's pieces (their text, length and measuring style) and the
    // line's measure, each 64 bits with a seed of its own: a paragraph whose cuts differ never
    // passes for another in practice.
    if (length_ > kKeptCutsUpTo) {
        KeptCutsStore &store = keptCuts();
        std::unique_lock lock(store.mutex);
        store.kept.wait(lock, [&store] { return store.keeping == 0; });
        store.lastKept = 0;
        return;
    }
    const qsizetype count = paragraphs_.size() - 1;
    digests_.resize(std::size_t(count));
    // The text is read on a few threads: a novel's megabytes take a while to hash.
    auto digestFrom = [this, count](qsizetype from, qsizetype to) {
        const StyleHash hashOf;
        for (qsizetype p = from; p < to && p < count; ++p) {
            quint64 a = qHashMulti(0x9e3779b97f4a7c15ULL, pageWidth_, leftMargin_);
            quint64 b = qHashMulti(0xc2b2ae3d27d4eb4fULL, leftMargin_, pageWidth_);
            for (qsizetype i = paragraphs_[p]; i < paragraphs_[p + 1]; ++i) {
                const Piece &piece = pieces_[i];
                const QStringView text = textOf(piece);
                const std::size_t style = hashOf(styles_[sameStyleAs_[piece.style]]);
                a = qHashMulti(a, text, style, piece.length);
                b = qHashMulti(b, piece.length, style, qHash(text, std::size_t(b)));
            }
            digests_[std::size_t(p)] = {a, b};
        }
    };
    const qsizetype chunks = std::clamp<qsizetype>(length_ / kDigestedAlone, 1, kDigestThreads);
    std::vector<std::thread> helpers;
    for (qsizetype c = 1; c < chunks; ++c)
        helpers.emplace_back(digestFrom, count * c / chunks, count * (c + 1) / chunks);
    digestFrom(0, count / chunks);
    for (std::thread &t : helpers)
        t.join();
    KeptCutsStore &store = keptCuts();
    std::unique_lock lock(store.mutex);
    // What the layouts before kept is all there first.
    store.kept.wait(lock, [&store] { return store.keeping == 0; });
    const quint64 layout = layout_ = ++store.layouts;
    qsizetype kept = 0;
    for (qsizetype p = 0; p < count; ++p) {
        const auto found = store.entries.find(digests_[std::size_t(p)]);
        if (found == store.entries.end()
            || found->second.cuts.size() != std::size_t(paragraphs_[p + 1] - paragraphs_[p]))
            continue;
        found->second.usedBy = layout;
        std::copy(found->second.cuts.cbegin(), found->second.cuts.cend(),
                  cuts_.begin() + std::ptrdiff_t(paragraphs_[p]));
        states_.setDone(std::size_t(p));
        ++kept;
    }
    store.lastKept = kept;
}

void CutsAhead::keepCuts()
{
    // What the layout worked out is handed to a thread of its own, which keeps it while the
    // layout's thread goes on to the pages (a novel's paragraphs take it some ten milliseconds).
    struct Keeping {
        bool tooLong = false;
        quint64 layout = 0;
        QList<qsizetype> paragraphs;
        std::vector<char> done;
        std::vector<std::pair<quint64, quint64>> digests;
        std::vector<PieceCuts> cuts;
    };
    auto keeping = std::make_shared<Keeping>();
    keeping->tooLong = length_ > kKeptCutsUpTo;
    keeping->layout = layout_;
    if (!keeping->tooLong) {
        keeping->paragraphs = paragraphs_;
        const qsizetype count = paragraphs_.size() - 1;
        keeping->done.resize(std::size_t(std::max<qsizetype>(0, count)));
        for (qsizetype p = 0; p < count; ++p)
            keeping->done[std::size_t(p)] = states_.done(std::size_t(p));
        keeping->digests = std::move(digests_);
        keeping->cuts = std::move(cuts_);
    }
    KeptCutsStore &store = keptCuts();
    {
        std::lock_guard lock(store.mutex);
        ++store.keeping;
    }
    std::thread([keeping, &store] {
        std::lock_guard lock(store.mutex);
        // The cuts of a text longer than that would stay in memory beside the print that follows
        // the layout, as much as its text takes: none are kept, and none of earlier texts either.
        if (keeping->tooLong) {
            store.entries = {};
        } else {
            const qsizetype count = keeping->paragraphs.size() - 1;
            for (qsizetype p = 0; p < count; ++p) {
                if (!keeping->done[std::size_t(p)])
                    continue;
                KeptCutsStore::Entry &entry = store.entries[keeping->digests[std::size_t(p)]];
                if (entry.usedBy != keeping->layout) {
                    entry.cuts.assign(keeping->cuts.cbegin() + std::ptrdiff_t(keeping->paragraphs[p]),
                                      keeping->cuts.cbegin() + std::ptrdiff_t(keeping->paragraphs[p + 1]));
                    entry.usedBy = keeping->layout;
                }
            }
            // The paragraphs of the last two layouts stay, so that memory holds about two texts'
            // cuts.
            for (auto it = store.entries.begin(); it != store.entries.end();)
                it = it->second.usedBy + 1 < store.layouts ? store.entries.erase(it) : std::next(it);
        }
        --store.keeping;
        store.kept.notify_all();
    }).detach();
}

void CutsAhead::measureWords()
{
    measureWordsParts();
    const int count = int(wordsParts_.size());
    for (int done = wordsPartsMeasured_.load(); done < count; done = wordsPartsMeasured_.load())
        wordsPartsMeasured_.wait(done);
}

void CutsAhead::measureWordsParts()
{
    const int count = int(wordsParts_.size());
    for (int k = nextWordsPart_.fetch_add(1); k < count; k = nextWordsPart_.fetch_add(1)) {
        const WordsPart &words = wordsParts_[k];
        std::vector<QStringView> texts;
        int nth = 0;
        for (qsizetype i = paragraphs_[threadsFrom_]; i < pieces_.size() && !stop_.load(std::memory_order_relaxed); ++i) {
            if (sameStyleAs_[pieces_[i].style] != words.style
                || states_.done(std::size_t(paragraphOf_[i])))
                continue;
            if (nth++ % words.parts == words.part)
                texts.push_back(textOf(pieces_[i]));
        }
        if (!texts.empty() && !stop_.load(std::memory_order_relaxed))
            measureAhead(measuringContext(styles_[words.style]), texts, shapesAhead_);
        if (wordsPartsMeasured_.fetch_add(1) + 1 >= count)
            wordsPartsMeasured_.notify_all();
    }
}

void CutsAhead::work()
{
    measureWords();
    LineBreaker breaker;
    // This thread's context per style, made when the thread first measures in it: the words
    // measured first leave a thread little to measure.
    std::vector<MeasuringGraphics *> contexts(std::size_t(styles_.size()), nullptr);
    const qsizetype count = paragraphs_.size() - 1;
    for (;;) {
        const qsizetype p = next_.fetch_add(1);
        if (p >= count || stop_.load(std::memory_order_relaxed))
            return;
        if (!states_.start(std::size_t(p)))
            continue;
        int x = leftMargin_;
        for (qsizetype i = paragraphs_[p]; i < paragraphs_[p + 1]; ++i) {
            const Piece &piece = pieces_[i];
            MeasuringGraphics *&context = contexts[std::size_t(sameStyleAs_[piece.style])];
            if (!context)
                context = &measuringContext(styles_[piece.style], false);
            MeasuringGraphics &g = *context;
            PieceCuts &cuts = cuts_[std::size_t(i)];
            cuts = cutPiece(breaker, g, textOf(piece), pageWidth_, leftMargin_, x);
            x = cuts.endX;
        }
        states_.finish(std::size_t(p));
    }
}

bool CutsAhead::inProgress(qsizetype i) const
{
    return i >= 0 && i < pieces_.size() && paragraphOf_[i] != taken_
        && states_.inProgress(std::size_t(paragraphOf_[i]));
}

qsizetype CutsAhead::firstPieceFrom(qsizetype place, int style) const
{
    // Pieces stand in the text's order, those of an empty run before the next run's.
    const auto at = std::lower_bound(pieces_.cbegin(), pieces_.cend(), std::pair(place, style),
                                     [](const Piece &piece, std::pair<qsizetype, int> p) {
                                         return piece.start < p.first || (piece.start == p.first && piece.style < p.second);
                                     });
    return qsizetype(at - pieces_.cbegin());
}

const PieceCuts *CutsAhead::take(qsizetype i)
{
    if (i < 0 || i >= pieces_.size())
        return nullptr;
    const qsizetype p = paragraphOf_[i];
    if (p != taken_) {
        taken_ = p;
        takenReady_ = states_.takeOrWait(std::size_t(p), callerWaits_ && p >= threadsFrom_);
    }
    return takenReady_ ? &cuts_[std::size_t(i)] : nullptr;
}
