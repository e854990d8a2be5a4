#pragma once

#include "platform/DeviceRegistry.h"
#include "platform/simulated/mac/RunningMac.h"

namespace kelvra {

/// A registry whose only entry is the battery.
class SimulatedBattery final : public DeviceRegistry {
public:
    explicit SimulatedBattery(const RunningMac& mac) : mac_(mac) {}

    [[nodiscard]] std::optional<PropertyDictionary> properties(std::string_view serviceClass) override;

private:
    const RunningMac& mac_;
};

} // namespace kelvra
