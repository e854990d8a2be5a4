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

#include <algorithm>
#include <array>
#include <cctype>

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

/// The values of a setting of the helper's unit, each of its lines split at spaces.
std::vector<std::string> unitSetting(const std::string& name) {
    std::vector<std::string> values;
    for (const std::string_view line : split(SetupTexts::serviceUnit, '\n')) {
        if (!line.starts_with(name + "="))
            continue;
        for (const std::string_view value : split(line.substr(name.size() + 1), ' '))
            values.emplace_back(value);
    }
    return values;
}

/// The unit's capabilities, as setpriv names them: ",+sys_ptrace" for `CAP_SYS_PTRACE`.
std::string unitCapabilities() {
    std::string capabilities;
    for (const std::string& capability : unitSetting("CapabilityBoundingSet")) {
        EXPECT_TRUE(capability.starts_with("CAP_")) << capability;
        std::string name = capability.substr(4);
        std::ranges::transform(name, name.begin(), [](char letter) { return std::tolower(letter); });
        capabilities += ",+" + name;
    }
    return capabilities;
}

/// Where the unit runs the helper from.
Path installedHelper() {
    return unitSetting("ExecStart").at(0);
}

/// What the unit runs once the helper has ended.
Path installedReturnFans() {
    return unitSetting("ExecStopPost").at(0);
}

/// Runs the command as systemd runs the helper's unit, as far as that can be done here: in mounts of its own, with the
/// helper and return-fans installed where the unit has them and all of / read-only (ProtectSystem=strict), a /home,
/// /root and /tmp of its own (ProtectHome=, PrivateTmp=) and a /dev that holds only the harmless devices
/// (PrivateDevices=), over a tree with applesmc in place of /sys that is read-only but for the unit's own
/// ReadWritePaths= (ProtectKernelTunables=), with a /proc that shows no other user's processes and nothing but
/// processes (ProtectProc=invisible, ProcSubset=pid), without a network (PrivateNetwork=), with the unit's umask, and
/// as root with only the unit's capabilities, or those given in their place, and no way to gain others
/// (CapabilityBoundingSet=, NoNewPrivileges=). Systemd binds each of the writable paths where its links lead, and so
/// does mount. The programs are copied in before /home and /tmp are hidden, since the build may lie in either.
std::vector<std::string> confined(const FakeSystem& system, const Path& devices, const Path& returnFans,
                                  const std::vector<std::string>& command,
                                  const std::string& capabilities = unitCapabilities()) {
    std::string writable;
    for (const std::string& path : unitSetting("ReadWritePaths")) {
        const std::string place = path.starts_with('-') ? path.substr(1) : path;
        writable += fmt::format("[ ! -e '{0}' ] || mount --bind '{0}' '{0}'; ", place);
    }
    const Path programs = installedHelper().parent_path();
    const std::vector<std::string> umask = unitSetting("UMask");
    std::vector<std::string> arguments{
        "unshare",
        "--mount",
        "--net",
        "--propagation",
        "private",
        "sh",
        "-ec",
        fmt::format("mount -t tmpfs -o mode=0755 tmpfs '{5}'; mkdir '{6}'; "
                    "cp '{7}' '{8}'; cp '{9}' '{10}'; chmod 755 '{8}' '{10}'; mount -o remount,ro '{5}'; "
                    "mount --bind '{0}/sys' /sys; {1}mount -o remount,bind,ro /sys; "
                    "mount -t proc -o hidepid=invisible,subset=pid proc /proc; "
                    "for device in null zero full random urandom; do "
                    "touch '{2}'/$device; mount --bind /dev/$device '{2}'/$device; done; mount --bind '{2}' /dev; "
                    "for private in /home /root /tmp /var/tmp; do mount -t tmpfs -o mode=0755 tmpfs $private; done; "
                    "mount -o remount,bind,ro /; umask {3}; "
                    "exec setpriv --no-new-privs --inh-caps=-all --ambient-caps=-all --bounding-set=-all{4} \"$@\"",
                    system.root().string(), writable, devices.string(), umask.empty() ? "" : umask.front(),
                    capabilities, programs.parent_path().string(), programs.string(),
                    (buildFolder() / "host/Kelvra.app/KelvraHelper").string(), installedHelper().string(),
                    returnFans.string(), installedReturnFans().string()),
        "confined"};
    arguments.insert(arguments.end(), command.begin(), command.end());
    return arguments;
}

