#include "KelvraCore/insights/ActivityMonitor.h"

namespace kelvra {

ActivityMonitor::ActivityMonitor(ProcessTable& table)
    : table_(table), reader_(table), tracker_(table.activeProcessorCount()) {}

std::optional<std::vector<AppActivity>> ActivityMonitor::sample(Date now) {
    const auto coalitions = reader_.coalitions([&](std::uint64_t id) { return tracker_.wantsCoalition(id, now); });
    std::unordered_set<std::uint64_t> quiet;
    for (const CoalitionSample& coalition : coalitions)
        if (tracker_.isQuiet(coalition, now))
            quiet.insert(coalition.id);
    const auto processes = reader_.processes(quiet);
    return tracker_.update(processes, coalitions, CPULoad::current(table_), now,
                           [&](std::uint64_t id) { return reader_.leaderPath(id); });
}

void ActivityMonitor::reset() {
    tracker_ = ActivityTracker(table_.activeProcessorCount());
}

} // namespace kelvra
