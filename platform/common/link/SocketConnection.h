#pragma once

#include "platform/ServiceLink.h"
#include "platform/common/Wakeup.h"
#include "platform/common/link/Frame.h"

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace kelvra {

/// A request goes out from its caller's thread. A thread of the connection's own connects and waits for replies, so a
/// handler must not destroy the connection.
class SocketConnection final : public ServiceConnection {
public:
    SocketConnection(Path socketPath, std::function<bool()> startService, std::function<void(ConnectionLoss)> onLoss);
    ~SocketConnection() override;

    void send(LinkMessage request, std::function<void(LinkReply)> handler) override;
    LinkReply sendAndWait(LinkMessage request, Seconds timeout) override;

private:
    using Handler = std::function<void(LinkReply)>;

    void run();
    [[nodiscard]] bool awaitRequest();
    [[nodiscard]] FileDescriptor establish();
    void exchange(int socket);
    /// Empty when either end closes.
    [[nodiscard]] std::optional<ReceivedFrame> awaitFrame(int socket);
    void awaitWakeup(std::optional<Seconds> timeout = std::nullopt);
    void deliver(Frame reply);
    /// Needs the mutex held and the socket set.
    void flush();
    /// Needs the mutex held.
    [[nodiscard]] LinkFailure failureFor(ConnectionLoss loss) const;
    void failOpenRequests(ConnectionLoss loss);

    const Path socketPath_;
    const std::function<bool()> startService_;
    const std::function<void(ConnectionLoss)> onLoss_;
    const Wakeup wakeup_;
    std::atomic<bool> isClosing_ = false;

    std::mutex mutex_;
    /// Set while the service listens to this client.
    std::optional<int> socket_;
    bool isInvalid_ = false;
    /// What the service said when it turned this client away, for what it runs or for lack of room.
    std::optional<LinkFailure> refusal_;
    std::uint64_t lastNumber_ = Frame::greetingNumber;
    std::deque<Frame> unsent_;
    std::map<std::uint64_t, Handler> openRequests_;

    std::thread thread_;
};

} // namespace kelvra
