#pragma once

#include "Kelvra/services/LevelSymbol.h"
#include "Kelvra/views/components/theme/Theme.h"
#include "KelvraCore/control/CoolingMode.h"
#include "KelvraCore/control/CurvePreset.h"
#include "KelvraCore/control/FanControlEngine.h"
#include "KelvraCore/monitoring/HardwareSnapshot.h"
#include "KelvraCore/monitoring/SensorCategory.h"

#include <QStringList>

// How the model's values are named, pictured and coloured on every screen.

namespace kelvra {

[[nodiscard]] QString title(TemperatureLevel level);
[[nodiscard]] ColorRole color(TemperatureLevel level);
/// For a temperature's text: red when it is hot or critical.
[[nodiscard]] ColorRole redWhenHot(TemperatureLevel level, ColorRole otherwise);

/// Those that a glance at the Mac shows.
inline constexpr std::array mainCategories{SensorCategory::cpu, SensorCategory::gpu, SensorCategory::memory,
                                           SensorCategory::storage, SensorCategory::battery};
[[nodiscard]] QString title(SensorCategory category);
[[nodiscard]] const char* symbolName(SensorCategory category);
/// The id itself for a sensor that has no reading.
[[nodiscard]] QString sensorName(const std::string& id, const HardwareSnapshot& snapshot);

[[nodiscard]] QString title(CurvePreset preset);

[[nodiscard]] QString title(CoolingMode mode);
[[nodiscard]] const char* symbolName(CoolingMode mode);

/// Who drives the fans, in a word or three.
[[nodiscard]] QString coolingStateLabel(const FanControlEngine::State& state, CoolingMode mode);

/// The titles of all cases, for a picker whose index is the case's number.
template <HasRawValues Enum>
[[nodiscard]] QStringList allTitles() {
    QStringList titles;
    for (const Enum value : allCases<Enum>)
        titles.append(title(value));
    return titles;
}

} // namespace kelvra
