#pragma once

#include "platform/Property.h"

#include <optional>
#include <string_view>

namespace kelvra {

inline constexpr std::string_view batteryServiceClass = "AppleSmartBattery";
/// True in a battery's properties, or in those of one of the "Batteries" that make it, while the battery is installed
/// but has not answered lately: nothing else about it is known then.
inline constexpr std::string_view batteryNotRespondingKey = "NotResponding";

/// The properties that drivers publish about their devices, such as the battery.
class DeviceRegistry {
public:
    virtual ~DeviceRegistry() = default;
    /// Those of the first service of the class; empty when there is none or they cannot be read.
    [[nodiscard]] virtual std::optional<PropertyDictionary> properties(std::string_view serviceClass) = 0;
};

} // namespace kelvra
