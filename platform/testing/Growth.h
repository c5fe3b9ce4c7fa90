#pragma once

#include <algorithm>
#include <chrono>
#include <limits>

// How many times longer work(4 * n) takes than work(n), each timed as the best of several runs
// so that a busy machine does not decide. Work linear in n gives about 4, quadratic work about
// 16: tests of speed compare this growth, never a fixed time, so a slow machine cannot fail them.
template <class Work>
double growthRatio(Work &&work, int n, int runs = 5)
{
    // The two sizes are timed in turn, so a load that comes and goes weighs on both alike; the
    // fastest run of each is kept.
    auto timed = [&](int size) {
        const auto start = std::chrono::steady_clock::now();
        work(size);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        return took.count();
    };
    double small = std::numeric_limits<double>::max();
    double large = std::numeric_limits<double>::max();
    for (int r = 0; r < runs; ++r) {
        small = std::min(small, timed(n));
        large = std::min(large, timed(4 * n));
    }
    return large / std::max(small, 1e-9);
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
