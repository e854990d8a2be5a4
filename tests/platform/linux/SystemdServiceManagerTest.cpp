/*
 * Checks how the systemd service manager installs, reports and removes the helper, against a fake
 * root folder in which pkexec and systemctl are shell scripts. The fixture signs an app and a
 * helper with one key and builds the manager on that root; a test then steers the outcome by
 * rewriting a script or a file, and looks at what is left in the tree. Requests start on the main
 * queue while the test's own thread waits for the completion. One test hands the installed units
 * to the real systemd-analyze, so that has to be on the machine.
 */
#include "platform/linux/SystemdServiceManager.h"

#include "platform/common/ChildProcess.h"
#include "platform/common/SystemClock.h"
#include "platform/common/signing/CodeSignature.h"
#include "platform/common/signing/ExecutableIdentity.h"
#include "platform/linux/ResetScriptRunner.h"
#include "support/SerialQueue.h"
#include "support/Text.h"
#include "tests/harness/AwaitedResult.h"
#include "tests/harness/Environment.h"
#include "tests/harness/Eventually.h"
#include "tests/platform/linux/FakeSystem.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <cstring>
#include <regex>

namespace kelvra {
namespace {

namespace fs = std::filesystem;
using Kind = ServiceManager::Outcome::Kind;
using Status = ServiceManager::Status;
using testing::HasSubstr;

constexpr const char* plistName = "brisko-app.helper.plist";
// The two literals are joined into one line, so the space that ends the first one separates the
// quoted shell command from the words after it.
constexpr const char* resetScript = R"(do shell script "launchctl bootout system/brisko-app.helper || true" )"
                                    R"(with administrator privileges with prompt "Reset?")";

// GoogleTest makes a new fixture for each test, so no script, key or installed file carries over
// from one test to the next.
class HelperInstallation : public testing::Test {
protected:
    // The folder under run is how the manager tells that systemd is there; without it an install
    // fails with "needs systemd". The members below are initialised before this body runs, so
    // `app` and the manager are made before the executables at their paths are written.
    HelperInstallation() {
        fs::create_directories(system.root() / "run/systemd/system");
        setPrompt("");
        setSystemctl("");
        signExecutable(bundle.write("Kelvra", "the app"), "brisko-app", key);
        signExecutable(bundle.write("KelvraHelper", "the helper"), "brisko-app.helper", key);
    }

    // Destroys the manager on the queue that its work was started on, instead of on the test's
    // thread. Resetting an empty optional does nothing, so a test may have done it already.
    void TearDown() override {
        mainQueue.runAndWait([&] { manager.reset(); });
    }

    /// What happens while the password is asked for; unless that exits, the command runs, as pkexec runs it for the
    /// user `asker`.
    void setPrompt(const std::string& script, const std::string& asker = "1000") {
        // The shift drops the first argument that pkexec was given, and exec turns the script into
        // the command that is left, so that command's exit status becomes pkexec's own. Single
        // quotes pass the asker on literally, newlines included, as long as it holds no single
        // quote.
        setProgram("usr/bin/pkexec", fmt::format("{}\nshift\nexport PKEXEC_UID='{}'\nexec \"$@\"", script, asker));
    }

    void setSystemctl(const std::string& script) {
        // The first argument is dropped, so `$1` is the verb in the scripts that tests pass in.
        // The call is logged before the script runs and so is recorded even if the script then
        // fails; an empty script leaves the status of echo.
        setProgram("bin/systemctl", fmt::format("shift\necho \"$*\" >>'{}'\n{}", (bundle / "calls").string(), script));
    }

    void setProgram(const std::string& path, const std::string& script) {
        // The path is taken from the fake root. The rights are set after each write because the
        // script must be executable to stand in for the program.
        system.set("", {{path, "#!/bin/sh\n" + script}});
        fs::permissions(system.root() / path, fs::perms::owner_all);
    }

    // Deletes the log after reading it, so the next call returns only what was logged since.
    // Without a log the result is empty, and removing a missing file is no error.
    std::string takeSystemctlCalls() {
        std::string calls = readFile(bundle / "calls").value_or("");
        fs::remove(bundle / "calls");
        return calls;
    }

