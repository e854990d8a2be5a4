#pragma once

#include "Kelvra/services/MenuBarDisplay.h"
#include "KelvraCore/monitoring/SensorReading.h"
#include "KelvraCore/monitoring/TemperatureUnit.h"

#include <optional>
#include <string>

namespace kelvra {

/// What the menu-bar item shows. A default one is what it shows before the first snapshot.
struct MenuBarContent {
    std::string symbol = "thermometer.medium";
    std::optional<std::string> text;

    [[nodiscard]] static MenuBarContent of(MenuBarDisplay display, const std::optional<SensorReading>& reading,
                                           TemperatureUnit unit, std::optional<double> fanRPM);

    bool operator==(const MenuBarContent&) const = default;
};

} // namespace kelvra
