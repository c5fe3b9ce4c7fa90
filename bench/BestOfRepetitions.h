#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

// A report (KeepTimes or one made from it) that keeps each benchmark's fastest repetition, not
// the last: for growth figures, where a burst of load on one run of the larger size would
// otherwise decide the ratio. Benchmarks give ->Repetitions(n) with one iteration each.
template <class Report>
class BestOfRepetitions : public Report {
public:
    void ReportRuns(const std::vector<benchmark::BenchmarkReporter::Run> &runs) override
    {
        const std::map<std::string, double> before = this->times;
        Report::ReportRuns(runs);
        std::map<std::string, double> best = before;
        for (const benchmark::BenchmarkReporter::Run &run : runs) {
            if (run.run_type != benchmark::BenchmarkReporter::Run::RT_Iteration || run.error_occurred)
                continue;
            const auto [place, added] = best.try_emplace(run.benchmark_name(), run.GetAdjustedRealTime());
            if (!added)
                place->second = std::min(place->second, run.GetAdjustedRealTime());
        }
        for (const auto &[name, time] : best)
            this->times[name] = time;
    }
};
