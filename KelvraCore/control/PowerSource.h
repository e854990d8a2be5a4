#pragma once

#include "platform/PowerSupply.h"

#include <optional>

namespace kelvra {

enum class PowerSource { battery, adapter };

/// Every supply but the battery counts as the adapter. Empty while the system cannot say.
[[nodiscard]] inline std::optional<PowerSource> currentPowerSource(const PowerSupply& supply) {
    const auto type = supply.providingType();
    if (!type)
        return std::nullopt;
    return *type == batterySupplyType ? PowerSource::battery : PowerSource::adapter;
}

} // namespace kelvra
