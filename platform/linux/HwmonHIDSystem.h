#pragma once

#include "platform/Clock.h"
#include "platform/HIDEventSystem.h"
#include "support/Files.h"

namespace kelvra {

/// Offers as HID services the temperatures of the system under `root` that have no SMC key.
class HwmonHIDSystem final : public HIDEventSystem {
public:
    HwmonHIDSystem(Path root, const Clock& clock) : root_(std::move(root)), clock_(clock) {}

    [[nodiscard]] std::optional<std::vector<std::shared_ptr<HIDService>>> services(HIDMatching matching) override;

private:
    Path root_;
    const Clock& clock_;
};

} // namespace kelvra
