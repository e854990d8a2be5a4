/*
 * Checks how a session takes the fans of a simulated Mac, when it gives them back and what it does
 * if that fails. The tests send commands through the session, then read the result from the Mac
 * itself rather than trust the session's word. Time is handed in with each call, so a watchdog
 * check can look ahead without moving the clock.
 */
#include "smc/FanControlSession.h"

#include "platform/simulated/SimulatedMac.h"
#include "smc/SMCConnection.h"
#include "tests/harness/ManualClock.h"
#include "tests/smc/FailureOf.h"

#include <gmock/gmock.h>

namespace kelvra {
namespace {

using testing::Each;
using testing::Field;
using Outcome = FanControlSession::WatchdogOutcome;

// The order of the members matters, as each is built from those above it and destroyed before
// them.
struct FanControlSessionTest : testing::TestWithParam<SimulatedModel> {
    ManualClock clock;
    SimulatedMac mac{clock, GetParam()};
    SMCConnection smc{mac.privilegedSMC()};
    FanControlSession session{SMCFanControl(smc, clock), 20s};

    // Checks that each fan is manual and has this target. The current speed is left open, as a fan
    // need not have reached it yet.
    void takeFans(double rpm) {
        for (int fan = 0; fan < std::ssize(mac.status().fans); ++fan)
            session.setTarget(rpm, fan, clock.uptime());
        EXPECT_TRUE(session.isControlling());
        EXPECT_THAT(mac.status().fans, Each(testing::FieldsAre(true, rpm, testing::_)));
    }

    void expectFansReturned() {
        EXPECT_FALSE(session.isControlling());
        EXPECT_THAT(mac.status().fans, Each(Field(&SimulatedFan::isManual, false)));
        EXPECT_NE(smc.number("Ftst"), 1);
    }
};

INSTANTIATE_TEST_SUITE_P(FanArrangements, FanControlSessionTest,
                         testing::Values(SimulatedModel::laptop, SimulatedModel::desktop, SimulatedModel::legacy),
                         [](const auto& test) { return std::string(rawValue(test.param)); });

TEST_P(FanControlSessionTest, GivesTheFansBackOnRequestWhoeverTookThem) {
    takeFans(3600);
    session.restore();
    expectFansReturned();

    // A separate control takes the fan, so the session has no record of it and must still give it
    // back.
    SMCFanControl(smc, clock).setTarget(3600, 0);
    session.restore();
    expectFansReturned();
}

TEST_P(FanControlSessionTest, GivesAllFansBackAfterARefusedWrite) {
    takeFans(3600);
    // The fault hits the write of the target but not the hand-back. The failed command names only
    // fan 0, yet fan 1 has to go back as well.
    mac.set("fault=writes");
    EXPECT_EQ(failureOf([&] { session.setTarget(4000, 0, clock.uptime()); }), "SMC rejected F0Tg with code 134");
    expectFansReturned();
}

// The second command comes at 15 s. A check at 35 s finds exactly 20 s of silence, which is still
// allowed, and one a millisecond later returns the fans. After that there is nothing left to
// return, however late the check.
TEST_P(FanControlSessionTest, TheWatchdogCountsFromTheLastCommand) {
    takeFans(3600);
    clock.advance(15s);
    takeFans(3600);
    EXPECT_EQ(session.checkWatchdog(clock.uptime() + 20s), Outcome::idle);
    EXPECT_EQ(session.checkWatchdog(clock.uptime() + 20001ms), Outcome::returnedFans);
    expectFansReturned();
    EXPECT_EQ(session.checkWatchdog(clock.uptime() + 1h), Outcome::idle);
}

// The session must go on counting itself as in control, or no later check would try the hand-back
// again.
TEST_P(FanControlSessionTest, AHandBackThatDoesNotTakeIsAFailure) {
    takeFans(3600);
    mac.set("fault=mode-switch");
    EXPECT_EQ(session.checkWatchdog(clock.uptime() + 21s), Outcome::restoreFailed);
    EXPECT_TRUE(session.isControlling());
}

// The good command comes at 0 s and the bad ones at 15 s. At 21 s the watchdog must act, whereas a
// bad command that counted would leave only 6 s of silence.
TEST_P(FanControlSessionTest, ABadCommandIsNeitherAppliedNorAHeartbeat) {
    const Instant start = clock.uptime();
    takeFans(3600);
    const auto failure = [&](double rpm, std::int64_t fan) {
        return failureOf([&] { session.setTarget(rpm, fan, start + 15s); });
    };
    EXPECT_EQ(failure(1500, 2), "Unusable fan data: fan 2, target 1500.0 rpm");
    EXPECT_EQ(failure(1500, -1), "Unusable fan data: fan -1, target 1500.0 rpm");
    // Cut down to 32 bits this index would be 0 and pass for the first fan.
    EXPECT_EQ(failure(1500, std::int64_t{1} << 32), "Unusable fan data: fan 4294967296, target 1500.0 rpm");
    EXPECT_EQ(failure(INFINITY, 0), "Unusable fan data: fan 0, target inf rpm");
    EXPECT_EQ(mac.status().fans[0].targetRPM, 3600);
    EXPECT_EQ(session.checkWatchdog(start + 21s), Outcome::returnedFans);
}

// Five minutes at each speed give the temperature time to settle under the same full load, so that
// the difference comes from the fans.
TEST_P(FanControlSessionTest, FasterFansMakeTheCPUCooler) {
    mac.set("load=1");
    takeFans(2000);
    clock.advance(5min);
    const double withSlowFans = mac.status().cpu;
    takeFans(6000);
    clock.advance(5min);
    EXPECT_LT(mac.status().cpu, withSlowFans - 15);
    EXPECT_NEAR(mac.status().fans[0].rpm, 6000, 1);
}

// At 21 s fan 0 has just had a command, but fan 1 has been silent for 21 s, and that alone must
// bring the fans back.
TEST(FanControlSession, CommandsForOneFanAreNoHeartbeatForAnother) {
    ManualClock clock;
    SimulatedMac mac(clock);
    SMCConnection smc(mac.privilegedSMC());
    FanControlSession session(SMCFanControl(smc, clock), 20s);
    session.setTarget(3600, 1, clock.uptime());
    session.setTarget(3600, 0, clock.uptime() + 21s);
    EXPECT_EQ(session.checkWatchdog(clock.uptime() + 21s), Outcome::returnedFans);
}

// Fan 1 was taken before the session existed, and the session's only command fails along with its
// hand-back. The checks use the same moment as the command, so the retry does not wait for the 20
// s to pass. Once the fault is gone, fan 1 goes back too.
TEST(FanControlSession, KeepsTryingWhileTheHandBackFails) {
    ManualClock clock;
    SimulatedMac mac(clock);
    SMCConnection smc(mac.privilegedSMC());
    SMCFanControl(smc, clock).setTarget(3600, 1);
    FanControlSession session(SMCFanControl(smc, clock), 20s);

    mac.set("fault=mode-switch");
    EXPECT_EQ(failureOf([&] { session.setTarget(3600, 0, clock.uptime()); }), "SMC did not apply the write to F0Md");
    EXPECT_EQ(session.checkWatchdog(clock.uptime()), Outcome::restoreFailed);
    mac.set("fault=none");
    EXPECT_EQ(session.checkWatchdog(clock.uptime()), Outcome::returnedFans);
    EXPECT_FALSE(mac.status().fans[1].isManual);
}

} // namespace
} // namespace kelvra
