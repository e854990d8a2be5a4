/*
 * Builds a BatteryInfo from the properties that the registry publishes for the battery. read
 * fetches them and parse interprets them: it first settles whether there is a battery and whether
 * it answers, then picks the numbers through BatteryProperties, which knows where they may be
 * nested. partsOf hands the dictionaries under "Batteries" back to parse, so parts follow the same
 * rules as the whole and the two functions call each other.
 */
#include "KelvraCore/monitoring/BatteryReader.h"

#include "support/Numbers.h"

#include <cmath>
#include <utility>

namespace kelvra {

namespace {

using Integer = std::optional<std::int64_t>;

/// Only a number that a signed integer holds exactly.
Integer exactInteger(const PropertyDictionary& dictionary, std::string_view key) {
    if (const auto* value = findProperty<std::int64_t>(dictionary, key))
        return *value;
    if (const auto* value = findProperty<std::uint64_t>(dictionary, key); value && std::in_range<std::int64_t>(*value))
        return static_cast<std::int64_t>(*value);
    // NaN fails the first comparison and infinity the range. The upper bound is strict because
    // 2^63 itself does not fit, while -2^63 does.
    if (const auto* value = findProperty<double>(dictionary, key))
        if (*value == std::trunc(*value) && *value >= -0x1p63 && *value < 0x1p63)
            return roundedToInteger(*value);
    return std::nullopt;
}

/// Any number. The registry publishes a negative current as a huge unsigned one.
Integer wrappedInteger(const PropertyDictionary& dictionary, std::string_view key) {
    // The cast restores the sign: 18446744073709550116 is 2^64 - 1500 and becomes -1500, which
    // parse turns into -1.5 A.
    if (const auto* value = findProperty<std::uint64_t>(dictionary, key))
        return static_cast<std::int64_t>(*value);
    if (const auto* value = findProperty<double>(dictionary, key))
        return roundedToInteger(std::trunc(*value));
    return exactInteger(dictionary, key);
}

Integer positive(Integer value) {
    // An empty optional compares less than any number, so it fails this test as zero does.
    return value > 0 ? value : std::nullopt;
}

std::optional<double> quotient(Integer dividend, Integer divisor) {
    // Only the divisor has to be positive; a negative current is a valid dividend.
    if (!dividend || !positive(divisor))
        return std::nullopt;
    return static_cast<double>(*dividend) / static_cast<double>(*divisor);
}

/// The battery's properties. Its numbers go by several names, and some Macs nest them in "BatteryData".
class BatteryProperties final {
public:
    // Keeps a reference and a pointer into the dictionary, which therefore has to outlive this
    // object. nested_ is null where there is no "BatteryData".
    explicit BatteryProperties(const PropertyDictionary& properties)
        : properties_(properties), nested_(findProperty<PropertyDictionary>(properties, "BatteryData")) {}

    /// Under the first of the names that has one.
    [[nodiscard]] Integer integer(std::initializer_list<std::string_view> keys,
                                  decltype(exactInteger)* lookUp = exactInteger) const {
        // The order of the names outranks the place: the first name found in nested_ wins over the
        // second at the top level.
        for (const std::string_view key : keys)
            for (const PropertyDictionary* dictionary : {&properties_, nested_})
                if (const Integer value = dictionary ? lookUp(*dictionary, key) : std::nullopt)
                    return value;
        return std::nullopt;
    }

    [[nodiscard]] std::optional<bool> boolean(std::string_view key) const {
        // Empty for a missing key, so that parse can tell it from a plain false.
        const bool* const value = findProperty<bool>(properties_, key);
        return value ? std::optional(*value) : std::nullopt;
    }

    /// Empty where neither pair is given: a kernel that cannot tell the charge leaves it out.
    [[nodiscard]] std::optional<double> charge() const {
        // Each pair is taken whole, so a raw number is never divided by one from the other pair.
        // Raw values of 3000 and 4000 give 0.75, and 4100 of 4000 is cut to 1.
        auto fraction = quotient(integer({"AppleRawCurrentCapacity"}), integer({"AppleRawMaxCapacity"}));
        if (!fraction)
            fraction = quotient(integer({"CurrentCapacity"}), integer({"MaxCapacity"}));
        return fraction ? std::optional(clamped(*fraction, {0.0, 1.0})) : std::nullopt;
    }

