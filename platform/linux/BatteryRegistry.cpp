#include "platform/linux/BatteryRegistry.h"

#include "platform/linux/ReadingAges.h"
#include "support/Numbers.h"

#include <cmath>

namespace kelvra {

namespace {

using Quantity = std::optional<double>;
using Supply = SupplyList::Supply;

Quantity scaled(Quantity quantity, double factor) {
    return quantity ? Quantity(*quantity * factor) : std::nullopt;
}

Quantity divided(Quantity dividend, Quantity divisor) {
    return divisor > 0 ? scaled(dividend, 1 / *divisor) : std::nullopt;
}

/// Drivers write 0 for what they do not know.
Quantity firstPositive(const Supply& battery, std::initializer_list<std::string_view> attributes) {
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

Capacities capacitiesOf(const Supply& battery) {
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
    if (!capacities.now && capacities.full)
        capacities.now = scaled(battery.number("capacity"), *capacities.full / 100);
    return capacities;
}

/// Without a direction, on whose sign drivers disagree.
Quantity milliampsOf(const Supply& battery, Quantity millivolts) {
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

Hours hoursAtPresentFlow(const Supply& battery, const Capacities& capacities, Quantity milliamps) {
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

PropertyDictionary describe(const Supply& battery) {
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

Quantity product(Quantity factor, Quantity otherFactor) {
    return factor && otherFactor ? Quantity(*factor * *otherFactor) : std::nullopt;
}

Quantity sum(Quantity augend, Quantity addend) {
    return augend && addend ? Quantity(*augend + *addend) : std::nullopt;
}

/// What a battery holds and what flows in or out of it, without a direction: energy in µWh and µW, or charge in µAh
/// and µA, whichever the battery reports.
struct Store {
    bool isCharge = false;
    Quantity design;
    Quantity full;
    Quantity now;
    Quantity flow;
    /// In µW.
    Quantity power;
};

Store storeOf(const Supply& battery) {
    const bool isCharge = battery.number("charge_full_design") > 0;
    const std::string measure = isCharge ? "charge" : "energy";
    Store store{.isCharge = isCharge,
                .design = battery.number(measure + "_full_design"),
                .full = battery.number(measure + "_full"),
                .now = battery.number(measure + "_now")};
    if (!store.now && store.full)
        store.now = scaled(battery.number("capacity"), *store.full / 100);

    const Quantity volts = scaled(battery.number("voltage_now"), 1e-6);
    const Quantity microamps = battery.number("current_now");
    const Quantity microwatts = battery.number("power_now");
    store.power = microwatts ? microwatts : product(microamps, volts);
    store.flow = isCharge ? (microamps ? microamps : divided(microwatts, volts)) : store.power;
    // A battery that neither charges nor discharges may leave its flow out.
    if (const auto status = battery.text("status"); status != "Charging" && status != "Discharging") {
        store.flow = store.flow.value_or(0);
        store.power = store.power.value_or(0);
    }
    store.flow = store.flow ? Quantity(std::abs(*store.flow)) : std::nullopt;
    store.power = store.power ? Quantity(std::abs(*store.power)) : std::nullopt;
    return store;
}

Store inEnergy(const Store& store, const Supply& battery) {
    if (!store.isCharge)
        return store;
    const Quantity volts =
        scaled(firstPositive(battery, {"voltage_min_design", "voltage_max_design", "voltage_now"}), 1e-6);
    return {.design = product(store.design, volts),
            .full = product(store.full, volts),
            .now = product(store.now, volts),
            .flow = store.power,
            .power = store.power};
}

/// Several batteries, such as a laptop's inner and outer one, as the one battery that they make together. Each is
/// described too, under its name.
PropertyDictionary describeTogether(const std::vector<const Supply*>& batteries) {
    std::vector<Store> stores;
    stores.reserve(batteries.size());
    for (const Supply* battery : batteries)
        stores.push_back(storeOf(*battery));
    if (!std::ranges::all_of(stores, [&](const Store& store) { return store.isCharge == stores.front().isCharge; }))
        for (std::size_t index = 0; index < stores.size(); ++index)
            stores[index] = inEnergy(stores[index], *batteries[index]);

    Store total{.isCharge = stores.front().isCharge, .design = 0, .full = 0, .now = 0, .flow = 0, .power = 0};
    for (const Store& store : stores)
        total = {.isCharge = total.isCharge,
                 .design = sum(total.design, store.design),
                 .full = sum(total.full, store.full),
                 .now = sum(total.now, store.now),
                 .flow = sum(total.flow, store.flow),
                 .power = sum(total.power, store.power)};
    const auto isIn = [&](const char* status) {
        return std::ranges::any_of(batteries, [&](const Supply* battery) { return battery->text("status") == status; });
    };
    const bool isCharging = isIn("Charging");
    const bool isDischarging = !isCharging && isIn("Discharging");

    const Supply& first = *batteries.front();
    const Quantity unitsPerMilliampHour =
        total.isCharge
            ? 1000
            : scaled(firstPositive(first, {"voltage_min_design", "voltage_max_design", "voltage_now"}), 1e-3);
    const Quantity millivolts = scaled(first.number("voltage_now"), 1e-3);
    const Quantity milliamps = divided(total.power, millivolts);

    PropertyDictionary properties{{"IsCharging", isCharging}};
    put(properties, "DesignCapacity", divided(total.design, unitsPerMilliampHour));
    put(properties, "AppleRawMaxCapacity", divided(total.full, unitsPerMilliampHour));
    put(properties, "AppleRawCurrentCapacity", divided(total.now, unitsPerMilliampHour));
    Quantity temperature;
    for (const Supply* battery : batteries)
        if (const Quantity tenths = battery->number("temp"); tenths && !(temperature >= tenths))
            temperature = tenths;
    put(properties, "Temperature", scaled(temperature, 10));
    const bool hasFailed =
        std::ranges::any_of(batteries, [](const Supply* battery) { return battery->text("health") == "Dead"; });
    put(properties, "PermanentFailureStatus", hasFailed ? 1 : 0);
    put(properties, "Voltage", millivolts);

    // The gauges' own estimates are each for one battery, and the kernel adds none up.
    if (isCharging) {
        put(properties, "Amperage", milliamps);
        put(properties, "AvgTimeToFull", scaled(divided(difference(total.full, total.now), total.flow), 60));
    } else if (isDischarging) {
        put(properties, "Amperage", scaled(milliamps, -1));
        put(properties, "TimeRemaining", scaled(divided(total.now, total.flow), 60));
    } else if (total.power == 0) {
        put(properties, "Amperage", 0);
    }

    PropertyDictionary each;
    for (const Supply* battery : batteries)
        each[battery->name()] = describe(*battery);
    properties["Batteries"] = std::move(each);
    return properties;
}

/// What a battery that has not answered lately tells: only that it is there.
PropertyDictionary silent() {
    return {{std::string(batteryNotRespondingKey), true}};
}

/// The battery's answer without what depends on the power source, for an answer that was asked for before the source
/// last changed: its flow and its times belong to the source before.
Supply withoutFlow(const Supply& battery) {
    return battery.without({"status", "current_now", "power_now", "time_to_full_avg", "time_to_full_now",
                            "time_to_empty_avg", "time_to_empty_now"});
}

} // namespace

BatteryRegistry::BatteryRegistry(const Path& root, const Clock& clock)
    : supplies_(root, clock,
                {"present",
                 "online",
                 "status",
                 "health",
                 "capacity",
                 "cycle_count",
                 "temp",
                 "voltage_now",
                 "voltage_min_design",
                 "voltage_max_design",
                 "current_now",
                 "power_now",
                 "charge_full_design",
                 "charge_full",
                 "charge_now",
                 "energy_full_design",
                 "energy_full",
                 "energy_now",
                 "time_to_full_avg",
                 "time_to_full_now",
                 "time_to_empty_avg",
                 "time_to_empty_now",
                 "input_power_limit"},
                readingAges::supplyAgeLimit) {}

std::optional<PropertyDictionary> BatteryRegistry::properties(std::string_view serviceClass) {
    if (serviceClass != batteryServiceClass)
        return std::nullopt;
    const std::scoped_lock lock(mutex_);
    supplies_.refresh();
    const std::vector<const Supply*> answered = supplies_.batteries();
    const std::vector<std::string> silentBatteries = supplies_.silentBatteries();
    if (answered.empty() && silentBatteries.empty())
        return std::nullopt;

    const Supply* const adapter = supplies_.onlineAdapter();
    const bool isExternalConnected = adapter || supplies_.isOnBattery() == false;
    if (wasExternalConnected_ && *wasExternalConnected_ != isExternalConnected)
        for (const Supply* other : supplies_.adapters())
            sourceChangeTime_ = std::max(sourceChangeTime_, other->time());
    wasExternalConnected_ = isExternalConnected;

    // Only those from before the change are copied.
    std::vector<Supply> fromBeforeTheChange;
    fromBeforeTheChange.reserve(answered.size());
    std::vector<const Supply*> batteries;
    for (const Supply* battery : answered)
        batteries.push_back(
            battery->time() < sourceChangeTime_ ? &fromBeforeTheChange.emplace_back(withoutFlow(*battery)) : battery);

    PropertyDictionary properties;
    if (!silentBatteries.empty()) {
        // Nothing that they make together is known while one of them is silent.
        properties = silent();
        if (batteries.size() + silentBatteries.size() > 1) {
            PropertyDictionary each;
            for (const Supply* battery : batteries)
                each[battery->name()] = describe(*battery);
            for (const std::string& name : silentBatteries)
                each[name] = silent();
            properties["Batteries"] = std::move(each);
        }
    } else {
        properties = batteries.size() == 1 ? describe(*batteries.front()) : describeTogether(batteries);
    }
    properties["ExternalConnected"] = isExternalConnected;
    if (adapter) {
        PropertyDictionary details;
        put(details, "Watts", scaled(adapter->number("input_power_limit"), 1e-6));
        properties["AdapterDetails"] = std::move(details);
    }
    return properties;
}

} // namespace kelvra
