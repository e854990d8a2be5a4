/*
 * Runs the whole path from sensor snapshot to fan with the real helper as a separate process,
 * reached over a socket. The simulated Mac lives in a shared folder, so the test reads from it
 * what the helper did to the fans. A tick takes a snapshot and hands it to the engine, which sends
 * commands through the manager; answers return over the main queue, so waits must keep its events
 * running. Signals sent to the helper's process freeze or kill it to test the hand-back.
 */
#include "Kelvra/services/HelperManager.h"
#include "KelvraCore/control/FanControlEngine.h"
#include "KelvraCore/monitoring/HardwareMonitor.h"
#include "helper-protocol/HelperConstants.h"
#include "helper-protocol/HelperRequest.h"
#include "platform/common/ChildProcess.h"
#include "platform/common/MainBundle.h"
#include "platform/common/Polling.h"
#include "platform/common/SystemClock.h"
#include "platform/common/link/Frame.h"
#include "platform/common/link/SocketConnector.h"
#include "platform/common/link/Sockets.h"
#include "platform/common/signing/CodeSignature.h"
#include "platform/desktop/MainQueue.h"
#include "platform/simulated/SimulatedScriptRunner.h"
#include "tests/harness/MemoryDefaults.h"
#include "tests/harness/RecordingLog.h"
#include "tests/harness/TemporaryFolder.h"
#include "tests/harness/desktop/EventuallyWithEvents.h"
#include "tests/harness/helper/DetachedHelper.h"

#include <gmock/gmock.h>

#include <csignal>
#include <list>

namespace kelvra {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Engine = FanControlEngine;

/// From a snapshot to a turning fan: the engine, the manager, the socket, and the real helper in a process of its own.
struct FanControl : testing::Test {
    SystemClock clock;
    SimulatedMac mac{clock, SimulatedMac::sharedFolder()};
    DetachedHelper helper;
    MainQueue mainQueue;
    RecordingLog log{clock};
    MemoryDefaults defaults;
    SimulatedServiceManager services{DetachedHelper::bundle(), HelperConstants::daemonPlistName, mac, mainQueue};
    SimulatedScriptRunner scripts{services, mainQueue};
    // Refers to most of the members above, and the engine refers to it, so this order of
    // declaration has to stay.
    HelperManager manager{
        services.connector(), services, scripts, defaults, loadBundle(DetachedHelper::bundle()), mainQueue, log};
    HardwareMonitor monitor{mac.hardware(), clock};
    Engine engine{manager, clock, [] {}};
    // Engine calls whose completion has not been reported yet.
    int unfinished = 0;

    void SetUp() override {
        // At 72 degrees the curve asks for half speed, which comes out as 3600 rpm, against 6000
        // at full speed.
        mac.set("cpu=72");
        ASSERT_EQ(finish(manager.install()), "ready");
    }

    /// Runs the operation to its end, and returns the status that it leaves.
    std::string finish(Task<> operation) {
        EXPECT_TRUE(eventuallyWithEvents([&] { return operation.isReady(); }));
        // Reads the fixture's own manager, whichever one the operation came from.
        return description(manager.status());
    }

    // Counts up at once and down when the engine calls back. A callback that is dropped keeps the
    // count above zero and fails the wait.
    Engine::Done counted() {
        ++unfinished;
        return [this] { --unfinished; };
    }
    void awaitEngine() {
        EXPECT_TRUE(eventuallyWithEvents([&] { return unfinished == 0; }));
    }
    // Returns with the command possibly still in flight, which the tests of sleep and quitting
    // rely on.
    void beginTick(CoolingMode mode) { engine.update({.mode = mode}, monitor.snapshot(clock.now()), counted()); }
    void tick(CoolingMode mode) {
        beginTick(mode);
        awaitEngine();
    }

    /// Stops the helper's process dead while the result lives.
    Subscription freezeHelper() {
        // Read once, so that SIGCONT goes to the process that was stopped, even if the helper has
        // been replaced since.
        const pid_t pid = helper.pid().value();
        kill(pid, SIGSTOP);
        return Subscription([pid] { kill(pid, SIGCONT); });
    }

    /// The rpm at which each manual fan is held.
    [[nodiscard]] std::vector<std::int64_t> heldFans() const {
        std::vector<std::int64_t> targets;
        for (const SimulatedFan& fan : mac.status().fans)
            if (fan.isManual)
                targets.push_back(roundedToInteger(fan.targetRPM));
        return targets;
    }
    /// Whether the helper turns away a client that it would serve if it had room, and says so.
    [[nodiscard]] static bool isFull() {
        const FileDescriptor probe =
            connectedSocket(serviceSocketPath(SimulatedMac::sharedFolder(), HelperConstants::machServiceName));
        // No connection, or silence for ten seconds, counts as having room; only a greeting with
        // the busy number counts as full.
        if (!probe || !isReadable(probe.get(), 10s))
            return false;
        const auto greeting = receiveFrame(probe.get());
        return greeting && greeting->frame.number == Frame::busyNumber;
    }

