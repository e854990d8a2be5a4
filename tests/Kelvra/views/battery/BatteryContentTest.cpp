/*
 * Checks what BatteryContent::of makes of a battery reading: either content with health, facts and
 * temperature, or an Unavailable that says why there is none. Small helpers unwrap the content and
 * flatten its facts into "label: value" lines, and tables of cases pair inputs with the expected
 * text. Missing values stay empty optionals throughout, so the cases can tell "not reported" from
 * zero.
 */
#include "Kelvra/views/battery/BatteryContent.h"

#include "tests/harness/snapshots/Snapshots.h"

#include <gmock/gmock.h>

namespace kelvra {

namespace {

BatteryContent contentOf(const BatteryInfo& battery, std::vector<SensorReading> readings = {}) {
    // std::get throws if the result is an Unavailable, so a battery that should have content fails
    // the test here.
    return std::get<BatteryContent>(BatteryContent::of({.readings = std::move(readings), .battery = battery}));
}

std::vector<std::string> lines(const BatteryContent& content) {
    std::vector<std::string> result;
    result.reserve(content.facts.size());
    for (const auto& [label, value] : content.facts)
        result.push_back((label + ": " + value).toStdString());
    return result;
}

TEST(BatteryContent, IsHealthyFromFourFifthsOfItsCapacityUnlessItHasFailedOrDoesNotTell) {
    // The limit includes 80%: 800 of 1000 is healthy, 790 is not. A permanent failure outweighs
    // both a good 95% and an unknown full charge. A design capacity of 0 is treated like a missing
    // one, so no ratio is formed from it, and when both values are missing the full charge is the
    // one explained.
    const struct {
        std::optional<std::int64_t> design;
        std::optional<std::int64_t> full;
        bool hasFailed, isHealthy;
        std::optional<double> capacity;
        // Only the beginning of the text, so most rows leave out how the sentence goes on.
        const char* explanation;
    } cases[] = {
        {1000, 1040, false, true, 1.04,
         "It holds 104% of its original charge. Apple considers anything above 80% normal."},
        {1000, 800, false, true, 0.8, "It holds 80% of"},
        {1000, 790, false, false, 0.79, "It holds noticeably less"},
        {1000, 950, true, false, 0.95, "It holds noticeably less"},
        {1000, {}, true, false, {}, "It holds noticeably less"},
        {1000, {}, false, false, {}, "The battery doesn't report how much charge it holds when full"},
        {0, 950, false, false, {}, "The battery doesn't report how much charge it held when new"},
        {{}, 950, false, false, {}, "The battery doesn't report how much charge it held when new"},
        {{}, {}, false, false, {}, "The battery doesn't report how much charge it holds when full"},
    };
    for (const auto& [design, full, hasFailed, isHealthy, capacity, explanation] : cases) {
        const auto health =
            contentOf({.designCapacity = design, .fullChargeCapacity = full, .hasPermanentFailure = hasFailed}).health;
        EXPECT_EQ(health.isHealthy, isHealthy) << full.value_or(-1);
        EXPECT_EQ(health.capacity, capacity) << full.value_or(-1);
        EXPECT_THAT(health.explanation.toStdString(), testing::StartsWith(explanation));
    }
}

TEST(BatteryContent, ListsOnlyTheFactsThatAreKnown) {
    // Power is voltage times amperage, and its line needs both: 10 V at -0.04 A is 0.4 W and is
    // left out, at -0.05 A it is 0.5 W and shown. The sign of the current picks "Draining" or
    // "Charging", even while the battery is flagged as charging. An adapter's watts count only
    // when it is plugged in.
    const struct {
        BatteryInfo battery;
        std::vector<std::string> lines;
    } cases[] = {
        {{.voltage = 10, .amperage = -0.04, .adapterWatts = 96}, {"Power source: Battery"}},
        {{.voltage = 10, .amperage = -0.05, .minutesRemaining = 90},
         {"Power source: Battery", "Draining at: 0.5 W", "Time left: 1 hour, 30 minutes"}},
        {{.isPluggedIn = true, .amperage = 2}, {"Power source: Power adapter"}},
        {{.isPluggedIn = true, .adapterWatts = 96}, {"Power source: 96 W adapter"}},
        {{.isCharging = true, .isPluggedIn = true, .voltage = 12, .amperage = -1},
         {"Power source: Power adapter · charging", "Draining at: 12 W"}},
        {{.isCharging = true,
          .isPluggedIn = true,
          .voltage = 12,
          .amperage = 2,
          .adapterWatts = 96,
          .minutesRemaining = 60},
         {"Power source: 96 W adapter · charging", "Charging at: 24 W", "Until full: 1 hour"}},
    };
    // Copied, since each row is completed below.
    for (auto [battery, expected] : cases) {
        // Gives every row the same two closing lines. The lists are compared whole, so an extra
        // fact or a different order fails.
        battery.cycleCount = 0;
        battery.designCapacity = 6000;
        expected.insert(expected.end(),
                        {"Cycle count: 0 of 1,000 rated", "Full charge: Not reported (new: 6,000 mAh)"});
        EXPECT_EQ(lines(contentOf(battery)), expected);
    }
}

TEST(BatteryContent, GivesTheFullChargeWithWhatIsKnownOfTheDesign) {
    // The design capacity appears only in parentheses after the full charge, and is dropped
    // without a trace when it is unknown.
    const struct {
        std::optional<std::int64_t> full;
        std::optional<std::int64_t> design;
        const char* line;
    } cases[] = {
        {5400, 6000, "Full charge: 5,400 mAh (new: 6,000 mAh)"},
        {5400, {}, "Full charge: 5,400 mAh"},
        {{}, 6000, "Full charge: Not reported (new: 6,000 mAh)"},
        {{}, {}, "Full charge: Not reported"},
    };
    for (const auto& [full, design, line] : cases)
        EXPECT_THAT(lines(contentOf({.designCapacity = design, .fullChargeCapacity = full})), testing::Contains(line));
}

TEST(BatteryContent, SaysSoWhenTheBatteryDoesNotCountItsCycles) {
    // Zero is a real count and differs from none at all, and a count above the rated 1,000 is
    // shown as it is.
    const std::pair<std::optional<std::int64_t>, std::string> cases[] = {{std::nullopt, "Cycle count: Not reported"},
                                                                         {0, "Cycle count: 0 of 1,000 rated"},
                                                                         {1204, "Cycle count: 1,204 of 1,000 rated"}};
    for (const auto& [cycles, line] : cases)
        EXPECT_THAT(lines(contentOf({.cycleCount = cycles})), testing::Contains(line));
}

TEST(BatteryContent, SaysWhyItHasNoFactsToShow) {
    using Unavailable = BatteryContent::Unavailable;
    const Unavailable noBattery{"battery.0percent", "No Battery", "This Mac runs on wall power."};
    const Unavailable silent{"hourglass", "Battery Not Responding",
                             "Kelvra keeps asking, and shows it here as soon as it answers."};
    const Unavailable partlySilent{
        "hourglass", "Battery Not Responding",
        "Not all of this Mac's batteries answer. Kelvra keeps asking, and shows their charge and "
        "health as soon as every one does."};
    // No battery at all differs from one that is silent, and adapter data does not make up for the
    // silence. With several parts, one that answers is enough for the partly silent text, while a
    // single silent part gives the plain one.
    const std::pair<std::optional<BatteryInfo>, Unavailable> cases[] = {
        {std::nullopt, noBattery},
        {BatteryInfo{.isResponding = false, .isPluggedIn = true, .adapterWatts = 96}, silent},
        {BatteryInfo{.isResponding = false, .parts = {{.name = "BAT0", .isResponding = false}}}, silent},
        {BatteryInfo{.isResponding = false,
                     .parts = {{.name = "BAT0", .charge = 0.74}, {.name = "BAT1", .isResponding = false}}},
         partlySilent},
    };
    for (const auto& [battery, unavailable] : cases)
        EXPECT_EQ(std::get<Unavailable>(BatteryContent::of({.battery = battery})), unavailable)
            << unavailable.explanation.toStdString();
}

TEST(BatteryContent, FallsBackOnTheHottestBatterySensor) {
    const std::vector readings{makeReading(SensorCategory::cpu, 70), makeReading(SensorCategory::battery, 33)};
    // The battery's own 30 degrees win over the sensor's 33.
    EXPECT_EQ(contentOf({.celsius = 30}, readings).celsius, 30);
    EXPECT_EQ(contentOf({}, readings).celsius, 33);
    // With only the CPU's reading left the temperature stays empty: 70 degrees is hotter, but not
    // from a battery sensor.
    EXPECT_EQ(contentOf({}, {readings[0]}).celsius, std::nullopt);
}

} // namespace

} // namespace kelvra
