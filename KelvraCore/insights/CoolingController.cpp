/*
 * Builds the text key under which learned minutes are filed, and picks the controller, if any,
 * that the current settings let cooling health learn under. Log entries are matched by this text
 * alone, so a change to its words, order or number format separates new minutes from those already
 * stored.
 */
#include "KelvraCore/insights/CoolingController.h"

#include "support/Overloaded.h"

#include <fmt/format.h>

namespace kelvra {

namespace {

std::string wordFor(const TemperatureSource& source) {
    return std::visit(Overloaded{[](HottestCPU) { return std::string("cpu"); },
                                 [](HottestGPU) { return std::string("gpu"); },
                                 [](HottestOverall) { return std::string("all"); },
                                 [](const ChosenSensor& sensor) { return "sensor:" + sensor.id; }},
                      source);
}

} // namespace

std::string CoolingController::key() const {
    if (!followed)
        return macOSKey;
    std::vector<std::string> points;
    for (const CurvePoint& point : followed->curve.points())
        points.push_back(shortestDecimal(point.temperature) + ':' + shortestDecimal(point.speed));
    return fmt::format("curve|{}|{}", wordFor(followed->source), fmt::join(points, ","));
}

// Fixed and max leave the switch and give an empty result, which the sampler takes as nothing to
// learn.
std::optional<CoolingController> learningController(const CoolingSettings& settings) {
    switch (settings.mode) {
    case CoolingMode::automatic: return CoolingController::macOS();
    case CoolingMode::curve: return CoolingController::curve(settings.activeCurve(), settings.source);
    case CoolingMode::fixed:
    case CoolingMode::max: break;
    }
    return std::nullopt;
}

} // namespace kelvra
