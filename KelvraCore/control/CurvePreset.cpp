/*
 * Builds the curves behind the presets, as pairs of °C and fan speed from 0 to 1.
 */
#include "KelvraCore/control/CurvePreset.h"

namespace kelvra {

std::optional<FanCurve> presetCurve(CurvePreset preset) {
    switch (preset) {
    case CurvePreset::quiet: return FanCurve({{50, 0}, {65, 0.15}, {78, 0.4}, {88, 0.7}, {95, 1}});
    case CurvePreset::balanced: return FanCurve({{45, 0}, {60, 0.25}, {72, 0.5}, {84, 0.8}, {92, 1}});
    case CurvePreset::performance: return FanCurve({{40, 0.15}, {55, 0.4}, {68, 0.7}, {78, 0.9}, {85, 1}});
    case CurvePreset::target: return targetCurve(defaultTarget);
    case CurvePreset::custom: break;
    }
    return std::nullopt;
}

// All points shift with the clamped target: 80 gives 0 at 55°, 0.35 at 65°, 0.75 at 72° and full
// speed at 77°.
FanCurve targetCurve(double celsius) {
    const double target = clamped(celsius, targetRange);
    return FanCurve({{target - 25, 0}, {target - 15, 0.35}, {target - 8, 0.75}, {target - targetLead, 1}});
}

} // namespace kelvra
