#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvra {

/// One device of the HID event system.
class HIDService {
public:
    virtual ~HIDService() = default;
    /// The "Product" property; empty when it is missing or no text.
    [[nodiscard]] virtual std::optional<std::string> product() const = 0;
    /// A field of the current event of that type; empty when there is no such event.
    [[nodiscard]] virtual std::optional<double> eventValue(std::int32_t eventType, std::int32_t field) = 0;
};

struct HIDMatching {
    int primaryUsagePage;
    int primaryUsage;
    bool operator==(const HIDMatching&) const = default;
};

inline constexpr HIDMatching hidTemperatureServices{.primaryUsagePage = 0xFF00, .primaryUsage = 5};
inline constexpr std::int32_t hidTemperatureEvent = 15;
/// In °C.
inline constexpr std::int32_t hidTemperatureField = hidTemperatureEvent << 16;

/// The devices that report through HID events. For one thread at a time, like its services.
class HIDEventSystem {
public:
    virtual ~HIDEventSystem() = default;
    /// In the system's order; empty when the system refuses to list them.
    [[nodiscard]] virtual std::optional<std::vector<std::shared_ptr<HIDService>>> services(HIDMatching matching) = 0;
};

} // namespace kelvra