    [[nodiscard]] Integer adapterWatts() const {
        const auto* const adapter = findProperty<PropertyDictionary>(properties_, "AdapterDetails");
        return adapter ? positive(exactInteger(*adapter, "Watts")) : std::nullopt;
    }

    [[nodiscard]] Integer minutesRemaining(const BatteryInfo& battery) const {
        constexpr std::int64_t stillEstimating = 65535;
        // Plugged in without charging, the battery is headed neither for full nor for empty.
        if (battery.isPluggedIn && !battery.isCharging)
            return std::nullopt;
        const Integer minutes =
            battery.isCharging ? integer({"AvgTimeToFull"}) : integer({"TimeRemaining", "AvgTimeToEmpty"});
        // An empty value passes this comparison, and positive then leaves it empty. 90 is kept,
        // while 0 and 65535 give nothing.
        return minutes < stillEstimating ? positive(minutes) : std::nullopt;
    }

private:
    const PropertyDictionary& properties_;
    const PropertyDictionary* nested_;
};

/// Those of the "Batteries" that are installed, by name.
std::vector<BatteryPart> partsOf(const PropertyDictionary& properties) {
    std::vector<BatteryPart> parts;
    // A part that parse rejects, such as one not installed, is left out.
    if (const auto* descriptions = findProperty<PropertyDictionary>(properties, "Batteries"))
        for (const auto& [name, property] : *descriptions)
            if (const auto* description = std::get_if<PropertyDictionary>(&property))
                if (const auto part = BatteryReader::parse(*description))
                    parts.push_back({.name = name,
                                     .isResponding = part->isResponding,
                                     .charge = part->charge,
                                     .health = part->health(),
                                     .cycleCount = part->cycleCount,
                                     .power = part->power()});
    return parts;
}

} // namespace

std::optional<BatteryInfo> BatteryReader::read(DeviceRegistry& registry) {
    const auto properties = registry.properties(batteryServiceClass);
    return properties ? parse(*properties) : std::nullopt;
}

std::optional<BatteryInfo> BatteryReader::parse(const PropertyDictionary& properties) {
    const BatteryProperties values(properties);
    if (!values.boolean("BatteryInstalled").value_or(true))
        return std::nullopt;
    // Has to come before the test of the design capacity, which could turn away a silent battery
    // that gives none.
    if (values.boolean(batteryNotRespondingKey).value_or(false)) {
        BatteryInfo battery{.isResponding = false,
                            .isPluggedIn = values.boolean("ExternalConnected").value_or(false),
                            .adapterWatts = values.adapterWatts()};
        battery.parts = partsOf(properties);
        return battery;
    }
    // A registry that does not say whether a battery is installed has one where it gives a design capacity.
    const Integer designCapacity = positive(values.integer({"DesignCapacity"}));
    if (!designCapacity && !values.boolean("BatteryInstalled").has_value())
        return std::nullopt;

    // Registry numbers are scaled down here: a Temperature of 3025 gives 30.25, a Voltage of 12600
    // gives 12.6. A voltage of zero counts as unknown, a current of zero does not.
    BatteryInfo battery{
        .cycleCount = values.integer({"CycleCount"}),
        .ratedCycles = values.integer({"DesignCycleCount9C"}).value_or(BatteryInfo::defaultRatedCycles),
        .designCapacity = designCapacity,
        .fullChargeCapacity =
            values.integer({"AppleRawMaxCapacity", "NominalChargeCapacity", "FullChargeCapacity", "MaxCapacity"}),
        .charge = values.charge(),
        .isCharging = values.boolean("IsCharging").value_or(false),
        .isPluggedIn = values.boolean("ExternalConnected").value_or(false),
        .celsius = quotient(values.integer({"Temperature"}), 100),
        .hasPermanentFailure = values.integer({"PermanentFailureStatus"}).value_or(0) != 0,
        .voltage = quotient(positive(values.integer({"Voltage"})), 1000),
        .amperage = quotient(values.integer({"InstantAmperage", "Amperage"}, wrappedInteger), 1000),
        .adapterWatts = values.adapterWatts(),
    };
    // Needs isCharging and isPluggedIn, so it waits until those are filled in.
    battery.minutesRemaining = values.minutesRemaining(battery);
    battery.parts = partsOf(properties);
    return battery;
}

} // namespace kelvra
