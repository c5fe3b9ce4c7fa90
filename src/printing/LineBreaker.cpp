#include "src/printing/LineBreaker.h"

#include "platform/graphics/Graphics.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include <QCoreApplication>
#include <QVarLengthArray>
#include <QElapsedTimer>
#include <chrono>
#include <map>
#include <unordered_map>

namespace {

const QChar kCR(13);
const QChar kSectionMark(0);
const QString kClosingPunctuation = QStringLiteral(".,?!\u201A')]} \u201C\u201D\u2018\u2019\"");
const QString kBreakCharacters = QStringLiteral(".,!?_- \r");
// Marks that belong to the word after them, and marks and stops that belong to the word before.
const QString kOpeningMarks = QStringLiteral("\u201C\u2018\u201E\u00AB\u2039([{");
const QString kClosingMarks = QStringLiteral("\u201D\u2019\u00BB\u203A)]}.,;:!?");

bool isStraightQuote(QChar c) { return c == u'"' || c == u'\''; }

// s[i] belongs to what stands before it, so no line may begin with it. A straight quote does
// after a letter or a stop, not after a space.
bool closesWhatPrecedes(QStringView s, qsizetype i)
{
    const QChar c = s[i];
    if (kClosingMarks.contains(c))
        return true;
    return isStraightQuote(c) && i > 0 && !s[i - 1].isSpace();
}

// s[i] belongs to what follows it, so no line may end with it (spaces after it aside).
bool opensWhatFollows(QStringView s, qsizetype i)
{
    const QChar c = s[i];
    if (kOpeningMarks.contains(c))
        return true;
    return isStraightQuote(c) && (i == 0 || s[i - 1].isSpace()) && i + 1 < s.size() && !s[i + 1].isSpace();
}

// A line may end after s[k]: what follows does not close what precedes, and the line does not end
// in a mark that opens what follows.
bool breakAllowedAfter(QStringView s, qsizetype k)
{
    if (s[k] == kCR)
        return true;
    if (k + 1 < s.size() && s[k + 1] != kCR && closesWhatPrecedes(s, k + 1))
        return false;
    qsizetype last = k;
    while (last > 0 && s[last] == u' ')
        --last;
    return !opensWhatFollows(s, last);
}

// This thread's measuring contexts, by style key: the framework keeps its fonts per thread, and
// setting one up takes about a millisecond under a lock every thread shares. A context made
// without its font has it set up by its first measurement.
struct ThreadContext {
    std::unique_ptr<MeasuringGraphics> graphics;
    bool fontSetUp = false;
};
std::map<QString, ThreadContext> &threadContexts()
{
    thread_local std::map<QString, ThreadContext> contexts;
    return contexts;
}

// Whether this thread has set up the font of a style.
bool fontSetUp(const CutsAhead::Style &style)
{
    const auto found = threadContexts().find(style.key());
    return found != threadContexts().end() && found->second.fontSetUp;
}

// This thread's measuring context in a style, made the first time; setUp: its font is set up now
// (else by its first measurement).
MeasuringGraphics &measuringContext(const CutsAhead::Style &style, bool setUp = true)
{
    ThreadContext &context = threadContexts()[style.key()];
    if (!context.graphics) {
        context.graphics = std::make_unique<MeasuringGraphics>();
        context.graphics->setTextFont(style.font);
        context.graphics->setTextSize(style.size);
        context.graphics->setBold(style.bold);
        context.graphics->setItalic(style.italic);
        context.graphics->setUnderline(style.underline);
    }
    if (setUp && !context.fontSetUp) {
        // The font is set up by a measurement.
        context.graphics->StringWidth(QStringLiteral("x"));
        context.fontSetUp = true;
    }
    return *context.graphics;
}

// Styles compared by what they are, without building their keys: a long text has a run for every
// change of style.
struct StyleHash {
    std::size_t operator()(const CutsAhead::Style &s) const
    {
        return qHashMulti(0, s.font, s.size, s.bold, s.italic, s.underline);
    }
};

// A text this long or longer has its paragraphs' digests worked out on threads beside the
// caller's, at most this many in all.
constexpr qsizetype kDigestedAlone = 1 << 18;
constexpr qsizetype kDigestThreads = 8;

// A thread's own heap grows a page at a time as it allocates, each step a call that every
// thread's allocations and page faults wait for: with all the kept threads shaping and drawing at
// once, tens of thousands of them. Room for what a thread allocates in a print is made here once,
// in one step: a block that large, freed, stays room in the thread's heap (the first of the two
// may be mapped apart, which lets the second come from the heap). Its pages are not touched, so
// they take no memory until they are used.
void reserveHeapRoom()
{
    constexpr std::size_t kRoom = std::size_t(16) << 20;
    for (int k = 0; k < 2; ++k) {
        // Held in a volatile, or the pair is taken out as doing nothing.
        void *volatile block = std::malloc(kRoom);
        std::free(block);
    }
}

// The threads that work out line breaks, kept from one layout to the next so that they keep the
// contexts they set up; new threads for every layout spent much of it setting up fonts while the
// layout waited. Between layouts they can set up the contexts of a document's styles ahead
// (prepare). Never destroyed: its threads wait for work to the end.
class BreakThreads {
public:
    static BreakThreads &get()
    {
        static BreakThreads *threads = new BreakThreads;
        return *threads;
    }

