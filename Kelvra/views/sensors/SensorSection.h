#pragma once

#include "KelvraCore/monitoring/SensorReading.h"

#include <QString>

#include <vector>

namespace kelvra {

/// The listed readings of one category, of which there is at least one.
struct SensorSection {
    SensorCategory category;
    std::vector<SensorReading> readings;
};

/// Groups readings that are in display order, keeping those whose name or key holds the search text in any letter case.
[[nodiscard]] std::vector<SensorSection> sensorSections(std::vector<SensorReading> readings, const QString& searchText);

} // namespace kelvra
