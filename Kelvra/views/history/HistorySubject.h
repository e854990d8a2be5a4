#pragma once

#include "Kelvra/views/components/DetailTarget.h"
#include "Kelvra/views/components/theme/Theme.h"
#include "KelvraCore/monitoring/HardwareSnapshot.h"
#include "KelvraCore/monitoring/TemperatureUnit.h"

#include <QString>

namespace kelvra {

/// What the snapshot of the moment says about a history sheet's target, which it need not hold.
struct HistorySubject {
    enum class Quantity { temperature, fanSpeed, power };

    Quantity quantity = Quantity::temperature;
    /// In the `HistoryStore`.
    std::string seriesKey;
    QString title;
    QString subtitle{};
    QString symbolName;
    ColorRole tint = ColorRole::accent;
    /// In °C, rpm or watts, like the series.
    std::optional<double> currentValue{};
    std::optional<TemperatureThresholds> thresholds{};

    [[nodiscard]] static HistorySubject of(const DetailTarget& target, const HardwareSnapshot& snapshot,
                                           UnidentifiedSensors unidentified);

    /// The text of one of its values, or a dash for none.
    [[nodiscard]] QString format(std::optional<double> value, TemperatureUnit unit) const;
};

} // namespace kelvra
