/*
 * Checks how the zones and trip points of a fake sysfs tree become one thermal state, and that a
 * sensor that never answers does not hold up the others. Temperatures are in thousandths of a
 * degree. The manual clock is never moved, so each new state comes from reading the files again,
 * and real delays are measured with the steady clock.
 */
#include "platform/linux/ThermalZones.h"

#include "tests/harness/ManualClock.h"
#include "tests/platform/linux/FakeSystem.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kelvra {
namespace {

TEST(ThermalZones, JudgesByTheWorstTripPointThatIsInUse) {
    const FakeSystem system;
    system.set("sys/class/thermal/thermal_zone0", {{"trip_point_0_type", "critical"},
                                                   {"trip_point_0_temp", "105000"},
                                                   {"trip_point_1_type", "passive"},
                                                   {"trip_point_1_temp", "90000"},
                                                   {"trip_point_2_type", "active"},
                                                   {"trip_point_2_temp", "50000"}});
    // This zone and the next are at 60 degrees, above their trip points, yet neither may count: a
    // trip point of 0 is not in use, and the other zone is disabled.
    system.set("sys/class/thermal/thermal_zone1",
               {{"temp", "60000"}, {"trip_point_0_type", "passive"}, {"trip_point_0_temp", "0"}});
    system.set("sys/class/thermal/thermal_zone2",
               {{"mode", "disabled"}, {"temp", "60000"}, {"trip_point_0_type", "hot"}, {"trip_point_0_temp", "20000"}});
    const ManualClock clock;
    const ThermalZones zones(system.root(), clock);

    // Fair begins 5 degrees below the passive point: 90000 - 5000 = 85000. The active point at
    // 50000 is passed in all the numbered steps and changes nothing. An empty temperature judges
    // nothing, even right after critical.
    const std::pair<const char*, std::string_view> steps[] = {{"84999", "nominal"},   {"85000", "fair"},
                                                              {"90000", "serious"},   {"104999", "serious"},
                                                              {"105000", "critical"}, {"", "nominal"}};
    for (const auto& [millidegrees, state] : steps) {
        system.set("sys/class/thermal/thermal_zone0", {{"temp", millidegrees}});
        EXPECT_EQ(rawValue(zones.state()), state) << millidegrees;
    }
}

TEST(ThermalZones, AZoneWhoseTemperatureNeverComesCostsOnlyItsOwnJudgement) {
    const FakeSystem system;
    // An ACPI zone reads its temperature from the embedded controller; a processor's comes from its own sensor.
    system.set(
        "sys/class/thermal/thermal_zone0",
        {{"type", "acpitz"}, {"mode", "enabled"}, {"trip_point_0_type", "critical"}, {"trip_point_0_temp", "110000"}});
    system.set("sys/class/thermal/thermal_zone1", {{"type", "x86_pkg_temp"},
                                                   {"temp", "96000"},
                                                   {"trip_point_0_type", "passive"},
                                                   {"trip_point_0_temp", "95000"}});
    const Path stuck = system.root() / "sys/class/thermal/thermal_zone0/temp";
    // Opening a pipe for reading blocks while nobody writes to it, which gives a temperature that
    // never comes.
    ASSERT_EQ(::mkfifo(stuck.c_str(), 0600), 0);
    const ManualClock clock;
    const ThermalZones zones(system.root(), clock);

    // The first call may spend some time on the stuck zone; the second must not wait as long
    // again. Both still report the other zone, where 96000 is above the passive 95000.
    for (const auto patience : {1000ms, 200ms}) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(zones.state(), ThermalState::serious);
        EXPECT_LT(std::chrono::steady_clock::now() - start, patience);
    }
}

} // namespace
} // namespace kelvra
