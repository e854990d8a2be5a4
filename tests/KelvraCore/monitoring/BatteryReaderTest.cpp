/*
 * Parses property dictionaries, as a battery driver would give them, into battery information
 * without any hardware. Most cases turn on which of several keys wins, and on a missing or useless
 * value staying unknown instead of becoming zero. Ratios such as charge, health and power are then
 * derived from the parsed values. A battery made of several parts goes through the same rules for
 * each part.
 */
#include "KelvraCore/monitoring/BatteryReader.h"

#include <gtest/gtest.h>

namespace kelvra {
namespace {

// Adds the design capacity without which parse gives no battery; value() throws if it still gives
// none. With 5000 as the base, health is easy to work out: 4000 is 80%.
BatteryInfo parsed(PropertyDictionary properties) {
    properties.emplace("DesignCapacity", 5000);
    return BatteryReader::parse(properties).value();
}

TEST(BatteryReader, NeedsAnInstalledBatteryWithADesignCapacityUnlessItIsNotResponding) {
    // A battery that does not respond is reported even without a design capacity, together with
    // what is known of the adapter. One that is not installed is no battery, even if it is also
    // marked as not responding.
    const std::pair<PropertyDictionary, std::optional<BatteryInfo>> cases[] = {
        {{{"BatteryInstalled", false}, {"DesignCapacity", 4382}}, std::nullopt},
        {{{"DesignCapacity", 0}}, std::nullopt},
        {{}, std::nullopt},
        {{{"DesignCapacity", 5000}, {"NotResponding", false}}, BatteryInfo{.designCapacity = 5000}},
        {{{"NotResponding", true}, {"ExternalConnected", true}, {"AdapterDetails", PropertyDictionary{{"Watts", 96}}}},
         BatteryInfo{.isResponding = false, .isPluggedIn = true, .adapterWatts = 96}},
        {{{"NotResponding", true}, {"BatteryInstalled", false}}, std::nullopt},
    };
    for (const auto& [properties, battery] : cases)
        EXPECT_EQ(BatteryReader::parse(properties), battery);
}

TEST(BatteryReader, ConvertsUnitsAndLooksIntoTheNestedDataForNumbersOnly) {
    const BatteryInfo battery =
        parsed({{"Temperature", 3050.0},
                {"Voltage", std::uint64_t{12850}},
                {"InstantAmperage", static_cast<std::uint64_t>(-1500)},
                {"Amperage", 7},
                {"CycleCount", 1.5},
                {"DesignCycleCount9C", ~std::uint64_t{0}},
                {"AdapterDetails", PropertyDictionary{{"Watts", 96}}},
                {"BatteryData", PropertyDictionary{{"CycleCount", 42}, {"Voltage", 1}, {"IsCharging", true}}}});
    // The fractional cycle count at the top is unusable, so the nested 42 is taken. The nested
    // voltage loses to the one at the top, a nested flag is ignored, and a design cycle count that
    // does not fit a signed integer stays unknown.
    EXPECT_EQ(battery, (BatteryInfo{.cycleCount = 42,
                                    .designCapacity = 5000,
                                    .celsius = 30.5,
                                    .voltage = 12.85,
                                    .amperage = -1.5,
                                    .adapterWatts = 96}));
    // 12.85 V * -1.5 A = -19.275 W; the sign is negative while the battery discharges.
    EXPECT_DOUBLE_EQ(*battery.power(), -19.275);
    // Zero volts and zero watts count as not given, so the result equals that of an empty
    // dictionary.
    EXPECT_EQ(parsed({{"Voltage", 0}, {"AdapterDetails", PropertyDictionary{{"Watts", 0}}}}), parsed({}));
}

TEST(BatteryReader, PrefersRawCapacitiesAndLeavesUnknownWhatIsNotGiven) {
    using enum BatteryInfo::Condition;
    const std::tuple<PropertyDictionary, std::optional<std::int64_t>, std::optional<double>,
                     std::optional<BatteryInfo::Condition>>
        cases[] = {
            {{{"AppleRawMaxCapacity", 4000},
              {"AppleRawCurrentCapacity", 2000},
              {"MaxCapacity", 100},
              {"CurrentCapacity", 80}},
             4000,
             0.5,
             normal},
            {{{"AppleRawMaxCapacity", 0}, {"MaxCapacity", 100}, {"CurrentCapacity", 37}}, 0, 0.37, serviceRecommended},
            {{{"NominalChargeCapacity", 3990}, {"FullChargeCapacity", 4900}}, 3990, {}, serviceRecommended},
            {{{"FullChargeCapacity", 4900}, {"MaxCapacity", 100}, {"CurrentCapacity", 120}}, 4900, 1, normal},
            // As a kernel that cannot tell the charge gives it: the full capacity, but nothing to divide.
            {{{"AppleRawMaxCapacity", 4000}, {"CurrentCapacity", 37}}, 4000, {}, normal},
            {{{"PermanentFailureStatus", 4}}, {}, {}, serviceRecommended},
            {{}, {}, {}, {}}};
    for (const auto& [properties, capacity, charge, condition] : cases) {
        const BatteryInfo battery = parsed(properties);
        EXPECT_EQ(battery.fullChargeCapacity, capacity);
        // The capacity in the message tells which case failed, with -1 for none.
        EXPECT_EQ(battery.charge, charge) << capacity.value_or(-1);
        EXPECT_EQ(battery.condition(), condition) << capacity.value_or(-1);
    }
}

TEST(BatteryReader, TheTimeRemainingDependsOnWhichWayTheChargeGoes) {
    // While charging, the time to full wins over the general one, and 65535 gives no time. A
    // battery that is plugged in but not charging has no time at all. On battery, a remaining time
    // of 0 means unknown and does not fall back to the average of 300, which serves only if the
    // first key is missing.
    const std::pair<PropertyDictionary, std::optional<std::int64_t>> cases[] = {
        {{{"IsCharging", true}, {"ExternalConnected", true}, {"AvgTimeToFull", 40}, {"TimeRemaining", 9}}, 40},
        {{{"IsCharging", true}, {"AvgTimeToFull", 65535}}, {}},
        {{{"ExternalConnected", true}, {"TimeRemaining", 9}}, {}},
        {{{"TimeRemaining", 0}, {"AvgTimeToEmpty", 300}}, {}},
        {{{"AvgTimeToEmpty", 300}}, 300}};
    for (const auto& [properties, minutes] : cases)
        EXPECT_EQ(parsed(properties).minutesRemaining, minutes);
}

TEST(BatteryReader, ListsEachPartAndWhetherItResponds) {
    const PropertyDictionary answered{
        {"DesignCapacity", 5000}, {"AppleRawMaxCapacity", 4000}, {"AppleRawCurrentCapacity", 1000}, {"CycleCount", 3}};
    const std::optional battery = BatteryReader::parse(
        {{"NotResponding", true},
         {"ExternalConnected", false},
         {"Batteries", PropertyDictionary{{"BAT0", answered},
                                          {"BAT1", PropertyDictionary{{"NotResponding", true}}},
                                          {"BAT2", PropertyDictionary{{"DesignCapacity", 5000}}},
                                          {"BAT3", PropertyDictionary{{"BatteryInstalled", false}}}}}});
    ASSERT_TRUE(battery);
    EXPECT_FALSE(battery->isResponding);
    // The charge of a part is not passed off as that of the whole battery, which stays unknown
    // although BAT0 has one.
    EXPECT_EQ(battery->charge, std::nullopt);
    EXPECT_EQ(battery->health(), std::nullopt);
    // BAT0 has 1000 / 4000 = 0.25 charge and 4000 / 5000 = 0.8 health. BAT2 responds but gives
    // nothing to divide, and BAT3 is left out because it is not installed.
    EXPECT_EQ(battery->parts,
              (std::vector<BatteryPart>{{.name = "BAT0", .charge = 0.25, .health = 0.8, .cycleCount = 3},
                                        {.name = "BAT1", .isResponding = false},
                                        {.name = "BAT2"}}));
}

} // namespace
} // namespace kelvra