    /// Starts something on the main queue, and waits for what it hands to its completion.
    template <class Result>
    Result await(const std::function<void(std::function<void(Result)>)>& start) {
        // runAndWait returns once the request has been made, not once it is done. The wait for the
        // completion takes place on the test's thread, which leaves the main queue free. Callers
        // have to name Result, since it cannot be deduced from a lambda.
        return awaitedResult<Result>([&](auto completion) { mainQueue.runAndWait([&] { start(completion); }); });
    }

    ServiceManager::Outcome install() {
        return await<ServiceManager::Outcome>([&](auto completion) { manager->registerDaemon(plistName, completion); });
    }

    ServiceManager::Outcome uninstall() {
        return await<ServiceManager::Outcome>(
            [&](auto completion) { manager->unregisterDaemon(plistName, completion); });
    }

    // The runner is a temporary that is gone as soon as the script has been started, while the
    // manager lives on, so a completion that comes later must not need the runner.
    ScriptRunner::Exit runScript(const std::string& script) {
        return await<ScriptRunner::Exit>(
            [&](auto completion) { ResetScriptRunner(*manager).runAppleScript(script, completion); });
    }

    // Compares the files of the fake system from before and after a failed install. The systemctl
    // log lies in the bundle folder and so does not disturb the comparison.
    void expectFailureThatChangesNothing(const std::string& message) {
        const Attributes before = system.files();
        const ServiceManager::Outcome outcome = install();
        EXPECT_EQ(outcome.kind, Kind::failed);
        EXPECT_THAT(outcome.message, HasSubstr(message));
        EXPECT_EQ(system.files(), before) << message;
    }

    /// As installed for the user 1000.
    static std::string packagedText(const Path& name) {
        std::string text = readFile(sourceFolder() / "packaging" / name).value();
        // The newline in the search makes sure that the whole value is root; the replacement stops
        // short of it and so leaves it in place. Text without that line comes back unchanged.
        if (const auto user = text.find("SocketUser=root\n"); user != std::string::npos)
            text.replace(user, std::strlen("SocketUser=root"), "SocketUser=1000");
        return text;
    }

