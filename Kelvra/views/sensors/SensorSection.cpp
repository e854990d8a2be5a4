/*
 * Drops the readings that do not match the search text and cuts the rest into sections in a single
 * pass.
 */
#include "Kelvra/views/sensors/SensorSection.h"

#include "Kelvra/services/Translation.h"

namespace kelvra {
namespace {

bool matches(const Sensor& sensor, const QString& searchText) {
    return searchText.isEmpty() || verbatim(sensor.name).contains(searchText, Qt::CaseInsensitive) ||
           verbatim(sensor.rawKey).contains(searchText, Qt::CaseInsensitive);
}

} // namespace

std::vector<SensorSection> sensorSections(std::vector<SensorReading> readings, const QString& searchText) {
    std::vector<SensorSection> sections;
    for (SensorReading& reading : readings) {
        if (!matches(reading.sensor, searchText))
            continue;
        // Only the last section is compared, so a category's readings must lie side by side: A, A,
        // B, A would give three sections. A section opens only for a reading that matched, so none
        // is empty.
        if (sections.empty() || sections.back().category != reading.sensor.category)
            sections.push_back({.category = reading.sensor.category, .readings = {}});
        sections.back().readings.push_back(std::move(reading));
    }
    return sections;
}

} // namespace kelvra
