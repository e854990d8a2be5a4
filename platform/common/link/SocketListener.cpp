#include "platform/common/link/SocketListener.h"

#include "platform/common/Polling.h"
#include "platform/common/link/Frame.h"
#include "platform/common/link/PeerScreening.h"
#include "platform/common/link/ProgramCheck.h"

#include <fmt/core.h>

#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <system_error>
#include <vector>

namespace kelvra {

namespace {

constexpr std::size_t mostClients = 128;
/// Bounds the work that one client can put ahead of the other clients' and of the daemon's own.
constexpr int mostOpenRequests = 8;

/// Shared with the replies that are still to come.
struct Client {
    Client(Peer accepted, std::shared_ptr<const Wakeup> listenerWakeup)
        : peer(std::move(accepted)), wakeup(std::move(listenerWakeup)) {}

    void hangUp() const { ::shutdown(peer.socket.get(), SHUT_RDWR); }

    void reply(const Frame& frame) {
        if (!sendFrame(peer.socket.get(), frame))
            hangUp();
        if (openRequests-- == mostOpenRequests)
            wakeup->raise();
    }

    /// Only the server's thread changes what the peer's file is known as.
    Peer peer;
    const std::shared_ptr<const Wakeup> wakeup;
    std::atomic<int> openRequests = 0;
    /// Of its file, whose attributes have changed since it was checked, and the request that waits for its verdict.
    std::unique_ptr<ProgramCheck> recheck;
    Frame heldRequest;
};

/// Reads the accepted clients' requests on a thread of its own, one from each in turn.
class Server final {
public:
    Server(std::string requirement, ServiceListener::Delegate& delegate)
        : requirement_(std::move(requirement)), delegate_(delegate), thread_([this] { run(); }) {}

    ~Server() {
        isClosing_ = true;
        wakeup_->raise();
        thread_.join();
    }

    /// Any thread may call.
    void admit(Peer peer) {
        const std::scoped_lock lock(mutex_);
        arrivals_.push_back(std::move(peer));
        wakeup_->raise();
    }

private:
    void run() {
        while (!isClosing_) {
            awaitClients();
            serveClients();
            advanceRechecks();
            if (watched_.back().revents != 0) {
                wakeup_->clear();
                greetArrivals();
            }
        }
        for (const auto& client : clients_)
            client->hangUp();
    }

    /// Watches each client's socket and process, and last the wake-up. Returns at once while a check goes on.
    void awaitClients() {
        watched_.clear();
        bool isChecking = false;
        for (const auto& client : clients_) {
            isChecking = isChecking || client->recheck;
            const short events = client->openRequests < mostOpenRequests && !client->recheck ? POLLIN : 0;
            watched_.push_back({client->peer.socket.get(), events, 0});
            watched_.push_back({client->peer.process.get(), POLLIN, 0});
        }
        watched_.push_back({wakeup_->descriptor(), POLLIN, 0});
        awaitEvents(watched_, isChecking ? std::optional<Seconds>(0s) : std::nullopt);
    }

    void serveClients() {
        auto events = watched_.begin();
        for (auto& client : clients_) {
            const short socketEvents = events++->revents;
            const short processEvents = events++->revents;
            // What a client that has gone left unread is dropped with it.
            const bool isGone = processEvents != 0 || (socketEvents & ~POLLIN) != 0;
            if (isGone || (socketEvents == POLLIN && !serveRequest(client)))
                drop(client);
        }
        std::erase(clients_, nullptr);
    }

    void drop(std::shared_ptr<Client>& client) {
        const std::shared_ptr<Client> dropped = std::exchange(client, nullptr);
        dropped->hangUp();
        delegate_.clientDisconnected(dropped->peer.user);
    }

    bool serveRequest(const std::shared_ptr<Client>& client) {
        auto received = receiveFrame(client->peer.socket.get());
        // A socket can be inherited or passed on, but only one process was checked.
        if (!received || received->sender != client->peer.pid)
            return false;
        // Root may become anybody, and keep its socket. The user that it claims now is its own choice, within its user
        // namespace, so it is counted as the user that the kernel named at its connection.
        if (received->senderUser != client->peer.user) {
            delegate_.clientRefused(
                {.kind = "runs as another user",
                 .user = client->peer.user,
                 .description = fmt::format("process {}, which now runs as user {}, not as user {}", client->peer.pid,
                                            received->senderUser, client->peer.user)});
            return false;
        }
        const auto fileIdentity = client->peer.currentFileIdentity();
        if (fileIdentity && fileIdentity->isUntouchedSince(client->peer.fileIdentity))
            return carryOut(client, std::move(received->frame));
        // A chmod, a second name, a name removed or an update renamed over the file move its change time just as a
        // write to it does, so its seal is read again before the request is carried out.
        if (fileIdentity && fileIdentity->isSameFile(client->peer.fileIdentity)) {
            client->heldRequest = std::move(received->frame);
            return startRecheck(*client);
        }
        // That process can also keep its socket and its number while it starts another program.
        refuseForItsProgram(*client);
        return false;
    }

