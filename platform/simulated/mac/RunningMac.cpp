#include "platform/simulated/mac/RunningMac.h"

namespace kelvra {

namespace {

/// Long enough for all the keys of a snapshot to be read from one state.
constexpr Seconds shortestStep = 20ms;
constexpr Seconds hostLoadInterval = 900ms;

void measure(MacState::HostLoad& load, const ProcessTable& host, Instant now) {
    if (load.measuredAt && std::chrono::abs(now - *load.measuredAt) < hostLoadInterval)
        return;
    if (const auto ticks = host.cpuTicks()) {
        const std::uint64_t busy = ticks->user + ticks->system + ticks->nice;
        if (load.measuredAt && busy > load.busyTicks && ticks->idle >= load.idleTicks) {
            const auto busySince = static_cast<double>(busy - load.busyTicks);
            load.fraction = busySince / (busySince + static_cast<double>(ticks->idle - load.idleTicks));
        } else if (load.measuredAt) {
            load.fraction = 0;
        }
        load.busyTicks = busy;
        load.idleTicks = ticks->idle;
    }
    load.measuredAt = now;
}

} // namespace

MacState RunningMac::state() const {
    return store_->update([this](MacState& state) { catchUp(state); });
}

void RunningMac::change(const std::function<void(MacState&)>& change) {
    store_->update([&](MacState& state) {
        catchUp(state);
        change(state);
        state.applySettings();
    });
}

void RunningMac::catchUp(MacState& state) const {
    const Instant now = clock_.uptime();
    // A state from before the last restart of the host may lie in the future.
    if (std::chrono::abs(now - state.time) < shortestStep)
        return;
    if (host_ && !state.settings.load)
        measure(state.hostLoad, *host_, now);
    state.advanceTo(now);
}

} // namespace kelvra