    FakeSystem system;
    TemporaryFolder bundle;
    SigningKey key = SigningKey::generate();
    ExecutableIdentity app{bundle / "Kelvra"};
    SystemClock clock;
    SerialQueue mainQueue{"main"};
    // Optional so that it can be destroyed on the main queue and before the fixture ends. It
    // stands after the root, bundle, identity, clock and queue that it is built from, since
    // members are initialised in order of declaration.
    std::optional<SystemdServiceManager> manager{std::in_place, system.root(), bundle.path(), app, clock, mainQueue};
    Path programs = system.root() / "opt/brisko-app.helper";
    Path units = system.root() / "etc/systemd/system";
};

TEST_F(HelperInstallation, InstallsTheHelperThatWasCheckedAndRemovesAllOfIt) {
    const auto helper = readFile(bundle / "KelvraHelper");
    // The helper is overwritten while the password is asked for, so the installed copy matches
    // only if the manager passes on what it read before the prompt. The umask of 0 is inherited by
    // the command that installs, which therefore has to set the rights of its files itself.
    setPrompt(fmt::format("umask 0; echo swapped >'{}'", (bundle / "KelvraHelper").string()));
    const Attributes before = system.files();
    EXPECT_EQ(manager->status(plistName), Status::notRegistered);

    ASSERT_EQ(install().kind, Kind::success);
    EXPECT_EQ(manager->status(plistName), Status::enabled);
    EXPECT_EQ(readFile(programs / "KelvraHelper"), helper);
    EXPECT_THAT(takeSystemctlCalls(), testing::EndsWith("daemon-reload\nenable --now brisko-app.helper.socket\n"));
    for (const Path& file :
         {programs / "return-fans", units / "brisko-app.helper.socket", units / "brisko-app.helper.service"}) {
        EXPECT_EQ(readFile(file), packagedText(file.filename()));
        // 0022 holds the write bits of group and others: 0644 passes, 0664 does not.
        EXPECT_EQ(fs::status(file).permissions() & fs::perms(0022), fs::perms::none) << file;
    }
    EXPECT_EQ(fs::status(programs).permissions(), fs::perms(0755));
    EXPECT_EQ(fs::status(programs / "KelvraHelper").permissions(), fs::perms(0755));

    ASSERT_EQ(uninstall().kind, Kind::success);
    // The socket goes first, because a connection to a socket that still listens could start the
    // service again after it was stopped.
    EXPECT_THAT(takeSystemctlCalls(),
                testing::StartsWith("disable --now brisko-app.helper.socket\nstop brisko-app.helper.service\n"));
    EXPECT_EQ(manager->status(plistName), Status::notRegistered);
    EXPECT_EQ(system.files(), before);
    EXPECT_FALSE(fs::exists(programs));

    // Any use of pkexec would now fail, so success shows that it was not called.
    setPrompt("exit 127");
    EXPECT_EQ(uninstall().kind, Kind::success) << "with nothing to remove, nobody is asked";
}

TEST_F(HelperInstallation, GivesTheSocketToWhoeverInstalledItLast) {
    const Path socketUnit = units / "brisko-app.helper.socket";
    // Each install runs over the one before it. 4294967294 is the highest ID accepted, as the next
    // number is -1 in 32 bits and stands for no user. Root is written as 0, so the packaged name
    // must be gone here too.
    for (const char* asker : {"1000", "1001", "4294967294", "0"}) {
        setPrompt("", asker);
        ASSERT_EQ(install().kind, Kind::success) << asker;
        const std::string unit = readFile(socketUnit).value();
        EXPECT_THAT(unit, HasSubstr(fmt::format("\nSocketUser={}\nSocketMode=0600\n", asker)));
        EXPECT_THAT(unit, testing::Not(HasSubstr("SocketUser=root")));
    }

    // Whatever says who asked goes into a unit that root reads, and must not be able to add to it.
    for (const char* asker : {"", "1000\nExecStartPre=/bin/sh", "../1000", "root", "01000", "00", "+1000", " 1000",
                              "-1", "4294967295", "99999999999999999999", "1e3", "0x3e8"}) {
        // Other spellings of a good number are refused as well: "01000", "+1000" and "0x3e8" all
        // mean 1000 to some parser.
        setPrompt("", asker);
        EXPECT_EQ(install().kind, Kind::failed) << asker;
        // The loop above left a unit installed for user 0, so the first refusal must take that one
        // away too.
        EXPECT_FALSE(fs::exists(socketUnit)) << asker;
    }
}

TEST_F(HelperInstallation, InstallsUnitsThatSystemdAccepts) {
    ASSERT_EQ(install().kind, Kind::success);
    // With --root, the units are looked up in the fake root alone, so the targets they refer to
    // need stubs there. DefaultDependencies=no keeps the stubs from asking for further units.
    for (const char* target : {"sysinit.target", "sockets.target", "basic.target", "shutdown.target"})
        system.set(units, {{target, "[Unit]\nDefaultDependencies=no"}});

    const auto exit = ChildProcess::run({"systemd-analyze", "verify", "--root=" + system.root().string(),
                                         units / "brisko-app.helper.socket", units / "brisko-app.helper.service"});
    EXPECT_EQ(exit.status, 0);
    // A setting that it does not understand is only a warning.
    EXPECT_THAT(exit.output + exit.errorOutput, testing::Not(HasSubstr("brisko-app")));

    const auto security = ChildProcess::run(
        {"systemd-analyze", "security", "--offline=yes", "--no-pager", units / "brisko-app.helper.service"});
    EXPECT_EQ(security.status, 0) << security.errorOutput;
    // What a root program that writes only the SMC's files leaves open, and nothing more: it runs as root, in the
    // host's root and among its users, may ptrace and read any file, and uses a socket. Mounts of its own would add
    // nothing, since it cannot mount, and the clock's protection lets it read a real-time clock that it has no device
    // for.
    std::vector<std::string> open;
    for (const std::string_view line : split(security.output, '\n')) {
        // The cross takes three bytes in UTF-8, so with its space strlen gives 4. What follows up
        // to the next space is the setting's name.
        if (line.starts_with("✗ "))
            open.emplace_back(split(line.substr(std::strlen("✗ ")), ' ').front());
    }
    // The whole list has to match, so closing one more setting fails here as well, until its name
    // is taken out.
    EXPECT_THAT(open, testing::UnorderedElementsAre("User=/DynamicUser=", "RootDirectory=/RootImage=", "PrivateUsers=",
                                                    "CapabilityBoundingSet=~CAP_SYS_PTRACE",
                                                    "CapabilityBoundingSet=~CAP_(DAC_*|FOWNER|IPC_OWNER)",
                                                    "RestrictAddressFamilies=~AF_UNIX", "SystemCallFilter=~@resources",
                                                    "PrivateMounts=", "DeviceAllow="))
        << security.output;
    std::smatch exposure;
    ASSERT_TRUE(std::regex_search(security.output, exposure, std::regex("Overall exposure level for [^:]*: ([0-9.]+)")))
        << security.output;
    // The scale runs from 0 to 10, and lower means less exposed.
    EXPECT_LE(std::stod(exposure[1]), 1.4) << security.output;
}

TEST_F(HelperInstallation, SaysWhyItFailedAndLeavesNothingBehind) {
    // 126 is also the status of a dismissed prompt, yet the outcome must be failed and not
    // cancelled when it comes from systemctl. The faults in this test pile up from the last stage
    // of an install to the first, and each new one must be the one reported.
    setSystemctl("[ $1 != enable ] || { echo 'Job failed.' >&2; exit 126; }");
    expectFailureThatChangesNothing("Job failed.");

    setPrompt("echo 'Not authorized' >&2; exit 127");
    expectFailureThatChangesNothing("Not authorized");

    fs::remove(system.root() / "usr/bin/pkexec");
    expectFailureThatChangesNothing("needs pkexec");

    fs::remove(system.root() / "run/systemd/system");
    expectFailureThatChangesNothing("needs systemd");
}

TEST_F(HelperInstallation, RefusesAHelperThatTheAppsTeamDidNotSign) {
    // Changes three letters and keeps the length and all that follows them, so only a check of the
    // content itself can notice.
    bundle.write("KelvraHelper", "THE" + readFile(bundle / "KelvraHelper").value().substr(3));
    expectFailureThatChangesNothing("signature");

    // Now the signature fits the content and the identifier is right, but the key is not the
    // app's.
    signExecutable(bundle / "KelvraHelper", "brisko-app.helper", SigningKey::generate());
    expectFailureThatChangesNothing("signature");

    // Two files without a signature must not pass as signed by the same team.
    bundle.write("Kelvra", "unsigned");
    bundle.write("KelvraHelper", "unsigned");
    expectFailureThatChangesNothing("signature");

    fs::remove(bundle / "KelvraHelper");
    expectFailureThatChangesNothing("No such file");
}

TEST_F(HelperInstallation, KeepsTheFilesOfAServiceThatWouldNotStop) {
    ASSERT_EQ(install().kind, Kind::success);
    // Fails for stop alone, so disabling the socket still works and the uninstall breaks off
    // halfway, with its files in place.
    setSystemctl("[ $1 != stop ]");
    const Attributes before = system.files();
    EXPECT_EQ(uninstall().kind, Kind::failed);
    EXPECT_EQ(system.files(), before);
}

TEST_F(HelperInstallation, ResetsUnlessThePromptIsDismissedAndRunsNoOtherScript) {
    ASSERT_EQ(install().kind, Kind::success);
    // The command would succeed in any shell, so the refusal must come from the runner.
    EXPECT_NE(runScript(R"(do shell script "true" with administrator privileges)").status, 0);

    setPrompt("exit 126");
    EXPECT_EQ(install().kind, Kind::cancelled);
    const ScriptRunner::Exit dismissed = runScript(resetScript);
    EXPECT_NE(dismissed.status, 0);
    // AppleScript reports a prompt that the user cancelled as error -128.
    EXPECT_THAT(dismissed.errorOutput, HasSubstr("-128"));
    EXPECT_EQ(manager->status(plistName), Status::enabled);

    setPrompt("");
    EXPECT_EQ(runScript(resetScript).status, 0);
    EXPECT_EQ(manager->status(plistName), Status::notRegistered);
}

TEST_F(HelperInstallation, AnOpenPromptDoesNotHoldUpQuitting) {
    // The new file tells the test that the prompt is open. Through exec, sleep takes the place of
    // the shell, so no child is left behind when that process is ended.
    setPrompt(fmt::format(": >'{}'; exec sleep 600", (bundle / "asking").string()));
    manager->registerDaemon(plistName, [](const auto&) { ADD_FAILURE() << "completed after the manager was gone"; });
    ASSERT_TRUE(eventually([&] { return fs::exists(bundle / "asking"); }));
    // Has to return without waiting out the 600 seconds, and without calling the completion, which
    // would fail the test.
    mainQueue.runAndWait([&] { manager.reset(); });
}

} // namespace
} // namespace kelvra