/// Where the kernel puts the SMC of an Intel Mac, and on a Mac with a T2 chip, where it is an ACPI device.
const char* const platformDevice = "platform/applesmc.768";
const char* const acpiDevice = "LNXSYSTM:00/LNXSYBUS:00/PNP0A08:00/device:1e/APP0001:00";

class ConfinedHostHelper : public testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "Only root can make mounts of its own and start a client as another user";
        run.emplace("/run");
        socket = serviceSocketPath(run->path(), HelperConstants::machServiceName);
        returnFans = run->write("return-fans", SetupTexts::returnFans);
        // Another user reaches the socket, as an account that installed the helper does, and keeps the app in a home
        // that is theirs alone, written with a umask of 077.
        fs::permissions(run->path(), fs::perms(0711));
        fs::permissions(homes.path(), fs::perms(0711));
        fs::create_directory(home);
        fs::permissions(home, fs::perms(0700));
        ASSERT_EQ(::chown(home.c_str(), user, user), 0);
    }

    void addSMC(const char* place) {
        Attributes smc{{"name", "applesmc"}, {"temp1_label", "TC0P"}, {"temp1_input", "48500"}};
        addAppleSMCFans(smc);
        device = system.addChip(0, place, smc, FakeSystem::Layout::withDevice);
        if (place == acpiDevice) {
            fs::create_directories(system.root() / "sys/bus/acpi/devices");
            fs::create_directory_symlink(Path("../../../devices") / place,
                                         system.root() / "sys/bus/acpi/devices/APP0001:00");
        }
    }

    /// The command, run as the unit runs the helper.
    [[nodiscard]] std::vector<std::string> confined(const std::vector<std::string>& command,
                                                    const std::string& capabilities = unitCapabilities()) const {
        return kelvra::confined(system, devices.path(), returnFans, command, capabilities);
    }

    /// As systemd's socket unit does: it listens, gives the socket to the user who installed the helper, and starts the
    /// helper on it.
    void startHelper(const std::string& capabilities = unitCapabilities()) {
        std::vector<std::string> arguments{"systemd-socket-activate", "--seqpacket", "--listen", socket};
        std::ranges::copy(confined({installedHelper()}, capabilities), std::back_inserter(arguments));
        helper.emplace(arguments, ChildProcess::Output::captured);
        ASSERT_TRUE(eventually([&] { return fs::exists(socket); }));
        ASSERT_EQ(::chown(socket.c_str(), user, user), 0);
    }

    /// Ends it as systemd stops it, removing the socket (RemoveOnStop=), and gives its log.
    std::string stopHelper() {
        helper->sendSignal(SIGTERM);
        const ChildProcess::Exit exit = helper->wait();
        helper.reset();
        fs::remove(socket);
        EXPECT_EQ(exit.status, 0) << exit.errorOutput;
        return exit.errorOutput;
    }

    /// A copy of the app, sealed as the build seals it, that belongs to the other user, who alone may read it.
    Path installApp(const std::string& name) const {
        Path program = home / name;
        writeAtomically(program, readFile(KELVRA_TEST_CLIENT).value());
        signExecutable(program, "brisko-app", SigningKey::load(KELVRA_SIGNING_KEY));
        fs::permissions(program, fs::perms(0700));
        EXPECT_EQ(::chown(program.c_str(), user, user), 0);
        return program;
    }

    std::string fan(int number, const std::string& attribute) const {
        return std::string(trimmed(readFile(device / fmt::format("fan{}_{}", number, attribute)).value_or("")));
    }

    static constexpr uid_t user = 65534;
    const FakeSystem system;
    Path device;
    /// Made only once it is known to be root's, since only root may write to /run.
    std::optional<TemporaryFolder> run;
    Path socket;
    Path returnFans;
    const TemporaryFolder homes;
    const TemporaryFolder devices;
    const Path home = homes / "user";
    std::optional<ChildProcess> helper;
};

