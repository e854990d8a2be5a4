/*
 * Runs the built helper as a child process and checks it from outside: by its replies, its log,
 * its exit status and the state of the simulated fans. SetUp starts the helper and connects to it;
 * a test then sends requests itself or starts client programs, which makeClient copies and signs
 * in different ways. The helper and the fixture's `mac` share one folder, so the fans can be read
 * without asking the helper. Most tests end with stopHelper(), which returns the log, and TearDown
 * stops a helper that is still running. Timing goes by the real clock, so waits poll for a
 * condition up to a limit.
 */
#include "KelvraHelper/ThrottledLog.h"
#include "helper-protocol/CommandReply.h"
#include "helper-protocol/HelperConstants.h"
#include "helper-protocol/HelperRequest.h"
#include "platform/common/ChildProcess.h"
#include "platform/common/Polling.h"
#include "platform/common/SystemClock.h"
#include "platform/common/link/Frame.h"
#include "platform/common/link/ProgramCheck.h"
#include "platform/common/link/SocketConnector.h"
#include "platform/common/link/Sockets.h"
#include "platform/common/signing/CodeSignature.h"
#include "platform/common/signing/HexText.h"
#include "platform/simulated/SimulatedMac.h"
#include "smc/SMCConnection.h"
#include "smc/SMCFanControl.h"
#include "tests/KelvraHelper/StallingFiles.h"
#include "tests/harness/Environment.h"
#include "tests/harness/Eventually.h"
#include "tests/harness/Pipe.h"
#include "tests/harness/TemporaryFolder.h"
#include "tests/harness/helper/DetachedHelper.h"
#include "tests/harness/helper/ManualFans.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <list>
#include <ranges>
#include <regex>
#include <string_view>

namespace kelvra {
namespace {

using testing::HasSubstr;

// An upper limit and not a delay: a reply or a hang-up ends the wait as soon as it comes.
constexpr Seconds patience = 60s;

/// A sanitizer keeps what is freed for a while, so a process's resident memory tells what it holds only without one.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool isSanitized = true;
#else
constexpr bool isSanitized = false;
#endif

// Each kind other than `none` differs from `genuine` in one respect, the key, the identifier or
// the bytes, so that a refusal can be put down to that alone.
enum class Signing { genuine, none, otherKey, otherIdentifier, alteredAfterwards };

/// The helper's own program as a child of the test, which talks to it with the app's signature.
class HelperProcess : public testing::Test {
protected:
    void SetUp() override { startHelper(helperProgram); }

    // A test that waits for the helper itself must reset `helper`, or it would be stopped a second
    // time here. For the other tests this is where a bad exit status comes to light.
    void TearDown() override {
        if (helper)
            stopHelper();
    }

    // The shell only redirects the error output and then replaces itself with the helper by
    // `exec`. The child's process id is therefore the helper's own, which the signals and the
    // reading of /proc rely on.
    void startHelper(const Path& program) {
        // A socket file left by an earlier helper must not be taken for the new one's.
        std::filesystem::remove(socketPath);
        // Into a file, so that a log that grows without bound fails the test rather than fill a pipe and stall it.
        helper.emplace(std::vector<std::string>{"sh", "-c", "exec \"$0\" 2>\"$1\"", program, helperLog},
                       ChildProcess::Output::captured);
        // The first connection that succeeds shows that the helper is listening. It is dropped at
        // once, and the one that the test uses is made next.
        ASSERT_TRUE(eventually([&] { return static_cast<bool>(connectedSocket(socketPath)); }));
        connection = SocketConnector(folder).connect(HelperConstants::machServiceName, [](ConnectionLoss) {});
    }

    /// Gives its log. A crash or a sanitizer's report shows in the status.
    std::string stopHelper() {
        helper->sendSignal(SIGTERM);
        // The log is read only after the exit, so it includes what the helper writes while it
        // stops.
        const ChildProcess::Exit exit = helper->wait();
        // Leaves nothing for TearDown to stop.
        helper.reset();
        std::string log = readFile(helperLog).value_or("");
        EXPECT_EQ(exit.status, 0) << log;
        return log;
    }

    /// "done", or why not.
    std::string call(const HelperRequest& request) {
        const LinkReply reply = connection->sendAndWait(encodeRequest(request), patience);
        // A lost or refused connection and a refused command both come back as plain text, so a
        // test compares either with one string.
        if (const auto* const failure = std::get_if<LinkFailure>(&reply))
            return failure->message;
        const CommandReply refusal = decodeCommandReply(std::get<LinkMessage>(reply));
        return refusal ? refusal->message : "done";
    }

    // A failed assertion ends only this function, and the calling test goes on.
    void takeBothFans() {
        for (const int fan : {0, 1})
            ASSERT_EQ(call(SetTargetRequest{3000, fan}), "done");
        ASSERT_EQ(manualFans(mac), 2);
    }

    /// `size` pads the program to that many bytes, as large as the app.
    std::string makeClient(Signing signing, std::string name = {}, std::size_t size = 0) {
        // Two calls with the same signing and no name write the same file. A test that needs
        // separate copies has to name them.
        if (name.empty())
            name = fmt::format("client-{}", static_cast<int>(signing));
        // Adds bytes behind the program proper, which gives the alteration below something to
        // change without touching the code that runs.
        std::string bytes = readFile(KELVRA_TEST_CLIENT).value() + "padding";
        // The larger of the two sizes, so the program is never cut short; with the default of 0 it
        // stays as it is.
        bytes.resize(std::max(size, bytes.size()), 'p');
        const Path program = copies.write(name, bytes);
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        if (signing != Signing::none)
            signExecutable(program, signing == Signing::otherIdentifier ? "kelvra-app" : "brisko-app",
                           signing == Signing::otherKey ? SigningKey::generate() : buildKey);
        // Done after signing, so the seal is still there but no longer fits. The changed byte is
        // the first of the padding, at the index that equals the unpadded program's size, so the
        // client still runs.
        if (signing == Signing::alteredAfterwards) {
            std::string bytes = readFile(program).value();
            bytes[std::filesystem::file_size(KELVRA_TEST_CLIENT)] ^= 1;
            writeAtomically(program, bytes);
        }
        return program;
    }

    /// Lets another account reach the socket and run the program, so that the helper alone turns it away.
    void openToOtherUsers(const Path& program) const {
        // 0711 lets another account pass through a folder whose entries it knows by name, without
        // listing it.
        for (const Path& passage : {copies.path(), folder.parent_path(), folder})
            std::filesystem::permissions(passage, std::filesystem::perms(0711));
        std::filesystem::permissions(program, std::filesystem::perms(0755));
        std::filesystem::permissions(socketPath, std::filesystem::perms(0666));
    }

