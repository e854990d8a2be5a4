#include "KelvraCore/control/TemperatureSource.h"

#include "support/Overloaded.h"

namespace kelvra {

std::optional<double> temperature(const TemperatureSource& source, const HardwareSnapshot& snapshot,
                                  SensorCategorySet previouslyObserved) {
    const auto hottestOf = [&](SensorCategory category) {
        auto reading = snapshot.hottest({category});
        return reading || previouslyObserved.contains(category) ? std::move(reading) : snapshot.hottest();
    };
    const auto reading = std::visit(Overloaded{[&](HottestCPU) { return hottestOf(SensorCategory::cpu); },
                                               [&](HottestGPU) { return hottestOf(SensorCategory::gpu); },
                                               [&](HottestOverall) { return snapshot.hottest(); },
                                               [&](const ChosenSensor& sensor) { return snapshot.reading(sensor.id); }},
                                    source);
    return reading ? std::optional(reading->celsius) : std::nullopt;
}

} // namespace kelvra
