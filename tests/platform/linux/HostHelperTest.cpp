#include "helper-protocol/HelperConstants.h"
#include "helper-protocol/HelperRequest.h"
#include "platform/common/ChildProcess.h"
#include "platform/common/link/SocketConnector.h"
#include "platform/common/link/Sockets.h"
#include "platform/common/signing/CodeSignature.h"
#include "platform/linux/SetupTexts.h"
#include "support/Text.h"
#include "tests/harness/Environment.h"
#include "tests/harness/Eventually.h"
#include "tests/harness/Pipe.h"
#include "tests/harness/TemporaryFolder.h"
#include "tests/platform/linux/FakeSystem.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>

namespace kelvra {
namespace {

// This helper sees the real machine. It is asked only for its version, and killed rather than told to stop, so it never
// touches the fans.
TEST(HostHelper, ServesTheSignedAppOnTheSocketThatSystemdHandsOver) {
    const std::string service = HelperConstants::machServiceName;
    EXPECT_THAT(SetupTexts::socketUnit,
                testing::HasSubstr("ListenSequentialPacket=" + serviceSocketPath("/run", service).string() + "\n"));

    const TemporaryFolder run;
    const Path socket = serviceSocketPath(run.path(), service);
    const ChildProcess helper(
        {"systemd-socket-activate", "--seqpacket", "--listen", socket, buildFolder() / "host/Kelvra.app/KelvraHelper"});
    ASSERT_TRUE(eventually([&] { return bool(connectedSocket(socket)); }));

    const auto connection = SocketConnector(run.path()).connect(service, [](ConnectionLoss) {});
    const LinkReply reply = connection->sendAndWait(encodeRequest(ProtocolVersionRequest()), 60s);
    ASSERT_TRUE(std::holds_alternative<LinkMessage>(reply)) << std::get<LinkFailure>(reply).message;
    EXPECT_EQ(std::get<LinkMessage>(reply), HelperConstants::protocolVersion);
}

namespace fs = std::filesystem;

/// Runs the command as systemd runs the helper's unit, as far as that can be done here: in mounts of its own, over a
/// tree with applesmc in place of /sys that is read-only but for the SMC's device (ProtectKernelTunables=,
/// ReadWritePaths=), with a /proc that shows no other user's processes and nothing but processes
/// (ProtectProc=invisible, ProcSubset=pid), without a network (PrivateNetwork=), and as root with only the capabilities
/// given and no way to gain others (CapabilityBoundingSet=, NoNewPrivileges=).
std::vector<std::string> confined(const FakeSystem& system, const std::string& capabilities,
                                  const std::vector<std::string>& command) {
    const std::string smc = "/sys/devices/platform/applesmc.768";
    std::vector<std::string> arguments{
        "unshare",
        "--mount",
        "--net",
        "--propagation",
        "private",
        "sh",
        "-ec",
        fmt::format("mount --bind '{0}/sys' /sys; mount --bind {1} {1}; mount -o remount,bind,ro /sys; "
                    "mount -t proc -o hidepid=invisible,subset=pid proc /proc; "
                    "exec setpriv --no-new-privs --inh-caps=-all --ambient-caps=-all --bounding-set=-all{2} \"$@\"",
                    system.root().string(), smc, capabilities),
        "confined"};
    arguments.insert(arguments.end(), command.begin(), command.end());
    return arguments;
}

class ConfinedHostHelper : public testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "Only root can make mounts of its own and start a client as another user";
        Attributes smc{{"name", "applesmc"}, {"temp1_label", "TC0P"}, {"temp1_input", "48500"}};
        addAppleSMCFans(smc);
        device = system.addChip(0, "platform/applesmc.768", smc, FakeSystem::Layout::withDevice);
        // Another user reaches the socket and runs the app, as an account that installed the helper does.
        for (const Path& passage : {run.path(), apps.path()})
            fs::permissions(passage, fs::perms(0711));
    }

    void startHelper(const std::string& capabilities) {
        helper.emplace(confined(system, capabilities,
                                {"systemd-socket-activate", "--seqpacket", "--listen", socket,
                                 buildFolder() / "host/Kelvra.app/KelvraHelper"}),
                       ChildProcess::Output::captured);
        // Systemd's socket unit gives it to the user who installed the helper.
        ASSERT_TRUE(eventually([&] { return fs::exists(socket); }));
        ASSERT_EQ(::chown(socket.c_str(), user, user), 0);
    }

