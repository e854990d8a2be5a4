#pragma once

#include "KelvraHelper/ThrottledLog.h"
#include "helper-protocol/CommandReply.h"
#include "helper-protocol/HelperRequest.h"
#include "platform/Clock.h"
#include "platform/Logger.h"
#include "smc/FanControlSession.h"
#include "smc/SMCConnection.h"

namespace kelvra {

/// Carries out the clients' commands, one at a time on a queue of its own. It hands the fans back on request, when the
/// last client has gone, when the commands stop, and at termination. Any thread may call.
///
/// Its starts, its stops and the hand-backs of fans that it held are always logged. What clients can cause at will, a
/// refusal, a failed request or a hand-back of nothing, is logged through a `ThrottledLog`.
class HelperService final : public ServiceListener::Delegate {
public:
    HelperService(std::string clientRequirement, SMCService& smc, Clock& clock, Log& log);
    ~HelperService() override;

    /// Also hands back the fans that an earlier helper was holding when it was killed.
    void startWatchdog();
    /// Waits for the commands that came earlier, then hands the fans back for good: later commands are refused, and
    /// neither the watchdog nor a client's hang-up tries again.
    void handleTerminationSignal();

    void clientConnected() override;
    void clientDisconnected() override;
    void clientRefused(const ClientRefusal& refusal) override;
    [[nodiscard]] bool handle(const LinkMessage& request, std::function<void(LinkMessage)> reply) override;

private:
    // These run on the queue.
    void returnAbandonedFans();
    void scheduleWatchdog();
    void watchdogTick();
    /// Why there is no session, when the controller cannot be opened.
    [[nodiscard]] std::optional<HelperFailure> ensureSession();
    [[nodiscard]] CommandReply applyTarget(const SetTargetRequest& target);
    CommandReply returnFansToSystem(std::string_view reason);
    /// A line that a request can cause.
    void logRequest(LogLevel level, const std::string& kind, std::string line);
    void connectionClosed();

    const std::string clientRequirement_;
    SMCService& smc_;
    Clock& clock_;
    const Logger log_;
    ThrottledLog throttledLog_{log_};

    std::optional<SMCConnection> connection_;
    std::optional<FanControlSession> session_;
    int openConnections_ = 0;
    bool hasTerminated_ = false;
    Subscription watchdog_;

    /// Last, so that its work ends before anything that the work uses.
    const std::unique_ptr<WorkerQueue> queue_;
};

} // namespace kelvra
