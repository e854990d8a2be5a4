/*
 * Finds the HID temperature services that the catalog can classify and reads them by sensor id.
 * `discover` fills two lists that the other methods rely on: the services behind the returned
 * sensors, and those that gave no value. `celsius` looks a sensor up in the first, and
 * `hasWokenSensors` asks the second again.
 */
#include "KelvraCore/monitoring/HIDSensorProvider.h"

#include "KelvraCore/monitoring/SensorCatalog.h"
#include "KelvraCore/monitoring/SensorNaming.h"

#include <fmt/core.h>

#include <algorithm>

namespace kelvra {

namespace {

std::optional<double> celsiusOf(HIDService& service) {
    return service.eventValue(hidTemperatureEvent, hidTemperatureField);
}

std::optional<double> plausibleCelsius(HIDService& service) {
    const auto celsius = celsiusOf(service);
    return celsius && SensorCatalog::isPlausible(*celsius) ? celsius : std::nullopt;
}

// Three services of one product become "hid.X", "hid.X#1" and "hid.X#2", so that their ids stay
// distinct.
std::string sensorID(const std::string& product, int earlierNamesakes) {
    return earlierNamesakes == 0 ? "hid." + product : fmt::format("hid.{}#{}", product, earlierNamesakes);
}

} // namespace

std::vector<Sensor> HIDSensorProvider::discover() {
    const auto services = system_.services(hidTemperatureServices);
    // Returns before anything is cleared, so the services of the previous discovery can still be
    // read.
    if (!services)
        return {};

    servicesByID_.clear();
    unanswered_.clear();
    std::vector<Sensor> sensors;
    std::unordered_map<std::string, int> countByProduct;
    for (const auto& service : *services) {
        const auto product = service->product();
        const auto classification = product ? SensorCatalog::classifyHIDProduct(*product) : std::nullopt;
        if (!classification)
            continue;
        // No value at all means the service may answer later, so it is kept for `hasWokenSensors`.
        // An implausible value below drops it until the next discovery.
        if (!celsiusOf(*service)) {
            unanswered_.push_back(service);
            continue;
        }
        if (!plausibleCelsius(*service))
            continue;
        // The count rises only for accepted services, so skipped ones leave no gap in the
        // numbering.
        sensors.push_back({.id = sensorID(*product, countByProduct[*product]++),
                           .name = classification->nameTemplate,
                           .category = classification->category,
                           .source = Sensor::Source::hid,
                           .rawKey = *product,
                           .isIdentified = classification->isIdentified});
        servicesByID_.emplace(sensors.back().id, service);
    }
    std::ranges::sort(sensors, {}, &Sensor::id);
    SensorNaming::resolve(sensors);
    return sensors;
}

std::optional<double> HIDSensorProvider::celsius(const Sensor& sensor) {
    const auto found = servicesByID_.find(sensor.id);
    return found == servicesByID_.end() ? std::nullopt : plausibleCelsius(*found->second);
}

bool HIDSensorProvider::hasWokenSensors() {
    return std::ranges::any_of(unanswered_, [](const auto& service) { return celsiusOf(*service).has_value(); });
}

} // namespace kelvra
