/*
 * Plays temperature and throttling ticks into a recorder and checks which stretches become hot
 * moments. Ticks decide when a moment begins, grows and ends, while activity recorded between them
 * supplies the culprits. The fixture collects what the recorder returns as finished, and a moment
 * still running is read from the recorder itself.
 */
#include "KelvraCore/insights/HotMomentRecorder.h"

#include "KelvraCore/insights/InsightsFile.h"
#include "tests/harness/TemporaryFolder.h"
#include "tests/harness/snapshots/Snapshots.h"

#include <gmock/gmock.h>

namespace kelvra {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Throttling = HotMomentRecorder::Throttling;

constexpr Date start = ManualClock::defaultStart;

AppActivity tool(const std::string& name, double share) {
    return {.id = "tool:" + name, .name = name, .shareOfMac = share};
}

class HotMoments : public testing::Test {
protected:
    /// Ticks every two seconds from `from` up to and including `to`.
    void tick(int from, int to, std::vector<SensorReading> readings, Throttling throttling = Throttling::no) {
        for (int time = from; time <= to; time += 2)
            if (const auto moment = recorder.update(makeSnapshot(readings, {}, start + Seconds(time)), throttling))
                finished.push_back(*moment);
    }

    void tick(int from, int to, double cpuCelsius) { tick(from, to, {makeReading(SensorCategory::cpu, cpuCelsius)}); }

    HotMomentRecorder recorder;
    std::vector<HotMoment> finished;
};

TEST_F(HotMoments, ShortHeatLeavesNoTrace) {
    tick(0, 28, 99);
    recorder.record({tool("brief", 90)});
    EXPECT_TRUE(recorder.wantsActivity());
    EXPECT_FALSE(recorder.inProgress());
    // A single tick below 90 discards the 28 s stretch together with its activity, so "brief" is
    // no culprit of the next one.
    tick(30, 30, 89.9);
    EXPECT_FALSE(recorder.wantsActivity());

    // Exactly 90 degrees is hot enough, and 30 s from the first to the last hot tick is long
    // enough.
    tick(32, 62, 90);
    EXPECT_THAT(finished, IsEmpty());
    EXPECT_EQ(recorder.inProgress(), (HotMoment{start + 32s, start + 62s, 90, "cpu"}));
}

TEST_F(HotMoments, AHotStretchBecomesOneMomentWithItsCulpritsAndSurvivesARestart) {
    using enum SensorCategory;
    const AppActivity app{"/Applications/A.app", "A", "/Applications/A.app", 0, 30};
    tick(0, 30, 95);
    recorder.record({{.id = "system", .shareOfMac = 90}, app, tool("b", 6), tool("c", 9), tool("d", 3)});
    // An empty record still counts in the average: over three records the app gets (30 + 0 + 30) /
    // 3 = 20. The record made while cool is not counted, or it would be 15.
    recorder.record({});
    tick(32, 90, 60);
    recorder.record({tool("while cool", 100)});
    // The power reading of 120 does not become the peak. The later CPU ticks at 97 only equal the
    // GPU's, so the first sensor to reach the peak stays.
    tick(92, 92, {makeReading(gpu, 97), makeReading(power, 120)});
    tick(94, 100, 97);
    recorder.record({app});
    // At 220 s it has been cool for exactly 120 s, which still leaves the moment open; the tick at
    // 222 s finishes it. Its end stays at the last hot tick, 100 s.
    tick(102, 220, 60);
    EXPECT_THAT(finished, IsEmpty());
    tick(222, 300, 60);

    // Only the top three culprits are kept, so "d" with 3 / 3 = 1 drops out, and "system" is left
    // out despite its 90.
    const HotMoment moment{start,
                           start + 100s,
                           97,
                           "gpu",
                           gpu,
                           0,
                           {{app.id, "A", app.bundlePath, 20}, {"tool:c", "c", {}, 3}, {"tool:b", "b", {}, 2}}};
    ASSERT_THAT(finished, ElementsAre(moment));

    const TemporaryFolder folder;
    const ManualClock clock;
    InsightsFile(folder / "insights.json", clock).save({finished});
    EXPECT_THAT(InsightsFile(folder / "insights.json", clock).load().moments, ElementsAre(moment));
}

TEST_F(HotMoments, ThrottlingAloneMakesAMoment) {
    tick(-2, -2, 40);
    // The two seconds since the cool tick are not counted as throttled, so the total is 38 and not
    // 40.
    tick(0, 38, {}, Throttling::yes);
    recorder.record({tool("a", 1), tool("b", 0.99)});
    EXPECT_EQ(
        recorder.inProgress(),
        (HotMoment{.start = start, .end = start + 38s, .throttledSeconds = 38, .culprits = {{"tool:a", "a", {}, 1}}}));
}

TEST_F(HotMoments, ALongPauseOrAClockSetBackEndsTheMoment) {
    tick(0, 0, 95);
    tick(300, 300, 95);
    // A gap of 300 s was still bridged, but 301 s ends the moment. The tick that reveals the gap
    // starts nothing itself, hence the next moment begins at 700 s and does not have the 99.
    tick(601, 601, 99);
    EXPECT_FALSE(recorder.wantsActivity());
    tick(700, 730, 96);
    tick(-3600, -3600, {}, Throttling::yes);
    EXPECT_THAT(finished, ElementsAre(HotMoment{start, start + 300s, 95, "cpu"},
                                      HotMoment{start + 700s, start + 730s, 96, "cpu"}));
}

} // namespace
} // namespace kelvra
