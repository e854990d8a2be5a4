#include "smc/FanControlSession.h"

#include "smc/SMCError.h"

#include <fmt/core.h>

namespace kelvra {

void FanControlSession::setTarget(double rpm, std::int64_t fan, Instant now) {
    if (!std::isfinite(rpm) || !ClosedRange<std::int64_t>{0, fans_.fanCount() - 1}.contains(fan))
        throw SMCError::invalidFanData(fmt::format("fan {}, target {} rpm", fan, shortestDecimal(rpm)));
    isControlling_ = true;
    try {
        fans_.setTarget(rpm, static_cast<int>(fan));
    } catch (const SMCError&) {
        tryToRestore();
        throw;
    }
    lastHeartbeat_ = now;
}

void FanControlSession::restore() {
    fans_.restoreAutomatic();
    isControlling_ = false;
    lastHeartbeat_.reset();
}

FanControlSession::WatchdogOutcome FanControlSession::checkWatchdog(Instant now) {
    const bool isOverdue = !lastHeartbeat_ || now - *lastHeartbeat_ > watchdogTimeout_;
    if (!isControlling_ || !isOverdue)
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
