#pragma once

#include "KelvraCore/control/CoolingMode.h"
#include "KelvraCore/control/CurvePreset.h"
#include "KelvraCore/control/TemperatureSource.h"

#include <string>
#include <string_view>

namespace kelvra {

/// The user's whole choice of how to cool.
struct CoolingSettings {
    CoolingMode mode = CoolingMode::automatic;
    /// In Automatic mode, run the fans at full speed while a CPU or GPU is critically hot.
    bool automaticHeatProtection = true;
    CurvePreset preset = CurvePreset::balanced;
    FanCurve customCurve = *presetCurve(CurvePreset::balanced);
    TemperatureSource source = HottestCPU();
    double fixedSpeed = 0.5;
    double targetCelsius = defaultTarget;

    /// Throws `DecodingError`, also for a value that is out of range.
    [[nodiscard]] static CoolingSettings fromJSON(std::string_view text);
    [[nodiscard]] std::string toJSON() const;

    /// The curve that Curve mode follows.
    [[nodiscard]] FanCurve activeCurve() const;
    /// Whether these settings can lead to a fan command.
    [[nodiscard]] bool needsFanHelper() const { return requiresHelper(mode) || automaticHeatProtection; }

    bool operator==(const CoolingSettings&) const = default;
};

} // namespace kelvra
