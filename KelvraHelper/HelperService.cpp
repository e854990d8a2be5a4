#include "KelvraHelper/HelperService.h"

#include "helper-protocol/HelperConstants.h"
#include "smc/SMCError.h"
#include "support/Overloaded.h"

#include <fmt/core.h>

namespace kelvra {

namespace {

constexpr Seconds watchdogInterval = 5s;

} // namespace

HelperService::HelperService(std::string clientRequirement, SMCService& smc, Clock& clock, Log& log)
    : clientRequirement_(std::move(clientRequirement)), smc_(smc), clock_(clock),
      log_(log, HelperConstants::helperLabel, "service"), queue_(clock.makeQueue("kelvra-app.helper.smc")) {}

HelperService::~HelperService() {
    queue_->runAndWait([this] { watchdog_.cancel(); });
}

void HelperService::startWatchdog() {
    log_.info("Helper started; client requirement: " + clientRequirement_);
    queue_->runAndWait([this] {
        scheduleWatchdog();
        returnAbandonedFans();
    });
}

void HelperService::handleTerminationSignal() {
    queue_->runAndWait([this] {
        hasTerminated_ = true;
        watchdog_.cancel();
        returnFansToSystem("terminating");
    });
}

void HelperService::clientConnected() {
    queue_->post([this] { ++openConnections_; });
}

void HelperService::clientDisconnected() {
    queue_->post([this] { connectionClosed(); });
}

void HelperService::clientRefused(const ClientRefusal& refusal) {
    log_.error("Refused " + refusal.description);
}

bool HelperService::handle(const LinkMessage& request, std::function<void(LinkMessage)> reply) {
    const auto decoded = decodeRequest(request);
    if (!decoded)
        return false;
    const auto replyFromQueue = [&](auto command) {
        queue_->post([command, reply = std::move(reply)] { reply(encodeCommandReply(command())); });
    };
    std::visit(
        Overloaded{
            [&](ProtocolVersionRequest) { reply(HelperConstants::protocolVersion); },
            [&](SetTargetRequest target) { replyFromQueue([this, target] { return applyTarget(target); }); },
            [&](RestoreSystemControlRequest) { replyFromQueue([this] { return returnFansToSystem("requested"); }); }},
        *decoded);
    return true;
}

void HelperService::returnAbandonedFans() {
    if (ensureSession())
        return;
    session_->adoptAbandonedFans();
    if (session_->isControlling()) {
        returnFansToSystem("left by an earlier helper");
    } else {
        // The first command may be a long way off, and should find the controller as it is then.
        session_.reset();
        connection_.reset();
    }
}

void HelperService::scheduleWatchdog() {
    watchdog_ = queue_->postAfter(watchdogInterval, [this] {
        // A tick that was on its way when the helper was told to stop.
        if (hasTerminated_)
            return;
        scheduleWatchdog();
        watchdogTick();
    });
}

void HelperService::watchdogTick() {
    if (!session_)
        return;
    switch (session_->checkWatchdog(clock_.uptime())) {
    case FanControlSession::WatchdogOutcome::idle: break;
    case FanControlSession::WatchdogOutcome::returnedFans:
        log_.info(fmt::format("Watchdog returned the fans to macOS: no commands for {:.0f}s",
                              HelperConstants::watchdogTimeout.count()));
        break;
    case FanControlSession::WatchdogOutcome::restoreFailed:
        log_.error("Watchdog could not return the fans to macOS; retrying");
        break;
    }
}

std::optional<HelperFailure> HelperService::ensureSession() {
    if (session_)
        return std::nullopt;
    try {
        connection_.emplace(smc_);
    } catch (const SMCError& error) {
        return HelperFailure{HelperErrorCode::smcUnavailable, error.what()};
    }
    session_.emplace(SMCFanControl(*connection_, clock_), HelperConstants::watchdogTimeout);
    return std::nullopt;
}

CommandReply HelperService::applyTarget(const SetTargetRequest& target) {
    // A fan taken now would stay manual, with no watchdog left to give it back.
    if (hasTerminated_)
        return HelperFailure{HelperErrorCode::writeFailed, "The fan control helper is shutting down"};
    if (auto failure = ensureSession())
        return failure;
    try {
        session_->setTarget(target.rpm, target.fanIndex, clock_.uptime());
        return std::nullopt;
    } catch (const SMCError& error) {
        log_.error(fmt::format("setTarget failed: {}", error.what()));
        return HelperFailure{HelperErrorCode::writeFailed, error.what()};
    }
}

CommandReply HelperService::returnFansToSystem(std::string_view reason) {
    if (auto failure = ensureSession())
        return failure;
    try {
        session_->restore();
        log_.info(fmt::format("Fans returned to macOS ({})", reason));
        return std::nullopt;
    } catch (const SMCError& error) {
        log_.error(fmt::format("Returning fans to macOS failed ({}): {}", reason, error.what()));
        return HelperFailure{HelperErrorCode::writeFailed, error.what()};
    }
}

void HelperService::connectionClosed() {
    openConnections_ = std::max(0, openConnections_ - 1);
    // After the termination's hand-back, another try could only keep the helper from ending in time.
    if (openConnections_ == 0 && !hasTerminated_ && session_ && session_->isControlling())
        returnFansToSystem("client disconnected");
}

} // namespace kelvra
