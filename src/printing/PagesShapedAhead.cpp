#include "src/printing/PagesShapedAhead.h"

#include "src/printing/FontSetUpThreads.h"
#include "src/printing/WordTables.h"

#include <algorithm>

PagesShapedAhead::PagesShapedAhead(const QList<std::optional<pLineClass>> &pages, int first, int last, int threads)
    : pages_(pages), first_(first), last_(std::max(first - 1, last)), shaped_(std::size_t(last_ - first_ + 1)),
      states_(std::size_t(last_ - first_ + 1)), next_(first), drawn_(first)
{
    const int count = last_ - first_ + 1;
    for (int t = 0; t < threads && count > 0; ++t)
        threads_.emplace_back([this] { work(); });
}

PagesShapedAhead::~PagesShapedAhead()
{
    stop_.store(true);
    drawn_.store(last_ + 1);
    drawn_.notify_all();
    for (std::thread &t : threads_)
        t.join();
}

int PagesShapedAhead::centredRun(const pSnippetClass &line)
{
    for (int i = 1; i <= line.runCount(); ++i) {
        if (QStringView(line.s[i]).left(3).compare(QLatin1String("<C>"), Qt::CaseInsensitive) == 0)
            return i;
    }
    return 0;
}

QString PagesShapedAhead::drawnText(const pSnippetClass &line, int k, int centred)
{
    return k == centred ? line.s[k].mid(3) : line.s[k];
}

void PagesShapedAhead::work()
{
    MeasuringGraphics g;
    for (;;) {
        const int n = next_.fetch_add(1);
        if (n > last_ || stop_.load(std::memory_order_relaxed))
            return;
        for (int reached = drawn_.load(); n > reached + kMostAhead && !stop_.load(); reached = drawn_.load())
            drawn_.wait(reached);
        if (stop_.load(std::memory_order_relaxed))
            return;
        const std::size_t i = std::size_t(n - first_);
        if (!states_.start(i))
            continue;
        if (n >= 1 && n < pages_.size() && pages_[n])
            shaped_[i] = shapePage(g, *pages_[n]);
        states_.finish(i);
    }
}

PagesShapedAhead::ShapedPage PagesShapedAhead::shapePage(Graphics &g, const pLineClass &lines)
{
    ShapedPage page(lines.lineCount() + 1);
    for (int l = 1; l <= lines.lineCount(); ++l) {
        const pSnippetClass &line = *lines.lines[l];
        const int centred = centredRun(line);
        QList<ShapedText> &runs = page[l];
        runs.resize(line.runCount() + 1);
        for (int k = 1; k <= line.runCount(); ++k) {
            if (g.TextFont() != line.fontName[k])
                g.setTextFont(line.fontName[k]);
            if (g.TextSize() != double(line.fontSize[k]))
                g.setTextSize(line.fontSize[k]);
            if (g.Bold() != line.fontBold[k])
                g.setBold(line.fontBold[k]);
            if (g.Italic() != line.fontItalic[k])
                g.setItalic(line.fontItalic[k]);
            if (g.Underline() != line.fontUnderline[k])
                g.setUnderline(line.fontUnderline[k]);
            runs[k] = shapeInWords(g, drawnText(line, k, centred));
        }
    }
    return page;
}

const PagesShapedAhead::ShapedPage *PagesShapedAhead::take(int n)
{
    if (n < first_ || n > last_)
        return nullptr;
    const std::size_t i = std::size_t(n - first_);
    if (taken_ > 0 && taken_ != n)
        shaped_[std::size_t(taken_ - first_)] = ShapedPage();
    taken_ = n;
    drawn_.store(n);
    drawn_.notify_all();
    return states_.takeOrWait(i) ? &shaped_[i] : nullptr;
}

PagesShapedWhileLaidOut::PagesShapedWhileLaidOut(const QList<std::optional<pLineClass>> &pages, Shape shape,
                                                 int threads, int startAt)
    : pages_(pages), shape_(std::move(shape)), threads_(std::max(0, threads)), startAt_(startAt)
{
}

PagesShapedWhileLaidOut::~PagesShapedWhileLaidOut()
{
    finish();
}

void PagesShapedWhileLaidOut::laidOut(int count)
{
    laidOut_.store(count, std::memory_order_release);
    laidOut_.notify_all();
    // Started once the layout is under way, so that the threads that work out its line breaks,
    // asked for first, take the threads whose fonts are set up.
    if (!started_ && threads_ > 0 && count >= startAt_) {
        started_ = true;
        shared_->working.fetch_add(threads_);
        runOnKeptThreads(threads_,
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

std::function<void()> PagesShapedWhileLaidOut::helper()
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

void PagesShapedWhileLaidOut::work()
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
        ShapedPage shaped = shape_(*page);
        const std::lock_guard<std::mutex> lock(shapedMutex_);
        shaped_.emplace(n, std::move(shaped));
    }
}

std::map<int, PagesShapedWhileLaidOut::ShapedPage> PagesShapedWhileLaidOut::finish()
{
    shared_->stop.store(true);
    // A thread waiting for the next page sees the stop.
    laidOut_.fetch_add(1);
    laidOut_.notify_all();
    for (int left = shared_->working.load(); left > 0; left = shared_->working.load())
        shared_->working.wait(left);
    const std::lock_guard<std::mutex> lock(shapedMutex_);
    return std::move(shaped_);
}
