#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <unistd.h>
#include <vector>

// Prints Google Benchmark's usual table and keeps the fastest time of each benchmark (by its
// function name, over repetitions, in the benchmark's own time unit) for the headline lines.
class BestTimeReporter : public benchmark::ConsoleReporter {
public:
    enum class Clock { Cpu, Real };
    explicit BestTimeReporter(Clock clock = Clock::Cpu)
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular), mClock(clock) {}

    std::map<std::string, double> best;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            const std::string name = r.run_name.function_name;
            const double t = mClock == Clock::Cpu ? r.GetAdjustedCPUTime() : r.GetAdjustedRealTime();
            auto it = best.find(name);
            if (it == best.end() || t < it->second) best[name] = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    Clock mClock;
};
