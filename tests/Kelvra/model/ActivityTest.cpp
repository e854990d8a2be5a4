/*
 * Checks when the model reads the process table and what it derives from the samples. The tests
 * set loads with keepBusy(), move a simulated clock and count the listings. A CPU share needs two
 * samples, so a first sample, or one after too long a gap, gives no result. Watchers are
 * subscriptions, and the results disappear with the last of them.
 */
#include "tests/harness/app/TestApp.h"

#include <gmock/gmock.h>

namespace kelvra {
namespace {

using testing::ElementsAre;
using testing::Field;

struct Activity : testing::Test, TestApp {
    Activity() {
        keepBusy("/usr/local/bin/cruncher", 80);
        preferences().setRefreshInterval(1s);
    }

    /// The seconds from now at which the processes are read.
    std::vector<double> samplesIn(Seconds duration) {
        // Moves the clock in half-second steps and notes a step when the listing counter rose
        // during it. The first step advances by nothing, so work that is already due counts as 0.
        // The clock stays moved afterwards, so consecutive calls join up.
        std::vector<double> samples;
        for (Seconds passed = 0s; passed <= duration; passed += 0.5s) {
            const int before = processes.calls.listings;
            advance(passed == 0s ? 0s : 0.5s);
            if (processes.calls.listings > before)
                samples.push_back(passed.count());
        }
        return samples;
    }
};

TEST_F(Activity, IsSampledAtOnceForTheFirstWatcherAndThenEveryThreeAndAHalfSecondsAtMost) {
    launch();
    advance(0.5s);
    Subscription first = model().watchActivity();
    EXPECT_THAT(samplesIn(3s), ElementsAre(0));
    EXPECT_EQ(model().cpuBusy(), std::nullopt) << "the first sample is only a starting point";
    Subscription second = model().watchActivity();
    // Ticks fall on whole seconds and the first sample came at 0.5 s. The tick at 4 s is the first
    // that is 3.5 s later, and the next samples follow at 8 s and 12 s. This call begins at 3.5 s,
    // which gives 0.5, 4.5 and 8.5.
    EXPECT_THAT(samplesIn(9s), ElementsAre(0.5, 4.5, 8.5));

    first.cancel();
    EXPECT_THAT(model().topApps(), ElementsAre(Field(&AppActivity::name, "cruncher")));
    // The load is given in percent of one core and the share is of the whole machine: 80 spread
    // over eight cores is 10.
    EXPECT_NEAR(model().cpuBusy().value(), 10, 1e-6);
    second.cancel();
    EXPECT_TRUE(model().topApps().empty());
    EXPECT_EQ(model().cpuBusy(), std::nullopt);
    EXPECT_THAT(samplesIn(30s), ElementsAre());
}

TEST_F(Activity, AHotMomentIsSampledEveryTenSecondsWithoutShowingTheApps) {
    mac.set("cpu=95");
    launch();
    EXPECT_THAT(samplesIn(35s), ElementsAre(10, 20, 30));
    EXPECT_TRUE(model().topApps().empty());
    EXPECT_THAT(model().hotMoments().inProgress().value().culprits,
                ElementsAre(Field(&HotMoment::Culprit::name, "cruncher")));
    mac.set("cpu=50");
    EXPECT_THAT(samplesIn(30s), ElementsAre());
}

TEST_F(Activity, AGapOfMoreThanThirtySecondsStartsTheMeasuringAfresh) {
    launch();
    // The sample after 30 s is still measured against the one before the gap, while after 31 s it
    // counts as a new starting point.
    for (const auto& [gap, hasResult] : {std::pair{30s, true}, {31s, false}}) {
        const Subscription watching = model().watchActivity();
        settle();
        clock.pause(gap);
        settle();
        EXPECT_EQ(model().cpuBusy().has_value(), hasResult) << gap.count();
    }
}

TEST_F(Activity, TheTopFiveAreShownWhileTheBusyShareCountsAllUpToAHundred) {
    for (int tool = 0; tool < 7; ++tool)
        keepBusy("/usr/local/bin/tool" + std::to_string(tool), 40);
    const Subscription watching = model().watchActivity();
    launch();
    advance(4s);
    EXPECT_EQ(model().topApps().size(), 5U);
    // Seven tools at 40 and the fixture's cruncher at 80 make 360, or 45 over eight cores,
    // although two of the eight are not listed. With the cruncher at 760 the sum is 1040, which
    // would be 130 and is capped at 100.
    EXPECT_NEAR(model().cpuBusy().value(), 45, 1e-6);
    keepBusy("/usr/local/bin/cruncher", 760);
    advance(4s);
    EXPECT_EQ(model().cpuBusy(), 100);
}

TEST_F(Activity, TheBusiestAppIsTheUsersOwnAndTakesHalfACore) {
    keepBusy("/usr/libexec/indexer", 90);
    keepBusy("/usr/local/bin/cruncher", 55);
    const Subscription watching = model().watchActivity();
    launch();
    advance(4s);
    // The indexer is busier but lies in a system folder, so it is passed over. At 49.9 the
    // cruncher misses the half core too, and nothing is left.
    EXPECT_EQ(model().busiestApp().value().name, "cruncher");
    keepBusy("/usr/local/bin/cruncher", 49.9);
    advance(4s);
    EXPECT_EQ(model().busiestApp(), std::nullopt);
}

} // namespace
} // namespace kelvra