    // job run once on each of count threads, each followed by done once that thread is free for
    // the next job.
    void run(const std::function<void()> &job, const std::function<void()> &done, int count)
    {
        std::lock_guard lock(mutex_);
        for (int k = 0; k < count; ++k)
            jobs_.push_back({job, done});
        jobsWaiting_.store(true);
        while (idle_ < qsizetype(jobs_.size()))
            startThread();
        ready_.notify_all();
        // A thread waiting to set up a font ahead takes the job instead.
        {
            std::lock_guard allowLock(allowMutex_);
        }
        allow_.notify_all();
    }

    // count threads, each with a context in every one of the styles, made ahead while no job
    // runs: one font at each allow, so that the fonts another thread sets up meanwhile wait for
    // the fonts' lock no longer than one font takes.
    void prepare(const QList<CutsAhead::Style> &styles, int count)
    {
        std::lock_guard lock(mutex_);
        stopPreparing_.store(false);
        // An allow no thread took (its fonts were all set up) is not carried over to these.
        {
            std::lock_guard allowLock(allowMutex_);
            allowed_ = false;
        }
        prepared_ = std::make_shared<const QList<CutsAhead::Style>>(styles);
        ++preparing_;
        preparedThreads_ = 0;
        preparingThreads_ = count;
        while (started_ < count)
            startThread();
        ready_.notify_all();
    }

    // Lets a thread set up the next font; false once every thread has them all (or stopped).
    // While a print is under way none is let through: the print's threads set up the fonts they
    // need under the lock the fonts share, and a font set up ahead would hold it.
    bool allowOneFont()
    {
        {
            std::lock_guard lock(mutex_);
            if (stopPreparing_.load() || preparedThreads_ >= preparingThreads_)
                return false;
        }
        if (printsUnderWay_.load() > 0)
            return true;
        {
            std::lock_guard lock(allowMutex_);
            allowed_ = true;
        }
        allow_.notify_one();
        return true;
    }

    // No font is set up ahead any more (until the next prepare); returns once none is being set up.
    void stopPreparing()
    {
        stopPreparing_.store(true);
        allow_.notify_all();
        std::lock_guard oneFont(settingUp_);
    }

    // The threads that have made every context of the last prepare (or stopped).
    int prepared() const
    {
        std::lock_guard lock(mutex_);
        return preparedThreads_;
    }

    int started() const
    {
        std::lock_guard lock(mutex_);
        return started_;
    }

    // An allow given before the print and not yet taken lets no font through during it.
    void printStarts()
    {
        printsUnderWay_.fetch_add(1);
        std::lock_guard lock(allowMutex_);
        allowed_ = false;
    }
    void printEnds() { printsUnderWay_.fetch_sub(1); }
    int fontsSetUpAhead() const { return fontsSetUpAhead_.load(); }

private:
    void startThread()
    {
        ++idle_;
        ++started_;
        std::thread([this, index = started_ - 1] { serve(index); }).detach();
    }

    // The thread started index-th: the first few set up fonts ahead when asked.
    void serve(int index)
    {
        reserveHeapRoom();
        int prepared = 0;
        std::unique_lock lock(mutex_);
        for (;;) {
            ready_.wait(lock, [&] {
                return !jobs_.empty()
                    || (prepared != preparing_ && index < preparingThreads_ && !stopPreparing_.load());
            });
            if (jobs_.empty()) {
                const int round = preparing_;
                const std::shared_ptr<const QList<CutsAhead::Style>> styles = prepared_;
                lock.unlock();
                const bool whole = setUp(*styles);
                lock.lock();
                if (whole || stopPreparing_.load()) {
                    if (prepared != round && round == preparing_)
                        ++preparedThreads_;
                    prepared = round;
                }
                continue;
            }
            const Job job = std::move(jobs_.front());
            jobs_.pop_front();
            jobsWaiting_.store(!jobs_.empty());
            --idle_;
            lock.unlock();
            job.work();
            lock.lock();
            ++idle_;
            lock.unlock();
            job.done();
            lock.lock();
        }
    }

    // The contexts of styles on this thread; false when a job came or the preparing stopped first.
    bool setUp(const QList<CutsAhead::Style> &styles)
    {
        for (const CutsAhead::Style &style : styles) {
            if (fontSetUp(style))
                continue;
            {
                std::unique_lock lock(allowMutex_);
                allow_.wait_for(lock, std::chrono::milliseconds(50),
                                [this] { return allowed_ || jobsWaiting_.load() || stopPreparing_.load(); });
                if (jobsWaiting_.load() || stopPreparing_.load() || !allowed_)
                    return false;
                allowed_ = false;
            }
            std::lock_guard oneFont(settingUp_);
            if (stopPreparing_.load())
                return false;
            measuringContext(style);
            fontsSetUpAhead_.fetch_add(1);
        }
        return true;
    }

