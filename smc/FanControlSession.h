#pragma once

#include "smc/SMCFanControl.h"

#include <map>

namespace kelvra {

/// Commands the fans, and gives them back when a command fails or the commands stop. For one thread at a time.
/// Destroying it leaves the fans as they are: its owner restores first.
class FanControlSession final {
public:
    enum class WatchdogOutcome { idle, returnedFans, restoreFailed };

    FanControlSession(SMCFanControl fans, Seconds watchdogTimeout) : fans_(fans), watchdogTimeout_(watchdogTimeout) {}

    /// True from the start of a write until a restore has succeeded.
    [[nodiscard]] bool isControlling() const { return !heartbeats_.empty(); }

    /// Takes responsibility for whatever an earlier session has left taken, which is overdue from the start.
    void adoptAbandonedFans();
    /// Success is a heartbeat for that fan. A failed write hands all fans back before its `SMCError` is thrown.
    void setTarget(double rpm, std::int64_t fan, Instant now);
    /// Makes every fan automatic, whoever took it. Throws `SMCError`.
    void restore();
    /// Restores when any held fan's heartbeat is older than the time-out. After a failure the next check tries again.
    WatchdogOutcome checkWatchdog(Instant now);

private:
    bool tryToRestore();

    SMCFanControl fans_;
    Seconds watchdogTimeout_;
    /// One for each fan that may be held, so that commands for one cannot keep a forgotten one manual. Not calendar
    /// dates, or setting the clock back would silence the watchdog.
    std::map<int, std::optional<Instant>> heartbeats_;
};

} // namespace kelvra
