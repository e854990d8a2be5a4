#pragma once

#include "support/RawValues.h"

namespace kelvra {

enum class ThermalState { nominal, fair, serious, critical };

template <>
struct RawValues<ThermalState> {
    static constexpr std::array texts{"nominal", "fair", "serious", "critical"};
};

/// The system's own judgement of how hard heat presses on the machine. Any thread may ask.
class ThermalPressure {
public:
    virtual ~ThermalPressure() = default;
    /// May read the hardware.
    [[nodiscard]] virtual ThermalState state() const = 0;
};

} // namespace kelvra
