#pragma once

#include <functional>
#include <memory>
#include <type_traits>

// Two threads, each started at its first job, that take over memory work the interface thread
// should not wait for: one sets room aside before it is needed, the other gives large blocks
// back (which can take long: room asked for never waits behind it). Each runs its jobs in the
// order posted; a job touches nothing the interface thread still uses. What is still queued at
// exit goes with the process.
//
// A thread per job would do the same, but where threads are dear (as under the sanitizer, which
// sets each one's shadow stack up) that costs more than the memory work itself.
namespace MemoryWorker {

enum class Lane { SetAside, LetGo };

// Runs the job on the lane's thread; false, the job not taken, when no thread can be had.
bool post(std::function<void()> job, Lane lane = Lane::SetAside);

// Lets go of an object on the letting-go thread (here, when no thread can be had).
template <class T>
void letGo(T &&object)
{
    auto held = std::make_shared<std::decay_t<T>>(std::forward<T>(object));
    post([held = std::move(held)]() mutable { held.reset(); }, Lane::LetGo);
}

} // namespace MemoryWorker