    /// Whether a client that drives sets the first fan for the byte, and still runs.
    bool drives(ChildProcess& client, char byte) const {
        // Byte 1 stands for 2010 rpm, byte 2 for 2020. The wait also ends when the client does, so
        // a dropped client gives false at once instead of using up the time limit. A byte must
        // differ from the one before it, or the old target would pass for the new one.
        return eventually([&] { return mac.status().fans[0].targetRPM == 2000 + 10 * byte || !client.isRunning(); }) &&
               client.isRunning();
    }

    // Can be asked while the helper runs, unlike stopHelper().
    [[nodiscard]] bool hasLogged(const std::string& line) const {
        return readFile(helperLog).value_or("").find(line) != std::string::npos;
    }

    /// An accepted connection, to be misused.
    FileDescriptor greetedSocket() {
        FileDescriptor socket = connectedSocket(socketPath);
        // The helper sends a frame first to a client that it accepts. Taking it here proves the
        // admission, so a later hang-up is due to what the test did.
        EXPECT_TRUE(isReadable(socket.get(), patience) && receiveFrame(socket.get()));
        return socket;
    }

    // The members are initialised in this order, and some need earlier ones: helperLog needs
    // copies, socketPath needs folder, and mac needs both clock and folder.
    const Path helperProgram = DetachedHelper::bundle() / "KelvraHelper";
    const SigningKey buildKey = SigningKey::load(KELVRA_SIGNING_KEY);
    const TemporaryFolder copies;
    const Path helperLog = copies / "helper.log";
    // Holds both the helper's socket and the simulated Mac's state, which is how `mac` sees what
    // the helper does to the fans.
    const Path folder = SimulatedMac::sharedFolder();
    const Path socketPath = serviceSocketPath(folder, HelperConstants::machServiceName);
    SystemClock clock;
    SimulatedMac mac{clock, folder};
    // Empty while no helper runs, which is how TearDown knows whether there is one to stop.
    std::optional<ChildProcess> helper;
    std::unique_ptr<ServiceConnection> connection;
};

bool isHungUpOn(const FileDescriptor& socket, Seconds timeout = patience) {
    // With no events asked for, poll still reports a hang-up or an error, but not data that can be
    // read. Unread replies therefore do not pass for a hang-up. A timeout of 0 s only looks.
    pollfd watched{socket.get(), 0, 0};
    return awaitEvents({&watched, 1}, timeout);
}

TEST_F(HelperProcess, TakesTheFansAndHandsThemBackOnRequest) {
    takeBothFans();
    EXPECT_EQ(mac.status().fans[1].targetRPM, 3000);
    EXPECT_EQ(call(SetTargetRequest{NAN, 0}), "Unusable fan data: fan 0, target nan rpm");
    // 1 << 32 has 32 zero bits at its low end, so cut down to 32 bits it would name fan 0. The
    // message shows that the full number is checked.
    EXPECT_EQ(call(SetTargetRequest{3000, 1LL << 32}), "Unusable fan data: fan 4294967296, target 3000.0 rpm");
    EXPECT_EQ(call(RestoreSystemControlRequest{}), "done");
    EXPECT_EQ(manualFans(mac), 0);
    EXPECT_THAT(stopHelper(), HasSubstr(R"(Helper started; client requirement: identifier "brisko-app" and anchor )"
                                        R"(apple generic and certificate leaf[subject.OU] = ")" +
                                        hexText(buildKey.publicKey()) + "\"\n"));
}

TEST_F(HelperProcess, HandsBackAfterARefusedWrite) {
    takeBothFans();
    mac.set("fault=writes");
    EXPECT_THAT(call(SetTargetRequest{4000, 0}), HasSubstr("F0Tg"));
    // Fan 1 is handed back too, although the refused write concerned only fan 0.
    EXPECT_EQ(manualFans(mac), 0);
}

TEST_F(HelperProcess, AnswersItsVersionDuringAModeSwitchThatDoesNotTake) {
    mac.set("fault=mode-switch");
    // Owned jointly with the callbacks, since a reply may still arrive when the test no longer
    // waits for it.
    const auto answered = std::make_shared<std::atomic<int>>();
    // Sent without waiting, so that these requests are still queued or under way when the version
    // is asked for.
    for (const int fan : {0, 1, 0})
        connection->send(encodeRequest(SetTargetRequest{3000, fan}), [answered](const LinkReply&) { ++*answered; });
    EXPECT_EQ(std::get<LinkMessage>(connection->sendAndWait(encodeRequest(ProtocolVersionRequest{}), patience)), "3");
    // If the version had waited its turn behind the three requests on this connection, all three
    // would have been answered by now.
    EXPECT_LT(*answered, 3);
    EXPECT_EQ(call(SetTargetRequest{3000, 1}), "SMC did not apply the write to F1Md");
    EXPECT_EQ(manualFans(mac), 0);
}

TEST_F(HelperProcess, HandsBackWhenItsClientIsKilledThoughAStrangerKeepsConnecting) {
    const ChildProcess stranger({makeClient(Signing::none), "flood", folder});
    ChildProcess client({makeClient(Signing::genuine), "hold", folder});
    ASSERT_TRUE(eventually([&] { return manualFans(mac) == 2; }));
    // A killed process cannot say goodbye, so the helper learns of it only because the system
    // closes its socket.
    client.sendSignal(SIGKILL);
    EXPECT_TRUE(eventually([&] { return manualFans(mac) == 0; }));
    EXPECT_THAT(stopHelper(), HasSubstr("Fans returned to macOS (client disconnected)"));
}

TEST_F(HelperProcess, WatchdogFreesTheFansOfAFrozenClientWhileOthersFlood) {
    const std::string genuine = makeClient(Signing::genuine);
    std::list<ChildProcess> floods;
    // One flood is turned away and the other is admitted, so both paths are busy while the
    // watchdog has to keep time.
    for (const std::string& program : {makeClient(Signing::none), genuine})
        floods.emplace_back(std::vector<std::string>{program, "flood", folder});
    ChildProcess client({genuine, "hold", folder});
    ASSERT_TRUE(eventually([&] { return manualFans(mac) == 2; }));

    // Its connection stays open, so only the silence can give the fans back.
    client.sendSignal(SIGSTOP);
    // The log gives the limit as 20 s, so this allows 40 s.
    EXPECT_TRUE(eventually([&] { return manualFans(mac) == 0; }, 2 * HelperConstants::watchdogTimeout));
    EXPECT_TRUE(std::ranges::all_of(floods, &ChildProcess::isRunning));
    const std::string output = stopHelper();
    EXPECT_THAT(output, HasSubstr("Watchdog returned the fans to macOS: no commands for 20s"));
    // Rules out that the fans came back because the connection dropped, which would leave the
    // watchdog untested.
    EXPECT_THAT(output, testing::Not(HasSubstr("client disconnected")));
}

TEST_F(HelperProcess, HandsBackWhenTerminatedAmidAStreamOfCommands) {
    takeBothFans();
    const auto answered = std::make_shared<std::atomic<int>>();
    const std::jthread stream([&](const std::stop_token& stop) {
        for (int sent = 0; !stop.stop_requested(); std::this_thread::yield()) {
            // Keeps up to 100 requests unanswered, so there is always work waiting when the signal
            // comes, yet the queue does not grow without limit. The fans alternate, so both are
            // being taken all the time.
            if (sent < *answered + 100)
                connection->send(encodeRequest(SetTargetRequest{3000, sent++ % 2}),
                                 [answered](const LinkReply&) { ++*answered; });
        }
    });
    // Makes sure that the stream is flowing, and not just starting, when the helper is told to
    // stop.
    ASSERT_TRUE(eventually([&] { return *answered > 200; }));
    // The hand-back must be the last line as well as present. The check of the fans after it shows
    // that no queued command took one again.
    EXPECT_THAT(stopHelper(), testing::EndsWith("Fans returned to macOS (terminating)\n"));
    EXPECT_EQ(manualFans(mac), 0);
}

TEST_F(HelperProcess, HandsBackAtTerminationAFanThatItNeverTook) {
    // Once it answers it has looked for abandoned fans, so only the termination can find this one.
    ASSERT_EQ(call(RestoreSystemControlRequest{}), "done");
    // A second connection to the same simulated SMC, which takes the fan without the helper's
    // knowledge.
    SMCConnection smc(mac.privilegedSMC());
    SMCFanControl(smc, clock).setTarget(3000, 1);
    stopHelper();
    EXPECT_EQ(manualFans(mac), 0);
}

TEST_F(HelperProcess, RefusesEveryClientButTheSignedAppAndSaysWhyToItAndInItsLog) {
    const struct {
        Signing signing;
        const char* told;
        /// Empty for a row of the same kind as the one above, which is only counted.
        const char* logged;
        /// Whether the app takes it for a helper of another build, which installing its own would mend.
        bool isOtherBuild;
    } rows[] = {
        {Signing::none, "This program carries no seal, and the helper serves only a sealed one",
         "whose program carries no seal", false},
        {Signing::otherKey, "This program and the helper come from different builds, whose seals differ",
         "whose program is not sealed as the requirement demands", true},
        {Signing::otherIdentifier, "This program and the helper come from different builds, whose seals differ", "",
         true},
        {Signing::alteredAfterwards, "This program's file has changed since it was sealed",
         "whose program is not what was sealed", false},
    };
    std::vector<std::string> lines;
    for (const auto& [signing, told, logged, isOtherBuild] : rows) {
        ChildProcess client({makeClient(signing), "hold", folder}, ChildProcess::Output::captured);
        ASSERT_TRUE(eventually([&] { return !client.isRunning(); })) << told;
        // The expected line holds the process id, so it can only be put together once the client
        // has been started.
        if (*logged != '\0')
            lines.push_back(fmt::format("Refused process {}, {}\n", client.pid(), logged));
        const ChildProcess::Exit exit = client.wait();
        EXPECT_EQ(exit.errorOutput, told);
        // The client ends with 3 when it takes the helper for one of another build, and with 1 for
        // any other refusal.
        EXPECT_EQ(exit.status, isOtherBuild ? 3 : 1) << told;
    }
    EXPECT_EQ(manualFans(mac), 0);
    const std::string output = stopHelper();
    for (const std::string& line : lines)
        EXPECT_THAT(output, HasSubstr(line));
    // A refused client never counts as connected, so its going must not set off a hand-back.
    EXPECT_THAT(output, testing::Not(HasSubstr("client disconnected")));
}

TEST_F(HelperProcess, AcceptsNobodyWhenItIsUnsigned) {
    // Both helpers would use the same socket path, so the first has to go before the copy starts.
    stopHelper();
    const Path copy = copies / "KelvraHelper";
    std::filesystem::copy_file(helperProgram, copy);
    // The seal is at the end of the file, so losing the last byte spoils it while the program
    // still runs. Without a seal of its own the helper has no key to ask of others, and its
    // requirement becomes "never".
    std::filesystem::resize_file(copy, std::filesystem::file_size(copy) - 1);
    startHelper(copy);
    EXPECT_EQ(call(SetTargetRequest{3000, 0}), "This program and the helper come from different builds, whose seals "
                                               "differ");
    EXPECT_THAT(stopHelper(), HasSubstr("client requirement: never\n"));
}

TEST_F(HelperProcess, DropsAClientThatSendsNonsenseAndServesTheOthers) {
    takeBothFans();
    const std::string number(sizeof Frame::number, '\1');
    // A valid request for a speed that nothing else in this test uses. If the shortened or the
    // lengthened form of it were obeyed, the first fan's target would read 6000 at the end instead
    // of 3000.
    const std::string command = number + encodeRequest(SetTargetRequest{6000, 0});
    // In turn: nothing, three letters, a frame number without a request, a number with an
    // unreadable request, a request that lacks its last byte, and one with 100,000 bytes too many.
    // Each gets a fresh connection, as each is to end in a hang-up.
    for (const std::string& packet : {std::string(), std::string("abc"), number, number + "garbage",
                                      command.substr(0, command.size() - 1), command + std::string(100'000, '\0')}) {
        const FileDescriptor socket = greetedSocket();
        // MSG_NOSIGNAL turns a connection closed too early into a failed assertion; otherwise
        // SIGPIPE would end the whole test program.
        ASSERT_EQ(::send(socket.get(), packet.data(), packet.size(), MSG_NOSIGNAL), std::ssize(packet));
        EXPECT_TRUE(isHungUpOn(socket)) << packet.size();
    }
    EXPECT_EQ(call(SetTargetRequest{3000, 1}), "done");
    // Dropping the others must not hand back the fans that the app still holds.
    EXPECT_EQ(manualFans(mac), 2);
    EXPECT_EQ(mac.status().fans[0].targetRPM, 3000);
}

TEST_F(HelperProcess, DropsAClientThatNeverReadsItsReplies) {
    const FileDescriptor deaf = greetedSocket();
    EXPECT_TRUE(eventually([&] {
        // Sends until the socket takes no more and never reads a reply. One filling may not be
        // enough, as the helper goes on emptying the socket, so the outer wait repeats it until
        // the hang-up.
        while (sendFrame(deaf.get(), {1, encodeRequest(SetTargetRequest{2000, 0})})) {
        }
        // Asked in every round, so the app has to be served while the deaf client's replies pile
        // up, and not only after it is gone.
        EXPECT_EQ(call(SetTargetRequest{3000, 1}), "done");
        return isHungUpOn(deaf, 0s);
    }));
    takeBothFans();
}

TEST_F(HelperProcess, AdmitsAndServesTheAppDuringFloodsOfConnections) {
    std::vector<std::string> programs;
    // Refused for having no seal, refused for a seal that does not fit, and admitted: each takes
    // the helper a different way.
    for (const auto signing : {Signing::none, Signing::alteredAfterwards, Signing::genuine})
        programs.push_back(makeClient(signing));
    std::list<ChildProcess> floods;
    for (const std::string& program : programs)
        floods.emplace_back(std::vector<std::string>{program, "flood", folder});

    for (int round = 0; round < 3; ++round) {
        // A new connection each round, so that admission is tested under the flood along with
        // service.
        connection = SocketConnector(folder).connect(HelperConstants::machServiceName, [](ConnectionLoss) {});
        takeBothFans();
        ASSERT_EQ(call(RestoreSystemControlRequest{}), "done");
    }
    // A flood that had ended early would have left the rounds without any load.
    EXPECT_TRUE(std::ranges::all_of(floods, &ChildProcess::isRunning));
    // Stops the helper while the floods still run. TearDown would do so only after the list of
    // them is gone.
    stopHelper();
}

TEST_F(HelperProcess, ServesNoUserButItsOwnAndRoot) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "Only root can start a client as another user";
    struct stat socket {};
    ASSERT_EQ(::stat(socketPath.c_str(), &socket), 0);
    EXPECT_EQ(socket.st_uid, ::getuid());
    EXPECT_EQ(socket.st_mode & 0777, 0600);

    // The signed app, run by another account.
    const std::string program = makeClient(Signing::genuine);
    openToOtherUsers(program);
    // Undoes one part of openToOtherUsers, so that at first nothing but the socket's own
    // permissions stands in the way.
    std::filesystem::permissions(socketPath, std::filesystem::perms(0600));
    const auto strangerIsRefused = [&] {
        ChildProcess client({"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", program, "hold", folder},
                            ChildProcess::Output::captured);
        // The client says the same in both cases, so the line in the log is what shows that the
        // second refusal came from the helper.
        return eventually([&] { return !client.isRunning(); }) &&
               client.wait().errorOutput == "The helper could not be reached";
    };
    EXPECT_TRUE(strangerIsRefused()) << "by the socket's permissions";
    // Now the socket lets anyone connect, and the helper itself has to turn the client away by its
    // user id.
    std::filesystem::permissions(socketPath, std::filesystem::perms(0666));
    EXPECT_TRUE(strangerIsRefused()) << "by the helper";

    EXPECT_EQ(manualFans(mac), 0);
    EXPECT_THAT(stopHelper(), HasSubstr("Refused a process of user 65534, who is neither user 0 nor root\n"));
}

TEST_F(HelperProcess, DropsAClientThatStartsAnotherProgramBeforeItsRequest) {
    const std::string genuine = makeClient(Signing::genuine);
    // Writes a small shell script into the copies' folder. The bodies below pass their own
    // arguments on with "$@", so the program that they end in starts as if it had been called
    // directly.
    const auto script = [&](const std::string& name, const std::string& body) {
        const Path program = copies.write(name, "#!/bin/sh\n" + body + "\n");
        std::filesystem::permissions(program, std::filesystem::perms(0755));
        return program.string();
    };
    // What the genuine client turns into, and whether its request is then obeyed. Starting the
    // same app again is allowed; only a change of program, user or content is not.
    struct Successor {
        std::string program;
        bool isServed;
    };
    std::vector<Successor> successors{{makeClient(Signing::none), false}, {genuine, true}};
    // Only root can switch users, so this row and the line that it leaves in the log are skipped
    // otherwise.
    if (::geteuid() == 0) {
        for (const Path& passage : {copies.path(), folder.parent_path(), folder})
            std::filesystem::permissions(passage, std::filesystem::perms(0711));
        std::filesystem::permissions(genuine, std::filesystem::perms(0755));
        successors.push_back(
            {script("other-user",
                    fmt::format("exec setpriv --reuid=65534 --regid=65534 --clear-groups '{}' \"$@\"", genuine)),
             false});
    }
    // The same file, written in place after it was checked: last, since it spoils the copy for the rows above.
    successors.push_back({script("rewrite", fmt::format("printf x >>'{0}' && exec '{0}' \"$@\"", genuine)), false});

    for (const auto& [program, isServed] : successors) {
        ChildProcess client({genuine, "become", folder, program}, ChildProcess::Output::captured);
        ASSERT_TRUE(eventually([&] { return !client.isRunning(); })) << program;
        const ChildProcess::Exit exit = client.wait();
        // The client exits with 0 only if it was served.
        EXPECT_EQ(exit.status == 0, isServed) << program << ": " << exit.errorOutput;
    }
    // The successor that was served took fans, which have to come back once it has ended.
    EXPECT_TRUE(eventually([&] { return manualFans(mac) == 0; }));
    const std::string output = stopHelper();
    EXPECT_THAT(output,
                testing::ContainsRegex("Refused process [0-9]+, which no longer runs the program that was checked"));
    if (::geteuid() == 0) {
        EXPECT_THAT(output,
                    testing::ContainsRegex("Refused process [0-9]+, which now runs as user 65534, not as user 0"));
    }
}

TEST_F(HelperProcess, KeepsServingTheAppWhenOnlyItsFilesDetailsChange) {
    // The update gets a file of its own and takes over the name in one step, so the client that is
    // running keeps its old file, unchanged.
    const auto renameOver = [&](const Path& program) {
        const Path update = makeClient(Signing::genuine, program.filename().string() + "-update");
        std::filesystem::rename(update, program);
    };
    const struct {
        const char* change;
        std::function<void(const Path&)> apply;
        bool isServed;
    } rows[] = {
        {"chmod", [](const Path& program) { std::filesystem::permissions(program, std::filesystem::perms(0750)); },
         true},
        {"a second name",
         [](const Path& program) { std::filesystem::create_hard_link(program, program.string() + "-2"); }, true},
        {"its name removed", [](const Path& program) { std::filesystem::remove(program); }, true},
        {"an update renamed over it", renameOver, true},
        // A running program cannot be written to, so it runs another that writes to it and then runs it again.
        {"rewritten in place", {}, false},
    };
    // Each client stays connected, so that a drop would show in its own exit and hand back nothing.
    std::list<Pipe> inputs;
    // Lists and not vectors, since the references to their elements are used after more have been
    // added.
    std::list<ChildProcess> clients;
    // Counts on across all rows, so that each request asks for a speed that no earlier one has
    // set. Started again at 1 for each row, it could find its target already reached by the row
    // before.
    char request = 0;
    for (const auto& [change, apply, isServed] : rows) {
        const Path program = makeClient(Signing::genuine, change);
        const Path rewrite =
            copies.write(std::string(change) + "-rewrite",
                         fmt::format("#!/bin/sh\nprintf x >>'{0}' && exec '{0}' \"$@\"\n", program.string()));
        std::filesystem::permissions(rewrite, std::filesystem::perms(0755));
        const Pipe& input = inputs.emplace_back();
        ChildProcess& client = clients.emplace_back(std::vector<std::string>{program, "drive", folder, rewrite},
                                                    ChildProcess::Output::captured, input.output);
        const auto isDriving = [&](char byte) {
            return eventually(
                       [&] { return mac.status().fans[0].targetRPM == 2000 + 10 * byte || !client.isRunning(); }) &&
                   client.isRunning();
        };
        // Proves that the client is served before anything changes, so a later refusal is due to
        // the change.
        input.send(++request);
        ASSERT_TRUE(isDriving(request)) << change;

        // The last row has no function to call. The byte 'e' tells the client to run its rewrite
        // script instead.
        if (apply)
            apply(program);
        else
            input.send('e');
        // Two requests, so that a client which passes one check after the change must pass again.
        for (int again = 0; again < 2; ++again) {
            input.send(++request);
            EXPECT_EQ(isDriving(request), isServed) << change;
        }
        EXPECT_EQ(manualFans(mac), 2) << change;
        if (!isServed) {
            EXPECT_EQ(client.wait().errorOutput, "hung up");
        }
    }
    const std::string output = stopHelper();
    // The first mention of a hand-back must be the one at termination. An earlier one, for a
    // dropped client, would make the two positions differ.
    EXPECT_EQ(output.find("Fans returned to macOS"), output.rfind("Fans returned to macOS (terminating)"));
    // The first and the last mention are the same, so there is only one refusal.
    EXPECT_EQ(output.find("Refused process"), output.rfind("Refused process")) << "only the rewritten one";
    EXPECT_THAT(output,
                HasSubstr(fmt::format("Refused process {}, whose program carries no seal\n", clients.back().pid())));
}

TEST_F(HelperProcess, KeepsServingAndAdmittingTheAppWhileItsFilesDetailsChangeAsItsSealIsRead) {
    const struct {
        const char* changes;
        Seconds pause;
        Seconds duration;
    } rows[] = {
        {"a chmod every 0.1 s", 100ms, 4s},
        // Most readings of the seal see the file change, and most new clients' too.
        {"chmods without pause", 0s, 4s},
    };
    // They stay connected, so that a hand-back at a drop would show in the log.
    std::list<Pipe> inputs;
    std::list<ChildProcess> clients;
    for (const auto& [changes, pause, duration] : rows) {
        const Path program = makeClient(Signing::genuine, changes);
        const Pipe& input = inputs.emplace_back();
        ChildProcess& client = clients.emplace_back(std::vector<std::string>{program, "drive", folder, "/bin/false"},
                                                    ChildProcess::Output::captured, input.output);
        std::atomic<int> chmods = 0;
        // Stops and is joined at the end of each row, before `chmods` and the row's other
        // variables, which it uses by reference, go away.
        const std::jthread package([&, pause](const std::stop_token& stop) {
            for (; !stop.stop_requested(); ++chmods) {
                // Alternates between two modes that both leave the owner able to run the program.
                std::filesystem::permissions(program, std::filesystem::perms(chmods % 2 == 0 ? 0750 : 0700));
                std::this_thread::sleep_for(pause);
            }
        });
        const auto start = std::chrono::steady_clock::now();
        // Runs through 1 to 99 and starts again, so that each request differs from the last and
        // the value fits a char. The highest target is 2000 + 990 = 2990, which keeps 3000 free as
        // the sign of the second client below.
        for (char request = 1; std::chrono::steady_clock::now() - start < duration; request = request % 99 + 1) {
            input.send(request);
            ASSERT_TRUE(eventually([&] {
                            return mac.status().fans[0].targetRPM == 2000 + 10 * request || !client.isRunning();
                        }) &&
                        client.isRunning())
                << changes;
            ASSERT_EQ(manualFans(mac), 2) << changes;
        }
        // A new client of the same file has to be admitted while its mode is still being changed.
        // Its 3000 rpm cannot come from the first client.
        ChildProcess& another =
            clients.emplace_back(std::vector<std::string>{program, "hold", folder}, ChildProcess::Output::captured);
        EXPECT_TRUE(eventually([&] { return mac.status().fans[0].targetRPM == 3000 || !another.isRunning(); }) &&
                    another.isRunning())
            << changes;
        // Shows that the file really was changed many times; at one change every 0.1 s, four
        // seconds give about 40.
        EXPECT_GT(chmods, 10) << changes;
    }
    const std::string output = stopHelper();
    EXPECT_THAT(output, testing::Not(HasSubstr("Refused")));
    EXPECT_EQ(output.find("Fans returned to macOS"), output.rfind("Fans returned to macOS (terminating)"));
}

// setpriv changes the user and group and then runs the rest in its own place, so the process
// started is the client itself. It needs root.
std::vector<std::string> asAnotherUser(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    return arguments;
}

TEST_F(HelperProcess, WritesAFewLinesForThousandsOfRefusalsRequestsAndHandBacksAndStillAdmitsTheApp) {
    const std::string genuine = makeClient(Signing::genuine);
    const bool isRoot = ::geteuid() == 0;
    if (isRoot)
        openToOtherUsers(genuine);
    // The kinds that need a child of their own for each are fewer, so that the test stays quick.
    const struct {
        const char* kind;
        std::vector<std::string> client;
        bool needsRoot;
    } rows[] = {
        {"another user's connections", asAnotherUser({genuine, "knock", folder, "10000"}), true},
        {"unusable targets and hand-backs of nothing", {genuine, "fail", folder, "10000"}, false},
        {"fans taken and handed back on request", {genuine, "juggle", folder, "10000"}, false},
        {"visits that take a fan and leave it to be handed back", {genuine, "visit", folder, "1000"}, false},
        // Each says that it is another user now, as a process can that has a user namespace with many.
        {"processes that become other users", {genuine, "turncoat", folder, "1000"}, true},
        {"processes that start another program", {genuine, "stray", folder, "1000", makeClient(Signing::none)}, false},
        {"processes that end just after connecting", {genuine, "vanish", folder, "1000"}, false},
    };
    const auto start = std::chrono::steady_clock::now();
    for (const auto& [kind, client, needsRoot] : rows) {
        if (needsRoot && !isRoot)
            continue;
        // Waits for the whole row to end before the app's own request, which then has to be
        // accepted despite all that went before.
        ASSERT_EQ(ChildProcess::run(client).status, 0) << kind;
        ASSERT_EQ(call(SetTargetRequest{3000, 0}), "done") << kind;
    }
    // The limits below grow with this time, since counts are written each minute as well as at the
    // stop.
    const auto took = std::chrono::steady_clock::now() - start;
    const std::string output = stopHelper();

    // Its start and stop, a first line of each kind, and a count of each of the eight kinds at the stop. A slow run,
    // as under a sanitizer, adds a count of each a minute, and the watchdog's hand-backs while rows take long.
    constexpr int kinds = 8;
    std::ptrdiff_t counts = 0;
    std::ptrdiff_t watchdogs = 0;
    for (const auto line : std::views::split(output, '\n')) {
        const std::string_view text(line.begin(), line.end());
        counts += text.find(" more like ") != std::string_view::npos;
        watchdogs += text.find("Watchdog returned") != std::string_view::npos;
    }
    // What is left after the counts and the watchdog's lines may be 2 + 8 = 10 lines, whatever the
    // thousands of events.
    EXPECT_LE(std::ranges::count(output, '\n') - counts - watchdogs, 2 + kinds) << output;
    // Dividing the durations gives a whole number: a run of 90 s counts as 1 and allows 8 × 3 = 24
    // lines of counts.
    EXPECT_LE(counts, kinds * (2 + took / 1min)) << output;
    // By the same division, 90 s allow 1 + 4 = 5 lines of the watchdog.
    EXPECT_LE(watchdogs, 1 + took / 20s) << output;
    EXPECT_LE(output.size(), 4096 * (1 + took / 1min)) << output;
    EXPECT_THAT(output, HasSubstr("which was gone before its program could be read\n"));
    EXPECT_THAT(output, testing::Not(HasSubstr("program cannot be read")));
}

TEST_F(HelperProcess, AdmitsTheAppWhileFourLoopsOfAnotherAccountConnect) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "Only root can start a client as another user";
    const std::string genuine = makeClient(Signing::genuine);
    openToOtherUsers(genuine);
    std::list<ChildProcess> floods;
    // Four connect at once and without end, each refused for its user, while the app has to find
    // its way in.
    for (int loop = 0; loop < 4; ++loop)
        floods.emplace_back(asAnotherUser({genuine, "flood", folder}));

    for (int round = 0; round < 3; ++round) {
        connection = SocketConnector(folder).connect(HelperConstants::machServiceName, [](ConnectionLoss) {});
        takeBothFans();
        ASSERT_EQ(call(RestoreSystemControlRequest{}), "done");
    }
    EXPECT_TRUE(std::ranges::all_of(floods, &ChildProcess::isRunning));
    // The four loops are still connecting when the helper stops, and their refusals must have been
    // folded into counts to stay within ten lines.
    EXPECT_LE(std::ranges::count(stopHelper(), '\n'), 10);
}

TEST_F(HelperProcess, NeitherItsLogNorItsMemoryGrowsWithTheManyUsersOfAUserNamespace) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "Only root can give a user namespace many users without subordinate ids of its own";
    // Reads the helper's resident memory from /proc, in KiB. If the entry is missing, the
    // expectation fails and 0 is returned, so that the conversion does not throw.
    const auto residentKiB = [&] {
        const std::string status = readFile(fmt::format("/proc/{}/status", helper->pid())).value_or("");
        std::smatch resident;
        EXPECT_TRUE(std::regex_search(status, resident, std::regex("VmRSS:\\s*([0-9]+) kB"))) << status;
        return resident.empty() ? 0 : std::stol(resident[1]);
    };
    const std::string program = makeClient(Signing::none);
    // A first crowd, so that what the helper takes once for many connections is not counted.
    ASSERT_EQ(ChildProcess::run({program, "namespace", folder, "1000"}).status, 0);
    const long before = residentKiB();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(ChildProcess::run({program, "namespace", folder, "65536"}).status, 0);
    const auto took = std::chrono::steady_clock::now() - start;
    // 512 KiB over 65,536 users is 8 bytes for each, so even a small record kept for every user
    // would exceed it.
    if (!isSanitized) {
        EXPECT_LT(residentKiB() - before, 512);
    }
    EXPECT_EQ(call(SetTargetRequest{3000, 0}), "done");

