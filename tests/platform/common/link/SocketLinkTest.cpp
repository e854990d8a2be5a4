/*
 * Exercises the link between clients and a service over real Unix sockets: matching replies to
 * requests, losing and regaining the service, limits per client, and who is served. In the fixture
 * a SocketConnector's connection sends requests to a SocketListener, which hands them to
 * EchoService. Service calls and replies arrive while the test's thread waits, so counters are
 * atomic, lists are guarded by a mutex, and tests poll with `eventually`. Tests of clients that
 * break the rules skip the connector and exchange frames on a bare socket.
 */
#include "platform/common/Polling.h"
#include "platform/common/link/Frame.h"
#include "platform/common/link/Peer.h"
#include "platform/common/link/ProgramCheck.h"
#include "platform/common/link/SocketConnector.h"
#include "platform/common/link/SocketListener.h"
#include "platform/common/link/Sockets.h"
#include "platform/common/signing/ExecutableIdentity.h"
#include "tests/harness/Eventually.h"
#include "tests/harness/TemporaryFolder.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>

namespace kelvra {
namespace {

/// Echoes every request, but keeps back its reply to "hold".
class EchoService final : public ServiceListener::Delegate {
public:
    void clientConnected(std::uint32_t) override { ++clients; }
    void clientDisconnected(std::uint32_t) override { --clients; }
    void clientRefused(const ClientRefusal& refusal) override {
        const std::scoped_lock lock(mutex_);
        refusals_.push_back(refusal.description);
    }

    // Replies are called with the mutex held, so a reply must not call back into a method that
    // locks it. The request is counted before it is answered, so whoever has the answer also sees
    // the count.
    bool handle(const LinkMessage& request, std::uint32_t, std::function<void(LinkMessage)> reply) override {
        const std::scoped_lock lock(mutex_);
        ++requests;
        if (request == "hold")
            held_.push_back(std::move(reply));
        else
            reply(request);
        return true;
    }

    // Takes the held replies out of the list first, so that none is called twice.
    void releaseReplies() {
        const std::scoped_lock lock(mutex_);
        for (const auto& reply : std::exchange(held_, {}))
            reply("released");
    }

    // Returns a copy made under the lock, since the listener may add refusals while the test
    // reads.
    std::vector<std::string> refusals() {
        const std::scoped_lock lock(mutex_);
        return refusals_;
    }

    std::atomic<int> clients = 0;
    std::atomic<int> requests = 0;

private:
    std::mutex mutex_;
    std::vector<std::string> refusals_;
    std::vector<std::function<void(LinkMessage)>> held_;
};

std::string textOf(const LinkReply& reply) {
    const auto* const message = std::get_if<LinkMessage>(&reply);
    return message ? *message : "(failure)";
}

class SocketLink : public testing::Test {
protected:
    // Runs after the members are initialised, so `connection` is made before the folder or a
    // socket exists. Connecting must therefore need neither.
    SocketLink() { std::filesystem::create_directory(folder); }

    void startListening() { startListening(boundListeningSocket(path)); }

    void startListening(FileDescriptor socket, uid_t user = ::getuid()) {
        listener.emplace(std::move(socket), user);
        // The requirement names the team that signed the test program itself, so value() throws if
        // the program has no team identifier.
        listening = listener->listen(
            "echo",
            fmt::format(R"(identifier "link-tests" and anchor apple generic and certificate leaf[subject.OU] = "{}")",
                        ExecutableIdentity().teamIdentifier().value()),
            service);
    }

    std::unique_ptr<ServiceConnection> connect() {
        return SocketConnector(folder).connect("echo", [this](ConnectionLoss loss) {
            ++(loss == ConnectionLoss::interrupted ? interruptions : invalidations);
        });
    }

    // The promise is shared because std::function needs a copyable callable. The handler may run
    // just once: a second set_value would throw.
    std::future<std::string> send(const LinkMessage& request) {
        const auto reply = std::make_shared<std::promise<std::string>>();
        auto future = reply->get_future();
        connection->send(request, [reply](const LinkReply& answer) { reply->set_value(textOf(answer)); });
        return future;
    }

