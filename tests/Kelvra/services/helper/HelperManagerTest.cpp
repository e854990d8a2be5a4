/*
 * Drives HelperManager, and later the engine on top of it, against an in-memory helper on a manual
 * clock. The one fake stands in for the connector, the service manager and the script runner, and
 * its recorded operations show which steps the manager took and in what order. Tests set how the
 * helper behaves, run an operation until its task is ready, and compare the status, last error,
 * log and fans. Time moves only when a test or a blocking wait advances the clock, so timeouts are
 * exact.
 */
#include "Kelvra/services/HelperManager.h"

#include "KelvraCore/control/FanControlEngine.h"
#include "platform/simulated/SimulatedMac.h"
#include "tests/harness/MemoryDefaults.h"
#include "tests/harness/RecordingLog.h"
#include "tests/harness/helper/InMemoryHelper.h"
#include "tests/harness/helper/ManualFans.h"
#include "tests/harness/snapshots/Snapshots.h"

#include <QTranslator>

#include <gmock/gmock.h>

#include <cmath>

namespace kelvra {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Manager = HelperManager;
using OutcomeKind = ServiceManager::Outcome::Kind;

constexpr const char* resetScript =
    R"(do shell script "launchctl bootout system/brisko-app.helper || true" with administrator privileges )"
    R"(with prompt "Kelvra needs to reset its fan control helper after the update.")";
constexpr const char* timedOut = "The fan control helper didn't respond in time";

struct HelperManagerTest : testing::Test {
    // Declared first because the queue, logs, simulated Mac and helper are built on it. Members go
    // in reverse order, so the manager is destroyed before what it refers to.
    ManualClock clock;
    std::unique_ptr<WorkerQueue> mainQueue = clock.makeQueue("main");
    RecordingLog log{clock};
    RecordingLog helperLog{clock};
    MemoryDefaults defaults;
    SimulatedMac mac{clock};
    InMemoryHelper helper{mac, clock, helperLog};
    std::optional<Manager> manager;
    // Each status that was signalled, in order, until a test takes or clears them.
    std::vector<std::string> statuses;

    void SetUp() override { launch({{"CFBundleVersion", std::string("7")}}); }

    // Replaces the manager as a relaunch of the app would: the defaults and the helper keep their
    // state, while the status starts over.
    void launch(PropertyDictionary info) {
        manager.emplace(helper, helper, helper, defaults, Bundle{.info = std::move(info)}, *mainQueue, log);
        QObject::connect(&*manager, &Manager::statusChanged, [this] { statuses.push_back(status()); });
    }

    [[nodiscard]] std::string status() const { return description(manager->status()); }

    /// Runs the operation to its end, and returns the status that it leaves.
    std::string finish(Task<> operation) {
        // Six seconds outlast the wait for a silent helper, so an operation on a hung one ends
        // too.
        clock.advance(6s);
        EXPECT_TRUE(operation.isReady());
        return status();
    }