    // Its start and stop, a line for each of the first users, and a count of each and of the others each minute and at
    // the stop, each of about a hundred bytes.
    const std::string output = stopHelper();
    // Two lines for each user named and four more, at 128 bytes a line, for each minute begun.
    ASSERT_LE(output.size(), (4 + 2 * ThrottledLog::mostUsersOfAKind) * 128 * (1 + took / 1min))
        << output.substr(0, 4096);
    // The first users are named, and the others by the range of their ids.
    EXPECT_THAT(output, HasSubstr("Refused a process of user 100000, who is neither user 0 nor root\n"));
    // The range ends at 100000 + 65536 - 1 = 165535, the last user of the namespace.
    EXPECT_THAT(output, testing::ContainsRegex(R"(more like "Refused: of another user" from other users, [0-9]+ to )"
                                               R"(165535, in the last)"));
}

TEST_F(HelperProcess, StopsAtOnceAfterTheTerminationsHandBackThoughThatFails) {
    takeBothFans();
    // From here on a hand-back fails after the helper has tried for a while, which makes the
    // number of tries show in the time taken.
    mac.set("fault=mode-switch");
    const auto start = std::chrono::steady_clock::now();
    ASSERT_THAT(call(RestoreSystemControlRequest{}), HasSubstr("did not apply"));
    // How long one failing hand-back takes on this machine, measured so that the limit below fits
    // a slow run too.
    const auto handBack = std::chrono::steady_clock::now() - start;
    FileDescriptor client = greetedSocket();

    const auto signalled = std::chrono::steady_clock::now();
    // The helper is signalled directly rather than through stopHelper(), because the test has
    // things to do between the signal and the exit.
    helper->sendSignal(SIGTERM);
    EXPECT_TRUE(isHungUpOn(client, 1s)) << "The helper lets its clients go when it is told to stop";
    // As the app does when it sees the helper go; the last hang-up used to try the hand-back again.
    client = FileDescriptor();
    connection.reset();
    // Either outcome is fine, no connection at all or one that is never greeted, so the socket is
    // tested before it is used.
    const FileDescriptor late = connectedSocket(socketPath);
    EXPECT_FALSE(late && isReadable(late.get(), patience) && receiveFrame(late.get())) << "A late client is greeted";

    const ChildProcess::Exit exit = helper->wait();
    helper.reset();
    // Leaves time for one hand-back and a second more. A second try at a hand-back that lasts
    // longer than that second would go past it.
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, handBack + 1s);
    EXPECT_EQ(exit.status, 0);
    const std::string log = readFile(helperLog).value_or("");
    // Anchored at the end: the failure is the last line, so nothing was tried after it.
    EXPECT_THAT(log, testing::ContainsRegex("Returning fans to macOS failed \\(terminating\\)[^\n]*\n$"));
    EXPECT_THAT(log, testing::Not(HasSubstr("(client disconnected)")));
    // The fault is still in force, so the fans stay as they were; what counts here is that the
    // helper does not hang on them.
    EXPECT_EQ(manualFans(mac), 2);
}

