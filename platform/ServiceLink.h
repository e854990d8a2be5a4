#pragma once

#include "support/Date.h"
#include "support/Subscription.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>

namespace kelvra {

/// The bytes of one request or reply.
using LinkMessage = std::string;

/// No reply will come.
struct LinkFailure {
    enum class Kind {
        /// The daemon could not be reached, or the connection to it was lost.
        unreached,
        /// The daemon turned the client away for what it runs, and said why in the message. Asking again changes
        /// nothing until the daemon or the client is another.
        refusal,
        /// A refusal since the daemon and the client come from different builds: the client's own daemon would
        /// serve it.
        mismatch,
        /// The daemon had no room for the client, and said so in the message. Asking again later may be served.
        busy,
    };

    /// For the user: one sentence, without the full stop that whoever shows it adds.
    std::string message;
    Kind kind = Kind::unreached;
};

using LinkReply = std::variant<LinkMessage, LinkFailure>;

enum class ConnectionLoss {
    /// The service went away; the next request reaches it again.
    interrupted,
    /// The connection is of no further use.
    invalidated
};

/// A client's line to a daemon. Its handlers may run on any thread. Destroying it invalidates it: requests still open
/// fail, the loss is not reported, and no handler runs afterwards.
class ServiceConnection {
public:
    virtual ~ServiceConnection() = default;
    /// Never blocks. The handler runs exactly once.
    virtual void send(LinkMessage request, std::function<void(LinkReply)> handler) = 0;
    /// Blocks until the reply, a failure or the time-out.
    virtual LinkReply sendAndWait(LinkMessage request, Seconds timeout) = 0;
};

/// Reaches daemons by name, starting them on demand.
class ServiceConnector {
public:
    virtual ~ServiceConnector() = default;
    /// Cannot fail: a missing service shows as an invalidation once a request is sent.
    [[nodiscard]] virtual std::unique_ptr<ServiceConnection> connect(const std::string& serviceName,
                                                                     std::function<void(ConnectionLoss)> onLoss) = 0;
};

/// A client that a daemon's end of the link turned away for who it is, for the log.
struct ClientRefusal {
    /// The same text for every refusal of its kind.
    std::string kind;
    /// The user that the system named for the client when it connected, never one that the client claims.
    std::uint32_t user = 0;
    /// The whole story, naming the process.
    std::string description;
};

/// A daemon's end of the link.
class ServiceListener {
public:
    /// Called on the listener's thread, which must not be kept waiting, and only for clients that were accepted. The
    /// user is the one that the system named for the client when it connected, which the client cannot choose.
    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void clientConnected(std::uint32_t user) = 0;
        virtual void clientDisconnected(std::uint32_t user) = 0;
        /// Called on any of the listener's threads, and as often as a client can connect.
        virtual void clientRefused(const ClientRefusal& refusal) = 0;
        /// `reply` may be called later, on any thread. False for a request that makes no sense, which drops the client.
        [[nodiscard]] virtual bool handle(const LinkMessage& request, std::uint32_t user,
                                          std::function<void(LinkMessage)> reply) = 0;
    };

    virtual ~ServiceListener() = default;
    /// Accepts the clients whose code satisfies the requirement, for as long as the subscription lives.
    virtual Subscription listen(const std::string& serviceName, const std::string& clientRequirement,
                                Delegate& delegate) = 0;
};

} // namespace kelvra
