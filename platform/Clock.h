#pragma once

#include "support/Date.h"
#include "support/Queue.h"

#include <memory>
#include <string>

namespace kelvra {

/// Time, and everything that waits for it. Any thread may call.
class Clock {
public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual Date now() const = 0;
    /// Counts the time asleep, too.
    [[nodiscard]] virtual Instant uptime() const = 0;
    /// How long the machine has slept since it started, so that what was read before a sleep can be told from what
    /// was read after it.
    [[nodiscard]] virtual Seconds timeAsleep() const = 0;
    /// Blocks the calling thread.
    virtual void pause(Seconds duration) = 0;
    /// A new serial queue whose timers follow this clock.
    [[nodiscard]] virtual std::unique_ptr<WorkerQueue> makeQueue(const std::string& label) = 0;
};

} // namespace kelvra
