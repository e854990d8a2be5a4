#pragma once

#include "helper-protocol/HelperRequest.h"
#include "platform/ServiceLink.h"
#include "support/Lifetime.h"
#include "support/Queue.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace kelvra {

/// The app's line to the helper: one connection, made on first need, whose requests go out in the order of the calls.
/// For the main thread, where it calls every handler. Destroying it drops the handlers that are still waiting.
class HelperClient final {
public:
    using Handler = std::function<void(LinkReply)>;

    static constexpr Seconds callTimeout = 5s;

    /// `onLoss` runs when the connection in use is interrupted or invalidated, but not after `disconnect`.
    HelperClient(ServiceConnector& connector, Queue& mainQueue, std::function<void()> onLoss);

    /// The handler runs once, later, with the first of the reply, a failure of the link and the time-out. A request
    /// that timed out is not withdrawn.
    void call(const HelperRequest& request, Handler handler);
    /// Blocks until the helper has answered, the link has failed or the time is up.
    void callAndWait(const HelperRequest& request, Seconds timeout);
    /// Open calls fail, and the next one connects afresh.
    void disconnect();

private:
    struct OpenCall {
        Handler handler;
        Subscription timeout;
    };

    ServiceConnection& activeConnection();
    void finish(std::uint64_t call, LinkReply reply);
    void handleConnectionLoss(std::uint64_t connection, ConnectionLoss loss);

    /// A handler for any thread that passes its argument on to the work, on the main thread, while this object lives.
    template <class Work>
    [[nodiscard]] auto onMainThread(Work work) const;

    ServiceConnector& connector_;
    Queue& mainQueue_;
    std::function<void()> onLoss_;
    std::unique_ptr<ServiceConnection> connection_;
    std::uint64_t connectionsMade_ = 0;
    std::map<std::uint64_t, OpenCall> openCalls_;
    std::uint64_t callsMade_ = 0;
    Lifetime lifetime_;
};

} // namespace kelvra
