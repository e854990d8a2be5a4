/*
 * Runs fan control on a real connection over the scripted device, with a clock that moves only
 * when told to. Each test lays out the keys a Mac might have, asks for a mode, a target or the
 * readings, and compares the writes that reached the device, in order. Taking those writes also
 * clears them, so a later check sees only what came after. The order is part of the contract: test
 * switch, fan mode, then target.
 */
#include "smc/SMCFanControl.h"

#include "smc/SMCConnection.h"
#include "tests/harness/ManualClock.h"
#include "tests/harness/smc/ScriptedSMC.h"
#include "tests/smc/FailureOf.h"

#include <gmock/gmock.h>

namespace kelvra {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct SMCFanControlTest : testing::Test {
    ManualClock clock;
    ScriptedSMC device;
    SMCConnection smc{device};
    // Three attempts per mode write, one second apart. The members are built in this order because
    // each one refers to those above it.
    SMCFanControl fans{smc, clock, 3, 1s};

    SMCFanControlTest() {
        // Fan 0 is complete but for a mode key, which the tests add as they need it. Fan 1 reports
        // only a speed, and a negative one.
        device.set({{"FNum", 2}, {"F0Ac", 2000}, {"F0Mn", 1200}, {"F0Mx", 6000}, {"F0Tg", 0}, {"F1Ac", -3}});
    }
};

TEST_F(SMCFanControlTest, RefusesAnAbsurdFanCount) {
    const std::pair<double, std::string> cases[] = {{2.5, "2.5"}, {-1, "-1.0"}, {11, "11.0"}, {NAN, "nan"}};
    // The count must be a whole number within bounds, because it decides which fan keys are asked
    // for. The text shows the value as it was read, so 11 appears as 11.0.
    for (const auto& [count, text] : cases) {
        device.set({{"FNum", count}});
        EXPECT_EQ(failureOf([&] { fans.restoreAutomatic(); }), "Unusable fan data: FNum is " + text);
    }
    device.keys.erase("FNum");
    EXPECT_EQ(failureOf([&] { (void)fans.readings(); }), "SMC key FNum does not exist on this Mac");
}

TEST_F(SMCFanControlTest, ReadsWhatEachFanReports) {
    // Fan 2 is left out because its speed is not a number, and the -3 of fan 1 becomes 0. A mode
    // key in either spelling outranks the mask: FS! is 9, binary 1001, which marks fans 0 and 3,
    // yet fan 0 is not manual because F0Md is 3. Fan 3 has no mode key, so its bit counts. Fans 1
    // and 3 have no limits and are read-only.
    device.set({{"FNum", 4}, {"F2Ac", NAN}, {"F3Ac", 900}, {"F0Md", 3}, {"F1md", 1}, {"FS! ", 9}});
    EXPECT_THAT(fans.readings(),
                ElementsAre(SMCFanReading{0, 2000, 1200, 6000, 0, false},
                            SMCFanReading{.index = 1, .actualRPM = 0, .isManual = true, .isReadOnly = true},
                            SMCFanReading{.index = 3, .actualRPM = 900, .isManual = true, .isReadOnly = true}));
}

TEST_F(SMCFanControlTest, TakesNoFanWithoutUsableLimits) {
    device.set({{"F0Md", 0}});
    const std::tuple<double, double, std::string> cases[] = {
        {0, 0, "0.0–0.0"}, {2000, 1200, "2000.0–1200.0"}, {-1, 5, "-1.0–5.0"}, {1200, INFINITY, "1200.0–inf"}};
    for (const auto& [minimum, maximum, text] : cases) {
        device.set({{"F0Mn", minimum}, {"F0Mx", maximum}});
        EXPECT_EQ(failureOf([&] { fans.setTarget(3000, 0); }), "Unusable fan data: fan 0 limits " + text);
    }
    EXPECT_EQ(failureOf([&] { fans.setTarget(3000, 1); }), "Unusable fan data: fan 1 limits ?–?");
    EXPECT_EQ(failureOf([&] { fans.setTarget(NAN, 0); }), "Unusable fan data: target nan rpm");
    // The limits and the target are checked before the mode is touched, so a refused request
    // cannot leave a fan in manual mode without a target.
    EXPECT_THAT(device.takeWrites(), IsEmpty());
}

TEST_F(SMCFanControlTest, SwitchesOnceAndClampsEveryTarget) {
    device.set({{"F0Md", 0}, {"Ftst", 0}});
    // 9000 is above the maximum and becomes 6000, and 0 becomes the minimum of 1200, so no request
    // can stop the fan. The second call finds the fan manual already and writes just the target.
    fans.setTarget(9000, 0);
    fans.setTarget(0, 0);
    EXPECT_THAT(device.takeWrites(), ElementsAre("Ftst=1", "F0Md=1", "F0Tg=6000", "F0Tg=1200"));
    // A mode that reads back at once costs no pause.
    EXPECT_EQ(clock.uptime(), Instant(0s));
}

TEST_F(SMCFanControlTest, RetriesAModeThatDoesNotReadBack) {
    device.set({{"F0Md", 0}, {"Ftst", 0}});
    device.refusals["write F0Md=1"] = 0x82;
    EXPECT_EQ(failureOf([&] { fans.setTarget(3000, 0); }), "SMC did not apply the write to F0Md");
    EXPECT_THAT(device.takeWrites(), ElementsAre("Ftst=1", "F0Md=1", "F0Md=1", "F0Md=1"));
    // Three attempts have two pauses of a second between them. No target is written, since the fan
    // never became manual.
    EXPECT_EQ(clock.uptime(), Instant(2s));
}

TEST_F(SMCFanControlTest, ReleasesTheTestSwitchOnlyWithTheLastFan) {
    device.set({{"F0Md", 1}, {"F1Md", 1}, {"Ftst", 1}});
    fans.restoreAutomatic();
    // The switch goes back to 0 after both fans are automatic, not between them.
    EXPECT_THAT(device.takeWrites(), ElementsAre("F0Md=0", "F1Md=0", "Ftst=0"));
}

TEST_F(SMCFanControlTest, AStuckFanDoesNotKeepTheOthersManual) {
    device.set({{"F0Md", 1}, {"F1Md", 1}, {"Ftst", 1}});
    device.keys["F0Md"].isStuck = true;
    EXPECT_EQ(failureOf([&] { fans.restoreAutomatic(); }), "SMC did not apply the write to F0Md");
    // Fan 0 gets its three attempts, then fan 1 is still handed back, and only then is the error
    // thrown. Ftst stays at 1, because one fan has not been released.
    EXPECT_THAT(device.takeWrites(), ElementsAre("F0Md=0", "F0Md=0", "F0Md=0", "F1Md=0"));
}

TEST_F(SMCFanControlTest, AKeyThatIsSlowToReadIsNeitherMissingNorAReasonToWriteAgain) {
    // The controller lists each of these keys, but cannot give its value just now.
    constexpr std::uint8_t notReadable = 0x85;
    device.set({{"F0Md", 0}, {"Ftst", 0}});
    fans.setTarget(3000, 0);
    EXPECT_THAT(device.takeWrites(), ElementsAre("Ftst=1", "F0Md=1", "F0Tg=3000"));

    for (const char* slow : {"read F0Ac", "read F0Tg", "read F0Md"})
        device.refusals[slow] = notReadable;
    // The mode cannot be read now, so the one set above is taken as still in force, and neither
    // Ftst nor F0Md is written again.
    fans.setTarget(4000, 0);
    EXPECT_THAT(device.takeWrites(), ElementsAre("F0Tg=4000")) << "the fan is still manual, as it was set";
    const auto readings = fans.readings();
    ASSERT_EQ(readings.size(), 2U) << "the fan whose speed is slow to come is still there";
    // An empty speed means unknown, unlike 0, which would say that the fan stands still.
    EXPECT_EQ(readings.front().actualRPM, std::nullopt);
    EXPECT_TRUE(readings.front().isManual);

    // A mode that is slow to read back is written once, not again at every attempt.
    EXPECT_EQ(failureOf([&] { fans.setMode(FanMode::automatic, 0); }), "SMC did not apply the write to F0Md");
    EXPECT_THAT(device.takeWrites(), ElementsAre("F0Md=0"));

    // A fan that reads as automatic is not written to when the fans are handed back.
    device.refusals.clear();
    device.set({{"F0Md", 0}, {"Ftst", 0}});
    fans.setMode(FanMode::automatic, 0);
    EXPECT_THAT(device.takeWrites(), IsEmpty());

    // Only a key that the controller does not list is missing.
    device.set({{"FNum", 3}, {"F2Mn", 1200}, {"F2Mx", 6000}, {"F2Md", 0}});
    // The limits and the mode of fan 2 are all there, but without a listed speed key it does not
    // count as a fan, neither for a target nor in the readings.
    EXPECT_EQ(failureOf([&] { fans.setTarget(3000, 2); }), "SMC key F2Ac does not exist on this Mac");
    EXPECT_EQ(fans.readings().size(), 2U);
}

TEST_F(SMCFanControlTest, WithoutAModeKeyChangesOneBitOfTheMask) {
    EXPECT_EQ(failureOf([&] { fans.setMode(FanMode::manual, 0); }), "SMC key F0Md does not exist on this Mac");
    // Bit n stands for fan n. From 2, binary 10, setting bit 0 gives 3, and clearing bit 1 then
    // leaves 1, so each change keeps the other fan's bit.
    device.set({{"FS! ", 2}});
    fans.setMode(FanMode::manual, 0);
    fans.setMode(FanMode::automatic, 1);
    EXPECT_THAT(device.takeWrites(), ElementsAre("FS! =3", "FS! =1"));
    // 65536 needs a seventeenth bit, one more than the mask can have, so nothing is derived from
    // it.
    device.set({{"FS! ", 65536}});
    EXPECT_EQ(failureOf([&] { fans.setMode(FanMode::manual, 0); }), "Unusable fan data: FS! is unreadable");
}

} // namespace
} // namespace kelvra
