#pragma once

#include "support/Subscription.h"

#include <functional>
#include <optional>
#include <string>

namespace kelvra {

inline constexpr const char* batterySupplyType = "Battery Power";
inline constexpr const char* adapterSupplyType = "AC Power";

/// Tells which supply feeds the machine, and when that changes.
class PowerSupply {
public:
    virtual ~PowerSupply() = default;
    /// One of the two types above, or another; empty while the system cannot say.
    [[nodiscard]] virtual std::optional<std::string> providingType() const = 0;
    /// The handler runs on the main thread, possibly also when the type is still the same.
    virtual Subscription onChange(std::function<void()> handler) = 0;
};

} // namespace kelvra
