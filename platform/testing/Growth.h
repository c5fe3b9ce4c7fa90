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

// How many times longer work(4 * n) takes than work(n), each timed as the best of several runs
// so that a busy machine does not decide. Work linear in n gives about 4, quadratic work about
// 16: tests of speed compare this growth, never a fixed time, so a slow machine cannot fail them.
template <class Work>
double growthRatio(Work &&work, int n, int runs = 5)
{
    return growthRatioOn([] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }, work, n, runs);
}

// growthRatio measured again, up to attempts times in all, while it is not below limit; the
// smallest ratio found. A machine loaded past its cores slows the longer runs more (a short run
// is more often let through whole), and a burst of load can fall on one size: such a measure
// is not repeated every time, while work that grows faster than linear stays above limit in each.
template <class Work>
double growthRatioBelow(double limit, Work &&work, int n, int runs = 5, int attempts = 3)
{
    double best = std::numeric_limits<double>::max();
    for (int a = 0; a < attempts && best >= limit; ++a)
        best = std::min(best, growthRatio(work, n, runs));
    return best;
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

// growthRatioBelow in the process's processor time: for work done here from start to end (no
// waiting on timers or other programs), which a machine busy with other programs cannot skew.
template <class Work>
double cpuGrowthRatioBelow(double limit, Work &&work, int n, int runs = 5, int attempts = 3)
{
    return growthRatioOnBelow(limit, processCpuSeconds, work, n, runs, attempts);
}
