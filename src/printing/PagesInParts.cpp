#include "src/printing/PagesInParts.h"

#include "src/printing/FontSetUpThreads.h"

#include "platform/graphics/FirstGlyphs.h"
#include "platform/print/PageContext.h"

#include <QList>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

namespace PagesInParts {

namespace {

// How often the caller hears how far the work is.
constexpr std::chrono::milliseconds kReportEvery {20};

// Runs work(t) for t = 0 .. threads-1 on threads of their own (kept from one print to the next,
// so that their fonts are set up once), asking keepGoing meanwhile; false when it answered false
// (stop is then set for the work to see).
bool runAll(int threads, const std::function<void(int)> &work, std::atomic<bool> &stop,
            const std::function<bool()> &keepGoing)
{
    std::mutex mutex;
    std::condition_variable ended;
    int finished = 0;
    // The parts are numbered in the order the threads take them: a part waits only for those
    // before it, which are taken first.
    std::atomic<int> next {0};
    runOnKeptThreads(
        threads, [&] { work(next.fetch_add(1)); },
        [&] {
            const std::lock_guard<std::mutex> lock(mutex);
            ++finished;
            ended.notify_one();
        });
    bool kept = true;
    std::unique_lock<std::mutex> lock(mutex);
    for (bool all = false; !all;) {
        all = ended.wait_for(lock, kReportEvery, [&] { return finished == threads; });
        if (all)
            break;
        lock.unlock();
        if (kept && !keepGoing()) {
            kept = false;
            stop.store(true);
        }
        lock.lock();
    }
    return kept;
}

// A part: its run of pages, where the first of them is in its file, and the fonts they name.
struct Part {
    int first = 0;
    int last = 0;
    int firstIndex = 0;
    QByteArray pdf;
    PdfJoin::PartFonts fonts;
};

} // namespace

Result print(PageContext &job, int first, int last, int threads, const Drawing &drawing,
             const std::function<bool(int)> &keepGoing)
{
    if (!job.drawsInParts() || last < first || threads < 1)
        return {};
    const int count = last - first + 1;
    threads = std::min(threads, count);
    std::atomic<bool> stop {false};
    std::atomic<int> pagesDrawn {0};
    auto report = [&] { return keepGoing(pagesDrawn.load(std::memory_order_relaxed)); };

    // Runs of pages of about one size, one a thread, each made ready and drawn on that thread (its
    // fonts made once). A part starts from the first uses of all the pages before it: its thread
    // waits for the parts before to be ready, which takes them about as long as its own.
    std::vector<Part> parts(static_cast<size_t>(threads));
    for (int t = 0; t < threads; ++t) {
        Part &part = parts[size_t(t)];
        part.first = first + int(qint64(count) * t / threads);
        part.last = first + int(qint64(count) * (t + 1) / threads) - 1;
        // The first uses are drawn on the part's first sheet and the page before on its second.
        part.firstIndex = t == 0 ? 0 : 2;
    }
    // The first uses of each part's pages, in order; a part's entry is set once it is ready.
    std::vector<FirstGlyphs> partUses(parts.size());
    std::mutex readyMutex;
    std::condition_variable readyChanged;
    int readyInOrder = 0;
    std::vector<bool> ready(parts.size(), false);
    // The first uses of parts from to to - 1, in order, once those are ready.
    auto usesOfParts = [&](int from, int to) {
        FirstGlyphs uses;
        for (int k = from; k < to; ++k)
            uses.append(partUses[size_t(k)]);
        return uses;
    };
    std::atomic<bool> failed {false};
    std::atomic<int> fontsHolder {-1};
    // The pages are noted first, each thread taking the next page any has not taken, so that
    // pages noted before (while they were laid out) leave no part the last to be ready. Each
    // page's uses are kept until its part has taken them in.
    std::vector<FirstGlyphs> pageUses(static_cast<size_t>(count));
    std::atomic<int> nextNoted {first};
    std::atomic<int> notedCount {0};
    const bool drawn = runAll(
        threads,
        [&](int t) {
            Part &part = parts[size_t(t)];
            int mine = 0;
            for (int n = nextNoted.fetch_add(1); n <= last && !stop.load(std::memory_order_relaxed);
                 n = nextNoted.fetch_add(1)) {
                pageUses[size_t(n - first)] = drawing.note(n);
                ++mine;
            }
            const int all = notedCount.fetch_add(mine) + mine;
            if (all >= count)
                notedCount.notify_all();
            for (int done = all; done < count && !stop.load(); done = notedCount.load())
                notedCount.wait(done);
            if (stop.load())
                return;
            {
                FirstGlyphs uses;
                for (int n = part.first; n <= part.last; ++n)
                    uses.append(std::exchange(pageUses[size_t(n - first)], FirstGlyphs()));
                const std::lock_guard<std::mutex> lock(readyMutex);
                partUses[size_t(t)] = std::move(uses);
                ready[size_t(t)] = true;
                while (readyInOrder < threads && ready[size_t(readyInOrder)])
                    ++readyInOrder;
                readyChanged.notify_all();
            }
            {
                std::unique_lock<std::mutex> lock(readyMutex);
                readyChanged.wait(lock, [&] { return readyInOrder >= t || stop.load(); });
            }
            if (stop.load())
                return;
            // Made, drawn and finished here: its writer compresses on this thread.
            std::unique_ptr<PdfPart> pdf = job.newPart();
            if (!pdf) {
                failed.store(true);
                return;
            }
            if (t > 0) {
                usesOfParts(0, t).play(pdf->graphics());
                pdf->beginPage();
                pdf->beginPage();
                drawing.draw(pdf->graphics(), part.first - 1);
            }
            for (int n = part.first; n <= part.last; ++n) {
                if (stop.load(std::memory_order_relaxed))
                    return;
                pdf->beginPage();
                drawing.draw(pdf->graphics(), n);
                pagesDrawn.fetch_add(1, std::memory_order_relaxed);
            }
            // A copy after the first starts after the last page: its first page is drawn again there.
            if (t == threads - 1 && job.Copies() > 1) {
                pdf->beginPage();
                drawing.draw(pdf->graphics(), first);
            }
            // The first part drawn holds the job's fonts: the first uses of the pages after its
            // own are drawn on a sheet after them (not joined), so that its fonts hold every glyph
            // the job draws, numbered as in every other part. The others leave theirs out.
            int none = -1;
            const bool holdsFonts = fontsHolder.compare_exchange_strong(none, t);
            if (holdsFonts && t < threads - 1) {
                {
                    std::unique_lock<std::mutex> lock(readyMutex);
                    readyChanged.wait(lock, [&] { return readyInOrder >= threads || stop.load(); });
                }
                if (stop.load())
                    return;
                pdf->beginPage();
                usesOfParts(t + 1, threads).play(pdf->graphics());
            }
            part.pdf = pdf->finish(holdsFonts);
            part.fonts = pdf->fonts();
            if (part.pdf.isEmpty())
                failed.store(true);
        },
        stop, [&] {
            if (report())
                return true;
            // Threads waiting for the parts before theirs, or for the pages to be noted, see the stop.
            const std::lock_guard<std::mutex> lock(readyMutex);
            stop.store(true);
            readyChanged.notify_all();
            notedCount.fetch_add(1);
            notedCount.notify_all();
            return false;
        });
    if (!drawn)
        return {Outcome::Stopped, {}};
    if (failed.load())
        return {};

    QList<QByteArray> files;
    QList<PdfJoin::PartFonts> fonts;
    QList<PdfJoin::Page> order;
    order.reserve(qsizetype(count) * job.Copies());
    for (const Part &part : parts) {
        files.append(part.pdf);
        fonts.append(part.fonts);
    }
    const Part &lastPart = parts.back();
    const PdfJoin::Page firstAgain {threads - 1, lastPart.firstIndex + (lastPart.last - lastPart.first) + 1};
    for (int copy = 1; copy <= job.Copies(); ++copy) {
        for (int t = 0; t < threads; ++t) {
            const Part &part = parts[size_t(t)];
            for (int n = part.first; n <= part.last; ++n) {
                if (copy > 1 && n == first)
                    order.append(firstAgain);
                else
                    order.append({t, part.firstIndex + (n - part.first)});
            }
        }
    }
    const QString error = job.joinParts(files, order, fonts);
    if (!error.isEmpty())
        return {Outcome::Failed, error};
    return {Outcome::Written, {}};
}

} // namespace PagesInParts