    struct Job {
        std::function<void()> work;
        std::function<void()> done;
    };

    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Job> jobs_;
    std::atomic<bool> jobsWaiting_{false};
    qsizetype idle_ = 0;
    int started_ = 0;
    // The styles to set up ahead, the count of prepare calls, and the threads done with the last.
    std::shared_ptr<const QList<CutsAhead::Style>> prepared_;
    int preparing_ = 0;
    int preparedThreads_ = 0;
    int preparingThreads_ = 0;
    std::atomic<bool> stopPreparing_{false};
    // One font allowed at a time (allowOneFont).
    std::mutex allowMutex_;
    std::condition_variable allow_;
    bool allowed_ = false;
    // Held while a thread sets up a font ahead: one at a time.
    std::mutex settingUp_;
    std::atomic<int> printsUnderWay_{0};
    std::atomic<int> fontsSetUpAhead_{0};
};

} // namespace

void runOnKeptThreads(int count, const std::function<void()> &job, const std::function<void()> &done)
{
    BreakThreads::get().run(job, done, count);
}

int lineBreakThreadsStarted()
{
    return BreakThreads::get().started();
}

int lineBreakThreads()
{
    const int spare = threadsBesideCaller();
    return std::min(spare, std::max(2, (spare + 1) * 2 / 3));
}

void prepareLineBreaks(const QList<CutsAhead::Style> &styles, int threads)
{
    static const bool stopAtQuit = [] {
        // A thread setting up a font while the framework takes its fonts down would break it.
        qAddPostRoutine([] { BreakThreads::get().stopPreparing(); });
        return true;
    }();
    Q_UNUSED(stopAtQuit);
    if (threads > 0 && !styles.isEmpty())
        BreakThreads::get().prepare(styles, threads);
}

bool allowLineBreakFont()
{
    return BreakThreads::get().allowOneFont();
}

void stopPreparingLineBreaks()
{
    BreakThreads::get().stopPreparing();
}

int lineBreakThreadsPrepared()
{
    return BreakThreads::get().prepared();
}

int lineBreakFontsSetUpAhead()
{
    return BreakThreads::get().fontsSetUpAhead();
}

PrintUnderWay::PrintUnderWay()
{
    BreakThreads::get().printStarts();
}

PrintUnderWay::~PrintUnderWay()
{
    BreakThreads::get().printEnds();
}

int clampToInt(double v)
{
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return int(v);
}

int LineBreaker::width(Graphics &g, const QString &s)
{
    return width(g, g.StringWidth(s));
}

int LineBreaker::width(const Graphics &g, double measured)
{
    int w = clampToInt(measured);
    if (g.Bold() || g.Italic())
        w = clampToInt(w + w * 0.02);
    return w;
}

namespace {

// Text keys looked up by view, with no copy of the text.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(QStringView s) const noexcept { return qHash(s); }
};
struct TextEqual {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
};
template <typename T>
using TextTable = std::unordered_map<QString, T, TextHash, TextEqual>;

// Characters whose width or glyph depends on what stands around them beyond a pair: a tab goes to
// the next stop, a soft hyphen shows at a line's end, a mark sits on the letter before it, line
// breaks are dropped, and letters of other scripts than Latin may come from another font, which
// the spaces beside them then take as well. Latin letters, the general punctuation (dashes,
// quotes, ellipses) and the euro are measured by their words.
bool measuredWhole(QChar c)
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
std::size_t wordLetter(QChar c)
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
        TextTable<ShapedText> shapes;
    };
    static constexpr std::size_t kShards = 64;
    std::array<Shard, kShards> shards;
    // The first sums and joins are checked against the whole text measured or shaped; one that
    // differs turns them off for the style.
    std::atomic<int> widthChecksLeft{48};
    std::atomic<bool> widthsOff{false};
    std::atomic<int> shapeChecksLeft{48};
    std::atomic<bool> shapesOff{false};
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

