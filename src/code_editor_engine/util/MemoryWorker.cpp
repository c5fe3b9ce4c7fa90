#include "src/code_editor_engine/util/MemoryWorker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

class Worker {
public:
    bool post(std::function<void()> &job)
    {
        std::unique_lock<std::mutex> hold(lock);
        if (!thread.joinable()) {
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
            changed.wait(hold, [this] { return !jobs.empty(); });
            std::function<void()> job = std::move(jobs.front());
            jobs.pop_front();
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
    return lane == MemoryWorker::Lane::LetGo ? *letGo : *setAside;
}

} // namespace

bool MemoryWorker::post(std::function<void()> job, Lane lane)
{
    if (!job)
        return true;
    return worker(lane).post(job);
}