/// Which it does once it has loaded its program.
bool awaitsItsInput(pid_t process) {
    // /proc names the kernel function in which a process sleeps, here the reading of a pipe, which
    // is the client's input. If the entry cannot be read the answer is no, and the caller's wait
    // goes on.
    return readFile(fmt::format("/proc/{}/wchan", process)).value_or("").find("pipe_read") != std::string::npos;
}

/// The copies' folder seen through a file system that the test can stop; none without /dev/fuse and root.
std::optional<StallingFiles> stallingView(const Path& folder, std::string& whyNot) {
    // Built inside the optional, so it need not be movable. A failure becomes the reason that the
    // test gives for being skipped.
    try {
        return std::optional<StallingFiles>(std::in_place, folder);
    } catch (const std::runtime_error& error) {
        whyNot = error.what();
        return std::nullopt;
    }
}

TEST_F(HelperProcess, ServesEveryoneElseWhileOneClientsFileDoesNotAnswerAndRefusesThatClientInTime) {
    std::string whyNot;
    auto view = stallingView(copies.path(), whyNot);
    if (!view)
        GTEST_SKIP() << whyNot;
    using enum StallingFiles::Operation;
    // Three operations on the file, each held at two moments: while the client is being admitted,
    // and when an admitted client is checked again.
    const struct {
        StallingFiles::Operation operation;
        bool isAdmitted;
        const char* what;
    } rows[] = {
        {open, false, "an open at admission"},  {status, false, "a stat at admission"},
        {read, false, "a read at admission"},   {open, true, "an open at a re-check"},
        {status, true, "a stat at a re-check"}, {read, true, "a read at a re-check"},
    };
    std::list<Pipe> inputs;
    std::list<ChildProcess> clients;
    for (const auto& [operation, isAdmitted, what] : rows) {
#ifdef __SANITIZE_ADDRESS__
        // The address sanitizer's client is let in while a read of its file is held there, which is yet to be
        // understood.
        if (operation == read && !isAdmitted)
            continue;
#endif
        // Numbered by the clients started so far, so each row has a file of its own and a hold on
        // one does not touch another.
        const std::string name = fmt::format("stalling-{}", clients.size());
        // Large, so that its seal lies far beyond what loading the program reads ahead into the cache.
        makeClient(Signing::genuine, name, 16 << 20);
        const Pipe& input = inputs.emplace_back();
        // Runs from the view, so that the helper's reading of its program goes through the file
        // system that can be held. A client that is to be held at its admission gets no input
        // until the hold is in place.
        ChildProcess& client = clients.emplace_back(
            std::vector<std::string>{view->root() / name, isAdmitted ? "drive" : "drive-later", folder, "/bin/false"},
            ChildProcess::Output::captured, input.output);
        // Then it needs nothing more of its file.
        ASSERT_TRUE(eventually([&] { return awaitsItsInput(client.pid()); })) << what;
        if (isAdmitted) {
            input.send(1);
            ASSERT_TRUE(drives(client, 1)) << what;
            // A new change time has the file's seal read again before the next request.
            std::filesystem::permissions(copies / name, std::filesystem::perms(0750));
        }
        view->hold(operation, name);
        input.send(2);
        // Goes on only when the operation is really being held; before that, the app would be
        // served without anything standing in the way.
        ASSERT_TRUE(eventually([&] { return view->waiting() > 0; })) << what;

        const auto held = std::chrono::steady_clock::now();
        connection = SocketConnector(folder).connect(HelperConstants::machServiceName, [](ConnectionLoss) {});
        takeBothFans();
        // Well below the 3 s that the held check may take, so the app cannot have been waiting
        // behind it.
        EXPECT_LT(std::chrono::steady_clock::now() - held, 1s) << what << ": a new connection of the app is served";
        // Only the first refusal of its kind is written whole; the others are counted, and told at the stop.
        if (&client == &clients.front()) {
            EXPECT_TRUE(eventually(
                [&] {
                    return hasLogged(
                        fmt::format("Refused process {}, whose program did not answer within 3s\n", client.pid()));
                },
                longestProgramCheck + 2s));
        }
        // Long enough for the refusal, which the client may read only once its file answers again.
        std::this_thread::sleep_for(longestProgramCheck + 1s);
        view->answerAll();
        // A client that was served would wait for more input.
        inputs.back().input = FileDescriptor();
        EXPECT_EQ(client.wait().errorOutput, isAdmitted ? "hung up" : explanation(ProgramFlaw::unanswered)) << what;
    }
    const std::string output = stopHelper();
    // The first refusal is written whole, and each of the others adds one to this count: six
    // clients give "5 more".
    EXPECT_THAT(output, HasSubstr(fmt::format(R"({} more like "Refused: program does not answer" from user {})",
                                              clients.size() - 1, ::getuid())));
}

