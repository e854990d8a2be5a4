#pragma once

#include "support/RawValues.h"

#include <string>

namespace kelvra {

/// How temperatures are shown. They are always stored in °C.
enum class TemperatureUnit { celsius, fahrenheit };

template <>
struct RawValues<TemperatureUnit> {
    static constexpr std::array texts{"celsius", "fahrenheit"};
};

/// Whether a temperature ends in "°C" or "°F", or in the bare "°".
enum class UnitLetter { shown, hidden };

/// For a difference between temperatures.
[[nodiscard]] constexpr double convertDelta(TemperatureUnit unit, double celsius) {
    return unit == TemperatureUnit::celsius ? celsius : celsius * 9 / 5;
}

[[nodiscard]] constexpr double convert(TemperatureUnit unit, double celsius) {
    return unit == TemperatureUnit::celsius ? celsius : convertDelta(unit, celsius) + 32;
}

[[nodiscard]] constexpr std::string_view symbol(TemperatureUnit unit) {
    return unit == TemperatureUnit::celsius ? "°C" : "°F";
}

/// The temperature as the user's locale writes it, ties going to the even digit: "72.5°C".
[[nodiscard]] std::string format(TemperatureUnit unit, double celsius, int fractionDigits, UnitLetter letter);

} // namespace kelvra
