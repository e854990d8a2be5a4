#pragma once

#include "KelvraCore/monitoring/TemperatureLevel.h"

#include <cassert>

namespace kelvra {

/// The lowest temperature of each level, in °C and strictly ascending.
struct TemperatureThresholds {
    double warm;
    double hot;
    double critical;

    constexpr TemperatureThresholds(double warm, double hot, double critical)
        : warm(warm), hot(hot), critical(critical) {
        assert(warm < hot && hot < critical);
    }

    /// NaN is cool.
    [[nodiscard]] constexpr TemperatureLevel level(double celsius) const {
        if (celsius >= critical)
            return TemperatureLevel::critical;
        if (celsius >= hot)
            return TemperatureLevel::hot;
        return celsius >= warm ? TemperatureLevel::warm : TemperatureLevel::cool;
    }

    bool operator==(const TemperatureThresholds&) const = default;
};

} // namespace kelvra
