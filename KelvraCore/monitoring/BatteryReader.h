#pragma once

#include "KelvraCore/monitoring/BatteryInfo.h"
#include "platform/DeviceRegistry.h"

namespace kelvra {

/// Both give nothing where there is no usable battery; one that is installed but not responding is given as such.
struct BatteryReader {
    [[nodiscard]] static std::optional<BatteryInfo> read(DeviceRegistry& registry);
    [[nodiscard]] static std::optional<BatteryInfo> parse(const PropertyDictionary& properties);
};

} // namespace kelvra