// A thread's own copy of what it used of a style's table, so that threads share no counts or
// locks piece by piece (entries stay where they are as more come).
struct SpacedStyle {
    SharedStyle *shared = nullptr;
    TextTable<double> widths;
    TextTable<ShapedText> shapes;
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

// A thread's table of a style holds at most this many pieces, and a shard of the shared one a
// sixty-fourth of that; a fuller one starts again (a novel uses some tens of thousands of words).
constexpr std::size_t kMostPieces = 32768;

// c's width alone in g's style (c measured by its words), measured by the first thread to need it.
double letterWidth(Graphics &g, SharedStyle &style, QChar c)
{
    std::atomic<double> &kept = style.letters[wordLetter(c)];
    double width = kept.load(std::memory_order_relaxed);
    if (width < 0) {
        width = g.StringWidth(QString(c));
        kept.store(width, std::memory_order_relaxed);
    }
    return width;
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

// The measuring of Qt's own contexts: a width that depends on the text style alone.
bool measuresAsQt(const Graphics &g)
{
    return typeid(g) == typeid(Graphics) || dynamic_cast<const MeasuringGraphics *>(&g) != nullptr;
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
    // A full table starts again before any of its entries is handed out.
    if (style.widths.size() >= kMostPieces)
        style.widths.clear();
    if (style.shapes.size() >= kMostPieces)
        style.shapes.clear();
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

// The piece's entry in the thread's table, taken from the style's shared table or made (outside
// any lock) the first time; it stays until the next spacedPieces. A shape is copied whole into the
// thread's table, so that no count is shared.
template <typename T, typename Make>
const T &keptPiece(SpacedStyle &style, TextTable<T> SpacedStyle::*mine, TextTable<T> SharedStyle::Shard::*shared,
                   QStringView piece, Make make)
{
    TextTable<T> &local = style.*mine;
    if (const auto it = local.find(piece); it != local.end())
        return it->second;
    SharedStyle::Shard &shard = style.shared->shards[qHash(piece) % SharedStyle::kShards];
    std::optional<T> found;
    {
        const std::lock_guard lock(shard.mutex);
        const TextTable<T> &entries = shard.*shared;
        if (const auto it = entries.find(piece); it != entries.end())
            found = it->second;
    }
    const QString key = piece.toString();
    if (!found) {
        found = make(key);
        const std::lock_guard lock(shard.mutex);
        TextTable<T> &entries = shard.*shared;
        if (entries.size() >= kMostPieces / SharedStyle::kShards)
            entries.clear();
        entries.emplace(key, *found);
    }
    if constexpr (std::is_same_v<T, ShapedText>)
        found->detach();
    return local.emplace(key, std::move(*found)).first->second;
}

// s measured (or shaped) whole in g's style, by the first thread to need it, and kept in the
// style's table.
template <typename T, typename Make>
T keptWhole(Graphics &g, TextTable<T> SpacedStyle::*mine, TextTable<T> SharedStyle::Shard::*shared, QStringView s,
            Make make)
{
    SpacedStyle &style = spacedStyle(g.styleKey());
    if ((style.*mine).size() >= kMostPieces)
        (style.*mine).clear();
    return keptPiece(style, mine, shared, s, make);
}

// LineBreaker::summedWidth.
bool summedWidthOf(Graphics &g, QStringView s, double &sum)
{
    QVarLengthArray<QStringView, 48> pieces;
    SpacedStyle *style = spacedPieces(g, s, pieces);
    if (!style || style->shared->widthsOff.load(std::memory_order_relaxed))
        return false;
    double total = 0;
    for (QStringView piece : std::as_const(pieces))
        total += keptPiece(*style, &SpacedStyle::widths, &SharedStyle::Shard::widths, piece,
                           [&](const QString &text) { return g.StringWidth(text); });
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

// A sample of a text this long checks the sums of its style.
constexpr qsizetype kCheckedSample = 100;

// The words of a style's paragraphs are measured ahead in parts of at least this many characters.
constexpr qsizetype kWordsPartAlone = 1 << 16;

// Pieces of a style's table made ahead leave this much of each shard's room to the layout.
constexpr std::size_t kMostPiecesAhead = kMostPieces / SharedStyle::kShards * 3 / 4;

// The widths that the line breaks of texts (all in g's style) come to ask for, measured now on
// this thread into the style's shared table: every word and run of spaces, each start of them a
// line can end in, where a line can start (after a space or a break inside a word), the letters,
// and whether a word's first and last letters stand beside a space as they stand alone; and the
// shapes of the words as the lines show them. The sums of the style are then checked here. The
// threads that work out the breaks, and those that shape the pages, find what they measure in the
// table: they seldom need a font of their own, or the lock that every font set-up and measurement
// of the framework takes.
void measureAhead(Graphics &g, const std::vector<QStringView> &texts)
{
    if (!measuresAsQt(g))
        return;
    SharedStyle &shared = *spacedStyle(g.styleKey()).shared;
    // An entry of the style's table made now, unless there is one (or the table has no room left
    // for what is made ahead).
    auto keepAhead = [&](auto table, QStringView text, auto make) {
        SharedStyle::Shard &shard = shared.shards[qHash(text) % SharedStyle::kShards];
        {
            const std::lock_guard lock(shard.mutex);
            if ((shard.*table).size() >= kMostPiecesAhead || (shard.*table).find(text) != (shard.*table).end())
                return;
        }
        const QString key = text.toString();
        auto made = make(key);
        const std::lock_guard lock(shard.mutex);
        (shard.*table).emplace(key, std::move(made));
    };
    std::unordered_set<QStringView, TextHash, TextEqual> measured;
    auto measureStarts = [&](QStringView word) {
        for (qsizetype n = 1; n <= word.size(); ++n) {
            if (measured.insert(word.left(n)).second)
                keepAhead(&SharedStyle::Shard::widths, word.left(n), [&](const QString &t) { return g.StringWidth(t); });
        }
    };
    // A word or run of spaces as the lines of the page show it.
    auto shape = [&](QStringView text) {
        keepAhead(&SharedStyle::Shard::shapes, text, [&](const QString &t) { return g.shape(t); });
    };
    std::unordered_set<QStringView, TextHash, TextEqual> runs;
    for (QStringView text : texts) {
        for (qsizetype at = 0; at < text.size();) {
            const bool spaces = text[at] == u' ';
            qsizetype end = at;
            while (end < text.size() && (text[end] == u' ') == spaces)
                ++end;
            const QStringView run = text.mid(at, end - at);
            if (!runs.insert(run).second) {
                at = end;
                continue;
            }
            measureStarts(run);
            if (spaces) {
                for (qsizetype n = 1; n <= run.size(); ++n)
                    shape(run.left(n));
            } else {
                shape(run);
                for (qsizetype k = 0; k < run.size(); ++k) {
                    if (!measuredWhole(run[k]))
                        letterWidth(g, shared, run[k]);
                    if (k + 1 < run.size() && kBreakCharacters.contains(run[k])) {
                        measureStarts(run.mid(k + 1));
                        shape(run.left(k + 1));
                        shape(run.mid(k + 1));
                    }
                }
                // Whether the word's edges stand beside the spaces around it as alone.
                if (at > 0 && !measuredWhole(run.front()))
                    aloneBesideSpace(g, shared, run.front(), false);
                if (end < text.size() && !measuredWhole(run.back()))
                    aloneBesideSpace(g, shared, run.back(), true);
            }
            at = end;
        }
    }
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
            summedWidthOf(g, sample, sum);
        if (shapes)
            shapeInWords(g, sample.toString());
    }
}

} // namespace

qsizetype LineBreaker::estimatedReach(Graphics &g, QStringView s, qint64 limit)
{
    // Letters measured by their words have their widths in the style's table, shared by every
    // thread; the others are kept by this breaker.
    SharedStyle *shared = measuresAsQt(g) ? spacedStyle(g.styleKey()).shared : nullptr;
    QHash<char16_t, double> *widths = nullptr;
    const double factor = g.Bold() || g.Italic() ? 1.02 : 1.0;
    double sum = 0;
    for (qsizetype k = 0; k < s.size(); ++k) {
        if (sum * factor >= double(limit))
            return k;
        const QChar c = s[k];
        if (shared && !measuredWhole(c)) {
            sum += letterWidth(g, *shared, c);
            continue;
        }
        if (!widths)
            widths = &letterWidths_[g.styleKey()];
        auto it = widths->constFind(c.unicode());
        if (it == widths->cend())
            it = widths->insert(c.unicode(), g.StringWidth(QString(c)));
        sum += *it;
    }
    return sum * factor >= double(limit) ? s.size() : s.size() + 1;
}

bool LineBreaker::summedWidth(Graphics &g, QStringView s, double &sum)
{
    return summedWidthOf(g, s, sum);
}

ShapedText shapeInWords(Graphics &g, const QString &text)
{
    QString plain = text;
    plain.remove(kCR);
    plain.remove(QChar(10));
    QVarLengthArray<QStringView, 48> pieces;
    SpacedStyle *style = spacedPieces(g, plain, pieces);
    if (!style && measuresAsQt(g) && !plain.isEmpty()) {
        // A text shaped whole (a word, mostly) is kept in the style's table as well.
        return keptWhole(g, &SpacedStyle::shapes, &SharedStyle::Shard::shapes, QStringView(plain),
                         [&](const QString &t) { return g.shape(t); });
    }
    if (!style || style->shared->shapesOff.load(std::memory_order_relaxed))
        return g.shape(text);
    QList<const ShapedText *> parts;
    parts.reserve(pieces.size());
    for (QStringView piece : std::as_const(pieces))
        parts.append(&keptPiece(*style, &SpacedStyle::shapes, &SharedStyle::Shard::shapes, piece,
                                [&](const QString &t) { return g.shape(t); }));
    ShapedText joined = ShapedText::joined(parts);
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

int LineBreaker::prefixWidth(Graphics &g, QStringView s, qsizetype k)
{
    const QStringView prefix = s.left(k);
    for (const MeasuredPrefix &m : measured_) {
        if (m.graphics == &g && m.size == g.TextSize() && m.bold == g.Bold() && m.italic == g.Italic()
            && m.underline == g.Underline() && m.text == prefix && m.font == g.TextFont())
            return m.width;
    }
    MeasuredPrefix &m = measured_[nextMeasured_];
    nextMeasured_ = (nextMeasured_ + 1) % measured_.size();
    m.graphics = &g;
    m.font = g.TextFont();
    m.size = g.TextSize();
    m.bold = g.Bold();
    m.italic = g.Italic();
    m.underline = g.Underline();
    m.text = prefix.toString();
    double summed = 0;
    if (summedWidth(g, prefix, summed))
        m.width = width(g, summed);
    else
        m.width = measuresAsQt(g) ? width(g, keptWhole(g, &SpacedStyle::widths, &SharedStyle::Shard::widths, prefix,
                                                        [&](const QString &t) { return g.StringWidth(t); }))
                                  : width(g, m.text);

    return m.width;
}

qsizetype LineBreaker::shortestReaching(Graphics &g, QStringView s, qint64 limit)
{
    const qsizetype size = s.size();
    auto reaches = [&](qsizetype k) { return prefixWidth(g, s, k) >= limit; };
    // The search starts at the estimate, then doubles its steps away from there until it
    // brackets the answer, and halves the bracket: two or three measurements of a line where
    // measuring every prefix took one per character. lo: a prefix known to stay below the limit
    // (-1: none); hi: one known to reach it (size + 1: none).
    qsizetype lo = -1;
    qsizetype hi = size + 1;
    const qsizetype guess = std::min(size, estimatedReach(g, s, limit));
    // The guess is mostly right or a letter out: the first two steps are of one letter.
    auto nextStep = [](qsizetype step, int &taken) { return ++taken >= 2 ? step * 2 : step; };
    int taken = 0;
    if (reaches(guess)) {
        hi = guess;
        for (qsizetype step = 1; hi > 0; step = nextStep(step, taken)) {
            const qsizetype k = std::max<qsizetype>(0, hi - step);
            if (!reaches(k)) {
                lo = k;
                break;
            }
            hi = k;
        }
        if (hi == 0)
            return 0;
    } else {
        lo = guess;
        for (qsizetype step = 1; lo < size; step = nextStep(step, taken)) {
            const qsizetype k = std::min(size, lo + step);
            if (reaches(k)) {
                hi = k;
                break;
            }
            lo = k;
        }
        if (hi > size)
            return size + 1;
    }
    while (hi - lo > 1) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if (reaches(mid))
            hi = mid;
        else
            lo = mid;
    }
    return hi;
}

bool LineBreaker::reaches(Graphics &g, QStringView s, qint64 limit)
{
    // A prefix that reaches the limit answers for the whole: one measurement of about a line
    // where the rest of a paragraph is longer than that, more only when the estimate falls short.
    // The first prefix measured is the one the line break search starts from, so that its width
    // serves that search as well.
    const qsizetype size = s.size();
    qsizetype k = std::min(size, estimatedReach(g, s, limit));
    if (prefixWidth(g, s, k) >= limit)
        return true;
    if (k >= size)
        return false;
    // The next letters first, where the break search that mostly follows looks as well.
    for (int more = 1; more <= 2; ++more) {
        k = std::min(size, k + 1);
        if (prefixWidth(g, s, k) >= limit)
            return true;
        if (k >= size)
            return false;
    }
    for (;;) {
        k = std::min(size, 2 * k + 1);
        if (prefixWidth(g, s, k) >= limit)
            return true;
        if (k >= size)
            return false;
    }
}

QString LineBreaker::wrap(Graphics &g, QStringView s, qint64 room, bool emptyLine)
{
    // The first prefix of one character or more that is as wide as the room, else the whole text.
    // Widths grow with the prefix, so the shortest prefix reaching the room is the one a scan
    // from the first character would stop at.
    const qsizetype n = s.isEmpty() ? 0 : std::clamp<qsizetype>(shortestReaching(g, s, room), 1, s.size());
    return lineFrom(s, n, emptyLine);
}

QString LineBreaker::lineFrom(QStringView s, qsizetype n, bool emptyLine)
{
    qsizetype end = n;
    if (n < s.size() && kClosingPunctuation.contains(s[n])) {
        ++end;
        while (end < s.size()) {
            const QChar c = s[end];
            if (c != QLatin1Char('.') && c != QLatin1Char(' ') && c != QLatin1Char('-') && !closesWhatPrecedes(s, end))
                break;
            ++end;
        }
    }
    const QStringView prefix = s.left(end);
    for (qsizetype k = prefix.size() - 1; k >= 0; --k) {
        if (kBreakCharacters.contains(prefix[k]) && breakAllowedAfter(s, k))
            return prefix[k] == kCR ? prefix.left(k + 1).toString() : prefix.left(k + 1).toString() + kCR;
    }
    if (prefix.size() < 10 && !emptyLine)
        return QString(kCR);
    // A word cut where it reaches the edge; on an empty line at least one character goes on it,
    // or text that fits no line would never be placed.
    return prefix.left(std::max<qsizetype>(1, prefix.size() - 1)).toString() + kCR;
}

PieceCuts cutPiece(LineBreaker &breaker, Graphics &g, QStringView piece, int pageWidth, int leftMargin, int x)
{
    // The layout's own steps: the first test allows the piece the room left on its line and one
    // point more; each later line starts at the margin and the test asks whether the rest
    // reaches the whole width.
    PieceCuts cuts;
    cuts.startX = x;
    const qint64 room = qint64(pageWidth) - x + leftMargin;
    cuts.wraps = breaker.reaches(g, piece, room + 1);
    if (!cuts.wraps) {
        QStringView rest = piece;
        if (rest.startsWith(kSectionMark))
            rest = rest.mid(1);
        if (rest.left(3).compare(QLatin1String("<N>"), Qt::CaseInsensitive) == 0) {
            rest = rest.mid(3);
            x = leftMargin; // a new page
        }
        cuts.restWidth = breaker.restWidth(g, rest);
        cuts.endX = clampToInt(double(x) + cuts.restWidth);
        return cuts;
    }
    qsizetype at = 0;
    bool firstLine = true;
    do {
        const qsizetype length = firstLine ? breaker.wrap(g, piece.mid(at), room, x <= leftMargin).size()
                                           : breaker.wrap(g, piece.mid(at), pageWidth, true).size();
        firstLine = false;
        cuts.lines.append(length);
        at = std::min(piece.size(), at + std::max<qsizetype>(0, length - 1));
    } while (at < piece.size() && breaker.reaches(g, piece.mid(at), pageWidth));
    cuts.endX = leftMargin;
    if (at < piece.size()) {
        cuts.restWidth = breaker.restWidth(g, piece.mid(at));
        cuts.endX = clampToInt(double(leftMargin) + cuts.restWidth);
    }
    return cuts;
}

namespace {

struct DigestHash {
    std::size_t operator()(const std::pair<quint64, quint64> &d) const { return std::size_t(d.first ^ (d.second * 31)); }
};

// The cuts of paragraphs earlier layouts worked out, by digest, with the layout that last used
// each. Read and written as a layout starts and ends.
struct KeptCutsStore {
    struct Entry {
        std::vector<PieceCuts> cuts;
        quint64 usedBy = 0;
    };
    std::mutex mutex;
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

CutsAhead::CutsAhead(const QString &text, QList<Piece> pieces, QList<Style> styles, int pageWidth, int leftMargin,
                     int threads, qsizetype threadsFrom, std::function<void()> afterwards, bool callerWaits)
    : text_(text), pieces_(std::move(pieces)), styles_(std::move(styles)), pageWidth_(pageWidth),
      leftMargin_(leftMargin), cuts_(std::size_t(pieces_.size()))
{
    paragraphOf_.resize(pieces_.size());
    for (qsizetype i = 0; i < pieces_.size(); ++i) {
        if (pieces_[i].startsParagraph || paragraphs_.isEmpty())
            paragraphs_.append(i);
        paragraphOf_[i] = paragraphs_.size() - 1;
    }
    const qsizetype count = paragraphs_.size();
    paragraphs_.append(pieces_.size());
    state_ = std::make_unique<std::atomic<int>[]>(std::size_t(count));
    for (qsizetype p = 0; p < count; ++p)
        state_[p].store(0, std::memory_order_relaxed);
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
        if (state_[paragraphOf_[i]].load(std::memory_order_relaxed) != 2) {
            characters[sameStyleAs_[pieces_[i].style]] += pieces_[i].length;
            all += pieces_[i].length;
        }
    }
    const qsizetype partSize = std::max(kWordsPartAlone, all / (2 * qsizetype(threads)));
    for (int style : std::as_const(fonts_)) {
        const auto found = characters.find(style);
        if (found == characters.end())
            continue;
        const int parts = int(std::min<qsizetype>(threads, (found->second + partSize - 1) / partSize));
        for (int part = 0; part < parts; ++part)
            wordsParts_.append({style, part, parts});
    }
    callerWaits_ = callerWaits;
    working_->store(threads);
    // What follows on a thread once its paragraphs are done (the pages' shaping and drawing of a
    // print) measures and draws in every style: the thread sets its fonts up first, while the
    // layout goes on (its paragraphs need few, their words measured ahead).
    const auto fonts = std::make_shared<const QList<Style>>(afterwards ? this->fonts() : QList<Style>());
    // The count is shared with the threads, which tell it after this object may be gone.
    BreakThreads::get().run(
        [this, working = working_, fonts, afterwards = std::move(afterwards)] {
            work();
            if (working->fetch_sub(1) == 1)
                working->notify_all();
            setUpFonts(*fonts);
            if (afterwards)
                afterwards();
        },
        [] {}, threads);
}

QList<CutsAhead::Style> CutsAhead::fonts() const
{
    QList<Style> fonts;
    for (int style : std::as_const(fonts_))
        fonts.append(styles_[style]);
    return fonts;
}

void setUpFonts(const QList<CutsAhead::Style> &styles)
{
    // One font at a time among the threads setting theirs up: between two, the lock the
    // framework's fonts share is free for a moment, so that the layout's thread, which takes it to
    // draw its progress, is not kept out for all of them.
    static std::mutex oneAtATime;
    for (const CutsAhead::Style &style : styles) {
        if (fontSetUp(style))
            continue;
        const std::lock_guard lock(oneAtATime);
        measuringContext(style);
    }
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
                const QStringView text = QStringView(text_).mid(piece.start, piece.length);
                const std::size_t style = hashOf(styles_[sameStyleAs_[piece.style]]);
                a = qHashMulti(a, text, style, piece.length);
                b = qHashMulti(b, piece.length, style, qHash(text, std::size_t(b)));
            }
            digests_[std::size_t(p)] = {a, b};
        }
    };
    const qsizetype chunks = std::clamp<qsizetype>(text_.size() / kDigestedAlone, 1, kDigestThreads);
    std::vector<std::thread> helpers;
    for (qsizetype c = 1; c < chunks; ++c)
        helpers.emplace_back(digestFrom, count * c / chunks, count * (c + 1) / chunks);
    digestFrom(0, count / chunks);
    for (std::thread &t : helpers)
        t.join();
    KeptCutsStore &store = keptCuts();
    std::lock_guard lock(store.mutex);
    const quint64 layout = layout_ = ++store.layouts;
    for (qsizetype p = 0; p < count; ++p) {
        const auto found = store.entries.find(digests_[std::size_t(p)]);
        if (found == store.entries.end()
            || found->second.cuts.size() != std::size_t(paragraphs_[p + 1] - paragraphs_[p]))
            continue;
        found->second.usedBy = layout;
        std::copy(found->second.cuts.cbegin(), found->second.cuts.cend(),
                  cuts_.begin() + std::ptrdiff_t(paragraphs_[p]));
        state_[p].store(2, std::memory_order_relaxed);
        ++kept_;
    }
    store.lastKept = kept_;
}