    void becomeReady() {
        ASSERT_EQ(finish(manager->install()), "ready");
        // Drops what the installation left behind, so that a test sees only its own statuses,
        // operations and requests.
        statuses.clear();
        helper.takeOperations();
        helper.takeRequests();
    }
};

TEST_F(HelperManagerTest, FindsOutHowTheHelperStands) {
    const std::string unavailable = "unavailable(\"The helper is registered but isn't responding. Restart your Mac, or "
                                    "see the FAQ in Kelvra's README.\")";
    // The steps build on each other and can't be reordered. A hung helper counts as stale while no
    // build has been recorded as working; once the ready step has recorded build 7, the same
    // silence means unavailable. Relaunched as build 8, which differs from the recorded 7, the
    // manager calls it stale again.
    const std::pair<std::function<void()>, std::string> steps[] = {
        {[] {}, "notInstalled"},
        {[&] { mac.set("helper=awaiting-approval"); }, "requiresApproval"},
        {[&] { mac.set("helper=enabled"), helper.otherVersion = "3 "; }, "outdated"},
        {[&] { helper.hang(); }, "staleAfterUpdate"},
        {[&] { helper.recover(), helper.otherVersion.reset(); }, "ready"},
        {[&] { helper.refusal = "This program carries no seal"; }, R"(refused("This program carries no seal"))"},
        {[&] { helper.refusalKind = LinkFailure::Kind::busy; },
         R"(unavailable("The helper is busy with other clients. Kelvra asks it again in a moment."))"},
        {[&] { helper.refusal.reset(), helper.hang(); }, unavailable},
        {[&] {
             launch({{"CFBundleVersion", std::string("8")}});
         },
         "staleAfterUpdate"}};
    EXPECT_EQ(status(), "unknown");
    for (const auto& [arrange, expected] : steps) {
        arrange();
        EXPECT_EQ(finish(manager->refreshStatus()), expected);
        // A second refresh with the same result must neither signal nor log, so the lists below
        // hold one entry each.
        EXPECT_EQ(finish(manager->refreshStatus()), expected);
        EXPECT_EQ(manager->canControlFans(), expected == "ready");
        EXPECT_THAT(std::exchange(statuses, {}), ElementsAre(expected));
        EXPECT_THAT(log.takeMessages(), ElementsAre("Helper: " + expected));
    }
    // Build 8 never reached a ready helper, so the record still names 7.
    EXPECT_EQ(defaults.get<std::string>("helperLastWorkingBuild"), "7");

    // Without a CFBundleVersion the build is recorded as "0". The helper still hangs from the
    // steps above, and installing gets it to ready all the same.
    launch({});
    becomeReady();
    EXPECT_EQ(defaults.get<std::string>("helperLastWorkingBuild"), "0");
}

TEST(HelperStatus, EscapesItsMessage) {
    // The quotes and the newline come out as the two-character sequences \" and \n, which keeps a
    // status on one log line.
    EXPECT_EQ(description(Manager::Unavailable{"a \"b\"\n"}), R"x(unavailable("a \"b\"\n"))x");
}

TEST_F(HelperManagerTest, InstallsAndReplacesAnOutdatedHelper) {
    EXPECT_EQ(finish(manager->install()), "ready");
    EXPECT_THAT(helper.takeOperations(), ElementsAre("register"));

    helper.otherVersion = "2";
    EXPECT_EQ(finish(manager->refreshStatus()), "outdated");
    // Cancelling the removal stops the replacement before it registers anything, and the old
    // helper stays outdated.
    helper.unregistration = {OutcomeKind::cancelled};
    EXPECT_EQ(finish(manager->install()), "outdated");
    EXPECT_THAT(helper.takeOperations(), ElementsAre("unregister"));

    helper.unregistration = {};
    EXPECT_EQ(finish(manager->install()), "ready");
    EXPECT_THAT(helper.takeOperations(), ElementsAre("unregister", "register"));
}

TEST_F(HelperManagerTest, ReportsARefusedRegistrationUnlessItIsUpToTheUser) {
    int errorChanges = 0;
    QObject::connect(&*manager, &Manager::lastErrorChanged, [&] { ++errorChanges; });
    helper.registration = ServiceManager::Outcome::failure("Not permitted");
    EXPECT_EQ(finish(manager->install()), "notInstalled");
    EXPECT_EQ(manager->lastError(), "Not permitted");

    // A cancelled registration is the user's choice, so its message is not kept as an error, and
    // the earlier one is cleared. That makes two changes: set, then cleared.
    helper.registration = {OutcomeKind::cancelled, "Dismissed"};
    EXPECT_EQ(finish(manager->install()), "notInstalled");
    EXPECT_EQ(manager->lastError(), std::nullopt);
    EXPECT_EQ(errorChanges, 2);

    // Registration fails here too, but the helper awaits approval. The manager then reports no
    // error and opens the login items, where the user can approve it.
    helper.registration = ServiceManager::Outcome::failure("Needs approval");
    mac.set("helper=awaiting-approval");
    EXPECT_EQ(finish(manager->install()), "requiresApproval");
    EXPECT_EQ(manager->lastError(), std::nullopt);
    EXPECT_THAT(helper.takeOperations(), ElementsAre("register", "register", "register", "open login items"));
}