    /// False once the client is refused: its file cannot be read again, has lost its seal or is another by now.
    bool startRecheck(Client& client) {
        FileDescriptor executable = client.peer.openExecutable();
        const std::string openError = executable ? "" : std::error_code(errno, std::system_category()).message();
        auto started = ProgramCheck::start(std::move(executable), requirement_);
        if (const auto* const flaw = std::get_if<ProgramFlaw>(&started)) {
            delegate_.clientRefused(refusalFor(*flaw, client.peer.pid, client.peer.user, openError));
            return false;
        }
        client.recheck = std::get<0>(std::move(started));
        if (client.recheck->fileIdentity().isSameFile(client.peer.fileIdentity))
            return true;
        client.recheck = nullptr;
        refuseForItsProgram(client);
        return false;
    }

    bool carryOut(const std::shared_ptr<Client>& client, Frame request) {
        ++client->openRequests;
        return delegate_.handle(request.message, client->peer.user,
                                [client, number = request.number](LinkMessage reply) {
                                    client->reply({number, std::move(reply)});
                                });
    }

    /// Advances each check of a file by a slice, so that a large program holds up no other client.
    void advanceRechecks() {
        for (auto& client : clients_) {
            if (!client->recheck)
                continue;
            const CodeCheck::Verdict verdict = client->recheck->advance();
            if (verdict == CodeCheck::Verdict::undecided)
                continue;
            const std::unique_ptr<ProgramCheck> check = std::exchange(client->recheck, nullptr);
            if (verdict == CodeCheck::Verdict::altered) {
                delegate_.clientRefused(refusalFor(ProgramFlaw::altered, client->peer.pid, client->peer.user));
                drop(client);
                continue;
            }
            const auto current = client->peer.currentFileIdentity();
            // A chmod while the file was read, as a package manager makes several of in a second, leaves its content
            // as it was read. The next request has it read again, so that no change goes unread.
            if (current && current->isUnwrittenSince(check->fileIdentity())) {
                client->peer.fileIdentity = check->fileIdentity();
                if (!carryOut(client, std::move(client->heldRequest)))
                    drop(client);
                continue;
            }
            // What was read of a file that was written to meanwhile may be neither what it was nor what it is.
            if (current && current->isSameFile(check->fileIdentity())) {
                if (!startRecheck(*client))
                    drop(client);
                continue;
            }
            refuseForItsProgram(*client);
            drop(client);
        }
        std::erase(clients_, nullptr);
    }

    void refuseForItsProgram(const Client& client) {
        delegate_.clientRefused(
            {.kind = "runs another program",
             .user = client.peer.user,
             .description =
                 fmt::format("process {}, which no longer runs the program that was checked", client.peer.pid)});
    }

    void greetArrivals() {
        std::unique_lock lock(mutex_);
        std::vector<Peer> arrivals = std::exchange(arrivals_, {});
        lock.unlock();
        for (Peer& peer : arrivals) {
            if (!hasRoomFor(peer) || !sendFrame(peer.socket.get(), Frame()))
                continue;
            clients_.push_back(std::make_shared<Client>(std::move(peer), wakeup_));
            delegate_.clientConnected(clients_.back()->peer.user);
        }
    }

    [[nodiscard]] bool hasRoomFor(const Peer& peer) const {
        const auto pidOf = [](const auto& client) { return client->peer.pid; };
        return clients_.size() < mostClients && std::ranges::count(clients_, peer.pid, pidOf) < Peer::mostPerProcess;
    }

    const std::string requirement_;
    ServiceListener::Delegate& delegate_;
    const std::shared_ptr<const Wakeup> wakeup_ = std::make_shared<Wakeup>();
    std::atomic<bool> isClosing_ = false;
    std::mutex mutex_;
    std::vector<Peer> arrivals_;
    std::vector<std::shared_ptr<Client>> clients_;
    std::vector<pollfd> watched_;
    std::thread thread_;
};

} // namespace

Subscription SocketListener::listen(const std::string&, const std::string& clientRequirement, Delegate& delegate) {
    auto screening = std::make_shared<PeerScreening>(
        socket_.get(), clientRequirement, user_,
        [server = std::make_shared<Server>(clientRequirement, delegate)](Peer peer) { server->admit(std::move(peer)); },
        [&delegate](const ClientRefusal& refusal) { delegate.clientRefused(refusal); });
    return Subscription([screening = std::move(screening)]() mutable { screening.reset(); });
}

} // namespace kelvra
