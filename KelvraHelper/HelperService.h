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
/// What it does of its own accord is always logged: its start, its stop with its hand-back, the hand-backs of its
/// watchdog and of the fans that an earlier helper held, and a failure of any hand-back that no client asked for.
/// Whatever a client causes, a refusal, a request, a failure of one or a hand-back when it goes, is logged through a
/// `ThrottledLog`, for the user that the system names for the client, and what it has counted is told at the stop.
class HelperService final : public ServiceListener::Delegate {
public:
    HelperService(std::string clientRequirement, SMCService& smc, Clock& clock, Log& log);
    ~HelperService() override;

    /// Also hands back the fans that an earlier helper was holding when it was killed.
    void startWatchdog();
    /// Waits for the commands that came earlier, then hands the fans back for good: later commands are refused, and
    /// neither the watchdog nor a client's hang-up tries again.
    void handleTerminationSignal();

    void clientConnected(std::uint32_t user) override;
    void clientDisconnected(std::uint32_t user) override;
    void clientRefused(const ClientRefusal& refusal) override;
    [[nodiscard]] bool handle(const LinkMessage& request, std::uint32_t user,
                              std::function<void(LinkMessage)> reply) override;

private:
    /// What made it hand the fans back: the helper itself, or a client, by asking or by going.
    enum class HandBackCause { helper, request, departure };

    // These run on the queue.
    void returnAbandonedFans();
    void scheduleWatchdog();
    void watchdogTick();
    /// Why there is no session, when the controller cannot be opened.
    [[nodiscard]] std::optional<HelperFailure> ensureSession();
    [[nodiscard]] CommandReply applyTarget(const SetTargetRequest& target, std::uint32_t user);
    /// `user` is the client's, when a client caused it.
    CommandReply returnFansToSystem(std::string_view reason, HandBackCause cause = HandBackCause::helper,
                                    std::uint32_t user = 0);
    /// A line that a client can cause.
    void logForClient(LogLevel level, const std::string& kind, std::uint32_t user, std::string line);
    void connectionClosed(std::uint32_t user);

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
