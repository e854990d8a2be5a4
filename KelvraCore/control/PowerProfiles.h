#pragma once

#include "KelvraCore/control/CoolingMode.h"
#include "KelvraCore/control/PowerSource.h"

#include <string>
#include <string_view>

namespace kelvra {

/// Lets the cooling mode follow the power source.
struct PowerProfiles {
    bool isEnabled = false;
    CoolingMode onBattery = CoolingMode::automatic;
    CoolingMode onAdapter = CoolingMode::curve;

    /// Throws `DecodingError`.
    [[nodiscard]] static PowerProfiles fromJSON(std::string_view text);
    [[nodiscard]] std::string toJSON() const;

    /// Whether or not the profiles are enabled.
    [[nodiscard]] CoolingMode mode(PowerSource source) const {
        return source == PowerSource::battery ? onBattery : onAdapter;
    }

    bool operator==(const PowerProfiles&) const = default;
};

} // namespace kelvra
