#pragma once

#include "platform/Clock.h"

namespace kelvra {

class SystemClock final : public Clock {
public:
    [[nodiscard]] Date now() const override;
    [[nodiscard]] Instant uptime() const override;
    [[nodiscard]] Seconds timeAsleep() const override;
    void pause(Seconds duration) override;
    [[nodiscard]] std::unique_ptr<WorkerQueue> makeQueue(const std::string& label) override;
};

} // namespace kelvra
