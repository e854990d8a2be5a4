#pragma once

#include "platform/Property.h"

#include <optional>
#include <string_view>

namespace kelvra {

inline constexpr std::string_view batteryServiceClass = "AppleSmartBattery";

/// The properties that drivers publish about their devices, such as the battery.
class DeviceRegistry {
public:
    virtual ~DeviceRegistry() = default;
    /// Those of the first service of the class; empty when there is none or they cannot be read.
    [[nodiscard]] virtual std::optional<PropertyDictionary> properties(std::string_view serviceClass) = 0;
};

} // namespace kelvra
