/*
 * Times recording one more snapshot into a history that is already full, with 50 and with 500
 * readings, and counts the heap that the full history takes.
 */
#include "KelvraCore/insights/HistoryStore.h"
#include "tests/harness/snapshots/Snapshots.h"

#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include <malloc.h>

namespace kelvra {
namespace {

double heapBytes() {
    return static_cast<double>(::mallinfo2().uordblks);
}

void recordIntoFullHistory(benchmark::State& state) {
    HardwareSnapshot snapshot = makeSnapshot({}, {makeFan(0), makeFan(1)});
    snapshot.systemPower = 12;
    constexpr auto& categories = allCases<SensorCategory>;
    for (int index = 0; index < state.range(); ++index)
        snapshot.readings.push_back(
            makeReading(categories[index % categories.size()], 50, fmt::format("T{:03}", index)));

    const double bytesAtStart = heapBytes();
    HistoryStore history(300, 10s, 360);
    const auto tick = [&] {
        snapshot.date += 1s;
        history.record(snapshot);
    };
    // 360 steps of 10 s make an hour, so 61 minutes go past it, and the timed ticks meet a store
    // that has to let old entries go.
    for (Seconds filled{}; filled < 61min; filled += 1s)
        tick();
    const double bytesWhenFull = heapBytes();

    for (auto _ : state)
        tick();
    // Read before any counter is set, as the map of counters allocates too.
    const double growth = heapBytes() - bytesWhenFull;
    state.counters["bytesWhenFull"] = bytesWhenFull - bytesAtStart;
    state.counters["bytesGrownSince"] = growth;
    state.SetItemsProcessed(state.iterations() * state.range());
    state.SetComplexityN(state.range());
}

BENCHMARK(recordIntoFullHistory)->Arg(50)->Arg(500)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kelvra
