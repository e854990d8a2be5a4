#include "KelvraCore/monitoring/HardwareMonitor.h"
#include "platform/simulated/SimulatedMac.h"
#include "tests/harness/ManualClock.h"

#include <benchmark/benchmark.h>

namespace kelvra {
namespace {

/// One a second, so that every fifth reads the battery. The simulated laptop's own work is counted too.
void takeSnapshot(benchmark::State& state) {
    ManualClock clock;
    SimulatedMac mac(clock);
    HardwareMonitor monitor(mac.hardware(), clock);
    const std::size_t sensorCount = monitor.discover().size();
    for (auto _ : state) {
        clock.advance(1s);
        if (monitor.snapshot(clock.now()).readings.size() != sensorCount)
            state.SkipWithError("A sensor was not read");
    }
    state.counters["sensors"] = static_cast<double>(sensorCount);
}

BENCHMARK(takeSnapshot)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kelvra
