// The memory worker: jobs run in order on a thread that is not the caller's, and what is let go
// of is destroyed there.

#include "src/code_editor_engine/util/MemoryWorker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct Seen {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    void add(int n)
    {
        const std::lock_guard<std::mutex> hold(lock);
        order.push_back(n);
        threads.push_back(std::this_thread::get_id());
        changed.notify_all();
    }
    void waitFor(size_t count)
    {
        std::unique_lock<std::mutex> hold(lock);
        ASSERT_TRUE(changed.wait_for(hold, std::chrono::seconds(30), [&] { return order.size() >= count; }));
    }
};

struct Noted {
    Seen *seen = nullptr;
    int n = 0;
    Noted(Seen *seen, int n) : seen(seen), n(n) {}
    Noted(Noted &&o) noexcept : seen(std::exchange(o.seen, nullptr)), n(o.n) {}
    ~Noted()
    {
        if (seen)
            seen->add(n);
    }
};

} // namespace

TEST(MemoryWorker, JobsRunInOrderOffTheCallersThreadAndWhatIsLetGoOfGoesThere)
{
    Seen seen;
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(MemoryWorker::post([&seen, i] { seen.add(i); }));
    MemoryWorker::letGo(Noted(&seen, 50));
    std::vector<int> big(1 << 20, 7);
    MemoryWorker::letGo(std::move(big));
    ASSERT_TRUE(MemoryWorker::post([&seen] { seen.add(51); }));
    seen.waitFor(52);
    const std::lock_guard<std::mutex> hold(seen.lock);
    std::vector<int> expected;
    for (int i = 0; i <= 51; ++i)
        expected.push_back(i);
    EXPECT_EQ(seen.order, expected);
    for (const std::thread::id &t : seen.threads)
        EXPECT_NE(t, std::this_thread::get_id());
}
