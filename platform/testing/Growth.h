#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>

// The processor time of this process, all its threads, in seconds: what work costs here, which
// other processes on a busy machine do not add to (only a wait for something else would be
// missed, so work timed this way must not wait on timers or other processes).
inline double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The processor time of the calling thread alone, in seconds: for work on the user-interface
// thread while other threads of the process go on with their own (laying out, letting go).
inline double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// growthRatio, timed on a clock of seconds the caller gives (now() returns the current reading).
template <class Now, class Work>
double growthRatioOn(Now &&now, Work &&work, int n, int runs = 5)
{
    // The two sizes are timed in turn, so a load that comes and goes weighs on both alike; the
    // fastest run of each is kept.
    auto timed = [&](int size) {
        const double start = now();
        work(size);
        return now() - start;
    };
    double small = std::numeric_limits<double>::max();
    double large = std::numeric_limits<double>::max();
    for (int r = 0; r < runs; ++r) {
        small = std::min(small, timed(n));
        large = std::min(large, timed(4 * n));
    }
    return large / std::max(small, 1e-9);
}

// The wall clock, in seconds: for work whose waits the user feels (a timer, another program).
inline double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// growthRatioBelow on a clock the caller gives.
template <class Now, class Work>
double growthRatioOnBelow(double limit, Now &&now, Work &&work, int n, int runs = 5, int attempts = 3)
{
    double best = std::numeric_limits<double>::max();
    for (int a = 0; a < attempts && best >= limit; ++a)
        best = std::min(best, growthRatioOn(now, work, n, runs));
    return best;
}

// How many times longer work(4 * n) takes than work(n), in the process's processor time, which
// other programs on a busy machine do not add to: work linear in n gives about 4, quadratic work
// about 16. Tests of speed compare this growth, never a fixed time, so a slow or busy machine
// cannot fail them. Measured again, up to attempts times in all, while it is not below limit;
// the smallest ratio found: a burst of load can fall on one size, while work that grows faster
// than linear stays above limit in each.
template <class Work>
double cpuGrowthRatioBelow(double limit, Work &&work, int n, int runs = 5, int attempts = 3)
{
    return growthRatioOnBelow(limit, processCpuSeconds, work, n, runs, attempts);
}

// The same; growth is measured in processor time unless a test says otherwise.
template <class Work>
double growthRatioBelow(double limit, Work &&work, int n, int runs = 5, int attempts = 3)
{
    return cpuGrowthRatioBelow(limit, work, n, runs, attempts);
}

// growthRatioBelow on the wall clock, for work that waits on what the user waits on.
template <class Work>
double wallGrowthRatioBelow(double limit, Work &&work, int n, int runs = 5, int attempts = 3)
{
    return growthRatioOnBelow(limit, wallSeconds, work, n, runs, attempts);
}
