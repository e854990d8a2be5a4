#pragma once

#include "KelvraCore/control/CoolingSettings.h"

namespace kelvra {

/// Who was cooling the Mac. Cooling health only compares minutes under the same controller.
struct CoolingController {
    struct Curve {
        FanCurve curve;
        TemperatureSource source;

        bool operator==(const Curve&) const = default;
    };

    static constexpr const char* macOSKey = "macOS";

    /// Empty when the system was cooling.
    std::optional<Curve> followed;

    [[nodiscard]] static CoolingController macOS() { return {}; }
    [[nodiscard]] static CoolingController curve(FanCurve curve, TemperatureSource source) {
        return {Curve{std::move(curve), std::move(source)}};
    }

    /// As stored in the cooling log: "macOS", or like "curve|cpu|40.0:0.0,60.0:0.35".
    [[nodiscard]] std::string key() const;

    bool operator==(const CoolingController&) const = default;
};

/// Empty in Fixed and Max mode, from which nothing is learned.
[[nodiscard]] std::optional<CoolingController> learningController(const CoolingSettings& settings);

} // namespace kelvra