void CutsAhead::keepCuts()
{
    KeptCutsStore &store = keptCuts();
    std::lock_guard lock(store.mutex);
    const quint64 layout = layout_;
    const qsizetype count = paragraphs_.size() - 1;
    for (qsizetype p = 0; p < count; ++p) {
        if (state_[p].load(std::memory_order_acquire) != 2)
            continue;
        KeptCutsStore::Entry &entry = store.entries[digests_[std::size_t(p)]];
        if (entry.usedBy != layout) {
            entry.cuts.assign(cuts_.cbegin() + std::ptrdiff_t(paragraphs_[p]),
                              cuts_.cbegin() + std::ptrdiff_t(paragraphs_[p + 1]));
            entry.usedBy = layout;
        }
    }
    // The paragraphs of the last two layouts stay, so that memory holds about two texts' cuts.
    for (auto it = store.entries.begin(); it != store.entries.end();)
        it = it->second.usedBy + 1 < store.layouts ? store.entries.erase(it) : std::next(it);
}

QString CutsAhead::Style::key() const
{
    return font + QLatin1Char('/') + QString::number(size) + QLatin1Char(bold ? 'b' : '-')
           + QLatin1Char(italic ? 'i' : '-') + QLatin1Char(underline ? 'u' : '-');
}

int threadsBesideCaller()
{
    return std::max(0, int(std::thread::hardware_concurrency()) - 1);
}

