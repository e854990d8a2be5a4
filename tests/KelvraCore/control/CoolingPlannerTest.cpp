/*
 * Feeds sequences of settings and sensor readings to a CoolingPlanner and compares its decisions:
 * leave the fans to the system, with a reason, or drive them at a share of their range. The
 * planner remembers hot parts, chips it has seen and its last speed, so each row depends on those
 * before it and rows can't be reordered freely. A fresh planner starts each sequence.
 */
#include "KelvraCore/control/CoolingPlanner.h"

#include "tests/harness/snapshots/Snapshots.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvra {
namespace {

using enum SensorCategory;
using Reason = SystemControl::Reason;

const CoolingDecision leftAlone = SystemControl{Reason::userChoice};
const CoolingDecision noData = SystemControl{Reason::noData};
const CoolingDecision blindEmergency = SystemControl{Reason::emergency};
// Decisions made without a curve carry a speed alone. Curve decisions also carry the temperature
// they followed, even while a critical part overrides the speed, as in ManualControl{1, 45}.
const CoolingDecision fullSpeed = ManualControl{1};
const CoolingDecision halfSpeed = ManualControl{0.5};

// The defaults leave the fans to the system with heat protection on. The fixed settings below rely
// on a default speed of 0.5.
const CoolingSettings automatic;
const CoolingSettings curve{.mode = CoolingMode::curve};
const CoolingSettings fixed{.mode = CoolingMode::fixed};
const CoolingSettings max{.mode = CoolingMode::max};

struct Tick {
    CoolingSettings settings;
    std::vector<SensorReading> readings;
    CoolingDecision decision;
};

/// One planner decides the ticks in turn, a minute apart so that no fall is slowed.
void expectDecisions(const std::vector<Tick>& ticks) {
    CoolingPlanner planner;
    int minute = 0;
    for (const auto& [settings, readings, decision] : ticks) {
        const HardwareSnapshot snapshot{.date = Date(60s * ++minute), .readings = readings};
        EXPECT_EQ(planner.decide(settings, snapshot), decision) << "tick " << minute;
    }
}

// Has the CPU category and the ID "smc.Txyz" but isn't identified, so it sets off no limit and
// counts as usable only when the user chose that very sensor.
SensorReading unidentified(double celsius) {
    SensorReading reading = makeReading(cpu, celsius, "Txyz");
    reading.sensor.isIdentified = false;
    return reading;
}

// Protection starts at 100° and ends below 95° on the chips; a battery at 60° doesn't start it in
// this mode. In the third row the GPU that was hot is silent, so a cool CPU alone can't end it.
// The fourth row sees the GPU cool, but the CPU at exactly 95° still holds it. Once it has ended
// at 94.9°, 99° doesn't start it again.
TEST(HeatProtection, HoldsFullSpeedUntilTheChipHasCooled) {
    expectDecisions({{automatic, {makeReading(cpu, 99.9), makeReading(battery, 60)}, leftAlone},
                     {automatic, {makeReading(cpu, 50), makeReading(gpu, 100)}, fullSpeed},
                     {automatic, {makeReading(cpu, 50)}, fullSpeed},
                     {automatic, {makeReading(cpu, 95), makeReading(gpu, 50)}, fullSpeed},
                     {automatic, {makeReading(battery, 30)}, blindEmergency},
                     {automatic, {makeReading(cpu, 95)}, fullSpeed},
                     {automatic, {makeReading(cpu, 94.9)}, leftAlone},
                     {automatic, {}, leftAlone},
                     {automatic, {makeReading(cpu, 99)}, leftAlone}});
}

// The last reading of 97° lies between 95° and 100°, where protection that was still active would
// hold full speed. Being left alone shows that the interlude ended it.
TEST(HeatProtection, EndsWhenSwitchedOffOrWhenTheModeChanges) {
    for (const Tick& interlude : {Tick{{.automaticHeatProtection = false}, {makeReading(cpu, 110)}, leftAlone},
                                  Tick{max, {makeReading(cpu, 110)}, fullSpeed}})
        expectDecisions({{automatic, {makeReading(cpu, 110)}, fullSpeed},
                         interlude,
                         {automatic, {makeReading(cpu, 97)}, leftAlone}});
}

// Each part is released more than 5° below its limit: a battery is critical at 55°, still counts
// at 50° and is released at 49.9°. The second reading of 20° shows that the hottest sensor of a
// part decides.
TEST(CoolingPlanner, OverridesAFixedSpeedWhileAPartIsCritical) {
    const std::pair<SensorCategory, double> limits[] = {
        {cpu, 100}, {gpu, 100}, {memory, 85}, {storage, 75}, {battery, 55}};
    for (const auto& [part, critical] : limits) {
        SCOPED_TRACE(rawValue(part));
        expectDecisions({{fixed, {makeReading(part, critical - 0.1)}, halfSpeed},
                         {fixed, {makeReading(part, critical), makeReading(part, 20)}, fullSpeed},
                         {fixed, {makeReading(part, critical - 5)}, fullSpeed},
                         {fixed, {makeReading(part, critical - 5.1)}, halfSpeed}});
    }
    // Power sensors and unidentified ones have no limit, so even 125° changes nothing.
    expectDecisions({{fixed, {makeReading(cpu, 50), makeReading(power, 125), unidentified(125)}, halfSpeed}});
}

// The battery turns critical in automatic mode, which doesn't act on it, but the planner keeps it
// in mind. Curve mode then runs at full speed although the CPU's 45° asks for 0. A reading of NaN
// counts as silence, and the battery's own 49° ends the emergency.
TEST(CoolingPlanner, RemembersAHotPartThatFellSilentInAnyMode) {
    expectDecisions({{automatic, {makeReading(battery, 55)}, leftAlone},
                     {curve, {makeReading(cpu, 45)}, ManualControl{1, 45}},
                     {curve, {}, blindEmergency},
                     {fixed, {makeReading(battery, NAN)}, blindEmergency},
                     {curve, {makeReading(cpu, 45), makeReading(battery, 49)}, ManualControl{0, 45}}});
}

// The chosen sensor reads 60° in the unusable set too, but it is followed only in the last row,
// where an identified CPU reading stands beside it. A CPU sensor that gives NaN isn't replaced by
// the GPU, and a chosen sensor that is absent isn't replaced by the CPU.
TEST(CoolingPlanner, NeedsAReadingItCanRelyOnInEveryModeButMax) {
    const std::vector<SensorReading> unusable{makeReading(cpu, NAN), makeReading(enclosure, 40), unidentified(60)};
    const CoolingSettings chosen{.mode = CoolingMode::curve, .source = ChosenSensor{"smc.Txyz"}};
    expectDecisions({{curve, unusable, noData},
                     {fixed, unusable, noData},
                     {chosen, unusable, noData},
                     {max, {}, fullSpeed},
                     {curve, {makeReading(cpu, NAN), makeReading(gpu, 50)}, noData},
                     {chosen, {makeReading(cpu, 50)}, noData},
                     {chosen, {makeReading(cpu, 50), unidentified(60)}, ManualControl{0.25, 60}}});
}

// Before any GPU has been seen, the hottest other reading stands in, here the power sensor's 72°.
// After the GPU has appeared once, its absence means no data, even with a CPU reading at hand.
TEST(CoolingPlanner, StandsInForAMissingChipOnlyIfItWasNeverSeen) {
    const CoolingSettings graphics{.mode = CoolingMode::curve, .source = HottestGPU()};
    const CoolingSettings overall{.mode = CoolingMode::curve, .source = HottestOverall()};
    expectDecisions({{graphics, {makeReading(cpu, 60), makeReading(power, 72)}, ManualControl{0.5, 72}},
                     {graphics, {makeReading(cpu, 72), makeReading(gpu, 60)}, ManualControl{0.25, 60}},
                     {graphics, {makeReading(cpu, 72)}, noData},
                     {overall, {makeReading(cpu, 60), makeReading(power, 72)}, ManualControl{0.5, 72}}});
}

// A fall is limited to 0.04 per second since the previous tick: from second 9 to 11 the speed
// drops by 0.08 to 0.72, and half a second takes 0.25 to 0.23. The small dip to 83.6° is ignored,
// and a clock that jumps back to second 5 lowers nothing. Rises apply in full at once.
TEST(CoolingPlanner, FollowsRisesAtOnceAndFallsSlowly) {
    const struct {
        double second;
        double celsius;
        double speed;
    } ticks[] = {{0, 84, 0.8}, {9, 83.6, 0.8}, {11, 45, 0.72}, {5, 45, 0.72},   {6, 88, 0.9},
                 {7, 100, 1},  {8, 45, 0.96},  {99, 60, 0.25}, {99.5, 45, 0.23}};
    CoolingPlanner planner;
    const auto decide = [&](const CoolingSettings& settings, double second, double celsius) {
        return planner.decide(settings, {.date = Date(Seconds(second)), .readings = {makeReading(cpu, celsius)}});
    };
    for (const auto& [second, celsius, speed] : ticks)
        EXPECT_NEAR(std::get<ManualControl>(decide(curve, second, celsius)).speed, speed, 1e-9) << second;

    // A decision that leaves the fans alone forgets the last speed. The curve then starts at 0 in
    // the same second, where the limit would have held it at 0.23.
    decide(automatic, 100, 45);
    EXPECT_EQ(std::get<ManualControl>(decide(curve, 100, 45)).speed, 0);
}

} // namespace
} // namespace kelvra
