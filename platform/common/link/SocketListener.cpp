#include "platform/common/link/SocketListener.h"

#include "platform/common/Polling.h"
#include "platform/common/link/Frame.h"
#include "platform/common/link/PeerScreening.h"

#include <fmt/core.h>

#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <mutex>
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

    const Peer peer;
    const std::shared_ptr<const Wakeup> wakeup;
    std::atomic<int> openRequests = 0;
};

/// Reads the accepted clients' requests on a thread of its own, one from each in turn.
class Server final {
public:
    explicit Server(ServiceListener::Delegate& delegate) : delegate_(delegate), thread_([this] { run(); }) {}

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
            if (watched_.back().revents != 0) {
                wakeup_->clear();
                greetArrivals();
            }
        }
        for (const auto& client : clients_)
            client->hangUp();
    }

    /// Watches each client's socket and process, and last the wake-up.
    void awaitClients() {
        watched_.clear();
        for (const auto& client : clients_) {
            const short events = client->openRequests < mostOpenRequests ? POLLIN : 0;
            watched_.push_back({client->peer.socket.get(), events, 0});
            watched_.push_back({client->peer.process.get(), POLLIN, 0});
        }
        watched_.push_back({wakeup_->descriptor(), POLLIN, 0});
        awaitEvents(watched_);
    }

    void serveClients() {
        auto events = watched_.begin();
        for (auto& client : clients_) {
            const short socketEvents = events++->revents;
            const short processEvents = events++->revents;
            // What a client that has gone left unread is dropped with it.
            const bool isGone = processEvents != 0 || (socketEvents & ~POLLIN) != 0;
            if (isGone || (socketEvents == POLLIN && !serveRequest(client))) {
                std::exchange(client, nullptr)->hangUp();
                delegate_.clientDisconnected();
            }
        }
        std::erase(clients_, nullptr);
    }

    bool serveRequest(const std::shared_ptr<Client>& client) {
        const auto received = receiveFrame(client->peer.socket.get());
        // A socket can be inherited or passed on, but only one process was checked.
        if (!received || received->sender != client->peer.pid)
            return false;
        // Root may become anybody, and keep its socket.
        if (received->senderUser != client->peer.user) {
            delegate_.clientRefused(fmt::format("process {}, which now runs as user {}, not as user {}",
                                                client->peer.pid, received->senderUser, client->peer.user));
            return false;
        }
        // That process can also keep its socket and its number while it starts another program.
        if (client->peer.program() != client->peer.checkedProgram) {
            delegate_.clientRefused(
                fmt::format("process {}, which no longer runs the program that was checked", client->peer.pid));
            return false;
        }
        ++client->openRequests;
        return delegate_.handle(received->frame.message, [client, number = received->frame.number](LinkMessage reply) {
            client->reply({number, std::move(reply)});
        });
    }

    void greetArrivals() {
        std::unique_lock lock(mutex_);
        std::vector<Peer> arrivals = std::exchange(arrivals_, {});
        lock.unlock();
        for (Peer& peer : arrivals) {
            if (!hasRoomFor(peer) || !sendFrame(peer.socket.get(), Frame()))
                continue;
            clients_.push_back(std::make_shared<Client>(std::move(peer), wakeup_));
            delegate_.clientConnected();
        }
    }

    [[nodiscard]] bool hasRoomFor(const Peer& peer) const {
        const auto pidOf = [](const auto& client) { return client->peer.pid; };
        return clients_.size() < mostClients && std::ranges::count(clients_, peer.pid, pidOf) < Peer::mostPerProcess;
    }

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
    const auto refuse = [&delegate, user = user_](uid_t stranger) {
        delegate.clientRefused(fmt::format("a process of user {}, who is neither user {} nor root", stranger, user));
    };
    auto screening = std::make_shared<PeerScreening>(
        socket_.get(), clientRequirement, user_,
        [server = std::make_shared<Server>(delegate)](Peer peer) { server->admit(std::move(peer)); }, refuse);
    return Subscription([screening = std::move(screening)]() mutable { screening.reset(); });
}

} // namespace kelvra
