/*
 * Feeds a history with snapshots at chosen times and reads the series back by key. Each recorded
 * value goes into the latest values, an averaged time bucket and a peak that outlives both. Times
 * are offsets from the fixed start of the manual clock, so bucket limits can be worked out by
 * hand.
 */
#include "KelvraCore/insights/HistoryStore.h"

#include "tests/harness/snapshots/Snapshots.h"

#include <gmock/gmock.h>

namespace kelvra {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr Date noon = ManualClock::defaultStart;

TEST(HistoryStore, KeepsASeriesForEachSensorCategoryFanAndThePower) {
    HistoryStore history(300, 10s, 360);
    auto snapshot = makeSnapshot({makeReading(SensorCategory::other, 40, "A"), makeUnidentifiedReading(55),
                                  makeReading(SensorCategory::other, 45, "B")},
                                 {makeFan(1, 2400)});
    history.record(snapshot);
    snapshot.systemPower = 12.5;
    history.record(snapshot);

    EXPECT_THAT(history.values("smc.A"), ElementsAre(40, 40));
    // A category keeps its hottest reading per snapshot, here the unidentified 55 over 40 and 45.
    EXPECT_THAT(history.values("category.other"), ElementsAre(55, 55));
    EXPECT_THAT(history.values("fan.1"), ElementsAre(2400, 2400));
    // The first snapshot had no system power, which adds no entry rather than a zero.
    EXPECT_THAT(history.values("power.system"), ElementsAre(12.5));
    EXPECT_THAT(history.values("category.cpu"), IsEmpty());
    EXPECT_THAT(history.timeline("category.cpu", distantPast), IsEmpty());
    EXPECT_EQ(history.peak("category.cpu"), std::nullopt);
}

TEST(HistoryStore, BucketsTheValuesAndForgetsTheOldestButNotThePeak) {
    HistoryStore history(3, 10s, 2);
    // Buckets begin at multiples of 10 s: 60 and 50 average to 55, 42 and 44 to 43. The 99 lies in
    // the bucket before noon, which is dropped because two finished buckets are kept besides the
    // open one.
    const std::pair<Seconds, double> ticks[] = {{-1s, 99}, {3s, 60}, {9.9s, 50}, {10s, 41}, {45s, 42}, {46s, 44}};
    for (const auto& [time, celsius] : ticks)
        history.record(snapshotWithCPU(celsius, noon + time));

    EXPECT_THAT(history.values("smc.cpu"), ElementsAre(41, 42, 44));
    EXPECT_EQ(history.peak("smc.cpu"), 99);
    const HistoryPoint open{noon + 40s, 43, 44};
    EXPECT_THAT(history.timeline("smc.cpu", distantPast),
                ElementsAre(HistoryPoint{noon, 55, 60}, HistoryPoint{noon + 10s, 41, 41}, open));
    EXPECT_THAT(history.timeline("smc.cpu", noon + 40s), ElementsAre(open));
    // A point counts by the start of its bucket, so 41 s leaves out the values of 45 s and 46 s.
    EXPECT_THAT(history.timeline("smc.cpu", noon + 41s), IsEmpty());
}

} // namespace
} // namespace kelvra
