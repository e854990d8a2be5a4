#include "platform/common/link/SocketListener.h"

#include "platform/common/Polling.h"
#include "platform/common/link/Errands.h"
#include "platform/common/link/Frame.h"
#include "platform/common/link/PeerScreening.h"
#include "platform/common/link/ProgramCheck.h"

#include <fmt/core.h>

#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace kelvra {

namespace {

constexpr std::size_t mostClients = 128;
/// Room for as many checks again that never end, as on a file system that stopped answering.
constexpr std::size_t mostChecks = 2 * mostClients;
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
    /// The check of its file that its next request waits for, and when that is overdue.
    std::optional<std::uint64_t> recheck;
    CheckDeadline recheckDeadline;
    Frame heldRequest;
};

/// Reads the accepted clients' requests on a thread of its own, one from each in turn. Their files are looked at in
/// processes of their own, since a file system may never answer.
class Server final {
public:
    Server(std::string requirement, ServiceListener::Delegate& delegate)
        : delegate_(delegate), errands_(std::move(requirement), mostChecks), thread_([this] { run(); }) {}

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
            if (watched_[watched_.size() - 2].revents != 0)
                finishRechecks();
            refuseOverdue();
            if (watched_.back().revents != 0) {
                wakeup_->clear();
                greetArrivals();
            }
        }
        for (const auto& client : clients_)
            client->hangUp();
    }

    /// Watches each client's socket and process, then the checks, and last the wake-up.
    void awaitClients() {
        watched_.clear();
        std::optional<CheckDeadline> nextDeadline;
        for (const auto& client : clients_) {
            if (client->recheck)
                nextDeadline = std::min(nextDeadline.value_or(client->recheckDeadline), client->recheckDeadline);
            const short events = client->openRequests < mostOpenRequests && !client->recheck ? POLLIN : 0;
            watched_.push_back({client->peer.socket.get(), events, 0});
            watched_.push_back({client->peer.process.get(), POLLIN, 0});
        }
        watched_.push_back({errands_.descriptor(), POLLIN, 0});
        watched_.push_back({wakeup_->descriptor(), POLLIN, 0});
        std::optional<Seconds> timeout;
        // A little after the deadline, so that a wait rounded to milliseconds does not wake just before it.
        if (nextDeadline)
            timeout = std::max<Seconds>(*nextDeadline - std::chrono::steady_clock::now(), 0s) + 2ms;
        awaitEvents(watched_, timeout);
    }

    void serveClients() {
        auto events = watched_.begin();
        for (auto& client : clients_) {
            const short socketEvents = events++->revents;
            const short processEvents = events++->revents;
            // What a client that has gone left unread is dropped with it.
            const bool isGone = processEvents != 0 || (socketEvents & ~POLLIN) != 0;
            if (isGone || (socketEvents == POLLIN && !serveRequest(*client)))
                drop(client);
        }
        std::erase(clients_, nullptr);
    }

    void drop(std::shared_ptr<Client>& client) {
        const std::shared_ptr<Client> dropped = std::exchange(client, nullptr);
        if (dropped->recheck)
            errands_.abandon(*dropped->recheck);
        dropped->hangUp();
        delegate_.clientDisconnected(dropped->peer.user);
    }

    /// Holds the request until its client's file has been looked at. False when the client is to be dropped.
    bool serveRequest(Client& client) {
        auto received = receiveFrame(client.peer.socket.get());
        // A socket can be inherited or passed on, but only one process was checked.
        if (!received || received->sender != client.peer.pid)
            return false;
        // Root may become anybody, and keep its socket. The user that it claims now is its own choice, within its user
        // namespace, so it is counted as the user that the kernel named at its connection.
        if (received->senderUser != client.peer.user) {
            delegate_.clientRefused(
                {.kind = "runs as another user",
                 .user = client.peer.user,
                 .description = fmt::format("process {}, which now runs as user {}, not as user {}", client.peer.pid,
                                            received->senderUser, client.peer.user)});
            return false;
        }
        const CheckDeadline deadline = std::chrono::steady_clock::now() + longestProgramCheck;
        const auto errand = errands_.start({.kind = Errand::Kind::recheck,
                                            .process = client.peer.pid,
                                            .known = client.peer.fileIdentity,
                                            .deadline = deadline});
        if (!errand) {
            delegate_.clientRefused(
                busyRefusal(client.peer.pid, client.peer.user, fmt::format("has {} files under check", mostChecks)));
            return false;
        }
        client.recheck = *errand;
        client.recheckDeadline = deadline;
        client.heldRequest = std::move(received->frame);
        return true;
    }

    bool carryOut(const std::shared_ptr<Client>& client, Frame request) {
        ++client->openRequests;
        return delegate_.handle(request.message, client->peer.user,
                                [client, number = request.number](LinkMessage reply) {
                                    client->reply({number, std::move(reply)});
                                });
    }

    void finishRechecks() {
        for (auto& [errand, screening] : errands_.collect()) {
            const auto client = std::ranges::find_if(
                clients_, [errand](const auto& client) { return client && client->recheck == errand; });
            if (client == clients_.end())
                continue;
            (*client)->recheck.reset();
            const Peer& peer = (*client)->peer;
            if (const auto* const checked = std::get_if<FileIdentity>(&screening)) {
                (*client)->peer.fileIdentity = *checked;
                if (!carryOut(*client, std::move((*client)->heldRequest)))
                    drop(*client);
                continue;
            }
            if (const auto* const failure = std::get_if<ProgramFailure>(&screening))
                delegate_.clientRefused(refusalFor(failure->flaw, peer.pid, peer.user, failure->detail));
            else
                refuseForItsProgram(**client);
            drop(*client);
        }
        std::erase(clients_, nullptr);
    }

    void refuseOverdue() {
        const auto now = std::chrono::steady_clock::now();
        for (auto& client : clients_) {
            if (client->recheck && client->recheckDeadline <= now) {
                delegate_.clientRefused(refusalFor(ProgramFlaw::unanswered, client->peer.pid, client->peer.user));
                drop(client);
            }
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
            if (const auto lackOfRoom = roomMissingFor(peer)) {
                std::ignore = sendFrame(peer.socket.get(), {Frame::busyNumber, std::string(busyExplanation)});
                delegate_.clientRefused(busyRefusal(peer.pid, peer.user, *lackOfRoom));
                continue;
            }
            if (!sendFrame(peer.socket.get(), Frame()))
                continue;
            clients_.push_back(std::make_shared<Client>(std::move(peer), wakeup_));
            delegate_.clientConnected(clients_.back()->peer.user);
        }
    }

    /// Why there is no room, if there is none.
    [[nodiscard]] std::optional<std::string> roomMissingFor(const Peer& peer) const {
        const auto pidOf = [](const auto& client) { return client->peer.pid; };
        if (clients_.size() >= mostClients)
            return fmt::format("serves {} clients already", mostClients);
        if (std::ranges::count(clients_, peer.pid, pidOf) >= Peer::mostPerProcess)
            return fmt::format("serves {} clients of that process already", Peer::mostPerProcess);
        return std::nullopt;
    }

    ServiceListener::Delegate& delegate_;
    const std::shared_ptr<const Wakeup> wakeup_ = std::make_shared<Wakeup>();
    std::atomic<bool> isClosing_ = false;
    std::mutex mutex_;
    std::vector<Peer> arrivals_;
    std::vector<std::shared_ptr<Client>> clients_;
    std::vector<pollfd> watched_;
    Errands errands_;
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