std::vector<std::string> asTheUser(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    return arguments;
}

class ConfinedHostHelperOfEachMac : public ConfinedHostHelper, public testing::WithParamInterface<const char*> {};

TEST_P(ConfinedHostHelperOfEachMac, KeepsDrivingTheFansOfAnAppThatOnlyItsUserMayReadThroughAnUpdate) {
    addSMC(GetParam());
    startHelper();
    const Path app = installApp("Kelvra");
    const Pipe input;
    ChildProcess client(asTheUser({app, "drive", run->path(), "/bin/false"}), ChildProcess::Output::captured,
                        input.output);
    const auto drives = [&](char byte) {
        return eventually(
                   [&] { return fan(1, "output") == std::to_string(2000 + 10 * byte) || !client.isRunning(); }) &&
               client.isRunning() && fan(1, "manual") == "1" && fan(2, "manual") == "1";
    };
    input.send(1);
    // The helper's log says why it refused the client, which may go on running.
    ASSERT_TRUE(drives(1)) << stopHelper();
    const std::string status = readFile(fmt::format("/proc/{}/status", helper->pid())).value_or("");
    EXPECT_THAT(status, testing::HasSubstr("CapEff:\t0000000000080004\n"))
        << "CAP_SYS_PTRACE and CAP_DAC_READ_SEARCH alone";

    // As a package manager updates it: the new file takes the name, and the running one loses its last.
    fs::rename(installApp("Kelvra.new"), app);
    for (char byte = 2; byte < 5; ++byte) {
        input.send(byte);
        EXPECT_TRUE(drives(byte)) << static_cast<int>(byte);
    }

    const std::string output = stopHelper();
    EXPECT_THAT(output, testing::Not(testing::HasSubstr("Refused")));
    EXPECT_THAT(output, testing::Not(testing::HasSubstr("client disconnected")));
    EXPECT_THAT(output, testing::EndsWith("Fans returned to macOS (terminating)\n"));
    EXPECT_EQ(fan(1, "manual") + fan(2, "manual"), "00");
}

INSTANTIATE_TEST_SUITE_P(IntelAndT2, ConfinedHostHelperOfEachMac, testing::Values(platformDevice, acpiDevice));

TEST_F(ConfinedHostHelper, SaysWhyItRefusesAnAppThatItMayNotOpenOrReadAndReturnFansStillWorks) {
    addSMC(platformDevice);
    // Without the first it may not open the link to the other user's file, and without the second not the file.
    for (const char* const capabilities : {"", ",+sys_ptrace"}) {
        startHelper(capabilities);
        ChildProcess client(asTheUser({installApp("Kelvra"), "hold", run->path()}), ChildProcess::Output::captured);
        ASSERT_TRUE(eventually([&] { return !client.isRunning(); }));
        EXPECT_EQ(client.wait().errorOutput,
                  "The helper cannot read this program's file, so it cannot tell whether it is genuine");
        EXPECT_EQ(fan(1, "manual"), "0");
        EXPECT_THAT(stopHelper(),
                    testing::HasSubstr(fmt::format(
                        "Refused process {}, whose program cannot be read: Permission denied\n", client.pid())))
            << capabilities;
    }

    // As systemd runs it once the helper has ended, under the same limits.
    for (const int number : {1, 2})
        writeAtomically(device / fmt::format("fan{}_manual", number), "1\n");
    const auto exit = ChildProcess::run(confined({installedReturnFans()}));
    EXPECT_EQ(exit.status, 0) << exit.errorOutput;
    EXPECT_EQ(fan(1, "manual") + fan(2, "manual"), "00");
}

} // namespace
} // namespace kelvra
