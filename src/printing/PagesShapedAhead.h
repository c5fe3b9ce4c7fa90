#pragma once

#include "src/document/records/pLineClass.h"
#include "src/printing/FontSetUpThreads.h"
#include "src/printing/WorkStates.h"

#include "platform/graphics/FirstGlyphs.h"

#include "platform/graphics/ShapedText.h"

#include <QList>

class Graphics;

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// The runs of laid-out pages shaped ahead of their drawing, on threads of their own, so that
// drawing a page only places glyphs. The pages must not change while it stands. A page is handed
// out once and pages are asked for in order; the drawing shapes itself any page no thread has
// started, so it never waits for one that has not begun, and threads keep at most a few pages ahead
// of it.
class PagesShapedAhead {
public:
    // Each run of each line as it is drawn, [line][run] from 1 (element 0 unused).
    using ShapedPage = QList<QList<ShapedText>>;

    PagesShapedAhead(const QList<std::optional<pLineClass>> &pages, int first, int last, int threads);
    ~PagesShapedAhead();

    PagesShapedAhead(const PagesShapedAhead &) = delete;
    PagesShapedAhead &operator=(const PagesShapedAhead &) = delete;

    // Page n shaped, valid until the next take; nullptr when no thread had started on it.
    const ShapedPage *take(int n);

    // Every run of the page shaped in g (a context that measures as the framework's own does);
    // with uses, the glyphs that drawing the lines of the page uses first noted after those in it.
    static ShapedPage shapePage(Graphics &g, const pLineClass &lines, FirstGlyphs *uses = nullptr);

    // A laid-out page packed into bytes, a fraction of the memory its records take (compressed:
    // a page's text and the names of its fonts take some fifth of their size so), and the page
    // unpacked again as it was.
    static QByteArray pack(const pLineClass &page);
    static pLineClass unpack(const QByteArray &packed);

    // A page's shaped runs packed into bytes (some four bytes a glyph), and unpacked again for the
    // page they were shaped from as they were: a drawing that finds them so draws the same glyphs
    // without shaping the page again. They are not compressed as well: that took some twentieth of
    // a print's processor time, and the shapes a print keeps stay within their bound either way.
    static QByteArray packShapes(const ShapedPage &shaped, const pLineClass &page);
    static ShapedPage unpackShapes(const QByteArray &packed, const pLineClass &page);

    // The run of line l drawn centred (its "<C>" is not drawn), 0 when none.
    static int centredRun(const pSnippetClass &line);
    // Run k of line l as it is drawn.
    static QString drawnText(const pSnippetClass &line, int k, int centred);

    // Pages shaped ahead of the one drawn, at most.
    static constexpr int kMostAhead = 48;

private:
    void work();

    const QList<std::optional<pLineClass>> &pages_;
    const int first_;
    const int last_;
    std::vector<ShapedPage> shaped_;
    // Where each page from first_ stands: a thread's, or the caller's.
    WorkStates states_;
    std::atomic<int> next_;
    // The page the drawing has reached.
    std::atomic<int> drawn_;
    std::atomic<bool> stop_{false};
    int taken_ = 0;
    std::vector<std::thread> threads_;
};

// What shaping a page ahead of its drawing in parts keeps of it: the glyphs its lines use first,
// and its shaped runs packed (PagesShapedAhead::packShapes) for the drawing.
struct NotedPage {
    FirstGlyphs uses;
    QByteArray shapes;
};

// The pages of a layout shaped on threads of their own while the layout goes on, each page once
// the layout has gone past it, so that the drawing that follows finds most of them done: what
// shaping a page yields (a Result: the shaped runs, or what the drawing needs of them) is kept by
// page number. The layout appends its pages under mutex() and tells each page it has finished
// (laidOut); a thread reads a finished page only under that lock, as a copy that shares its lists.
template <class Result>
class PagesShapedWhileLaidOut {
public:
    // shape: a page's runs shaped on the calling thread, as the drawing would shape them, and
    // what the page yields.
    using Shape = std::function<Result(const pLineClass &)>;

    // The threads start once startAt pages are laid out.
    PagesShapedWhileLaidOut(const QList<std::optional<pLineClass>> &pages, Shape shape, int threads, int startAt)
        : pages_(pages), shape_(std::move(shape)), threads_(std::max(0, threads)), startAt_(startAt)
    {
    }
    ~PagesShapedWhileLaidOut() { finish(); }

    PagesShapedWhileLaidOut(const PagesShapedWhileLaidOut &) = delete;
    PagesShapedWhileLaidOut &operator=(const PagesShapedWhileLaidOut &) = delete;

    // Held by the layout while it appends a page.
    std::mutex &mutex() { return mutex_; }

