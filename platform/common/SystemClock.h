#pragma once

#include "platform/Clock.h"

#include <ctime>
#include <functional>

namespace kelvra {

class SystemClock final : public Clock {
public:
    [[nodiscard]] Date now() const override;
    [[nodiscard]] Instant uptime() const override;
    [[nodiscard]] Seconds timeAsleep() const override;
    void pause(Seconds duration) override;
    [[nodiscard]] std::unique_ptr<WorkerQueue> makeQueue(const std::string& label) override;
};

/// The time asleep as the boot-time clock and the monotonic one tell it, each read through `read`, which may be
/// delayed before or after any of its reads, as a thread is when it is preempted.
[[nodiscard]] Seconds timeAsleepFrom(const std::function<Seconds(clockid_t)>& read);

} // namespace kelvra
