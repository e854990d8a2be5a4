/*
 * Checks the simulated service manager with a real helper process that runs apart from the test.
 * Approval alone starts no process; the first request over a connection does, provided that the
 * service is registered and approved. The state belongs to the simulated Mac and not to a manager,
 * so a second or a re-created manager finds the same registration and the same helper. Tests
 * change that state by assignments such as helper=none and judge by the helper's pid and output.
 */
#include "platform/simulated/SimulatedServiceManager.h"

#include "helper-protocol/HelperConstants.h"
#include "helper-protocol/HelperRequest.h"
#include "platform/common/ChildProcess.h"
#include "platform/common/SystemClock.h"
#include "platform/simulated/SimulatedScriptRunner.h"
#include "support/Text.h"
#include "tests/harness/AwaitedResult.h"
#include "tests/harness/Eventually.h"
#include "tests/harness/TemporaryFolder.h"
#include "tests/harness/helper/DetachedHelper.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <future>

namespace kelvra {
namespace {

using Status = ServiceManager::Status;
using Kind = ServiceManager::Outcome::Kind;

constexpr const char* plist = HelperConstants::daemonPlistName;

class SimulatedServiceManagerTest : public testing::Test {
protected:
    Kind registerDaemon() {
        return awaitedResult<ServiceManager::Outcome>([&](auto done) { manager->registerDaemon(plist, done); }).kind;
    }

    // The label goes into the script as it is, so a test can also try to smuggle in a further
    // command. The runner is a local that outlives the wait for its completion.
    int bootOut(std::string_view label) {
        const std::string script = fmt::format(
            R"(do shell script "launchctl bootout system/{} || true" with administrator privileges with prompt "")",
            label);
        SimulatedScriptRunner scripts(*manager, mainQueue);
        return awaitedResult<ScriptRunner::Exit>([&](auto done) { scripts.runAppleScript(script, done); }).status;
    }

    // In `answers(*connect())` the connection is closed at the end of that statement, and the
    // helper keeps running without it.
    std::unique_ptr<ServiceConnection> connect() {
        return manager->connector().connect(HelperConstants::machServiceName, [](ConnectionLoss) {});
    }

    // Only a message counts as an answer; whatever else the reply holds means failure. The long
    // limit leaves time for the helper to be started first.
    static bool answers(ServiceConnection& connection) {
        const LinkReply reply = connection.sendAndWait(encodeRequest(ProtocolVersionRequest{}), 60s);
        return std::holds_alternative<LinkMessage>(reply);
    }

    // Counts log lines and not processes, so a start still shows after that process has ended.
    [[nodiscard]] std::size_t starts() const {
        const std::string output = helper.output();
        return std::ranges::count_if(split(output, '\n'), [](std::string_view line) {
            return line.find("Helper started") != std::string_view::npos;
        });
    }

