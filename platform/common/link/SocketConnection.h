#pragma once

#include "platform/ServiceLink.h"
#include "platform/common/link/Frame.h"
#include "platform/common/link/Wakeup.h"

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
    [[nodiscard]] bool awaitGreeting(int socket);
    void exchange(int socket);
    /// The socket's events; 0 when it was only the wake-up.
    short awaitSocket(int socket, short events, std::optional<Seconds> timeout = std::nullopt);
    /// False while requests are left that the socket has no room for.
    bool flush();
    void deliver(Frame reply);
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
    std::uint64_t lastNumber_ = Frame::greetingNumber;
    std::deque<Frame> unsent_;
    std::map<std::uint64_t, Handler> openRequests_;

    std::thread thread_;
};

} // namespace kelvra