    [[nodiscard]] bool fansGoBack() const {
        // Half the watchdog's time, so that fans which only the watchdog would release are still
        // held when the wait runs out.
        return eventually([&] { return heldFans().empty(); }, HelperConstants::watchdogTimeout / 2);
    }
};

TEST_F(FanControl, DrivesBothFansToTheCurvesSpeedAndGivesThemBack) {
    tick(CoolingMode::curve);
    EXPECT_THAT(heldFans(), ElementsAre(3600, 3600));
    EXPECT_EQ(engine.state(), Engine::State(Engine::Controlling{0.5}));

    tick(CoolingMode::automatic);
    EXPECT_THAT(heldFans(), IsEmpty());
    EXPECT_EQ(engine.state(), Engine::State(Engine::System()));
}

TEST_F(FanControl, InAutomaticTakesTheFansBackFromAStrangerAndSaysThatTheyAreHeld) {
    tick(CoolingMode::automatic);
    ASSERT_EQ(engine.state(), Engine::State(Engine::System()));
    // A second client of the same helper, which sets the fans without the manager or the engine
    // knowing.
    const auto stranger =
        SocketConnector(SimulatedMac::sharedFolder()).connect(HelperConstants::machServiceName, [](ConnectionLoss) {});
    for (const int fan : {0, 1})
        stranger->sendAndWait(encodeRequest(SetTargetRequest{6000, fan}), 60s);
    ASSERT_THAT(heldFans(), ElementsAre(6000, 6000));

    // The first snapshot asked after Kelvra's own hand-back may hold a slow driver's reading from before it, so it
    // judges none.
    tick(CoolingMode::automatic);
    EXPECT_THAT(heldFans(), ElementsAre(6000, 6000));
    // This snapshot was asked for after the earlier hand-back had settled, so the held fans are
    // judged: the engine takes them back and reports it. The failure lasts one tick, and the next
    // finds nothing held.
    tick(CoolingMode::automatic);
    EXPECT_THAT(heldFans(), IsEmpty());
    EXPECT_EQ(engine.state(),
              Engine::State(Engine::Failed{"A fan is held in manual mode, though Kelvra leaves the fans to macOS"}));
    tick(CoolingMode::automatic);
    EXPECT_EQ(engine.state(), Engine::State(Engine::System()));
}

TEST_F(FanControl, GetsInByItselfOnceAFullHelperHasRoomAndAnIdleClientLeavesTheRestToTheWatchdog) {
    const TemporaryFolder copies;
    // A file written from bytes is not executable yet, hence the permissions, and the helper
    // admits clients by their signature, hence the signing of the copy.
    const Path client = copies.write("client", readFile(KELVRA_TEST_CLIENT).value());
    std::filesystem::permissions(client, std::filesystem::perms::owner_all);
    signExecutable(client, "brisko-app", SigningKey::load(KELVRA_SIGNING_KEY));
    // With the manager's own connection, they want more than the helper admits.
    std::list<ChildProcess> crowds;
    for (int crowd = 0; crowd < 8; ++crowd)
        crowds.emplace_back(std::vector<std::string>{client, "crowd", SimulatedMac::sharedFolder()});
    // The crowd connects from processes of its own, so the helper fills up some time after they
    // start.
    ASSERT_TRUE(eventually(isFull));

    std::optional<HelperManager> relaunched(std::in_place, services.connector(), services, scripts, defaults,
                                            loadBundle(DetachedHelper::bundle()), mainQueue, log);
    // Awaited by hand because finish() would report the status of the first manager.
    Task<> check = relaunched->refreshStatus();
    ASSERT_TRUE(eventuallyWithEvents([&] { return check.isReady(); }));
    EXPECT_EQ(description(relaunched->status()),
              R"(unavailable("The helper is busy with other clients. Kelvra asks it again in a moment."))");
    // Ends the crowd's processes and frees their places. Nothing asks for a refresh after this, so
    // the manager must get in by its own retry.
    crowds.clear();
    EXPECT_TRUE(eventuallyWithEvents([&] { return relaunched->isReady(); }));

    // The first manager stays connected without a word, so only the watchdog can give back what the second one held.
    std::optional<Engine> relaunchedEngine(std::in_place, *relaunched, clock, [] {});
    relaunchedEngine->update({.mode = CoolingMode::max}, monitor.snapshot(clock.now()), counted());
    awaitEngine();
    ASSERT_THAT(heldFans(), ElementsAre(6000, 6000));
    // The engine goes first because it refers to the manager. It is not shut down, so it asks for
    // no hand-back on the way.
    relaunchedEngine.reset();
    relaunched.reset();
    EXPECT_TRUE(eventually([&] { return heldFans().empty(); }, HelperConstants::watchdogTimeout + 5s + 1s));
}

TEST_F(FanControl, HoldsFullSpeedFromAHundredDegreesUntilBelowNinetyFive) {
    // The order matters: 95 degrees keeps the protection on only because 100 came before it. From
    // below, 99.9 does not start it, and it ends at 94.9.
    const std::pair<const char*, bool> ticks[] = {
        {"cpu=99.9", false}, {"cpu=100", true}, {"cpu=95", true}, {"cpu=94.9", false}};
    for (const auto& [heat, isProtecting] : ticks) {
        mac.set(heat);
        tick(CoolingMode::automatic);
        // Built from a count and a value: two fans at 6000 rpm while protecting, otherwise an
        // empty list.
        EXPECT_EQ(heldFans(), std::vector<std::int64_t>(isProtecting ? 2 : 0, 6000)) << heat;
        EXPECT_EQ(engine.heatProtectionActive(), isProtecting) << heat;
    }
}

TEST_F(FanControl, GivesTheFansBackOnAFaultAndTakesThemAgainAfterIt) {
    for (const char* fault : {"fault=sensors", "fault=limits", "fault=writes"}) {
        // Clearing the fault first means that the second and third rounds also show the engine
        // taking the fans again after the fault before.
        mac.set("fault=none");
        tick(CoolingMode::fixed);
        EXPECT_THAT(heldFans(), ElementsAre(3600, 3600)) << fault;
        mac.set(fault);
        tick(CoolingMode::fixed);
        EXPECT_THAT(heldFans(), IsEmpty()) << fault;
        EXPECT_FALSE(std::holds_alternative<Engine::Controlling>(engine.state())) << fault;
    }
}

TEST_F(FanControl, SleepWinsOverACommandInFlight) {
    tick(CoolingMode::curve);
    beginTick(CoolingMode::max);
    // Suspends without waiting for the full-speed command. Both calls are counted, so the check
    // comes after the late answer too.
    engine.suspend(counted());
    awaitEngine();
    EXPECT_THAT(heldFans(), IsEmpty());
    EXPECT_EQ(engine.state(), Engine::State(Engine::System()));
}

TEST_F(FanControl, QuitWinsOverACommandInFlight) {
    tick(CoolingMode::curve);
    beginTick(CoolingMode::max);
    engine.shutdown();
    EXPECT_TRUE(fansGoBack());
    // Lets the overtaken command report back, then looks again: its answer must not take the fans
    // a second time.
    awaitEngine();
    EXPECT_THAT(heldFans(), IsEmpty());
}

TEST_F(FanControl, NeitherATickNorQuittingWaitsForAFrozenHelper) {
    tick(CoolingMode::curve);
    Subscription frozen = freezeHelper();
    const Engine::State timedOut = Engine::Failed{"The fan control helper didn't respond in time"};
    // A signal takes a moment to stop a process, which may answer once more meanwhile.
    ASSERT_TRUE(eventuallyWithEvents([&] {
        // Starts a tick only when the last one is done, so commands don't pile up before the
        // frozen helper.
        if (unfinished == 0)
            beginTick(CoolingMode::max);
        return engine.state() == timedOut;
    }));

    engine.shutdown();
    // Shutdown has returned although the stopped process could not release anything. The fans go
    // back once it runs again.
    EXPECT_THAT(heldFans(), testing::SizeIs(2));
    frozen.cancel();
    EXPECT_TRUE(fansGoBack());
}

TEST_F(FanControl, ANewHelperGivesBackWhatAKilledOneHeld) {
    tick(CoolingMode::max);
    log.takeMessages();
    // SIGKILL leaves the process no chance to release its fans, so they stay manual until its
    // successor acts.
    kill(helper.pid().value(), SIGKILL);
    // The status may still read ready from before the kill, so the new log line is what tells that
    // the next helper has answered. Each poll empties the log, and one poll must find exactly this
    // line.
    ASSERT_TRUE(eventuallyWithEvents([&] { return log.takeMessages() == std::vector<std::string>{"Helper: ready"}; }));
    tick(CoolingMode::automatic);
    EXPECT_THAT(heldFans(), IsEmpty());
}

TEST_F(FanControl, FollowsTheHelperFromStaleThroughResetToRemoval) {
    Subscription frozen = freezeHelper();
    // Asked repeatedly, since the helper may answer once more before the signal stops it.
    ASSERT_TRUE(eventually([&] { return finish(manager.refreshStatus()).starts_with("unavailable"); }));
    // The setup recorded the current build as working, which made the silence above unavailable. A
    // different build on record turns the same silence into a stale helper.
    defaults.set("helperLastWorkingBuild", std::string("an earlier build"));
    EXPECT_EQ(finish(manager.refreshStatus()), "staleAfterUpdate");
    frozen.cancel();

    const auto stale = helper.pid();
    EXPECT_EQ(finish(manager.resetHelper()), "ready");
    // A new pid proves that the reset replaced the process and did not just wake the old one.
    EXPECT_NE(helper.pid(), stale);

    // Takes the fans first, so that the uninstall has something to give back.
    tick(CoolingMode::max);
    EXPECT_EQ(finish(manager.uninstall()), "notInstalled");
    EXPECT_THAT(heldFans(), IsEmpty());
    EXPECT_EQ(helper.pid(), std::nullopt);

    mac.set("helper=awaiting-approval");
    EXPECT_EQ(finish(manager.refreshStatus()), "requiresApproval");
}

} // namespace
} // namespace kelvra
