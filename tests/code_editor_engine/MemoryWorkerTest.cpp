// The memory worker: jobs run in order on a thread that is not the caller's, and what is let go
// of is destroyed there.

#include "src/code_editor_engine/util/MemoryWorker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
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
    std::vector<int> setAside;
    for (int n : seen.order)
        if (n != 50)
            setAside.push_back(n);
    std::vector<int> expected;
    for (int i = 0; i < 50; ++i)
        expected.push_back(i);
    expected.push_back(51);
    EXPECT_EQ(setAside, expected);
    EXPECT_EQ(std::count(seen.order.begin(), seen.order.end(), 50), 1);
    for (const std::thread::id &t : seen.threads)
        EXPECT_NE(t, std::this_thread::get_id());
}

TEST(MemoryWorker, RoomSetAsideNeverWaitsBehindMemoryGivenBack)
{
    // Giving back a block that takes long holds its own thread only: a job setting room aside
    // runs meanwhile (on one thread for both, the first would wait for the second for ever).
    auto released = std::make_shared<Seen>();
    ASSERT_TRUE(MemoryWorker::post([released] { released->waitFor(1); }, MemoryWorker::Lane::LetGo));
    ASSERT_TRUE(MemoryWorker::post([released] { released->add(1); }));
    Seen after;
    ASSERT_TRUE(MemoryWorker::post([&after] { after.add(2); }, MemoryWorker::Lane::LetGo));
    after.waitFor(1);
    EXPECT_EQ(after.order, std::vector<int>{2});
}
