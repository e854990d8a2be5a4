#pragma once

#include "KelvraCore/monitoring/TemperatureLevel.h"

namespace kelvra {

/// The symbol that stands for the level, in the menu bar and on every screen.
[[nodiscard]] constexpr const char* symbolName(TemperatureLevel level) {
    switch (level) {
    case TemperatureLevel::cool: return "thermometer.low";
    case TemperatureLevel::warm: return "thermometer.medium";
    case TemperatureLevel::hot: return "thermometer.high";
    case TemperatureLevel::critical: break;
    }
    return "exclamationmark.triangle.fill";
}

} // namespace kelvra
