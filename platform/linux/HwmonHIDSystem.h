#pragma once

#include "platform/Clock.h"
#include "platform/HIDEventSystem.h"
#include "platform/linux/HwmonChip.h"
#include "support/Files.h"

namespace kelvra {

/// Offers as HID services the temperatures of the system under `root` that have no SMC key. For one thread at a time.
class HwmonHIDSystem final : public HIDEventSystem {
public:
    HwmonHIDSystem(Path root, const Clock& clock) : root_(std::move(root)), clock_(clock) {}

    [[nodiscard]] std::optional<std::vector<std::shared_ptr<HIDService>>> services(HIDMatching matching) override;

private:
    Path root_;
    const Clock& clock_;
    std::vector<std::shared_ptr<HwmonChip>> chips_;
};

} // namespace kelvra