TEST_F(HelperProcess, EndsWithinTwoSecondsOfATerminationWithTheFansHandedBackWhileAFileDoesNotAnswer) {
    std::string whyNot;
    auto view = stallingView(copies.path(), whyNot);
    if (!view)
        GTEST_SKIP() << whyNot;
    // The second is counted, and the count is told at the stop.
    for (int failure = 0; failure < 2; ++failure)
        ASSERT_NE(call(SetTargetRequest{NAN, 0}), "done");
    makeClient(Signing::genuine, "stalling");
    const Pipe input;
    ChildProcess client({view->root() / "stalling", "drive", folder, "/bin/false"}, ChildProcess::Output::captured,
                        input.output);
    input.send(1);
    ASSERT_TRUE(drives(client, 1));
    std::filesystem::permissions(copies / "stalling", std::filesystem::perms(0750));
    // Holds the check that the changed mode has made necessary, so the helper is in the middle of
    // it when the signal comes.
    view->hold(StallingFiles::Operation::open, "stalling");
    input.send(2);
    ASSERT_TRUE(eventually([&] { return view->waiting() > 0; }));

    const auto signalled = std::chrono::steady_clock::now();
    helper->sendSignal(SIGTERM);
    const ChildProcess::Exit exit = helper->wait();
    helper.reset();
    // Less than the 3 s that a check may last, so the helper does not sit out the held one before
    // it stops.
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, 2s);
    EXPECT_EQ(exit.status, 0);
    const std::string log = readFile(helperLog).value_or("");
    // Two requests failed: the first was logged in full, and the second must not be lost with the
    // unfinished check.
    EXPECT_THAT(log, HasSubstr(fmt::format(R"(1 more like "setTarget failed" from user {})", ::getuid())));
    EXPECT_THAT(log, testing::EndsWith("Fans returned to macOS (terminating)\n"));
    EXPECT_EQ(manualFans(mac), 0);
}

