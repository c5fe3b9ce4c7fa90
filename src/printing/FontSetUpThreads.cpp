// The threads of a print, kept from one print to the next, and the fonts they set up ahead.
//
// The print's threads: who starts each, what it may touch, how it ends.
// - The kept threads (KeptThreads below): started by runOnKeptThreads or prepareLineBreaks when
//   fewer are free than asked for, each growing its heap once as it starts (reserveHeapRoom);
//   detached and never ended (they end with the process). Between jobs a thread waits for the
//   next one, or sets up the fonts of the last prepareLineBreaks, one font for each
//   allowLineBreakFont, none while a PrintUnderWay stands. A job touches what it was handed, the
//   thread's own measuring contexts and the word tables (WordTables.cpp). The jobs: a layout's
//   line breaks (CutsAhead), each thread then setting up the fonts the pages are drawn in and
//   shaping the pages laid out (PagesShapedWhileLaidOut); the parts of a PDF drawn at once
//   (PagesInParts); letting go of a print's shaped pages (which the job owns). The owner of what
//   a job reads waits, before it lets that go, until every thread has done with it (CutsAhead's
//   destructor, PagesShapedWhileLaidOut::finish, PagesInParts::print).
// - The threads that hash a long text's paragraphs (CutsAhead::takeKeptCuts): started there, each
//   reads the text and writes the digests of its own paragraphs; joined before it returns.
// - The thread that keeps a layout's cuts for the next (CutsAhead::keepCuts): started as the
//   layout ends and detached, it owns what it keeps and writes it under the kept cuts' lock; the
//   next layout waits for it as it starts.
// - The threads that shape a print's pages ahead of their drawing (PagesShapedAhead): started by
//   its constructor, each reads the pages and writes the shapes of the pages it started; joined
//   by its destructor.
//
// The locks, and which may be taken while holding which:
// - KeptThreads::mutex_ (the jobs, the threads, the preparing; its condition ready_) may be held
//   while KeptThreads::allowMutex_ (the font let through next; its condition allow_) is taken,
//   never the other way round.
// - KeptThreads::settingUp_ (a font set up ahead) and setUpFonts' oneAtATime are each held alone,
//   while the framework sets a font up under the lock its fonts share, which comes last.
// - Every other lock is held alone, with nothing taken inside it: the word tables' (the table of
//   styles and each shard's, WordTables.cpp), the kept cuts' (CutsAhead.cpp) and
//   PagesShapedWhileLaidOut's two (the pages laid out, the pages shaped).
// - A job runs, and its done is called, with none of these held.
// The other waits are atomic waits, each woken by whoever changes the value waited on: a piece of
// work's state (WorkStates.h), the threads still at a CutsAhead's work and the parts of its words
// measured, the page drawn and the pages laid out (PagesShapedAhead.cpp).

#include "src/printing/FontSetUpThreads.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace {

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
bool fontSetUp(const FontStyle &style)
{
    const auto found = threadContexts().find(style.key());
    return found != threadContexts().end() && found->second.fontSetUp;
}

} // namespace

MeasuringGraphics &measuringContext(const FontStyle &style, bool setUp)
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

namespace {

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

// The threads that work out line breaks (and the print's other work on threads), kept from one
// layout to the next so that they keep the contexts they set up; new threads for every layout
// spent much of it setting up fonts while the layout waited. Between layouts they can set up the contexts of a document's styles ahead
// (prepare). Never destroyed: its threads wait for work to the end.
class KeptThreads {
public:
    static KeptThreads &get()
    {
        static KeptThreads *threads = new KeptThreads;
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
    void prepare(const QList<FontStyle> &styles, int count)
    {
        std::lock_guard lock(mutex_);
        stopPreparing_.store(false);
        // An allow no thread took (its fonts were all set up) is not carried over to these.
        {
            std::lock_guard allowLock(allowMutex_);
            allowed_ = false;
        }
        prepared_ = std::make_shared<const QList<FontStyle>>(styles);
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
    bool printsUnderWay() const { return printsUnderWay_.load() > 0; }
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
                const std::shared_ptr<const QList<FontStyle>> styles = prepared_;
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
    bool setUp(const QList<FontStyle> &styles)
    {
        for (const FontStyle &style : styles) {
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
    std::shared_ptr<const QList<FontStyle>> prepared_;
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
    KeptThreads::get().run(job, done, count);
}

int lineBreakThreadsStarted()
{
    return KeptThreads::get().started();
}

int lineBreakThreads()
{
    const int spare = threadsBesideCaller();
    return std::min(spare, std::max(2, (spare + 1) * 2 / 3));
}

void prepareLineBreaks(const QList<FontStyle> &styles, int threads)
{
    static const bool stopAtQuit = [] {
        // A thread setting up a font while the framework takes its fonts down would break it.
        qAddPostRoutine([] { KeptThreads::get().stopPreparing(); });
        return true;
    }();
    Q_UNUSED(stopAtQuit);
    if (threads > 0 && !styles.isEmpty())
        KeptThreads::get().prepare(styles, threads);
}

bool allowLineBreakFont()
{
    return KeptThreads::get().allowOneFont();
}

void stopPreparingLineBreaks()
{
    KeptThreads::get().stopPreparing();
}

int lineBreakThreadsPrepared()
{
    return KeptThreads::get().prepared();
}

int lineBreakFontsSetUpAhead()
{
    return KeptThreads::get().fontsSetUpAhead();
}

PrintUnderWay::PrintUnderWay()
{
    KeptThreads::get().printStarts();
}

PrintUnderWay::~PrintUnderWay()
{
    KeptThreads::get().printEnds();
}

bool printUnderWay()
{
    return KeptThreads::get().printsUnderWay();
}

void setUpFonts(const QList<FontStyle> &styles)
{
    // One font at a time among the threads setting theirs up: between two, the lock the
    // framework's fonts share is free for a moment, so that the layout's thread, which takes it to
    // draw its progress, is not kept out for all of them.
    static std::mutex oneAtATime;
    for (const FontStyle &style : styles) {
        if (fontSetUp(style))
            continue;
        const std::lock_guard lock(oneAtATime);
        measuringContext(style);
    }
}

QString FontStyle::key() const
{
    return font + QLatin1Char('/') + QString::number(size) + QLatin1Char(bold ? 'b' : '-')
           + QLatin1Char(italic ? 'i' : '-') + QLatin1Char(underline ? 'u' : '-');
}

int threadsBesideCaller()
{
    return std::max(0, int(std::thread::hardware_concurrency()) - 1);
}
