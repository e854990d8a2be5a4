/*
 * Checks the simulated Mac's fans, temperatures, battery and sleep on a clock that is moved by
 * hand, so hours of model time pass at once. A test makes an assignment such as load=1, moves the
 * clock and reads the result through a hardware monitor's snapshot. Fan control goes through the
 * privileged SMC connection, since the plain one refuses writes. Power events are queued, and
 * reach their handlers only when the clock is settled.
 */
#include "platform/simulated/SimulatedMac.h"

#include "KelvraCore/monitoring/HardwareMonitor.h"
#include "platform/simulated/SimulatedPower.h"
#include "smc/SMCConnection.h"
#include "smc/SMCError.h"
#include "tests/harness/ManualClock.h"

#include <gmock/gmock.h>

namespace kelvra {
namespace {

using testing::ElementsAre;

struct SimulatedMacTest : testing::Test {
    ManualClock clock;
    SimulatedMac mac{clock};
    HardwareMonitor monitor{mac.hardware(), clock};

    // A delay of 0s takes a new snapshot without letting time pass, which shows what an assignment
    // changes at once.
    HardwareSnapshot snapshotAfter(Seconds delay) {
        clock.advance(delay);
        return monitor.snapshot(clock.now());
    }
};

TEST_F(SimulatedMacTest, OnlyTheHelperMayWrite) {
    SMCConnection smc(mac.hardware().smc);
    EXPECT_THAT([&] { smc.write("Ftst", 1); },
                testing::Throws<SMCError>(testing::Property(&SMCError::kind, SMCError::Kind::notPrivileged)));
    EXPECT_EQ(smc.number("Ftst"), 0);
}

TEST_F(SimulatedMacTest, AFanTakesSecondsToReachItsTargetAndThenStaysManual) {
    SMCConnection smc(mac.privilegedSMC());
    smc.write("F0Md", 1);
    EXPECT_FALSE(mac.status().fans[0].isManual) << "Locked until Ftst is set";
    // Setting a target gets past the lock that held back the plain write above.
    SMCFanControl(smc, clock).setTarget(6000, 0);
    EXPECT_THAT(snapshotAfter(1s).fans[0].currentRPM, testing::AllOf(testing::Gt(2000), testing::Lt(5000)));
    // A whole year in one step must end exactly at the target, without overshooting, and must not
    // return the fan to automatic control.
    EXPECT_EQ(snapshotAfter(24h * 365).fans[0], (FanStatus{0, "Fan 1", 6000, 1200, 6000, 6000, true, true}));
}

TEST_F(SimulatedMacTest, UnderLoadTheChipHeatsFirstAndTheFirmwareKeepsItBelowCritical) {
    // Expects the sensor to be there, since the reading is used without a check.
    const auto memory = [](const HardwareSnapshot& snapshot) { return snapshot.reading("smc.Tm02")->celsius; };
    const HardwareSnapshot idle = snapshotAfter(1h);
    EXPECT_EQ(idle.worstLevel(), TemperatureLevel::cool);
    mac.set("load=1");
    // Ten seconds are enough for the hottest part to gain over 25 degrees, while the memory gains
    // less than 3. It takes the hour below for the memory to follow by more than 10.
    const HardwareSnapshot early = snapshotAfter(10s);
    EXPECT_GT(early.hottest()->celsius, idle.hottest()->celsius + 25);
    EXPECT_LT(memory(early), memory(idle) + 3);
    const HardwareSnapshot late = snapshotAfter(1h);
    // Allows 86 to 96 degrees; the fan speed below may lie between 2800 and 4000.
    EXPECT_NEAR(late.hottest()->celsius, 91, 5);
    EXPECT_GT(memory(late), memory(idle) + 10);
    EXPECT_NEAR(late.fans[0].currentRPM, 3400, 600);
}

TEST_F(SimulatedMacTest, AHeldCPUIsTheHottestAndTheOnlyCriticalPart) {
    mac.set("cpu=100");
    // Runs for 100 × 17 = 1700 seconds. The hottest value must be exactly 100 at each step, so no
    // other part may warm up past the CPU.
    for (int tick = 0; tick < 100; ++tick)
        ASSERT_EQ(snapshotAfter(17s).hottest()->celsius, 100);
    mac.set("cpu=99");
    // No time has passed since the CPU was at 100, so another part that had become critical by
    // then would still show here.
    EXPECT_EQ(snapshotAfter(0s).worstLevel(), TemperatureLevel::hot);
}

TEST_F(SimulatedMacTest, FaultsTakeAwayTemperaturesOrLimitsAndTheBatteryMayNotTell) {
    EXPECT_FALSE(snapshotAfter(0s).readings.empty());
    mac.set("fault=sensors");
    EXPECT_TRUE(snapshotAfter(0s).readings.empty());
    EXPECT_TRUE(snapshotAfter(0s).fans[0].hasKnownLimits);
    // The new fault takes the place of the former one, so the temperatures are back.
    mac.set("fault=limits");
    EXPECT_FALSE(snapshotAfter(0s).readings.empty());
    EXPECT_FALSE(snapshotAfter(0s).fans[0].hasKnownLimits);

    mac.set("battery=not-responding");
    EXPECT_EQ(snapshotAfter(5s).battery, (BatteryInfo{.isResponding = false, .isPluggedIn = true, .adapterWatts = 96}));
    mac.set("battery=charge-unknown");
    const BatteryInfo uncertain = snapshotAfter(5s).battery.value();
    EXPECT_EQ(uncertain.charge, std::nullopt);
    EXPECT_EQ(uncertain.minutesRemaining, std::nullopt);
    // The health, about 0.925, does not depend on the charge and stays known without it.
    EXPECT_EQ(uncertain.health(), 5620.0 / 6075);
}

TEST_F(SimulatedMacTest, TheBatteryFollowsThePowerSupply) {
    mac.set("power=battery");
    const BatteryInfo draining = *snapshotAfter(1h).battery;
    EXPECT_LT(draining.charge, 0.7);
    // Negative power flows out of the battery.
    EXPECT_LT(draining.power().value(), 0);
    EXPECT_GT(draining.minutesRemaining, 60);
    mac.set("power=adapter");
    const BatteryInfo full = *snapshotAfter(5h).battery;
    EXPECT_EQ(full.charge, 1);
    // Once full, the battery stays plugged in but no longer counts as charging.
    EXPECT_TRUE(full.isPluggedIn && !full.isCharging);
}

TEST_F(SimulatedMacTest, PowerAndEvenTheShortestSleepArriveOnTheMainQueue) {
    const auto mainQueue = clock.makeQueue("main");
    std::vector<std::string> events;
    std::optional<SimulatedPower> power(std::in_place, mac, *mainQueue);
    const Subscription subscriptions[] = {power->onChange([&] { events.push_back(*power->providingType()); }),
                                          power->onWillSleep([&](auto) { events.emplace_back("sleep"); }),
                                          power->onDidWake([&] { events.emplace_back("wake"); })};
    // Five assignments give four events, as the load is not one. The Mac wakes with no time passed
    // since it fell asleep, and both changes must still be told.
    for (const char* assignment : {"power=battery", "load=1", "asleep=yes", "asleep=no", "asleep=yes"})
        mac.set(assignment);
    EXPECT_TRUE(events.empty());
    clock.settle();
    EXPECT_THAT(std::exchange(events, {}), ElementsAre("Battery Power", "sleep", "wake", "sleep"));

    // The Mac is asleep and on battery here, so the reset to a desktop brings both a change of
    // power and a wake.
    mac.reset(SimulatedModel::desktop);
    clock.settle();
    mac.set("asleep=yes");
    // The sleep is still queued when its source goes away, so it must not arrive any more.
    power.reset();
    clock.settle();
    EXPECT_THAT(events, ElementsAre("AC Power", "wake"));
}

} // namespace
} // namespace kelvra
