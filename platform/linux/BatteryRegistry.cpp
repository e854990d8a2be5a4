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

Quantity product(Quantity factor, Quantity otherFactor) {
    return factor && otherFactor ? Quantity(*factor * *otherFactor) : std::nullopt;
}

Quantity sum(Quantity augend, Quantity addend) {
    return augend && addend ? Quantity(*augend + *addend) : std::nullopt;
}

Quantity difference(Quantity minuend, Quantity subtrahend) {
    return minuend && subtrahend ? Quantity(*minuend - *subtrahend) : std::nullopt;
}

/// Drivers write 0 for what they do not know.
Quantity firstPositive(const Supply& battery, std::initializer_list<std::string_view> attributes) {
    for (const std::string_view attribute : attributes)
        if (const Quantity value = battery.number(attribute); value > 0)
            return value;
    return std::nullopt;
}

void put(PropertyDictionary& properties, const char* key, Quantity quantity) {
    if (quantity)
        properties[key] = roundedToInteger(*quantity);
}

/// The voltage, in µV, at which a battery's energy and its charge are the same store: its design voltage, at which
/// its gauge reckons, or else the present one. Every conversion between µWh and µAh goes through it, either way.
Quantity storeMicrovolts(const Supply& battery) {
    return firstPositive(battery, {"voltage_min_design", "voltage_max_design", "voltage_now"});
}

/// What a battery holds and what flows in or out of it, in the kernel's units for the measure that the battery
/// reports: charge in µAh and current in µA, or energy in µWh and power in µW. A flow has no direction, on whose sign
/// drivers disagree. Empty what the kernel does not tell, and so is the flow while the status is not known.
struct Store {
    bool isCharge = false;
    Quantity design;
    Quantity full;
    Quantity now;
    /// Of the measure, an hour.
    Quantity flow;
    /// In µW.
    Quantity power;
};

Store storeOf(const Supply& battery) {
    // A driver lists the one measure in which its battery reports, and fails what the battery does not know, as a
    // design capacity that the firmware gives as 0 or unknown.
    const bool isCharge =
        battery.number("charge_full_design") || battery.number("charge_full") || battery.number("charge_now");
    const std::string measure = isCharge ? "charge" : "energy";
    Store store{.isCharge = isCharge,
                .design = firstPositive(battery, {measure + "_full_design"}),
                .full = battery.number(measure + "_full"),
                .now = battery.number(measure + "_now")};
    if (!store.now && store.full)
        store.now = scaled(battery.number("capacity"), *store.full / 100);

    // A flow is the present one, so the present voltage turns current and power into one another.
    const Quantity volts = scaled(battery.number("voltage_now"), 1e-6);
    const Quantity microamps = battery.number("current_now");
    const Quantity microwatts = battery.number("power_now");
    store.power = microwatts ? microwatts : product(microamps, volts);
    store.flow = isCharge ? (microamps ? microamps : divided(microwatts, volts)) : store.power;
    const auto status = battery.text("status");
    if (!status) {
        // The flow may belong to another status than the one that is not known.
        store.flow = store.power = std::nullopt;
    } else if (status != "Charging" && status != "Discharging") {
        // A battery that neither charges nor discharges may leave its flow out.
        store.flow = store.flow.value_or(0);
        store.power = store.power.value_or(0);
    }
    store.flow = store.flow ? Quantity(std::abs(*store.flow)) : std::nullopt;
    store.power = store.power ? Quantity(std::abs(*store.power)) : std::nullopt;
    return store;
}

/// The same store in energy, for adding it to batteries that report in energy.
Store inEnergy(const Store& store, const Supply& battery) {
    if (!store.isCharge)
        return store;
    const Quantity volts = scaled(storeMicrovolts(battery), 1e-6);
    return {.design = product(store.design, volts),
            .full = product(store.full, volts),
            .now = product(store.now, volts),
            .flow = store.power,
            .power = store.power};
}

/// How much of the store's measure a mAh is: 1000 µAh, or the µWh that it holds at the store's voltage.
Quantity unitsPerMilliampHour(const Store& store, const Supply& battery) {
    return store.isCharge ? Quantity(1000) : scaled(storeMicrovolts(battery), 1e-3);
}

/// The hours that the present flow takes to empty the store and to fill it, each in the store's own measure, so that
/// no voltage stands between what it holds and what flows.
struct Hours {
    Quantity untilEmpty;
    Quantity untilFull;
};

Hours hoursOf(const Store& store) {
    return {divided(store.now, store.flow), divided(difference(store.full, store.now), store.flow)};
}

/// The gauge's own estimate, or else the hours at the present flow.
Quantity minutesLeft(Quantity estimatedSeconds, Quantity hours) {
    return estimatedSeconds ? scaled(estimatedSeconds, 1.0 / 60) : scaled(hours, 60);
}