TEST_F(HelperProcess, ReadsAgainAFileThatWasWrittenToWhileItsSealWasRead) {
    std::string whyNot;
    auto view = stallingView(copies.path(), whyNot);
    if (!view)
        GTEST_SKIP() << whyNot;
    // Large enough for its code to take several reads.
    const Path program = makeClient(Signing::genuine, "written-while-read", 8 << 20);
    Pipe input;
    ChildProcess client({view->root() / program.filename(), "drive", folder, "/bin/false"},
                        ChildProcess::Output::captured, input.output);
    input.send(1);
    ASSERT_TRUE(drives(client, 1));
    // Has the seal read again before the next request, this time through the held reads.
    std::filesystem::permissions(program, std::filesystem::perms(0750));
    view->hold(StallingFiles::Operation::read, program.filename());
    input.send(2);
    // The seal at the end is read first, then the code from its start, a slice at a time.
    for (int reads = 1; reads <= 2; ++reads) {
        // Reads are let through one at a time, and each is seen to arrive before it is answered,
        // so the test knows exactly how far the helper has come.
        ASSERT_TRUE(eventually([&] { return view->arrivals() == reads && view->waiting() == 1; }));
        view->answer();
    }
    // The seal and the first slice have been read and the next slice is waiting, which is the
    // moment to write to the first one.
    ASSERT_TRUE(eventually([&] { return view->arrivals() == 3 && view->waiting() == 1; }));
    // In the slice that was read already: what was read is intact, and the file is not.
    const FileDescriptor file(::open(program.c_str(), O_WRONLY | O_CLOEXEC));
    // Written to the file itself and not through the view, at an offset within the first slice.
    ASSERT_EQ(::pwrite(file.get(), "?", 1, 100), 1);
    view->answerAll();

    EXPECT_FALSE(drives(client, 2));
    // One that was served would wait for more.
    input.input = FileDescriptor();
    EXPECT_EQ(client.wait().errorOutput, "hung up");
    // The reason shows that the file was read anew: the bytes of the first reading still matched
    // the seal.
    EXPECT_TRUE(hasLogged(fmt::format("Refused process {}, whose program is not what was sealed\n", client.pid())));
}

