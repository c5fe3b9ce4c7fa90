#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

// Threads, each started at its first job, that take over memory work the interface thread
// should not wait for: one sets room aside before it is needed, one gives large blocks back
// (which can take long: room asked for never waits behind it), one backs room with memory ahead
// of the writes that fill it. Each runs its jobs in the order posted; a job touches nothing the
// interface thread still uses (backing room with memory leaves its contents as they are). What
// is still queued at exit goes with the process.
//
// A thread per job would do the same, but where threads are dear (as under the sanitizer, which
// sets each one's shadow stack up) that costs more than the memory work itself.
namespace MemoryWorker {

enum class Lane { SetAside, LetGo, BackAhead };

// Runs the job on the lane's thread; false, the job not taken, when no thread can be had.
bool post(std::function<void()> job, Lane lane = Lane::SetAside);

// Lets go of an object on the letting-go thread (here, when no thread can be had).
template <class T>
void letGo(T &&object)
{
    auto held = std::make_shared<std::decay_t<T>>(std::forward<T>(object));
    post([held = std::move(held)]() mutable { held.reset(); }, Lane::LetGo);
}

// Has the system back the whole pages of [data, data + bytes) with memory, writable, on the
// back-ahead thread, a few pages per call, for as long as `wanted` holds: the first writes there
// then cost the interface thread no page faults. Harmless to the contents of the block, and to
// the pages of one let go of meanwhile; each call keeps the system's lock on the process's memory
// map only briefly, so a thread that maps or unmaps memory meanwhile does not wait long. False,
// nothing done, when no thread can be had or the system cannot.
bool backAhead(const void *data, std::size_t bytes, std::shared_ptr<const std::atomic<bool>> wanted);

} // namespace MemoryWorker
