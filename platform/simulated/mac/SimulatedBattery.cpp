/*
 * Answers a registry query for the battery with properties computed from a single state of the
 * simulated Mac, so that charge, current and time estimates agree. Other service classes, and
 * models without a battery, get nothing. The settings can cut the answer short at two points: a
 * battery that does not respond, and one whose charge is unknown.
 */
#include "platform/simulated/mac/SimulatedBattery.h"

#include "support/Numbers.h"

#include <cmath>

namespace kelvra {

namespace {

constexpr std::int64_t designCapacity = 6075;
constexpr std::int64_t fullChargeCapacity = 5620;
constexpr std::int64_t noEstimate = 65535;

// Moving 0.22 of the charge at 30.8 W takes 60 × 0.22 × 66 / 30.8 ≈ 28.3, so 29 minutes. Without
// power in the asked direction there is no estimate.
std::int64_t minutesToMove(double charge, double watts) {
    return watts > 0 ? roundedToInteger(std::ceil(60 * charge * MacState::batteryWattHours / watts)) : noEstimate;
}

} // namespace

std::optional<PropertyDictionary> SimulatedBattery::properties(std::string_view serviceClass) {
    const MacState state = mac_.state();
    if (serviceClass != batteryServiceClass || !state.blueprint().hasBattery)
        return std::nullopt;

    const bool isPluggedIn = state.settings.power == SimulatedSettings::Power::adapter;
    PropertyDictionary properties{{"ExternalConnected", isPluggedIn}};
    if (isPluggedIn)
        properties.emplace("AdapterDetails", PropertyDictionary{{"Watts", std::int64_t{96}}});
    // The power source is still reported here, but none of the battery's own values.
    if (state.settings.battery == SimulatedSettings::Battery::notResponding) {
        properties.emplace(batteryNotRespondingKey, true);
        return properties;
    }

    const double charge = state.batteryCharge;
    const double watts = state.batteryWatts();
    // Rises with the charge: 0.78 gives 12.46 V. Published in thousandths, as is the current, so
    // 30.8 W become 12460 and about 2472.
    const double volts = std::lerp(10.9, 12.9, charge);
    properties.insert({
        {"BatteryInstalled", true},
        {"IsCharging", watts > 0},
        {"AppleRawMaxCapacity", fullChargeCapacity},
        {"Voltage", roundedToInteger(1000 * volts)},
        // Unsigned even while it is negative, as the real driver publishes it.
        {"InstantAmperage", static_cast<std::uint64_t>(roundedToInteger(1000 * watts / volts))},
        {"BatteryData", PropertyDictionary{{"DesignCapacity", designCapacity}, {"CycleCount", std::int64_t{187}}}},
    });
    // The sign of the power picks the direction: while charging, the negated watts are below zero
    // and the time remaining becomes noEstimate.
    if (state.settings.battery != SimulatedSettings::Battery::chargeUnknown)
        properties.insert({{"AppleRawCurrentCapacity", roundedToInteger(charge * fullChargeCapacity)},
                           {"AvgTimeToFull", minutesToMove(1 - charge, watts)},
                           {"TimeRemaining", minutesToMove(charge, -watts)}});
    // In hundredths of a degree, so 30.6 °C become 3060. The key is left out while the sensors are
    // at fault.
    if (const auto celsius = state.celsius({.heat = MacBlueprint::Heat::board, .share = 0.13}))
        properties.emplace("Temperature", roundedToInteger(100 * *celsius));
    return properties;
}

} // namespace kelvra
