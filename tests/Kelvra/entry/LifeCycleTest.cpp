/*
 * Runs the app through launches, quits, a second launch and the machine's sleep, and judges it by
 * what it leaves outside its process: a log of events in the home folder, its saved files, the
 * fans and the sleep lock. The fixture clears the log before each launch, so the exact text of the
 * log tells how often something happened.
 */
#include "tests/Kelvra/entry/AppProcessTest.h"
#include "tests/harness/Environment.h"
#include "tests/harness/Eventually.h"
#include "tests/harness/desktop/StandInLogind.h"
#include "tests/harness/desktop/VirtualDisplay.h"

#include <sys/stat.h>

namespace kelvra {
namespace {

using testing::HasSubstr;

struct LifeCycleTest : AppProcessTest {
    [[nodiscard]] static std::string events() { return readFile(homeFolder() / "events").value_or(""); }

    void launchVariant() {
        // Without this, the "launched" of an earlier round would satisfy the wait before the new
        // process is up.
        std::filesystem::remove(homeFolder() / "events");
        launch(variant);
        ASSERT_TRUE(eventually([] { return events() == "launched\n"; }));
    }

    /// Files lie where the app's folders belong until it is up, so only quitting can save what it changed at launch.
    void launchWithUnsavedChanges() {
        const Path folders[] = {userConfigFolder(), userDataFolder()};
        for (const Path& folder : folders) {
            // Also clears what an earlier round saved, so the files checked afterwards must come
            // from this quit.
            std::filesystem::remove_all(folder);
            writeAtomically(folder, "");
        }
        launchVariant();
        for (const Path& folder : folders)
            std::filesystem::remove(folder);
    }

    void expectOneQuitSequence() const {
        // Compared as a whole, so a second "terminated" fails the test.
        EXPECT_EQ(events(), "launched\nterminated\n");
        EXPECT_THAT(readFile(defaultsFile).value_or(""), HasSubstr(R"("alertThreshold":77)"));
        EXPECT_TRUE(exists(userDataFolder() / "kelvra-sim/Kelvra/insights.json"));
    }

    const Path variant = buildFolder() / "tests/variant/Kelvra.app";
};

TEST_F(LifeCycleTest, ASignalSavesInsightsAndPreferencesOnceHoweverOftenItComes) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        launchWithUnsavedChanges();
        // The first of two signals: quit sends the same one again while the app may already be on
        // its way out.
        app->sendSignal(signal);
        EXPECT_EQ(quit(signal), 0);
        expectOneQuitSequence();
    }
}

TEST_F(LifeCycleTest, SoDoesLosingTheDisplay) {
    {
        const VirtualDisplay display;
        launchWithUnsavedChanges();
    }
    // The display went with the scope above, and no signal is sent. Resetting the app keeps the
    // fixture from quitting it a second time.
    ASSERT_TRUE(eventually([&] { return !app->isRunning(); }));
    app.reset();
    expectOneQuitSequence();
}

TEST_F(LifeCycleTest, ANamedPipeInPlaceOfADataFileHoldsUpNeitherTheFansNorAQuit) {
    chooseCurveMode();
    for (const Path& file : {userDataFolder() / "kelvra-sim/Kelvra/insights.json", defaultsFile}) {
        SCOPED_TRACE(file);
        std::filesystem::remove(file);
        std::filesystem::create_directories(file.parent_path());
        // Opening a pipe that has no other end normally blocks, which would hang an app that
        // simply opened its file. The first pipe stays in place during the second round.
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        launchVariant();
        // Without its settings, Kelvra leaves the fans to the system.
        EXPECT_TRUE(file == defaultsFile || eventually([&] { return areFansManual(); }));
        EXPECT_EQ(quit(SIGTERM), 0);
    }
    EXPECT_TRUE(std::filesystem::is_fifo(defaultsFile));
}

TEST_F(LifeCycleTest, ASecondLaunchReopensTheFirstAndExits) {
    launchVariant();
    // The second process must end by itself with 0, while the log gains "opened" and no second
    // "launched".
    EXPECT_EQ(ChildProcess::run({variant / "Kelvra"}).status, 0);
    EXPECT_TRUE(eventually([] { return events() == "launched\nopened\n"; })) << events();
}

TEST_F(LifeCycleTest, TheMachineSleepsOnlyOnceTheFansAreBack) {
    PrivateBus bus;
    StandInLogind logind(bus);
    chooseCurveMode();
    launchVariant();
    ASSERT_TRUE(eventually([&] { return areFansManual() && logind.isSleepDelayed(); }));

    // A quick helper would hide a lock that is let go too early. Stopping takes a moment, so it may still get to
    // answer.
    const pid_t slowHelper = helper.pid().value();
    ::kill(slowHelper, SIGSTOP);
    logind.fallAsleep();
    // The state that must not occur is a lock let go while fans are still manual. The lock is read
    // first: read the other way round, fans that return between the two looks would raise a false
    // alarm. Passing takes the full 300 ms.
    EXPECT_FALSE(eventually([&] { return !logind.isSleepDelayed() && !areFansAutomatic(); }, 300ms));
    ::kill(slowHelper, SIGCONT);
    ASSERT_TRUE(eventually([&] { return !logind.isSleepDelayed(); }));
    // Checked without waiting, because the fans must already be back when the lock goes.
    EXPECT_TRUE(areFansAutomatic());

    logind.wake();
    // Waking must bring back both the curve and a new lock for the next sleep.
    EXPECT_TRUE(eventually([&] { return areFansManual() && logind.isSleepDelayed(); }));
}

} // namespace
} // namespace kelvra
