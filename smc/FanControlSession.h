#pragma once

#include "smc/SMCFanControl.h"

namespace kelvra {

/// Commands the fans, and gives them back when a command fails or the commands stop. For one thread at a time.
/// Destroying it leaves the fans as they are: its owner restores first.
class FanControlSession final {
public:
    enum class WatchdogOutcome { idle, returnedFans, restoreFailed };

    FanControlSession(SMCFanControl fans, Seconds watchdogTimeout) : fans_(fans), watchdogTimeout_(watchdogTimeout) {}

    /// True from the start of a write until a restore has succeeded.
    [[nodiscard]] bool isControlling() const { return isControlling_; }

    /// Success is a heartbeat. A failed write hands all fans back before its `SMCError` is thrown.
    void setTarget(double rpm, std::int64_t fan, Instant now);
    /// Makes every fan automatic, whoever took it. Throws `SMCError`.
    void restore();
    /// Restores when the last heartbeat is older than the time-out. After a failure the next check tries again.
    WatchdogOutcome checkWatchdog(Instant now);

private:
    bool tryToRestore();

    SMCFanControl fans_;
    Seconds watchdogTimeout_;
    bool isControlling_ = false;
    /// Not a calendar date, or setting the clock back would silence the watchdog while the fans stay held.
    std::optional<Instant> lastHeartbeat_;
};

} // namespace kelvra
