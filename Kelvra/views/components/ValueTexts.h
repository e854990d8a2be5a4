#pragma once

#include "KelvraCore/monitoring/TemperatureUnit.h"

#include <QString>

// Measured values as every screen writes them.

namespace kelvra {

/// "72°"
[[nodiscard]] QString temperatureText(double celsius, TemperatureUnit unit, int fractionDigits = 0,
                                      UnitLetter letter = UnitLetter::hidden);
/// "3,910 rpm"
[[nodiscard]] QString rpmText(double rpm);
/// "Range 1,200–6,000 rpm", the fractions cut off.
[[nodiscard]] QString rpmRangeText(double minimum, double maximum);
/// "4.3 W" below 10, else "12 W".
[[nodiscard]] QString formatWatts(double watts);
/// For a share of the CPU, given in percent: "50%", or "<1%" for one that is small but not nothing.
[[nodiscard]] QString percentText(double percent);
/// "46%" for 0.456.
[[nodiscard]] QString fractionText(double fraction);

} // namespace kelvra
