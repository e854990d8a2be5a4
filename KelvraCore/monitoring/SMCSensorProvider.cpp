#include "KelvraCore/monitoring/SMCSensorProvider.h"

#include "KelvraCore/monitoring/SensorCatalog.h"
#include "KelvraCore/monitoring/SensorNaming.h"
#include "smc/SMCConnection.h"
#include "smc/SMCError.h"

#include <algorithm>

namespace kelvra {

namespace {

std::vector<SMCKey> candidateKeys(SMCConnection& smc) {
    try {
        return smc.allKeys();
    } catch (const SMCError&) {
        std::vector<SMCKey> keys;
        for (const std::string_view name : SensorCatalog::wellKnownSMCKeys())
            if (const auto key = SMCKey::named(name))
                keys.push_back(*key);
        return keys;
    }
}

bool hasTemperatureType(SMCConnection& smc, SMCKey key) {
    // Once it is known to exist, the key's information comes from the cache and cannot fail.
    return smc.contains(key) && SensorCatalog::isTemperatureType(smc.info(key).dataType);
}

bool isPlausible(std::optional<double> celsius) {
    return celsius && SensorCatalog::isPlausible(*celsius);
}

std::optional<double> plausibleCelsius(SMCConnection& smc, SMCKey key) {
    const auto celsius = smc.number(key);
    return isPlausible(celsius) ? celsius : std::nullopt;
}

} // namespace

std::vector<Sensor> SMCSensorProvider::discover() {
    std::vector<Sensor> sensors;
    unanswered_.clear();
    for (const SMCKey key : candidateKeys(smc_)) {
        const std::string name = key.name();
        if (!name.starts_with('T') || !hasTemperatureType(smc_, key))
            continue;
        // A key that gives no value just now belongs to a device that is slow to answer or asleep: it is listed,
        // without a value until it answers. One that answers with what no sensor reads is not a sensor.
        const auto celsius = smc_.number(key);
        if (!celsius)
            unanswered_.push_back(key);
        else if (!isPlausible(celsius))
            continue;
        const auto [category, nameTemplate, isIdentified] = SensorCatalog::classifySMCKey(name);
        sensors.push_back({.id = "smc." + name,
                           .name = nameTemplate,
                           .category = category,
                           .source = Sensor::Source::smc,
                           .rawKey = name,
                           .isIdentified = isIdentified});
    }
    std::ranges::sort(sensors, {}, &Sensor::id);
    SensorNaming::resolve(sensors);
    return sensors;
}

std::optional<double> SMCSensorProvider::celsius(const Sensor& sensor) {
    const auto key = SMCKey::named(sensor.rawKey);
    return key ? plausibleCelsius(smc_, *key) : std::nullopt;
}

bool SMCSensorProvider::hasWokenSensors() {
    return std::ranges::any_of(unanswered_, [&](SMCKey key) { return smc_.number(key).has_value(); });
}

} // namespace kelvra
