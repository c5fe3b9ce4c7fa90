#pragma once

#include "PeerTiming.h"

#include <cstdio>
#include <string>

// The console report, then one line per benchmark run at two sizes n and 4n ("Name/1000" and
// "Name/4000"): both times and the ratio 4n/n. Linear work gives about 4, quadratic about 16.
class GrowthReport : public KeepTimes {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-32s %12s %12s %8s\n", "benchmark (n)", "n", "4n", "4n/n");
        for (const auto &[name, time] : times) {
            const std::string::size_type slash = name.rfind('/');
            if (slash == std::string::npos)
                continue;
            const std::string base = name.substr(0, slash);
            long long n = 0;
            try {
                n = std::stoll(name.substr(slash + 1));
            } catch (...) {
                continue;
            }
            const auto four = times.find(base + "/" + std::to_string(4 * n));
            if (four == times.end())
                continue;
            const std::string label = base + " (" + std::to_string(n) + ")";
            std::printf("%-32s %12.3f %12.3f %8.2f\n", label.c_str(), time, four->second,
                        time > 0 ? four->second / time : 0.0);
        }
    }
};