void CutsAhead::measureWords()
{
    const int count = int(wordsParts_.size());
    for (int k = nextWordsPart_.fetch_add(1); k < count; k = nextWordsPart_.fetch_add(1)) {
        const WordsPart &words = wordsParts_[k];
        std::vector<QStringView> texts;
        int nth = 0;
        for (qsizetype i = paragraphs_[threadsFrom_]; i < pieces_.size() && !stop_.load(std::memory_order_relaxed); ++i) {
            if (sameStyleAs_[pieces_[i].style] != words.style
                || state_[paragraphOf_[i]].load(std::memory_order_relaxed) == 2)
                continue;
            if (nth++ % words.parts == words.part)
                texts.push_back(QStringView(text_).mid(pieces_[i].start, pieces_[i].length));
        }
        if (!texts.empty() && !stop_.load(std::memory_order_relaxed))
            measureAhead(measuringContext(styles_[words.style]), texts);
        if (wordsPartsMeasured_.fetch_add(1) + 1 >= count)
            wordsPartsMeasured_.notify_all();
    }
    for (int done = wordsPartsMeasured_.load(); done < count; done = wordsPartsMeasured_.load())
        wordsPartsMeasured_.wait(done);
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
        int expected = 0;
        if (!state_[p].compare_exchange_strong(expected, 1))
            continue;
        int x = leftMargin_;
        for (qsizetype i = paragraphs_[p]; i < paragraphs_[p + 1]; ++i) {
            const Piece &piece = pieces_[i];
            MeasuringGraphics *&context = contexts[std::size_t(sameStyleAs_[piece.style])];
            if (!context)
                context = &measuringContext(styles_[piece.style], false);
            MeasuringGraphics &g = *context;
            PieceCuts &cuts = cuts_[std::size_t(i)];
            cuts = cutPiece(breaker, g, QStringView(text_).mid(piece.start, piece.length), pageWidth_, leftMargin_, x);
            x = cuts.endX;
        }
        state_[p].store(2, std::memory_order_release);
        state_[p].notify_all();
    }
}

bool CutsAhead::inProgress(qsizetype i) const
{
    return i >= 0 && i < pieces_.size() && paragraphOf_[i] != taken_
        && state_[paragraphOf_[i]].load(std::memory_order_acquire) == 1;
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
        if (callerWaits_ && p >= threadsFrom_) {
            for (int now = state_[p].load(std::memory_order_acquire); now == 0 || now == 1;
                 now = state_[p].load(std::memory_order_acquire))
                state_[p].wait(now);
        }
        int expected = 0;
        if (state_[p].compare_exchange_strong(expected, 3)) {
            takenReady_ = false;
        } else {
            while (state_[p].load(std::memory_order_acquire) == 1)
                state_[p].wait(1);
            takenReady_ = state_[p].load(std::memory_order_acquire) == 2;
        }
    }
    return takenReady_ ? &cuts_[std::size_t(i)] : nullptr;
}