    const DetachedHelper helper;
    SystemClock clock;
    SimulatedMac mac{clock, SimulatedMac::sharedFolder()};
    SerialQueue mainQueue{"main"};
    // Optional so that a test can emplace another one. That destroys the old manager before making
    // the new one, as when the app quits and is opened again.
    std::optional<SimulatedServiceManager> manager{std::in_place, DetachedHelper::bundle(), plist, mac, mainQueue};
};

TEST_F(SimulatedServiceManagerTest, RunsTheHelperOnlyWhileItIsRegisteredAndApproved) {
    // With nothing registered there is nothing to approve, so this must leave the status as it is.
    manager->openSystemSettingsLoginItems();
    EXPECT_EQ(manager->status(plist), Status::notRegistered);
    EXPECT_FALSE(answers(*connect()));

    mac.set("helper=awaiting-approval");
    // The registration fails but is remembered, and waits for the approval that opening the
    // settings gives below.
    EXPECT_EQ(registerDaemon(), Kind::failed);
    EXPECT_EQ(manager->status(plist), Status::requiresApproval);
    EXPECT_FALSE(answers(*connect()));

    manager->openSystemSettingsLoginItems();
    EXPECT_EQ(manager->status(plist), Status::enabled);
    EXPECT_EQ(helper.pid(), std::nullopt);
    EXPECT_TRUE(answers(*connect()));
    EXPECT_EQ(mac.helperPid(), helper.pid().value());

    mac.set("helper=none");
    EXPECT_TRUE(eventually([&] { return !helper.pid(); }));
}

TEST_F(SimulatedServiceManagerTest, UnregisteringTerminatesTheHelperEvenWhenItIsFrozen) {
    ASSERT_EQ(registerDaemon(), Kind::success);
    ASSERT_TRUE(answers(*connect()));
    ::kill(helper.pid().value(), SIGSTOP);
    // A stopped process handles no signal but SIGKILL until it is continued, and SIGKILL would
    // leave it no chance to write the line about the fans. The helper must be gone when the
    // completion comes, so the pid is checked without waiting.
    awaitedResult<ServiceManager::Outcome>([&](auto done) { manager->unregisterDaemon(plist, done); });
    EXPECT_EQ(helper.pid(), std::nullopt);
    EXPECT_EQ(manager->status(plist), Status::notRegistered);
    EXPECT_THAT(helper.output(), testing::HasSubstr("Fans returned to macOS (terminating)"));
}

TEST_F(SimulatedServiceManagerTest, KeepsOneHelperThatOutlivesTheAppAndReturnsAfterACrash) {
    registerDaemon();
    {
        SimulatedServiceManager other(DetachedHelper::bundle(), plist, mac, mainQueue);
        // Two managers ask at the same moment while no helper runs yet. Both must get an answer,
        // and the count of starts below must still be 1.
        auto rival = std::async(std::launch::async, [&] {
            return answers(*other.connector().connect(HelperConstants::machServiceName, [](ConnectionLoss) {}));
        });
        EXPECT_TRUE(answers(*connect()));
        EXPECT_TRUE(rival.get());
    }
    // A copy that is started by hand gives up with status 1 while the first one runs.
    EXPECT_EQ(ChildProcess::run({DetachedHelper::bundle() / "KelvraHelper"}).status, 1);
    manager.emplace(DetachedHelper::bundle(), plist, mac, mainQueue);
    const auto connection = connect();
    EXPECT_TRUE(answers(*connection));
    EXPECT_EQ(starts(), 1);
    const pid_t first = helper.pid().value();
    // In a session of its own, the helper is not ended along with the session of the app.
    EXPECT_NE(::getsid(first), ::getsid(0));

    ::kill(first, SIGKILL);
    // The same connection has to reach the new process. An empty pid also differs from the first,
    // so it is the answer that proves the restart.
    EXPECT_TRUE(eventually([&] { return helper.pid() != first && answers(*connection); }));
    EXPECT_EQ(starts(), 2);
}

TEST_F(SimulatedServiceManagerTest, TheScriptStopsThatHelperAndNothingElse) {
    registerDaemon();
    ASSERT_TRUE(answers(*connect()));
    EXPECT_EQ(bootOut("another.daemon"), 0);
    // What follows the label makes this another script, which is refused as a whole, though its
    // first part names the right helper.
    EXPECT_NE(bootOut("brisko-app.helper; true"), 0);
    EXPECT_NE(helper.pid(), std::nullopt);

    EXPECT_EQ(bootOut("brisko-app.helper"), 0);
    EXPECT_EQ(helper.pid(), std::nullopt);
    // Booting out ends the process but keeps the registration, unlike unregistering.
    EXPECT_EQ(manager->status(plist), Status::enabled);
}

TEST_F(SimulatedServiceManagerTest, AnIncompleteBundleRunsNothing) {
    const TemporaryFolder bundle;
    manager.emplace(bundle.path(), plist, mac, mainQueue);
    EXPECT_EQ(manager->status(plist), Status::notFound);
    EXPECT_EQ(registerDaemon(), Kind::failed);

    // With the plist alone, registering succeeds; the absent executable shows only when a request
    // goes unanswered.
    std::filesystem::copy_file(DetachedHelper::bundle() / plist, bundle / plist);
    manager.emplace(bundle.path(), plist, mac, mainQueue);
    EXPECT_EQ(registerDaemon(), Kind::success);
    EXPECT_FALSE(answers(*connect()));
}

} // namespace
} // namespace kelvra
