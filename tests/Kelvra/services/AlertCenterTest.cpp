/*
 * Walks an AlertCenter through readings at chosen seconds and counts the notifications posted. A
 * CPU alert needs 30 seconds of lasting heat, and another has to wait for a cooldown of 900
 * seconds. The tests interrupt these two periods in different ways to show which of them survives.
 */
#include "Kelvra/services/AlertCenter.h"

#include "tests/harness/ManualClock.h"
#include "tests/harness/MemoryDefaults.h"
#include "tests/harness/app/FakeNotificationCenter.h"
#include "tests/harness/snapshots/Snapshots.h"

#include <gmock/gmock.h>

#include <cmath>

namespace kelvra {
namespace {

SensorReading reading(SensorCategory category, double celsius) {
    // The "%2" in the name must reach the title untouched, which chained QString::arg calls would
    // not ensure.
    return makeReading(category, celsius, "Part %2");
}

struct Alerts : testing::Test {
    struct Step {
        double second;
        std::optional<double> cpu;
        bool alerts = false;
    };

    Alerts() { preferences.setAlertsEnabled(true); }

    void evaluate(double second, std::vector<SensorReading> readings) {
        center.evaluate({.date = clock.now() + Seconds(second), .readings = std::move(readings)}, preferences);
    }

    void walk(std::initializer_list<Step> steps) {
        for (const auto& [second, cpu, alerts] : steps) {
            notifications.posted.clear();
            // A step without a CPU value sends a hot memory reading instead, so the snapshot isn't
            // empty but lacks the CPU.
            evaluate(second, {cpu ? reading(SensorCategory::cpu, *cpu) : reading(SensorCategory::memory, 120)});
            EXPECT_EQ(notifications.posted.size(), alerts ? 1U : 0U) << "at " << second;
        }
    }

    ManualClock clock;
    std::unique_ptr<WorkerQueue> queue = clock.makeQueue("main");
    MemoryDefaults defaults;
    Preferences preferences{defaults, clock};
    FakeNotificationCenter notifications{*queue};
    AlertCenter center{notifications, {.info = {{"CFBundleIdentifier", std::string("kelvra-app")}}}};
};

TEST_F(Alerts, ADipEndsTheStretchButNotTheCooldown) {
    // 94.9 and NAN both end the stretch, so it counts from 41 and alerts at 71. The dip to 60
    // doesn't shorten the cooldown, which ends at 71 + 900 = 971.
    walk({{0, 95}, {29, 94.9}, {30, 95}, {40, NAN}, {41, 95}, {70, 95}, {71, 95, true}});
    walk({{72, 60}, {73, 99}, {970, 99}, {971, 99, true}});
}

TEST_F(Alerts, AMissingReadingNeitherEndsNorStartsAStretch) {
    // The stretch starts at 30 and lasts through the gap at 45, so the alert comes at 60.
    walk({{0, {}}, {30, 96}, {45, {}}, {60, 96, true}});
}

TEST_F(Alerts, TurningThemOffEndsTheStretchButNotTheCooldown) {
    const auto turnOffAt = [&](double second) {
        preferences.setAlertsEnabled(false);
        walk({{second, 99}});
        preferences.setAlertsEnabled(true);
    };
    walk({{0, 99}});
    turnOffAt(30);
    // The stretch starts afresh at 31, but the cooldown from 61 runs on to 961 although the alerts
    // are turned off in between.
    walk({{31, 99}, {61, 99, true}});
    turnOffAt(62);
    walk({{63, 99}, {960, 99}, {961, 99, true}});
}

TEST_F(Alerts, SettingTheClockBackCostsOnePeriodAtMost) {
    // Going back to 50,000 restarts the stretch there, and going back to 0 restarts the cooldown
    // there, which then ends at 900.
    walk({{90'000, 99}, {50'000, 99}, {50'030, 99, true}, {0, 99}, {899, 99}, {900, 99, true}});
}

TEST_F(Alerts, BothKindsAreWordedInTheUsersUnit) {
    preferences.setUnit(TemperatureUnit::fahrenheit);
    for (const double second : {0, 30})
        evaluate(second, {reading(SensorCategory::battery, 45), reading(SensorCategory::gpu, 95)});
    const auto& posted = notifications.posted;
    ASSERT_EQ(posted.size(), 2U);
    // The hot part comes before the battery, though the battery's reading was passed first.
    EXPECT_EQ(posted[0].title, "Part %2 is at 203°");
    EXPECT_THAT(posted[0].body, testing::StartsWith("It's been running hot for a while."));
    EXPECT_EQ(posted[1].title, "Battery is warm (113°)");
    EXPECT_THAT(posted[1].body, testing::StartsWith("Heat ages batteries."));
    EXPECT_NE(posted[0].identifier, posted[1].identifier);
}

TEST_F(Alerts, ABundleWithoutAnIdentifierPostsNothing) {
    AlertCenter unbundled(notifications, {});
    for (const Seconds later : {0s, 30s})
        unbundled.evaluate({.date = clock.now() + later, .readings = {reading(SensorCategory::cpu, 99)}}, preferences);
    EXPECT_TRUE(notifications.posted.empty());
}

} // namespace
} // namespace kelvra
