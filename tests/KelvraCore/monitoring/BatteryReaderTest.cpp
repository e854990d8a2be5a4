#include "KelvraCore/monitoring/BatteryReader.h"

#include <gtest/gtest.h>

namespace kelvra {
namespace {

BatteryInfo parsed(PropertyDictionary properties) {
    properties.emplace("DesignCapacity", 5000);
    return BatteryReader::parse(properties).value();
}

TEST(BatteryReader, NeedsAnInstalledBatteryWithADesignCapacity) {
    EXPECT_FALSE(BatteryReader::parse({{"BatteryInstalled", false}, {"DesignCapacity", 4382}}));
    EXPECT_FALSE(BatteryReader::parse({{"DesignCapacity", 0}}));
    EXPECT_EQ(parsed({}), (BatteryInfo{.ratedCycles = 1000, .designCapacity = 5000, .fullChargeCapacity = 5000}));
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
    EXPECT_EQ(battery, (BatteryInfo{.cycleCount = 42,
                                    .designCapacity = 5000,
                                    .fullChargeCapacity = 5000,
                                    .celsius = 30.5,
                                    .voltage = 12.85,
                                    .amperage = -1.5,
                                    .adapterWatts = 96}));
    EXPECT_DOUBLE_EQ(*battery.power(), -19.275);
    EXPECT_EQ(parsed({{"Voltage", 0}, {"AdapterDetails", PropertyDictionary{{"Watts", 0}}}}), parsed({}));
}

TEST(BatteryReader, PrefersRawCapacitiesAndJudgesTheirHealth) {
    using enum BatteryInfo::Condition;
    const std::tuple<PropertyDictionary, int, double, BatteryInfo::Condition> cases[] = {
        {{{"AppleRawMaxCapacity", 4000},
          {"AppleRawCurrentCapacity", 2000},
          {"MaxCapacity", 100},
          {"CurrentCapacity", 80}},
         4000,
         0.5,
         normal},
        {{{"AppleRawMaxCapacity", 0}, {"MaxCapacity", 100}, {"CurrentCapacity", 37}}, 0, 0.37, serviceRecommended},
        {{{"NominalChargeCapacity", 3990}, {"FullChargeCapacity", 4900}}, 3990, 0, serviceRecommended},
        {{{"FullChargeCapacity", 4900}, {"MaxCapacity", 100}, {"CurrentCapacity", 120}}, 4900, 1, normal},
        {{{"PermanentFailureStatus", 4}}, 5000, 0, serviceRecommended}};
    for (const auto& [properties, capacity, charge, condition] : cases) {
        const BatteryInfo battery = parsed(properties);
        EXPECT_EQ(battery.fullChargeCapacity, capacity);
        EXPECT_EQ(battery.charge, charge) << capacity;
        EXPECT_EQ(battery.condition(), condition) << capacity;
    }
}

TEST(BatteryReader, TheTimeRemainingDependsOnWhichWayTheChargeGoes) {
    const std::pair<PropertyDictionary, std::optional<std::int64_t>> cases[] = {
        {{{"IsCharging", true}, {"ExternalConnected", true}, {"AvgTimeToFull", 40}, {"TimeRemaining", 9}}, 40},
        {{{"IsCharging", true}, {"AvgTimeToFull", 65535}}, {}},
        {{{"ExternalConnected", true}, {"TimeRemaining", 9}}, {}},
        {{{"TimeRemaining", 0}, {"AvgTimeToEmpty", 300}}, {}},
        {{{"AvgTimeToEmpty", 300}}, 300}};
    for (const auto& [properties, minutes] : cases)
        EXPECT_EQ(parsed(properties).minutesRemaining, minutes);
}

} // namespace
} // namespace kelvra
