#include "platform/linux/BatteryRegistry.h"

#include "support/Numbers.h"

#include <cmath>

namespace kelvra {

namespace {

using Quantity = std::optional<double>;

Quantity scaled(Quantity quantity, double factor) {
    return quantity ? Quantity(*quantity * factor) : std::nullopt;
}

Quantity divided(Quantity dividend, Quantity divisor) {
    return divisor > 0 ? scaled(dividend, 1 / *divisor) : std::nullopt;
}

/// Drivers write 0 for what they do not know.
Quantity firstPositive(SysfsFolder& battery, std::initializer_list<std::string_view> attributes) {
    for (const std::string_view attribute : attributes)
        if (const Quantity value = battery.number(attribute); value > 0)
            return value;
    return std::nullopt;
}

/// In mAh.
struct Capacities {
    Quantity design;
    Quantity full;
    Quantity now;
};

Capacities capacitiesOf(SysfsFolder& battery) {
    const auto read = [&](const std::string& measure, Quantity unitsPerMilliampHour) {
        return Capacities{.design = divided(battery.number(measure + "_full_design"), unitsPerMilliampHour),
                          .full = divided(battery.number(measure + "_full"), unitsPerMilliampHour),
                          .now = divided(battery.number(measure + "_now"), unitsPerMilliampHour)};
    };
    Capacities capacities = read("charge", 1000);
    if (!(capacities.design > 0)) {
        const Quantity microvolts = firstPositive(battery, {"voltage_min_design", "voltage_max_design", "voltage_now"});
        capacities = read("energy", scaled(microvolts, 1e-3));
    }
    if (!capacities.full)
        capacities.full = capacities.design;
    if (!capacities.now && capacities.full)
        capacities.now = scaled(battery.number("capacity"), *capacities.full / 100);
    return capacities;
}

/// Without a direction, on whose sign drivers disagree.
Quantity milliampsOf(SysfsFolder& battery, Quantity millivolts) {
    Quantity milliamps = scaled(battery.number("current_now"), 1e-3);
    if (!milliamps)
        milliamps = divided(battery.number("power_now"), millivolts);
    return milliamps ? Quantity(std::abs(*milliamps)) : std::nullopt;
}

/// The hours that the present flow takes to empty the battery and to fill it. Energy goes with power and charge with
/// current, so that no voltage stands between the two, which would be the wrong one for one of them.
struct Hours {
    Quantity untilEmpty;
    Quantity untilFull;
};

Quantity difference(Quantity minuend, Quantity subtrahend) {
    return minuend && subtrahend ? Quantity(*minuend - *subtrahend) : std::nullopt;
}

Hours hoursAtPresentFlow(SysfsFolder& battery, const Capacities& capacities, Quantity milliamps) {
    const Quantity energy = battery.number("energy_now");
    if (const Quantity power = battery.number("power_now"); energy && power) {
        const Quantity watts = std::abs(*power);
        return {divided(energy, watts), divided(difference(battery.number("energy_full"), energy), watts)};
    }
    return {divided(capacities.now, milliamps), divided(difference(capacities.full, capacities.now), milliamps)};
}

/// The gauge's own estimate, or else the hours at the present flow.
Quantity minutesLeft(Quantity estimatedSeconds, Quantity hours) {
    return estimatedSeconds ? scaled(estimatedSeconds, 1.0 / 60) : scaled(hours, 60);
}

void put(PropertyDictionary& properties, const char* key, Quantity quantity) {
    if (quantity)
        properties[key] = roundedToInteger(*quantity);
}

PropertyDictionary describe(SysfsFolder& battery) {
    const auto status = battery.text("status");
    const Capacities capacities = capacitiesOf(battery);
    const auto [design, full, now] = capacities;
    const Quantity millivolts = scaled(battery.number("voltage_now"), 1e-3);
    const Quantity milliamps = milliampsOf(battery, millivolts);
    const Hours hours = hoursAtPresentFlow(battery, capacities, milliamps);

    PropertyDictionary properties{{"IsCharging", status == "Charging"}};
    put(properties, "DesignCapacity", design);
    put(properties, "AppleRawMaxCapacity", full);
    put(properties, "AppleRawCurrentCapacity", now);
    put(properties, "CycleCount", firstPositive(battery, {"cycle_count"}));
    put(properties, "Temperature", scaled(battery.number("temp"), 10));
    put(properties, "PermanentFailureStatus", battery.text("health") == "Dead" ? 1 : 0);
    put(properties, "Voltage", millivolts);

    if (status == "Charging") {
        const Quantity estimate = firstPositive(battery, {"time_to_full_avg", "time_to_full_now"});
        put(properties, "Amperage", milliamps);
        put(properties, "AvgTimeToFull", minutesLeft(estimate, hours.untilFull));
    } else if (status == "Discharging") {
        const Quantity estimate = firstPositive(battery, {"time_to_empty_avg", "time_to_empty_now"});
        put(properties, "Amperage", scaled(milliamps, -1));
        put(properties, "TimeRemaining", minutesLeft(estimate, hours.untilEmpty));
    } else if (milliamps == 0) {
        put(properties, "Amperage", 0);
    }
    return properties;
}

} // namespace

std::optional<PropertyDictionary> BatteryRegistry::properties(std::string_view serviceClass) {
    if (serviceClass != batteryServiceClass)
        return std::nullopt;
    const std::scoped_lock lock(mutex_);
    supplies_.refresh();
    SysfsFolder* const battery = supplies_.battery();
    if (!battery)
        return std::nullopt;

    PropertyDictionary properties = describe(*battery);
    SysfsFolder* const adapter = supplies_.onlineAdapter();
    properties["ExternalConnected"] = adapter || supplies_.isOnBattery() == false;
    if (adapter) {
        PropertyDictionary details;
        put(details, "Watts", scaled(adapter->number("input_power_limit"), 1e-6));
        properties["AdapterDetails"] = std::move(details);
    }
    return properties;
}

} // namespace kelvra
