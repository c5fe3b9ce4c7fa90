/*
 * Runs queued jobs on background threads, one per lane, each with its own queue, lock and
 * condition variable. A post starts the lane's thread if there is none yet, appends the job under
 * the lock and wakes the thread, which runs jobs from the front one at a time. Backing memory is
 * such a job: the range is cut to whole pages first, and the shared flag can end the work between
 * two pieces.
 */
#include "src/code_editor_engine/util/MemoryWorker.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include <sys/mman.h>
#include <unistd.h>

namespace {

class Worker {
public:
    bool post(std::function<void()> &job)
    {
        std::unique_lock<std::mutex> hold(lock);
        if (!thread.joinable()) {
            // Started under the lock, so two first posts cannot both create a thread. On failure
            // the job has not been moved and the next post tries again.
            try {
                thread = std::thread([this] { run(); });
            } catch (const std::system_error &) {
                return false;
            }
        }
        jobs.push_back(std::move(job));
        hold.unlock();
        changed.notify_one();
        return true;
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> hold(lock);
        for (;;) {
            // The predicate catches a job queued before the wait began, as well as spurious
            // wakeups.
            changed.wait(hold, [this] { return !jobs.empty(); });
            std::function<void()> job = std::move(jobs.front());
            jobs.pop_front();
            // Jobs run unlocked, so a post never waits for a running job and a job may itself
            // post.
            hold.unlock();
            job();
            job = nullptr; // what it holds goes here, not under the lock
            hold.lock();
        }
    }

    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::function<void()>> jobs;
    std::thread thread;
};

// Never destroyed: objects let go of in other objects' destructors at exit still find it, and
// what is left at exit goes with the process.
Worker &worker(MemoryWorker::Lane lane)
{
    static Worker *const setAside = new Worker;
    static Worker *const letGo = new Worker;
    static Worker *const backAhead = new Worker;
    switch (lane) {
    case MemoryWorker::Lane::LetGo:
        return *letGo;
    case MemoryWorker::Lane::BackAhead:
        return *backAhead;
    case MemoryWorker::Lane::SetAside:
        break;
    }
    return *setAside;
}

} // namespace

bool MemoryWorker::post(std::function<void()> job, Lane lane)
{
    if (!job)
        return true;
    return worker(lane).post(job);
}

bool MemoryWorker::backAhead(const void *data, std::size_t bytes, std::shared_ptr<const std::atomic<bool>> wanted)
{
#ifdef MADV_POPULATE_WRITE
    static const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    if (!data || !wanted || page == 0)
        return false;
    // The start rounds up and the end down, to stay inside the block: with 4096-byte pages, 10000
    // bytes at address 5000 give 8192 to 12288.
    const std::uintptr_t from = (std::uintptr_t(data) + page - 1) / page * page;
    const std::uintptr_t to = (std::uintptr_t(data) + bytes) / page * page;
    if (to <= from)
        return true;
    return post(
        [from, to, wanted = std::move(wanted)] {
            // A quarter of a megabyte a call: a few dozen pages.
            const std::uintptr_t piece = std::max<std::uintptr_t>(page, std::uintptr_t(1) << 18);
            for (std::uintptr_t at = from; at < to && wanted->load(std::memory_order_relaxed); at += piece) {
                if (madvise(reinterpret_cast<void *>(at), std::min(piece, to - at), MADV_POPULATE_WRITE) != 0)
                    return; // the system cannot: the writes fault as before
            }
        },
        Lane::BackAhead);
#else
    (void)data;
    (void)bytes;
    (void)wanted;
    return false;
#endif
}
