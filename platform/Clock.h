#pragma once

#include "support/Date.h"
#include "support/Queue.h"

#include <memory>
#include <string>

namespace kelvra {

/// Two readings of `Clock::timeAsleep` that differ by less than this tell no sleep between them. A real suspend lasts
/// seconds; this is far above what the reading itself may be off by, however late its thread is scheduled.
inline constexpr Seconds shortestSleep = 500ms;

/// Whether the machine slept between two readings of `Clock::timeAsleep`, the earlier one first.
[[nodiscard]] constexpr bool hasSleptBetween(Seconds asleepBefore, Seconds asleepAfter) {
    return asleepAfter - asleepBefore >= shortestSleep;
}

/// Time, and everything that waits for it. Any thread may call.
class Clock {
public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual Date now() const = 0;
    /// Counts the time asleep, too.
    [[nodiscard]] virtual Instant uptime() const = 0;
    /// How long the machine has slept since it started, so that what was read before a sleep can be told from what
    /// was read after it. It is off by far less than `shortestSleep` at any reading, on any thread, however busy the
    /// machine is, so that `hasSleptBetween` two readings only where the machine truly slept.
    [[nodiscard]] virtual Seconds timeAsleep() const = 0;
    /// Blocks the calling thread.
    virtual void pause(Seconds duration) = 0;
    /// A new serial queue whose timers follow this clock.
    [[nodiscard]] virtual std::unique_ptr<WorkerQueue> makeQueue(const std::string& label) = 0;
};

} // namespace kelvra
