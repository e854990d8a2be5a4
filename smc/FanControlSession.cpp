/*
 * Keeps a map of the fans that may be held, and hands them all back when a write fails or a
 * heartbeat is overdue. A fan enters the map before its write starts and gets a time once the
 * write succeeds. Entries go only after a restore of all fans has succeeded, so a failed one
 * leaves the watchdog something to retry.
 */
#include "smc/FanControlSession.h"

#include "smc/SMCError.h"

#include <fmt/core.h>

#include <algorithm>

namespace kelvra {

void FanControlSession::adoptAbandonedFans() {
    try {
        for (int fan = 0, count = fans_.fanCount(); fan < count; ++fan)
            if (fans_.isManual(fan) || fans_.isTestSwitchOn())
                heartbeats_.try_emplace(fan);
    } catch (const SMCError&) {
        // Fans that cannot be counted cannot have been taken.
    }
}

void FanControlSession::setTarget(double rpm, std::int64_t fan, Instant now) {
    if (!std::isfinite(rpm) || !ClosedRange<std::int64_t>{0, fans_.fanCount() - 1}.contains(fan))
        throw SMCError::invalidFanData(fmt::format("fan {}, target {} rpm", fan, shortestDecimal(rpm)));
    const int index = static_cast<int>(fan);
    heartbeats_.try_emplace(index);
    try {
        fans_.setTarget(rpm, index);
    } catch (const SMCError&) {
        // A failed restore is swallowed here, so the caller gets the error of the write.
        tryToRestore();
        throw;
    }
    heartbeats_[index] = now;
}

void FanControlSession::restore() {
    fans_.restoreAutomatic();
    heartbeats_.clear();
}

FanControlSession::WatchdogOutcome FanControlSession::checkWatchdog(Instant now) {
    // An entry without a time is overdue at once. With a time-out of 10 s, a heartbeat at 100 s is
    // still good at 110 s.
    const auto isOverdue = [&](const auto& fan) { return !fan.second || now - *fan.second > watchdogTimeout_; };
    if (std::ranges::none_of(heartbeats_, isOverdue))
        return WatchdogOutcome::idle;
    return tryToRestore() ? WatchdogOutcome::returnedFans : WatchdogOutcome::restoreFailed;
}

bool FanControlSession::tryToRestore() {
    try {
        restore();
        return true;
    } catch (const SMCError&) {
        return false;
    }
}

} // namespace kelvra
