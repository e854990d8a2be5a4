/*
 * Checks what the app learns about hot moments and cooling, and when that reaches insights.json.
 * The tests drive the simulated Mac and clock, then compare the model's live insights with the
 * file. Starting the app again after a crash or a quit shows which data had been saved by then.
 */
#include "tests/harness/app/TestApp.h"

#include <gmock/gmock.h>

namespace kelvra {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Field;
using testing::StartsWith;

struct Insights : testing::Test, TestApp {
    Insights() { preferences().setRefreshInterval(5s); }

    // An empty optional means that there is no file, which the tests tell apart from a file
    // without any insights.
    std::optional<InsightsData> saved() const {
        const auto text = readFile(file);
        return text ? std::optional(InsightsData::fromJSON(*text)) : std::nullopt;
    }

    /// Ends just before the tick that finishes the moment.
    void throttleAndCoolDown() {
        mac.set("thermal=serious");
        advance(40s);
        mac.set("thermal=fair");
        advance(120s);
    }

    const Path file = home / "Application Support/Kelvra/insights.json";
};

TEST_F(Insights, AHotMomentIsSavedAsItEndsAndStaysUntilItIsCleared) {
    launch();
    throttleAndCoolDown();
    EXPECT_EQ(saved(), std::nullopt);
    advance(5s);
    // The ticks from 5 s to 40 s see the throttling. The first one opens the moment and the other
    // seven add 5 s each, which makes 35.
    EXPECT_THAT(saved().value().moments, ElementsAre(Field(&HotMoment::throttledSeconds, 35)));

    // A crash skips the save at quit, so the moment found after the launch must have been saved
    // when it ended.
    crash();
    launch();
    EXPECT_EQ(model().liveInsights().moments.size(), 1U);
    model().clearHotMoments();
    EXPECT_TRUE(saved().value().moments.empty());
    EXPECT_EQ(model().displayRevision(), 1);
}

TEST_F(Insights, TheCoolingLogIsSavedHourlyWhateverTheCalendarSaysAndAtQuit) {
    launch();
    advance(20min);
    // The date jumps back in the middle of the hour. After 59 minutes of running nothing is saved
    // and after 61 it is, so the hour cannot be measured by the calendar.
    clock.setDate(clock.now() - 6h);
    advance(39min);
    EXPECT_FALSE(model().liveInsights().cooling.entries.empty());
    EXPECT_EQ(saved(), std::nullopt);
    advance(2min);
    const InsightsData afterAnHour = saved().value();
    EXPECT_EQ(afterAnHour.cooling.loadKind, CoolingLog::LoadKind::watts);

    advance(10min);
    // Taken before the relaunch, because the file still holds the hourly state and should receive
    // this one at quit.
    const InsightsData latest = model().liveInsights();
    EXPECT_EQ(saved(), afterAnHour);
    relaunch();
    EXPECT_NE(latest, afterAnHour);
    EXPECT_EQ(saved(), latest);

    // With the file gone, a needless save at quit would show up as a new file.
    std::filesystem::remove(file);
    quit();
    EXPECT_EQ(saved(), std::nullopt) << "nothing had changed";
}

TEST_F(Insights, ASaveThatFailedIsLoggedAndMadeUpFor) {
    launch();
    home.write("Application Support", "a file in the folder's place");
    throttleAndCoolDown();
    advance(5s);
    EXPECT_THAT(log.takeMessages(), Contains(StartsWith("Saving insights failed: ")));
    // With the obstacle gone, quitting must write the moment that could not be saved earlier.
    std::filesystem::remove(home / "Application Support");
    quit();
    EXPECT_EQ(saved().value().moments.size(), 1U);
}

TEST_F(Insights, AnUnreadableFileIsReportedAndTheAppStartsEmpty) {
    // A lone brace is incomplete JSON. The file is moved aside under a dated name instead of being
    // overwritten, and the app starts with empty insights.
    home.write(file, "{");
    launch();
    EXPECT_THAT(log.takeMessages(),
                Contains(StartsWith("Insights file unreadable, moved to insights-unreadable-20261221-120000.json: ")));
    EXPECT_EQ(model().liveInsights(), InsightsData());
    EXPECT_TRUE(model().hasStarted());
}

TEST(CoolingHealth, IsLearnedUnderWhoeverReallyCools) {
    // The expected controller is the one that really cools: curve mode without a helper counts as
    // macOS. Nothing is learned at 104 degrees in curve mode, nor at a fixed speed.
    const struct {
        CoolingMode mode;
        const char* condition;
        std::vector<std::string> controllers;
    } cases[] = {{CoolingMode::automatic, "cpu=60", {"macOS"}},
                 {CoolingMode::curve, "cpu=60", {learningController({.mode = CoolingMode::curve})->key()}},
                 {CoolingMode::curve, "helper=none", {"macOS"}},
                 {CoolingMode::curve, "cpu=104", {}},
                 {CoolingMode::fixed, "cpu=60", {}}};
    for (const auto& [mode, condition, controllers] : cases) {
        TestApp app;
        app.mac.set("helper=enabled");
        app.mac.set(condition);
        app.model().setMode(mode);
        app.launch();
        app.advance(8min);
        std::vector<std::string> learned;
        for (const auto& entry : app.model().liveInsights().cooling.entries)
            learned.push_back(entry.controller);
        EXPECT_EQ(learned, controllers) << rawValue(mode) << ' ' << condition;
    }
}

TEST(CoolingHealth, MeasuresLoadByTheCPUOnAMacThatReportsNoPower) {
    TestApp app(SimulatedModel::legacy);
    ProcessTable::CPUTicks& ticks = app.processes.ticks.emplace();
    app.launch();
    // Each step adds 35 busy ticks out of 100, a share of 35% that falls into band 3. The 240
    // steps of 2 s make eight minutes.
    for (int tick = 0; tick < 240; ++tick) {
        ticks.user += 35;
        ticks.idle += 65;
        app.advance(2s);
    }
    const CoolingLog& cooling = app.model().liveInsights().cooling;
    EXPECT_EQ(cooling.loadKind, CoolingLog::LoadKind::cpuShare);
    EXPECT_THAT(cooling.entries, ElementsAre(Field(&CoolingLog::Entry::band, 3)));
}

TEST_F(Insights, TheComparisonFollowsTheModeAndThePassingDays) {
    InsightsData learned;
    learned.cooling.loadKind = CoolingLog::LoadKind::watts;
    // The newest seven days have an average rise of 25 degrees and the fourteen before them 20,
    // which gives the change of 5 expected below. The total is the rise times the minutes, so 25
    // over 60 minutes is stored as 1500.
    for (int age = 0; age < 21; ++age)
        learned.cooling.entries.push_back({.day = clock.now() - 12h - age * 24h,
                                           .controller = "macOS",
                                           .minutes = 60,
                                           .riseTotal = 60.0 * (age < 7 ? 25 : 20)});
    home.write(file, learned.toJSON());
    EXPECT_EQ(model().coolingComparison(), std::nullopt);
    launch();
    model().setMode(CoolingMode::fixed);
    EXPECT_EQ(model().coolingComparison().value().riseChange, 5);
    // The file has entries for macOS alone, so the curve has nothing to compare, while fixed mode
    // still shows the macOS figures.
    model().setMode(CoolingMode::curve);
    EXPECT_EQ(model().coolingComparison(), std::nullopt);
    model().setMode(CoolingMode::automatic);
    EXPECT_NE(model().coolingComparison(), std::nullopt);
    // The newest entry was twelve hours old and is now ten and a half days old, so the recent week
    // is empty.
    clock.setDate(clock.now() + 10 * 24h);
    EXPECT_EQ(model().coolingComparison(), std::nullopt);
}

} // namespace
} // namespace kelvra