TEST_F(HelperManagerTest, ResetsAStaleHelperOnlyWhenTheScriptSucceeds) {
    mac.set("helper=enabled");
    helper.hang();
    // The script's output becomes the error: surrounding whitespace is trimmed, and the byte \xff,
    // which is not valid UTF-8, turns into the replacement character.
    helper.scriptExit = {1, "\n no such luck \xff\n"};
    EXPECT_EQ(finish(manager->resetHelper()), "staleAfterUpdate");
    EXPECT_EQ(manager->lastError(), "no such luck �");

    // The -128 in the output marks a cancellation, which leaves no error and clears the one
    // before.
    helper.scriptExit = {1, "execution error: User canceled. (-128)"};
    EXPECT_EQ(finish(manager->resetHelper()), "staleAfterUpdate");
    EXPECT_EQ(manager->lastError(), std::nullopt);
    EXPECT_THAT(helper.takeOperations(), ElementsAre(resetScript, resetScript));

    helper.scriptExit = {};
    EXPECT_EQ(finish(manager->resetHelper()), "ready");
    // The helper is unregistered and registered again only after the script has exited with 0;
    // both failures above stopped after the script.
    EXPECT_THAT(helper.takeOperations(), ElementsAre(resetScript, "unregister", "register"));
}

TEST_F(HelperManagerTest, ATranslatedPromptCannotBreakOutOfTheScript) {
    // Answers every lookup with text that would close the AppleScript string and start a command
    // of its own. QTranslator's destructor removes it from the application, so later tests get
    // their usual text.
    struct HostileTranslator final : QTranslator {
        [[nodiscard]] bool isEmpty() const override { return false; }
        [[nodiscard]] QString translate(const char*, const char*, const char*, int) const override {
            return "\\\"\ndo shell script \"id";
        }
    } translator;
    QCoreApplication::installTranslator(&translator);
    finish(manager->resetHelper());
    // The backslash and quotes each gain a backslash and the line break becomes \n, so the whole
    // text stays inside one string literal.
    EXPECT_THAT(helper.takeOperations().at(0), testing::EndsWith(R"( with prompt "\\\"\ndo shell script \"id")"));
}

TEST_F(HelperManagerTest, ALateLossOfAnOldConnectionLeavesTheNewOneAlone) {
    becomeReady();
    // The reset ends as cancelled, so it drops the old connection without replacing the helper.
    helper.scriptExit = {1, "-128"};
    helper.dropConnections(ConnectionLoss::invalidated);
    manager->resetHelper();
    // Starts as a failure, so that only a callback reporting success can empty it.
    std::optional<std::string> failure = "no answer";
    manager->setTarget(3000, 0, [&](auto outcome) { failure = outcome; });
    // Only now does the queued work run, with the target already sent over the second connection.
    // Had the old loss been taken for that one's, the command would have failed or a third
    // connection been made.
    clock.settle();
    EXPECT_EQ(failure, std::nullopt);
    EXPECT_EQ(manualFans(mac), 1);
    EXPECT_EQ(helper.connectionsMade(), 2);
}

TEST_F(HelperManagerTest, EveryOperationEndsQuietlyWithTheManager) {
    for (const auto operation : {&Manager::install, &Manager::uninstall, &Manager::resetHelper})
        for (const Seconds elapsed : {-1.0s, 0.1s, 1.0s}) {
            launch({});
            helper.hang();
            const Task<> task = std::invoke(operation, *manager);
            if (elapsed > 0s)
                clock.advance(elapsed);
            manager.reset();
            // Discards what was logged up to the destruction; from there on the task must finish
            // without a word.
            log.takeMessages();
            clock.advance(10s);
            EXPECT_TRUE(task.isReady());
            EXPECT_THAT(log.takeMessages(), IsEmpty());
        }
}

/// The engine holding both fans at full speed through the manager.
struct HeldFans : HelperManagerTest {
    std::optional<FanControlEngine> engine;

    void SetUp() override {
        // The manager has to be ready before the engine can take the fans. The engine belongs to
        // the derived fixture, so it is destroyed before the manager that it refers to.
        HelperManagerTest::SetUp();
        becomeReady();
        engine.emplace(*manager, clock, [] {});
        tick();
        ASSERT_EQ(manualFans(mac), 2);
    }

    void tick(const CoolingSettings& settings = {.mode = CoolingMode::max}) {
        engine->update(settings, snapshotWithCPU(60), [] {});
        clock.settle();
    }
    [[nodiscard]] std::string failure() const { return std::get<FanControlEngine::Failed>(engine->state()).message; }
};

TEST_F(HeldFans, GoBackWhenTheSpeedIsNotANumber) {
    // NAN passes through the speed calculation into the target, where it is caught before a
    // command goes out. Both fans are given back, though the message names only the first.
    tick({.mode = CoolingMode::fixed, .fixedSpeed = NAN});
    EXPECT_EQ(failure(), "Unusable fan data: fan 0, target nan rpm");
    EXPECT_EQ(manualFans(mac), 0);
}

TEST_F(HeldFans, GoBackWhenAHungHelperCatchesUpWithACommandThatTimedOut) {
    helper.hang();
    tick();
    // The command's limit lies at five seconds: at 4.9 the engine still counts as controlling, at
    // 5.1 it has failed.
    clock.advance(4.9s);
    EXPECT_EQ(engine->state(), FanControlEngine::State(FanControlEngine::Controlling{1}));
    clock.advance(0.2s);
    EXPECT_EQ(failure(), timedOut);

    clock.advance(5s);
    helper.recover();
    // The helper now works through the late command for full speed, and the fans must still end up
    // given back. One timed-out command changes neither the manager's status nor its last error.
    clock.settle();
    EXPECT_EQ(manualFans(mac), 0);
    EXPECT_EQ(failure(), timedOut);
    EXPECT_THAT(statuses, IsEmpty());
    EXPECT_EQ(manager->lastError(), std::nullopt);
}

TEST_F(HeldFans, GoBackThroughTheNextHelperAfterACrash) {
    helper.crash();
    clock.settle();
    EXPECT_THAT(statuses, ElementsAre("unknown", "ready"));
    // A crash interrupts the connection without ending it: the same one reaches the next helper,
    // whereas an invalidation needs a second.
    EXPECT_EQ(helper.connectionsMade(), 1);
    tick({});
    EXPECT_EQ(manualFans(mac), 0);
}

TEST_F(HeldFans, AreTakenAgainOverANewConnectionAfterAnInvalidation) {
    helper.dropConnections(ConnectionLoss::invalidated);
    clock.settle();
    // The helper itself lets go of the fans when its client's connection is gone, before the
    // engine has asked for anything.
    EXPECT_EQ(manualFans(mac), 0);
    EXPECT_THAT(statuses, ElementsAre("unknown", "ready"));
    tick();
    EXPECT_EQ(manualFans(mac), 2);
    EXPECT_EQ(helper.connectionsMade(), 2);
}

TEST_F(HeldFans, GoBackBeforeUninstallingAndAreNotTakenAgain) {
    helper.unregistration = ServiceManager::Outcome::failure("Not permitted");
    // Asks for full speed at the very moment the manager stops being ready. Without a guard in the
    // uninstall, this tick would take the fans again after they were handed back.
    QObject::connect(&*manager, &Manager::statusChanged, [&] {
        if (!manager->isReady())
            engine->update({.mode = CoolingMode::max}, snapshotWithCPU(60), [] {});
    });
    // When unregistering fails, the helper is still there and answers, so the manager returns to
    // ready and keeps no error.
    EXPECT_EQ(finish(manager->uninstall()), "ready");
    EXPECT_THAT(statuses, ElementsAre("unknown", "ready"));
    // "requested" tells that the manager asked for the hand-back, and that it did not merely
    // follow from a lost connection.
    EXPECT_THAT(helperLog.takeMessages(), testing::Contains("Fans returned to macOS (requested)"));
    EXPECT_EQ(manualFans(mac), 0);
    EXPECT_EQ(manager->lastError(), std::nullopt);

    helper.unregistration = {};
    EXPECT_EQ(finish(manager->uninstall()), "notInstalled");
    EXPECT_FALSE(helper.isRunning());
}

TEST_F(HeldFans, QuittingWaitsTwoSecondsForAHungHelper) {
    helper.hang();
    const Instant start = clock.uptime();
    engine->shutdown();
    // Shutdown blocks, and its wait moves the manual clock, so the difference is the time a
    // quitting app would have waited.
    EXPECT_NEAR((clock.uptime() - start).count(), 2, 1e-9);
}

} // namespace
} // namespace kelvra
