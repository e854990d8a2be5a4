/*
 * Runs the app and its helper as real processes against a simulated Mac and watches who controls
 * the fans. The fixture launches the app in curve mode and waits until the fans are manual, so the
 * tests start from working control. They then change the machine with set() or send signals, and
 * poll with eventually() because the processes answer in their own time.
 */
#include "tests/Kelvra/entry/AppProcessTest.h"
#include "tests/harness/Eventually.h"

namespace kelvra {
namespace {

using testing::HasSubstr;

struct RunningAppTest : AppProcessTest {
    void SetUp() override {
        chooseCurveMode();
        launch();
        ASSERT_TRUE(eventually([&] { return areFansManual(); }));
    }

    /// The helper's last resort must not be what made a test pass.
    void TearDown() override { EXPECT_THAT(helper.output(), Not(HasSubstr("Watchdog"))); }

    [[nodiscard]] double target() const { return mac.status().fans.back().targetRPM; }
};

TEST_F(RunningAppTest, TheFansFollowTheHeat) {
    set("cpu=80");
    EXPECT_TRUE(eventually([&] { return target() > 3600 && target() < SimulatedFan::maximumRPM; })) << target();
    set("cpu=95");
    EXPECT_TRUE(eventually([&] { return target() == SimulatedFan::maximumRPM; })) << target();
    set("cpu=50");
    EXPECT_TRUE(eventually([&] { return target() < SimulatedFan::maximumRPM; }));
    // A target below the maximum could also come from fans that were handed back, so this shows
    // that the app still holds them.
    EXPECT_TRUE(areFansManual());
}

TEST_F(RunningAppTest, TheFansGoBackWhileTheSensorsFailOrTheMacSleeps) {
    for (const auto& [trouble, relief] : {std::pair{"fault=sensors", "fault=none"}, {"asleep=yes", "asleep=no"}}) {
        set(trouble);
        ASSERT_TRUE(eventually([&] { return areFansAutomatic(); })) << trouble;
        set(relief);
        ASSERT_TRUE(eventually([&] { return areFansManual(); })) << relief;
    }
}

TEST_F(RunningAppTest, TheFansAreBackBeforeTheAppHasQuit) {
    EXPECT_EQ(quit(SIGTERM), 0);
    // There is no waiting here: the fans must already be automatic when quit() returns.
    EXPECT_TRUE(areFansAutomatic());
    EXPECT_THAT(helper.output(), HasSubstr("Fans returned to macOS (requested)"));
}

TEST_F(RunningAppTest, TheFansGoBackWhenTheAppIsKilledAndItCanStartAgain) {
    // SIGKILL cannot be caught, so the app has no chance to return the fans itself.
    quit(SIGKILL);
    ASSERT_TRUE(eventually([&] { return areFansAutomatic(); }));
    launch();
    EXPECT_TRUE(eventually([&] { return areFansManual(); }));
}

TEST_F(RunningAppTest, ControlResumesWhenTheHelperIsKilled) {
    const pid_t killed = helper.pid().value();
    ::kill(killed, SIGKILL);
    set("cpu=95");
    // A changed pid rules out the old helper, and the maximum target shows that the new one
    // receives the curve's answer to 95 degrees.
    EXPECT_TRUE(
        eventually([&] { return helper.pid() != killed && areFansManual() && target() == SimulatedFan::maximumRPM; }));
}

} // namespace
} // namespace kelvra
