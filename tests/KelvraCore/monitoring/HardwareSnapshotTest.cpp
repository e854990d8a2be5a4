/*
 * Checks what a HardwareSnapshot and a FanStatus work out from values made by hand, without a
 * monitor. Most of the snapshot tests share one constant sample and refer to its readings by
 * index, so its order is part of what they expect.
 */
#include "tests/harness/snapshots/Snapshots.h"

#include <gmock/gmock.h>

namespace kelvra {
namespace {

using enum SensorCategory;
using testing::ElementsAre;

// Cores 10 and 2 tie at 70, with Core 10 first, and the hottest reading but one is unidentified.
// Changing the order changes the indices and the winner of the tie.
const HardwareSnapshot sample =
    makeSnapshot({makeUnidentifiedReading(125), makeReading(power, 120), makeReading(cpu, 40, "Core 9"),
                  makeReading(cpu, 70, "Core 10"), makeReading(cpu, 70, "Core 2"), makeReading(battery, 30)});

TEST(HardwareSnapshot, OnlyIdentifiedSensorsCountAndTheFirstOfEqualsWins) {
    EXPECT_EQ(sample.hottest()->celsius, 120);
    EXPECT_EQ(sample.hottest({cpu, battery, other})->sensor.name, "Core 10");
    EXPECT_FALSE(sample.hottest({}));
    EXPECT_FALSE(HardwareSnapshot().hottest());
    EXPECT_EQ(sample.reading("smc.Tx9Z")->celsius, 125);
    EXPECT_FALSE(sample.reading("smc.tx9z"));
}

TEST(HardwareSnapshot, OnlySafetyRelevantPartsRaiseTheWorstLevel) {
    // The power sensor at 120 does not count; the level comes from the cores at 70.
    EXPECT_EQ(sample.worstLevel(), TemperatureLevel::warm);
    EXPECT_EQ(makeSnapshot({makeReading(battery, 55), makeReading(cpu, 90)}).worstLevel(), TemperatureLevel::critical);
}

TEST(HardwareSnapshot, SummarisesEachCategoryInOrder) {
    const auto& readings = sample.readings;
    // For the CPU, (40 + 70 + 70) / 3 = 60, and readings[3] is the first of the two at 70.
    EXPECT_THAT(sample.summaries(UnidentifiedSensors::excluded),
                ElementsAre(CategorySummary{cpu, readings[3], 60, 3}, CategorySummary{battery, readings[5], 30, 1},
                            CategorySummary{power, readings[1], 120, 1}));
    EXPECT_EQ(sample.summaries(UnidentifiedSensors::included).back(), (CategorySummary{other, readings[0], 125, 1}));
}

TEST(HardwareSnapshot, ALateSensorStaysInItsCategorysCountButNotInItsAverage) {
    HardwareSnapshot snapshot = makeSnapshot({makeReading(cpu, 40, "Core 1"), makeReading(cpu, 60, "Core 2")});
    // Core 3 raises the count to 3, while the average stays (40 + 60) / 2 = 50. A category with
    // late sensors alone gets no summary.
    snapshot.sensorsWithoutValue = {makeReading(cpu, 0, "Core 3").sensor, makeReading(gpu, 0).sensor,
                                    makeUnidentifiedReading(0).sensor};
    const auto& readings = snapshot.readings;
    EXPECT_THAT(snapshot.summaries(UnidentifiedSensors::excluded),
                ElementsAre(CategorySummary{cpu, readings[1], 50, 3}));
    EXPECT_THAT(snapshot.summaries(UnidentifiedSensors::included),
                ElementsAre(CategorySummary{cpu, readings[1], 50, 3}));
}

TEST(HardwareSnapshot, ReadingsAreShownByCategoryThenByTheNumberInTheirName) {
    const auto& given = sample.readings;
    auto sorted = given;
    std::ranges::sort(sorted, SensorReading::displayOrder);
    // Numbers compare as numbers: Core 2, Core 9, Core 10.
    EXPECT_THAT(sorted, ElementsAre(given[4], given[2], given[3], given[5], given[1], given[0]));
}

TEST(FanStatus, SpeedsAndLoadStayWithinTheFansRange) {
    // Halfway between 1200 and 6000 is 3600.
    for (const auto& [speed, rpm] : {std::pair{-0.2, 1200}, {0.5, 3600}, {1.5, 6000}})
        EXPECT_EQ(makeFan().rpmForSpeed(speed), rpm);
    // Load is a share of the highest speed, not of the range: 1500 / 6000 = 0.25. Without a
    // highest speed it is 0.
    EXPECT_EQ(makeFan(0, 1500).load(), 0.25);
    EXPECT_EQ(makeFan(0, 7000).load(), 1);
    EXPECT_EQ(FanStatus{.currentRPM = 100}.load(), 0);
}

} // namespace
} // namespace kelvra
