#pragma once

#include "bench/BenchSupport.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <functional>

// The platform is offscreen unless one was asked for.
inline void offscreenUnlessSet()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Runs the benchmarks chosen on the command line inside a QApplication, through `reporter` (the
// console's with each benchmark's peak memory when null); `beforeQuit` runs while the application
// still stands.
inline int runBenchmarksInApp(int argc, char **argv, benchmark::BenchmarkReporter *reporter = nullptr,
                              const std::function<void()> &beforeQuit = {})
{
    offscreenUnlessSet();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    PeakMemoryConsole console;
    benchmark::RunSpecifiedBenchmarks(reporter ? reporter : &console);
    if (beforeQuit)
        beforeQuit();
    benchmark::Shutdown();
    return 0;
}
