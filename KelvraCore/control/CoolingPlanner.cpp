/*
 * Turns the settings and one hardware snapshot into a decision: leave the fans to the system or
 * run them at a fraction of their range. Each call first updates which categories are hot, then
 * picks by mode. State lasts between calls, so snapshots must be passed in order: hot categories,
 * the automatic boost, the governor's last speed and the categories seen so far.
 */
#include "KelvraCore/control/CoolingPlanner.h"

#include "KelvraCore/control/SafetyPolicy.h"

#include <algorithm>

namespace kelvra {

namespace {

using Reason = SystemControl::Reason;

constexpr double fullSpeed = 1;

bool hasUsableReading(const HardwareSnapshot& snapshot) {
    return std::ranges::any_of(snapshot.readings, SafetyPolicy::isUsable);
}

// Only CPU and GPU readings count for the automatic boost; other hot parts do not start it.
bool isUsableChipReading(const SensorReading& reading) {
    constexpr SensorCategorySet chips{SensorCategory::cpu, SensorCategory::gpu};
    return SafetyPolicy::isUsable(reading) && chips.contains(reading.sensor.category);
}

} // namespace

CoolingDecision CoolingPlanner::decide(const CoolingSettings& settings, const HardwareSnapshot& snapshot) {
    // Runs first and in every mode, so the decision sees the current heat, and a change of mode
    // finds the state up to date.
    trackEmergencies(snapshot);
    const CoolingDecision decision = decideForMode(settings, snapshot);
    // Recorded after the decision, so `sourceTemperature` sees only categories from earlier
    // snapshots and not those that appear in this one.
    for (const SensorReading& reading : snapshot.readings)
        if (reading.sensor.isIdentified)
            observedCategories_.insert(reading.sensor.category);
    return decision;
}

void CoolingPlanner::trackEmergencies(const HardwareSnapshot& snapshot) {
    SensorCategorySet readable;
    SensorCategorySet hot;
    for (const SensorReading& reading : snapshot.readings) {
        const SensorCategory category = reading.sensor.category;
        if (SafetyPolicy::isUsable(reading))
            readable.insert(category);
        // The policy is told whether the category was already hot, so entering and leaving an
        // emergency can have different limits. One hot reading is enough to mark the whole
        // category.
        if (SafetyPolicy::isEmergency(reading, hotCategories_.contains(category)))
            hot.insert(category);
    }
    // A part that fell silent while hot has not been seen to cool.
    for (const SensorCategory category : allCases<SensorCategory>)
        if (hotCategories_.contains(category) && !readable.contains(category))
            hot.insert(category);
    hotCategories_ = hot;
}

CoolingDecision CoolingPlanner::decideForMode(const CoolingSettings& settings, const HardwareSnapshot& snapshot) {
    if (settings.mode == CoolingMode::automatic)
        return decideAutomatic(settings, snapshot);
    automaticBoost_ = false;
    // Comes before the emergency and reading checks, as full speed needs no temperature and cannot
    // be raised.
    if (settings.mode == CoolingMode::max)
        return ManualControl{.speed = fullSpeed};
    if (isInEmergency())
        return decideEmergency(settings, snapshot);
    if (settings.mode == CoolingMode::curve)
        return decideCurve(settings, snapshot);
    if (!hasUsableReading(snapshot))
        return SystemControl{Reason::noData};
    return ManualControl{.speed = clamped(settings.fixedSpeed, FanCurve::speedRange)};
}

CoolingDecision CoolingPlanner::decideAutomatic(const CoolingSettings& settings, const HardwareSnapshot& snapshot) {
    governor_.reset();
    if (!settings.automaticHeatProtection) {
        automaticBoost_ = false;
        return SystemControl{Reason::userChoice};
    }
    // With no chip to judge, the fans go back to the system, but the boost flag is kept. The next
    // usable reading is then still judged as part of a running boost.
    if (std::ranges::none_of(snapshot.readings, isUsableChipReading))
        return SystemControl{automaticBoost_ ? Reason::emergency : Reason::userChoice};

    const bool isChipHot = std::ranges::any_of(snapshot.readings, [this](const SensorReading& reading) {
        return isUsableChipReading(reading) && SafetyPolicy::isEmergency(reading, automaticBoost_);
    });
    const bool hasYetToCool =
        hotCategories_.contains(SensorCategory::cpu) || hotCategories_.contains(SensorCategory::gpu);
    // A hot chip starts the boost; it ends only when no chip is hot and neither category is still
    // marked. If the GPU started it and then falls silent, a cool CPU reading does not end it,
    // because the GPU stays in `hotCategories_`.
    automaticBoost_ = isChipHot || (automaticBoost_ && hasYetToCool);
    if (automaticBoost_)
        return ManualControl{.speed = fullSpeed};
    return SystemControl{Reason::userChoice};
}

CoolingDecision CoolingPlanner::decideEmergency(const CoolingSettings& settings, const HardwareSnapshot& snapshot) {
    // Without a usable reading nothing could show the part cooling, so control goes to the system.
    if (!hasUsableReading(snapshot)) {
        governor_.reset();
        return SystemControl{Reason::emergency};
    }
    // So that the curve's speed afterwards falls from full speed as slowly as from any other.
    governor_.next(fullSpeed, snapshot.date);
    return ManualControl{.speed = fullSpeed,
                         .temperature = settings.mode == CoolingMode::curve ? sourceTemperature(settings, snapshot)
                                                                            : std::nullopt};
}

CoolingDecision CoolingPlanner::decideCurve(const CoolingSettings& settings, const HardwareSnapshot& snapshot) {
    const std::optional<double> celsius = sourceTemperature(settings, snapshot);
    // A source temperature alone is not enough: some reading must be usable too. The reset makes
    // the governor start afresh when data returns.
    if (!celsius || !hasUsableReading(snapshot)) {
        governor_.reset();
        return SystemControl{Reason::noData};
    }
    return ManualControl{.speed = governor_.next(settings.activeCurve().speed(*celsius), snapshot.date),
                         .temperature = celsius};
}

std::optional<double> CoolingPlanner::sourceTemperature(const CoolingSettings& settings,
                                                        const HardwareSnapshot& snapshot) const {
    const std::optional<double> celsius = temperature(settings.source, snapshot, observedCategories_);
    // A value that is not finite counts as missing, so it never reaches the curve.
    return celsius && std::isfinite(*celsius) ? celsius : std::nullopt;
}

} // namespace kelvra
