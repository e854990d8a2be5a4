#include "KelvraCore/insights/ActivityMonitor.h"
#include "platform/common/ProcfsProcessTable.h"
#include "tests/harness/ScriptedProcessTable.h"

#include <benchmark/benchmark.h>
#include <fmt/core.h>

namespace kelvra {
namespace {

/// The worst case: every process is busy, so that no coalition is ever skipped.
void sampleBusyProcesses(benchmark::State& state) {
    constexpr int processesPerApp = 5;
    ScriptedProcessTable table;
    for (std::int32_t pid = 1; pid <= state.range(); ++pid) {
        const std::uint64_t app = 1 + pid / processesPerApp;
        table.processes[pid] = {.path = fmt::format("/Applications/App {}.app/Contents/MacOS/App", app),
                                .coalition = app};
        table.coalitions[app].leader = pid;
    }
    ActivityMonitor monitor(table);
    Date now;
    monitor.sample(now);
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& [pid, process] : table.processes)
            table.run(pid, 0.1s);
        state.ResumeTiming();
        benchmark::DoNotOptimize(monitor.sample(now += 4s));
    }
    state.SetItemsProcessed(state.iterations() * state.range());
    state.SetComplexityN(state.range());
}

/// With the system calls, which cost far more than the bookkeeping.
void sampleThisMachine(benchmark::State& state) {
    ProcfsProcessTable table;
    ActivityMonitor monitor(table);
    Date now;
    monitor.sample(now);
    for (auto _ : state)
        benchmark::DoNotOptimize(monitor.sample(now += 4s));
    state.counters["processes"] = static_cast<double>(table.listProcesses(table.userID(), {})) / sizeof(std::int32_t);
}

// The fit tells whether the cost grows in step with the processes.
BENCHMARK(sampleBusyProcesses)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(sampleThisMachine)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kelvra
