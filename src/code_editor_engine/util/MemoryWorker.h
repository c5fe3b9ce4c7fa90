#pragma once

#include <functional>
#include <memory>
#include <type_traits>

// One thread, started at its first job, that takes over memory work the interface thread should
// not wait for: giving back large blocks, and setting room aside before it is needed. Jobs run in
// the order posted; a job touches nothing the interface thread still uses. What is still queued
// at exit goes with the process.
//
// A thread per job would do the same, but where threads are dear (as under the sanitizer, which
// sets each one's shadow stack up) that costs more than the memory work itself.
namespace MemoryWorker {

// Runs the job on the worker; false, the job not taken, when no thread can be had.
bool post(std::function<void()> job);

// Lets go of an object on the worker (here, when no thread can be had).
template <class T>
void letGo(T &&object)
{
    auto held = std::make_shared<std::decay_t<T>>(std::forward<T>(object));
    post([held = std::move(held)]() mutable { held.reset(); });
}

} // namespace MemoryWorker