/// The capacities, the flow and the times of a battery or of several together, whose status is one of them, and the
/// voltage and the current at which the flow's power goes.
void putStore(PropertyDictionary& properties, const Store& store, Quantity unitsPerMilliampHour, Quantity millivolts,
              Quantity milliamps, const std::optional<std::string>& status, Quantity estimatedSecondsLeft) {
    const Hours hours = hoursOf(store);
    properties["IsCharging"] = status == "Charging";
    put(properties, "DesignCapacity", divided(store.design, unitsPerMilliampHour));
    put(properties, "AppleRawMaxCapacity", divided(store.full, unitsPerMilliampHour));
    put(properties, "AppleRawCurrentCapacity", divided(store.now, unitsPerMilliampHour));
    put(properties, "Voltage", millivolts);
    if (status == "Charging") {
        put(properties, "Amperage", milliamps);
        put(properties, "AvgTimeToFull", minutesLeft(estimatedSecondsLeft, hours.untilFull));
    } else if (status == "Discharging") {
        put(properties, "Amperage", scaled(milliamps, -1));
        put(properties, "TimeRemaining", minutesLeft(estimatedSecondsLeft, hours.untilEmpty));
    } else if (milliamps == 0) {
        put(properties, "Amperage", 0);
    }
}

PropertyDictionary describe(const Supply& battery) {
    const auto status = battery.text("status");
    const Store store = storeOf(battery);
    const Quantity estimate = status == "Charging" ? firstPositive(battery, {"time_to_full_avg", "time_to_full_now"})
                              : status == "Discharging"
                                  ? firstPositive(battery, {"time_to_empty_avg", "time_to_empty_now"})
                                  : std::nullopt;
    const Quantity millivolts = scaled(battery.number("voltage_now"), 1e-3);
    // The kernel's own current, or the power at the present voltage.
    const Quantity milliamps = store.isCharge ? scaled(store.flow, 1e-3) : divided(store.power, millivolts);
    PropertyDictionary properties{{"BatteryInstalled", true}};
    putStore(properties, store, unitsPerMilliampHour(store, battery), millivolts, milliamps, status, estimate);
    put(properties, "CycleCount", firstPositive(battery, {"cycle_count"}));
    put(properties, "Temperature", scaled(battery.number("temp"), 10));
    put(properties, "PermanentFailureStatus", battery.text("health") == "Dead" ? 1 : 0);
    return properties;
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
    // One that charges makes the whole charge.
    const std::optional<std::string> status = isIn("Charging")      ? "Charging"
                                              : isIn("Discharging") ? std::optional<std::string>("Discharging")
                                                                    : std::nullopt;

    const Supply& first = *batteries.front();
    PropertyDictionary properties;
    // The gauges' own estimates are each for one battery, and the kernel adds none up.
    // At the voltage of the first, which is the one given, so that the two make the power of all.
    const Quantity millivolts = scaled(first.number("voltage_now"), 1e-3);
    putStore(properties, total, unitsPerMilliampHour(total, first), millivolts, divided(total.power, millivolts),
             status, std::nullopt);
    Quantity temperature;
    for (const Supply* battery : batteries)
        if (const Quantity tenths = battery->number("temp"); tenths && !(temperature >= tenths))
            temperature = tenths;
    put(properties, "Temperature", scaled(temperature, 10));
    const bool hasFailed =
        std::ranges::any_of(batteries, [](const Supply* battery) { return battery->text("health") == "Dead"; });
    put(properties, "PermanentFailureStatus", hasFailed ? 1 : 0);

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
    : clock_(clock), supplies_(root, clock,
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

    // A battery that turns to draining or from it has seen the power source change. What an adapter answered may have
    // been read before that unless it was asked for after the battery's answer came, and then tells the source
    // before: neither side's older answer is taken beside the other's newer one.
    std::map<std::string, bool, std::less<>> wasDraining;
    for (const Supply* battery : answered) {
        const bool isDraining = battery->text("status") == "Discharging";
        if (const auto known = wasDraining_.find(battery->name());
            known != wasDraining_.end() && known->second != isDraining && battery->time() > batteryTurn_.time)
            batteryTurn_ = {.time = battery->time(), .seenAt = battery->seenAt()};
        wasDraining.emplace(battery->name(), isDraining);
    }
    for (const std::string& name : silentBatteries)
        if (const auto known = wasDraining_.find(name); known != wasDraining_.end())
            wasDraining.insert(*known);
    wasDraining_ = std::move(wasDraining);

    const Supply* const adapter = supplies_.onlineAdapter(batteryTurn_.seenAt);
    const bool isExternalConnected = adapter || supplies_.isOnBattery(batteryTurn_.seenAt) == false;
    if (wasExternalConnected_ && *wasExternalConnected_ != isExternalConnected) {
        // The change is as recent as the answer that showed it, the adapters' or else the battery's that turned.
        Instant shownAt = batteryTurn_.time;
        for (const Supply* other : supplies_.adapters())
            if (other->time() >= batteryTurn_.seenAt)
                shownAt = std::max(shownAt, other->time());
        sourceChangeTime_ = std::max(sourceChangeTime_, shownAt);
    }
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
        // When the batteries were read for what they tell, as the time of day that it was then.
        const Instant readAt = std::ranges::min(batteries, {}, &Supply::time)->time();
        properties["UpdateTime"] = unixSeconds(clock_.now() - (clock_.uptime() - readAt));
    }
    properties["BatteryInstalled"] = true;
    properties["ExternalConnected"] = isExternalConnected;
    if (adapter) {
        PropertyDictionary details;
        put(details, "Watts", scaled(adapter->number("input_power_limit"), 1e-6));
        properties["AdapterDetails"] = std::move(details);
    }
    return properties;
}

} // namespace kelvra
