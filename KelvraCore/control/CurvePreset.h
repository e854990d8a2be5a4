#pragma once

#include "KelvraCore/control/FanCurve.h"
#include "support/RawValues.h"

#include <optional>

namespace kelvra {

enum class CurvePreset { quiet, balanced, performance, custom, target };

template <>
struct RawValues<CurvePreset> {
    static constexpr std::array texts{"quiet", "balanced", "performance", "custom", "target"};
};

/// The temperatures, in °C, that the target preset can aim for.
inline constexpr ClosedRange<double> targetRange{55, 95};
inline constexpr double defaultTarget = 80;
/// How many degrees below its target the target curve reaches full speed.
inline constexpr double targetLead = 3;

/// Empty for `custom`, which stands for the user's own curve.
[[nodiscard]] std::optional<FanCurve> presetCurve(CurvePreset preset);

/// The curve that aims to stay below the temperature, which is first clamped to `targetRange`.
[[nodiscard]] FanCurve targetCurve(double celsius);

} // namespace kelvra