    // Pages 1 to count are laid out and change no more (the threads start with the first call).
    void laidOut(int count)
    {
        // The pages the threads are done with are let go of here, on the layout's thread, which
        // made their records: let go of on the threads, the records' memory went back to the
        // layout's heap a lock at a time, and the threads and the layout waited for each other.
        std::vector<pLineClass> handedBack;
        {
            const std::lock_guard<std::mutex> lock(handedBackMutex_);
            handedBack.swap(handedBack_);
        }
        laidOut_.store(count, std::memory_order_release);
        laidOut_.notify_all();
        // Started once the layout is under way, so that the threads that work out its line breaks,
        // asked for first, take the threads whose fonts are set up.
        if (!started_ && threads_ > 0 && count >= startAt_) {
            started_ = true;
            shared_->working.fetch_add(threads_);
            runOnKeptThreads(
                threads_,
                [this] {
                    if (setUp_)
                        setUp_();
                    work();
                },
                [shared = shared_] {
                    if (shared->working.fetch_sub(1) == 1)
                        shared->working.notify_all();
                });
        }
    }

    // Run by each of the threads before its first page (its fonts set up, say); set before the
    // threads start.
    void setUpFirst(std::function<void()> setUp) { setUp_ = std::move(setUp); }
    // Run with page n once it is shaped, on the thread that shaped it and outside mutex(), which
    // it takes itself to change the pages (to make the page take less memory, say); page is the
    // page as it was laid out. Set before the threads start. With it set, a page the layout has
    // left more than kMostBehind pages behind is not shaped but handed to it at once (what it
    // yields is then not kept): the pages waiting in their full records stay few however far the
    // layout runs ahead of the threads.
    void setAfterShaped(std::function<void(int n, const pLineClass &page)> after) { afterShaped_ = std::move(after); }

    // The threads stop once the pages they are on are shaped; what the pages shaped yielded, by
    // number.
    std::map<int, Result> finish()
    {
        shared_->stop.store(true);
        // A thread waiting for the next page sees the stop.
        laidOut_.fetch_add(1);
        laidOut_.notify_all();
        for (int left = shared_->working.load(); left > 0; left = shared_->working.load())
            shared_->working.wait(left);
        handedBack_.clear();
        const std::lock_guard<std::mutex> lock(shapedMutex_);
        return std::move(shaped_);
    }

    // A job that has the thread it runs on shape pages beside the threads, until finish (at once
    // when it has come); it may run after this object is gone.
    std::function<void()> helper()
    {
        return [this, shared = shared_] {
            // Counted before the stop is read: finish either waits for this thread or has stopped
            // before it looks.
            shared->working.fetch_add(1);
            if (!shared->stop.load())
                work();
            if (shared->working.fetch_sub(1) == 1)
                shared->working.notify_all();
        };
    }

    // Pages laid out and not yet shaped, at most, where the pages are handed on once shaped (some
    // tens of megabytes of records at most).
    static constexpr int kMostBehind = 256;

private:
    void work()
    {
        for (;;) {
            const int n = next_.fetch_add(1);
            for (int done = laidOut_.load(std::memory_order_acquire); done < n && !shared_->stop.load();
                 done = laidOut_.load())
                laidOut_.wait(done);
            if (shared_->stop.load())
                return;
            std::optional<pLineClass> page;
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                if (n < pages_.size())
                    page = pages_[n];
            }
            if (!page)
                continue;
            if (afterShaped_ && laidOut_.load(std::memory_order_relaxed) - n > kMostBehind) {
                afterShaped_(n, *page);
                handBack(std::move(*page));
                continue;
            }
            Result shaped = shape_(*page);
            if (afterShaped_)
                afterShaped_(n, *page);
            handBack(std::move(*page));
            const std::lock_guard<std::mutex> lock(shapedMutex_);
            shaped_.emplace(n, std::move(shaped));
        }
    }

    // A page this thread is done with, for the layout to let go of.
    void handBack(pLineClass page)
    {
        const std::lock_guard<std::mutex> lock(handedBackMutex_);
        handedBack_.push_back(std::move(page));
    }

    const QList<std::optional<pLineClass>> &pages_;
    const Shape shape_;
    const int threads_;
    const int startAt_;
    std::function<void()> setUp_;
    std::function<void(int, const pLineClass &)> afterShaped_;
    bool started_ = false;
    std::mutex mutex_;
    std::mutex handedBackMutex_;
    std::vector<pLineClass> handedBack_;
    std::atomic<int> laidOut_{0};
    std::atomic<int> next_{1};
    std::mutex shapedMutex_;
    std::map<int, Result> shaped_;
    // The threads still at work and the stop, shared with them: they tell the count after this
    // object may be gone, and a helper that comes after the stop does not touch it.
    struct Shared {
        std::atomic<int> working{0};
        std::atomic<bool> stop{false};
    };
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};