    const TemporaryFolder temporary;
    /// Longer than a socket's address.
    const Path folder = temporary / std::string(120, 'f');
    // A socket address holds 108 bytes on Linux and the folder's name alone takes 120, so the path
    // cannot go into one as it is.
    const Path path = serviceSocketPath(folder, "echo");
    EchoService service;
    std::optional<SocketListener> listener;
    Subscription listening;
    std::atomic<int> interruptions = 0;
    std::atomic<int> invalidations = 0;
    // Declared last and so destroyed first, while the counters that its loss handler changes still
    // exist.
    std::unique_ptr<ServiceConnection> connection = connect();
};

TEST_F(SocketLink, MatchesRepliesToRequestsInAnyOrder) {
    startListening();
    auto held = send("hold");
    // Gives up after a millisecond, but the service keeps the reply. When it is released below, it
    // must be dropped and not be taken for the answer to a later request.
    EXPECT_EQ(textOf(connection->sendAndWait("hold", 1ms)), "(failure)");
    const std::string longest(Frame::longestMessage, '\0');
    EXPECT_EQ(send(longest).get(), longest);
    service.releaseReplies();
    EXPECT_EQ(held.get(), "released");
    EXPECT_EQ(send("after the late reply").get(), "after the late reply");
}

TEST_F(SocketLink, CarriesABurstLargerThanTheSocketsHold) {
    startListening();
    std::vector<std::future<std::string>> replies;
    replies.reserve(3000);
    // Sends all 3000 requests before reading a reply, so neither side may stop for good when the
    // other's socket is full.
    for (int index = 0; index < 3000; ++index)
        replies.push_back(send(std::to_string(index)));
    for (int index = 0; index < 3000; ++index)
        ASSERT_EQ(replies[index].get(), std::to_string(index));
}

TEST_F(SocketLink, ReachesTheServiceAgainAfterAnInterruption) {
    startListening();
    auto held = send("hold");
    // Makes sure that the request is open at the service; otherwise the cancellation could come
    // before it arrived.
    ASSERT_TRUE(eventually([&] { return service.requests == 1; }));
    listening.cancel();
    EXPECT_EQ(held.get(), "(failure)");
    EXPECT_TRUE(eventually([&] { return interruptions == 1; }));

    // The same connection recovers once a new listener is bound at the path, unlike one that found
    // no service at all.
    startListening();
    EXPECT_EQ(send("again").get(), "again");
    EXPECT_EQ(invalidations, 0);
}

TEST_F(SocketLink, AMissingServiceInvalidatesForGood) {
    // No socket exists yet, so this first request invalidates the connection, and the listener
    // started next does not revive it.
    EXPECT_EQ(send("anybody?").get(), "(failure)");
    startListening();
    EXPECT_EQ(send("now?").get(), "(failure)");
    EXPECT_TRUE(eventually([&] { return invalidations == 1; }));
    EXPECT_EQ(interruptions, 0);
}

TEST_F(SocketLink, DestroyingFailsOpenRequestsAndReportsNoLoss) {
    startListening();
    auto held = send("hold");
    ASSERT_TRUE(eventually([&] { return service.requests == 1; }));
    connection.reset();
    // Destroying the connection answers its open request with a failure, but does not call the
    // loss handler, since the client ended it itself.
    EXPECT_EQ(held.get(), "(failure)");
    EXPECT_EQ(interruptions + invalidations, 0);
    EXPECT_TRUE(eventually([&] { return service.clients == 0; }));
    // The client of this reply is gone, and calling it must do no harm.
    service.releaseReplies();
}

TEST_F(SocketLink, OneClientCannotPileUpWork) {
    startListening();
    std::future<std::string> last;
    for (int index = 0; index < 100; ++index)
        last = send("hold");
    // The service gets 8 of the 100 requests while none is answered. The wait allows for more, so
    // that a broken limit shows in the exact count below.
    ASSERT_TRUE(eventually([&] { return service.requests >= 8; }));
    const auto other = connect();
    for (int index = 0; index < 20; ++index)
        ASSERT_EQ(textOf(other->sendAndWait("served", 20s)), "served");
    // The second client's 20 requests were all handled while the first one's count stayed at 8.
    EXPECT_EQ(service.requests, 8 + 20);

    // Answering held requests lets in more of those that wait. At 8 a time, 100 requests take at
    // least 13 rounds, hence the repetition.
    EXPECT_TRUE(eventually([&] {
        service.releaseReplies();
        return last.wait_for(0s) == std::future_status::ready;
    }));
    EXPECT_EQ(last.get(), "released");
}

TEST_F(SocketLink, TellsAConnectionForWhichThereIsNoRoomThatTheServiceIsBusy) {
    startListening();
    std::vector<FileDescriptor> crowd;
    for (int index = 0; index < Peer::mostPerProcess; ++index) {
        crowd.push_back(connectedSocket(path));
        // Waiting for the greeting ensures that this client has its place before the next one
        // connects.
        ASSERT_TRUE(isReadable(crowd.back().get(), 20s));
        ASSERT_EQ(receiveFrame(crowd.back().get()).value().frame.number, Frame::greetingNumber);
    }
    const LinkReply reply = connection->sendAndWait("anybody?", 20s);
    ASSERT_TRUE(std::holds_alternative<LinkFailure>(reply));
    EXPECT_EQ(std::get<LinkFailure>(reply).kind, LinkFailure::Kind::busy);
    EXPECT_EQ(std::get<LinkFailure>(reply).message, busyExplanation);
    // The expected text spells out 16, so it has to change together with Peer::mostPerProcess.
    EXPECT_TRUE(eventually([&] {
        return std::ranges::any_of(service.refusals(), [](const std::string& refusal) {
            return refusal.ends_with(", not taken since the helper serves 16 clients of that process already");
        });
    }));

    // Closes one socket and waits until the listener has noticed; a connection made sooner could
    // be refused as well.
    crowd.pop_back();
    ASSERT_TRUE(eventually([&] { return service.clients == Peer::mostPerProcess - 1; }));
    connection = connect();
    EXPECT_EQ(send("now?").get(), "now?");
}

// An impostor could connect and send, and only then turn into the signed program.
TEST_F(SocketLink, RefusesAClientThatSpokeBeforeItWasChecked) {
    // The socket is bound but nobody accepts on it yet, so the kernel queues both the connection
    // and its frame until the listener starts.
    FileDescriptor unattended = boundListeningSocket(path);
    const FileDescriptor early = connectedSocket(path);
    ASSERT_TRUE(sendFrame(early.get(), {1, "early"}));
    startListening(std::move(unattended));
    // A closed socket also becomes readable, and then yields no frame.
    ASSERT_TRUE(isReadable(early.get(), 20s));
    EXPECT_FALSE(receiveFrame(early.get()));
    EXPECT_EQ(service.requests, 0);
}

// Or it could leave the socket with a child of its own.
TEST_F(SocketLink, TakesFramesOnlyFromTheProcessThatWasChecked) {
    startListening();
    const FileDescriptor socket = connectedSocket(path);
    // Takes the greeting off the socket, which shows that this process was accepted before the
    // child sends.
    ASSERT_TRUE(isReadable(socket.get(), 20s) && receiveFrame(socket.get()));
    // The child inherits the connected socket, but the kernel reports the child as the sender. It
    // leaves with _exit so as not to run the parent's cleanup or the remaining tests.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(sendFrame(socket.get(), {1, "child"}) ? 0 : 1);
    ::waitpid(child, nullptr, 0);
    ASSERT_TRUE(isReadable(socket.get(), 20s));
    EXPECT_FALSE(receiveFrame(socket.get()));
    EXPECT_EQ(service.requests, 0);
}

/// Bound at its own path, as systemd binds the helper's, so that its address names the file.
FileDescriptor socketBoundAt(const Path& path) {
    // SOCK_SEQPACKET keeps message boundaries, which a stream would not.
    FileDescriptor socket(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    sockaddr_un address{.sun_family = AF_UNIX};
    // Strictly shorter, as the address needs a closing zero, which the initialisation leaves
    // behind the copied path.
    EXPECT_LT(path.string().size(), sizeof address.sun_path);
    std::ranges::copy(path.string(), address.sun_path);
    EXPECT_EQ(::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(::listen(socket.get(), SOMAXCONN), 0);
    return socket;
}

TEST_F(SocketLink, TakesWhomToServeOnlyFromASocketInAFolderThatNobodyElseCanWriteTo) {
    namespace fs = std::filesystem;
    const bool isRoot = ::geteuid() == 0;
    // `change` alters the place after binding, while the open socket keeps its old address. So the
    // path in the address may by then lead to something else, or lie in a folder open to others.
    const struct {
        const char* place;
        std::function<void(const Path& folder, const Path& socket)> change;
        bool isTrusted;
        bool needsRoot = false;
    } rows[] = {
        {"as bound", {}, true},
        {"a link in its place, to the socket moved aside",
         [](const Path& folder, const Path& socket) {
             fs::rename(socket, folder / "aside.socket");
             fs::create_symlink(folder / "aside.socket", socket);
         },
         false},
        {"a file in its place",
         [](const Path&, const Path& socket) {
             fs::remove(socket);
             writeAtomically(socket, "");
         },
         false},
        {"a folder that its group can write to",
         [](const Path& folder, const Path&) { fs::permissions(folder, fs::perms(0770)); }, false},
        {"a folder that anybody can write to, though sticky",
         [](const Path& folder, const Path&) { fs::permissions(folder, fs::perms(01777)); }, false},
        {"a folder of another user",
         [](const Path& folder, const Path&) { ASSERT_EQ(::chown(folder.c_str(), 65534, 0), 0); }, false, true},
    };
    int number = 0;
    for (const auto& [place, change, isTrusted, needsRoot] : rows) {
        if (needsRoot && !isRoot)
            continue;
        // Each row gets a folder of its own, since the changes are not undone.
        const Path folder = temporary / std::to_string(++number);
        fs::create_directory(folder);
        // Set explicitly, because a umask of 002 would leave the folder writable to its group and
        // spoil the rows that expect another result.
        fs::permissions(folder, fs::perms(0755));
        const Path path = folder / "owned.socket";
        const FileDescriptor socket = socketBoundAt(path);
        if (change)
            change(folder, path);
        if (isTrusted)
            EXPECT_EQ(listeningSocketOwner(socket.get()), ::geteuid()) << place;
        else
            EXPECT_THROW(std::ignore = listeningSocketOwner(socket.get()), std::runtime_error) << place;
    }
    // Comes after the loop, so the other rows have been checked even when the test is reported as
    // skipped.
    if (!isRoot)
        GTEST_SKIP() << "Only root can give a folder to another user, so that row was left out";
}

TEST_F(SocketLink, ServesTheSocketsOwnerAndRootAndNobodyElse) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "Only root can connect as other users";
    constexpr uid_t owner = 65534;
    const Path owned = temporary / "owned.socket";
    FileDescriptor socket = socketBoundAt(owned);
    ASSERT_EQ(::chown(owned.c_str(), owner, owner), 0);
    // Has to be read before the folder is opened to all below, since listeningSocketOwner refuses
    // a folder that others can write to.
    const uid_t user = listeningSocketOwner(socket.get());
    EXPECT_EQ(user, owner);
    startListening(std::move(socket), user);
    // Open to all, so that the listener alone decides.
    for (const Path& passage : {temporary.path(), owned})
        std::filesystem::permissions(passage, std::filesystem::perms(0777));

    // Tries the service from a child process, because a change of user cannot be taken back and
    // would affect the tests that follow.
    const auto isServedAs = [&](uid_t someone) {
        const pid_t child = ::fork();
        if (child == 0) {
            // The group changes first: once the user is no longer root, the process may not change
            // it.
            if (::setgid(someone) != 0 || ::setuid(someone) != 0)
                ::_exit(2);
            const FileDescriptor client = connectedSocket(owned);
            // Being served means getting the greeting and then the echo. A closed connection is
            // readable too, but gives no frame, and the empty one put in its place does not match.
            const bool isServed = isReadable(client.get(), 20s) && receiveFrame(client.get()) &&
                                  sendFrame(client.get(), {1, "hello"}) && isReadable(client.get(), 20s) &&
                                  receiveFrame(client.get()).value_or(ReceivedFrame{}).frame.message == "hello";
            ::_exit(isServed ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    EXPECT_TRUE(isServedAs(owner));
    EXPECT_TRUE(isServedAs(0));
    // User 65533 is neither the owner nor root, and the permissions would let it in, so the
    // refusal comes from the listener.
    EXPECT_FALSE(isServedAs(owner - 1));
}

} // namespace
} // namespace kelvra
