#include "KelvraCore/insights/CPULoad.h"

namespace kelvra {

std::optional<CPULoad> CPULoad::current(const ProcessTable& table) {
    const auto ticks = table.cpuTicks();
    if (!ticks)
        return std::nullopt;
    const std::uint64_t busy = ticks->user + ticks->system + ticks->nice;
    return CPULoad{.busyTicks = busy, .totalTicks = busy + ticks->idle};
}

std::optional<double> CPULoad::busyFractionSince(const CPULoad& earlier) const {
    if (totalTicks <= earlier.totalTicks || busyTicks < earlier.busyTicks)
        return std::nullopt;
    return static_cast<double>(busyTicks - earlier.busyTicks) / static_cast<double>(totalTicks - earlier.totalTicks);
}

} // namespace kelvra
