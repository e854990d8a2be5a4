#pragma once

#include "KelvraCore/monitoring/HardwareSnapshot.h"
#include "platform/ThermalPressure.h"

#include <QString>

namespace kelvra {

/// A verdict on how the Mac is coping, in the user's language.
struct ThermalStatus {
    TemperatureLevel level = TemperatureLevel::cool;
    QString headline;
    QString detail;
    /// The system's thermal pressure in one word.
    QString pressure;

    /// Before the first snapshot.
    [[nodiscard]] static ThermalStatus checking(ThermalState state);
    [[nodiscard]] static ThermalStatus of(const HardwareSnapshot& snapshot, ThermalState state);

    bool operator==(const ThermalStatus&) const = default;
};

/// Whether the system limits performance because of heat.
[[nodiscard]] constexpr bool isThrottling(ThermalState state) {
    return state >= ThermalState::serious;
}

} // namespace kelvra
