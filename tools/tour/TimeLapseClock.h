#pragma once

#include "platform/Clock.h"

#include <atomic>

namespace kelvra {

/// A clock that starts out behind another and catches up in leaps. Its timers take their usual time.
class TimeLapseClock final : public Clock {
public:
    TimeLapseClock(Clock& real, Seconds lag) : real_(real), lag_(lag) {}

    [[nodiscard]] Seconds lag() const { return lag_; }
    /// Never beyond the other clock.
    void leap(Seconds duration) { lag_ = std::max<Seconds>(lag() - duration, 0s); }

    [[nodiscard]] Date now() const override { return real_.now() - lag(); }
    [[nodiscard]] Instant uptime() const override { return real_.uptime() - lag(); }
    [[nodiscard]] Seconds timeAsleep() const override { return real_.timeAsleep(); }
    void pause(Seconds duration) override { real_.pause(duration); }
    [[nodiscard]] std::unique_ptr<WorkerQueue> makeQueue(const std::string& label) override {
        return real_.makeQueue(label);
    }

private:
    Clock& real_;
    std::atomic<Seconds> lag_;
};

} // namespace kelvra