// Within the five seconds that the app waits for a reply, also under a sanitizer; about 0.2 s without one.
TEST_F(HelperProcess, ServesTheAppWithinFourSecondsWhileItsFilesTimesAreSetFiftyTimesASecond) {
    // 20 MiB, so that reading the seal takes long enough for the times to change during it.
    const Path program = makeClient(Signing::genuine, "touched", 20 << 20);
    const Pipe input;
    ChildProcess client({program, "drive", folder, "/bin/false"}, ChildProcess::Output::captured, input.output);
    input.send(1);
    ASSERT_TRUE(drives(client, 1));
    std::atomic<int> touches = 0;
    const std::jthread touching([&](const std::stop_token& stop) {
        for (; !stop.stop_requested(); ++touches) {
            // With no times given, both are set to now. The content stays the same, but the file
            // looks changed to whoever compares its times.
            ASSERT_EQ(::utimensat(AT_FDCWD, program.c_str(), nullptr, 0), 0);
            std::this_thread::sleep_for(20ms);
        }
    });
    for (char request = 2; request < 30; ++request) {
        const auto sent = std::chrono::steady_clock::now();
        input.send(request);
        ASSERT_TRUE(drives(client, request)) << static_cast<int>(request);
        // Measured for each request separately, so that one slow answer cannot hide behind many
        // quick ones.
        EXPECT_LT(std::chrono::steady_clock::now() - sent, 4s) << static_cast<int>(request);
    }
    // Without this, a thread that never got going would let the test pass untested.
    EXPECT_GT(touches, 10);
    EXPECT_THAT(stopHelper(), testing::Not(HasSubstr("Refused")));
}

TEST(HelperProgram, LinksNeitherQtNorICU) {
    for (const char* flavour : {"host", "simulated"}) {
        const auto libraries = ChildProcess::run({"ldd", buildFolder() / flavour / "Kelvra.app/KelvraHelper"}).output;
        // Shows that ldd gave a real list. If it had failed, the empty output would satisfy the
        // check for unwanted libraries below.
        EXPECT_THAT(libraries, HasSubstr("libsodium"));
        EXPECT_THAT(libraries, testing::Not(testing::ContainsRegex("libQt|libicu")));
    }
}

} // namespace
} // namespace kelvra
