/*
 * Declares the HID event system of a simulated Mac, which borrows the running Mac and so must not
 * outlive it.
 */
#pragma once

#include "platform/HIDEventSystem.h"
#include "platform/simulated/mac/RunningMac.h"

namespace kelvra {

class SimulatedHID final : public HIDEventSystem {
public:
    explicit SimulatedHID(const RunningMac& mac) : mac_(mac) {}

    [[nodiscard]] std::optional<std::vector<std::shared_ptr<HIDService>>> services(HIDMatching matching) override;

private:
    const RunningMac& mac_;
};

} // namespace kelvra
