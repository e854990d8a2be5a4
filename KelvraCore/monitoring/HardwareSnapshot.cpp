/*
 * Answers questions about one finished sample from its lists, without asking the hardware.
 * `hottest` and `summaries` run the readings through a Tally, which gathers the highest, the sum
 * and the count in one pass. Unidentified sensors never count towards the hottest or the worst
 * level; for summaries and the sensor count the caller chooses.
 */
#include "KelvraCore/monitoring/HardwareSnapshot.h"

#include <algorithm>

namespace kelvra {

namespace {

struct Tally {
    // Points into the snapshot's readings, so it is valid just while they stay unchanged. Null
    // means that nothing was added.
    const SensorReading* hottest = nullptr;
    double sum = 0;
    int count = 0;

    /// Those that the devices list but that have no value just now.
    int withoutValue = 0;

    void add(const SensorReading& reading) {
        // Strictly greater, so the first of several equal readings stays.
        if (!hottest || reading.celsius > hottest->celsius)
            hottest = &reading;
        sum += reading.celsius;
        ++count;
    }
};

constexpr SensorCategorySet everyCategory = [] {
    SensorCategorySet categories;
    for (const SensorCategory category : allCases<SensorCategory>)
        categories.insert(category);
    return categories;
}();

} // namespace

std::optional<SensorReading> HardwareSnapshot::hottest() const {
    return hottest(everyCategory);
}

std::optional<SensorReading> HardwareSnapshot::hottest(SensorCategorySet categories) const {
    Tally tally;
    for (const SensorReading& reading : readings)
        if (reading.sensor.isIdentified && categories.contains(reading.sensor.category))
            tally.add(reading);
    return tally.hottest ? std::optional(*tally.hottest) : std::nullopt;
}

std::optional<SensorReading> HardwareSnapshot::reading(std::string_view id) const {
    const auto found = std::ranges::find_if(readings, [&](const auto& reading) { return reading.sensor.id == id; });
    return found == readings.end() ? std::nullopt : std::optional(*found);
}

std::vector<CategorySummary> HardwareSnapshot::summaries(UnidentifiedSensors unidentified) const {
    const auto isCounted = [&](const Sensor& sensor) {
        return sensor.isIdentified || unidentified == UnidentifiedSensors::included;
    };
    // Indexed by the category's numeric value, so the values must run from 0 without gaps.
    std::array<Tally, allCases<SensorCategory>.size()> tallies;
    for (const SensorReading& reading : readings)
        if (isCounted(reading.sensor))
            tallies[static_cast<std::size_t>(reading.sensor.category)].add(reading);
    for (const Sensor& sensor : sensorsWithoutValue)
        if (isCounted(sensor))
            ++tallies[static_cast<std::size_t>(sensor.category)].withoutValue;

    std::vector<CategorySummary> summaries;
    summaries.reserve(tallies.size());
    // A category without any reading is skipped, which also keeps the average from dividing by
    // zero. The average covers just the sensors with a value, the count all: 40 and 50 °C and one
    // silent sensor give 45 and 3.
    for (const auto& [hottest, sum, count, withoutValue] : tallies)
        if (hottest)
            summaries.push_back({.category = hottest->sensor.category,
                                 .hottest = *hottest,
                                 .average = sum / count,
                                 .count = count + withoutValue});
    return summaries;
}

int HardwareSnapshot::sensorCount(UnidentifiedSensors unidentified) const {
    const auto isCounted = [&](const Sensor& sensor) {
        return sensor.isIdentified || unidentified == UnidentifiedSensors::included;
    };
    return static_cast<int>(std::ranges::count_if(readings, isCounted, &SensorReading::sensor) +
                            std::ranges::count_if(sensorsWithoutValue, isCounted));
}

// Without a matching reading the level is cool. `std::max` compares the enumerators, so they must
// be declared from mildest to worst.
TemperatureLevel HardwareSnapshot::worstLevel() const {
    auto worst = TemperatureLevel::cool;
    for (const SensorReading& reading : readings)
        if (reading.sensor.isIdentified && isSafetyRelevant(reading.sensor.category))
            worst = std::max(worst, reading.level());
    return worst;
}

} // namespace kelvra
