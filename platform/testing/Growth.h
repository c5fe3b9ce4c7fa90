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
    auto best = [&](int size) {
        double fastest = std::numeric_limits<double>::max();
        for (int r = 0; r < runs; ++r) {
            const auto start = std::chrono::steady_clock::now();
            work(size);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            fastest = std::min(fastest, took.count());
        }
        return std::max(fastest, 1e-9);
    };
    const double one = best(n);
    return best(4 * n) / one;
}