    /// A copy of the app, sealed as the build seals it, that the other user can run.
    Path installApp(const std::string& name) const {
        Path program = apps.write(name, readFile(KELVRA_TEST_CLIENT).value());
        signExecutable(program, "brisko-app", SigningKey::load(KELVRA_SIGNING_KEY));
        fs::permissions(program, fs::perms(0755));
        return program;
    }

    std::string fan(int number, const std::string& attribute) const {
        return std::string(trimmed(readFile(device / fmt::format("fan{}_{}", number, attribute)).value_or("")));
    }

    static constexpr uid_t user = 65534;
    const FakeSystem system;
    Path device;
    const TemporaryFolder run;
    const TemporaryFolder apps;
    const Path socket = serviceSocketPath(run.path(), HelperConstants::machServiceName);
    std::optional<ChildProcess> helper;
};

std::vector<std::string> asTheUser(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    return arguments;
}

TEST_F(ConfinedHostHelper, KeepsDrivingTheFansThroughAnUpdateOfTheRunningApp) {
    startHelper(",+sys_ptrace");
    const Path app = installApp("Kelvra");
    const Pipe input;
    ChildProcess client(asTheUser({app, "drive", run.path(), "/bin/false"}), ChildProcess::Output::captured,
                        input.output);
    const auto drives = [&](char byte) {
        return eventually(
                   [&] { return fan(1, "output") == std::to_string(2000 + 10 * byte) || !client.isRunning(); }) &&
               client.isRunning() && fan(1, "manual") == "1" && fan(2, "manual") == "1";
    };
    input.send(1);
    ASSERT_TRUE(drives(1)) << client.wait().errorOutput;
    const std::string status = readFile(fmt::format("/proc/{}/status", helper->pid())).value_or("");
    EXPECT_THAT(status, testing::HasSubstr("CapEff:\t0000000000080000\n")) << "CAP_SYS_PTRACE alone";

    // As a package manager updates it: the new file takes the name, and the running one loses its last.
    fs::rename(installApp("Kelvra.new"), app);
    for (char byte = 2; byte < 5; ++byte) {
        input.send(byte);
        EXPECT_TRUE(drives(byte)) << static_cast<int>(byte);
    }

    helper->sendSignal(SIGTERM);
    const ChildProcess::Exit exit = helper->wait();
    helper.reset();
    EXPECT_EQ(exit.status, 0) << exit.errorOutput;
    EXPECT_THAT(exit.errorOutput, testing::Not(testing::HasSubstr("Refused")));
    EXPECT_THAT(exit.errorOutput, testing::Not(testing::HasSubstr("client disconnected")));
    EXPECT_THAT(exit.errorOutput, testing::EndsWith("Fans returned to macOS (terminating)\n"));
    EXPECT_EQ(fan(1, "manual") + fan(2, "manual"), "00");
}

TEST_F(ConfinedHostHelper, AdmitsNobodyOfAnotherUserWithoutTheCapabilityToTraceAndReturnFansStillWorks) {
    startHelper("");
    ChildProcess client(asTheUser({installApp("Kelvra"), "hold", run.path()}), ChildProcess::Output::captured);
    ASSERT_TRUE(eventually([&] { return !client.isRunning(); }));
    EXPECT_EQ(client.wait().errorOutput,
              "The helper cannot read this program's file, so it cannot tell whether it is genuine");
    EXPECT_EQ(fan(1, "manual"), "0");

    // As systemd runs it once the helper has ended, under the same limits.
    for (const int number : {1, 2})
        writeAtomically(device / fmt::format("fan{}_manual", number), "1\n");
    const Path returnFans = apps.write("return-fans", SetupTexts::returnFans);
    const auto exit = ChildProcess::run(confined(system, ",+sys_ptrace", {"sh", returnFans}));
    EXPECT_EQ(exit.status, 0) << exit.errorOutput;
    EXPECT_EQ(fan(1, "manual") + fan(2, "manual"), "00");
}

} // namespace
} // namespace kelvra
