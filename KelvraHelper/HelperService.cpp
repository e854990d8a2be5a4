/*
 * Takes calls on any thread and posts those that touch the controller, the session or the client
 * count to one queue, so these need no lock. Commands open the controller when it is first needed
 * and share the session from then on; the watchdog tick runs on the same queue and cannot fall in
 * the middle of a command. Requests are decoded on the calling thread, and a command's reply is
 * sent from the queue once it has been carried out. Termination sets a flag there, which later
 * targets, ticks and hang-ups check.
 */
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
    // Cancelled on the queue, where `scheduleWatchdog` replaces the subscription, so the two
    // cannot overlap. Waiting keeps `this` alive until that is done.
    queue_->runAndWait([this] { watchdog_.cancel(); });
}

void HelperService::startWatchdog() {
    log_.info("Helper started; client requirement: " + clientRequirement_);
    // Waits, so that a caller that starts to listen afterwards finds the fans of an earlier helper
    // already dealt with.
    queue_->runAndWait([this] {
        scheduleWatchdog();
        returnAbandonedFans();
    });
}

void HelperService::handleTerminationSignal() {
    queue_->runAndWait([this] {
        // Set in the same piece of work as the hand-back, so no queued command can run between the
        // two and take a fan again.
        hasTerminated_ = true;
        watchdog_.cancel();
        throttledLog_.tellAll(clock_.uptime());
        returnFansToSystem("terminating");
    });
}

void HelperService::clientConnected(std::uint32_t) {
    queue_->post([this] { ++openConnections_; });
}

void HelperService::clientDisconnected(std::uint32_t user) {
    queue_->post([this, user] { connectionClosed(user); });
}

// Written on the calling thread: `throttledLog_` has a lock of its own, and nothing that belongs
// to the queue is touched.
void HelperService::clientRefused(const ClientRefusal& refusal) {
    throttledLog_.write(LogLevel::error, "Refused: " + refusal.kind, refusal.user, "Refused " + refusal.description,
                        clock_.uptime());
}

// An undecodable request gives false and leaves `reply` uncalled. True says that the request was
// taken up, not that its command succeeded; success or failure travels in the reply.
bool HelperService::handle(const LinkMessage& request, std::uint32_t user, std::function<void(LinkMessage)> reply) {
    const auto decoded = decodeRequest(request);
    if (!decoded)
        return false;
    // Moves `reply` into the queued work, so it can serve one call; `std::visit` runs just one of
    // the branches below.
    const auto replyFromQueue = [&](auto command) {
        queue_->post([command, reply = std::move(reply)] { reply(encodeCommandReply(command())); });
    };
    // The version is answered at once, without waiting behind commands on the queue.
    std::visit(Overloaded{[&](ProtocolVersionRequest) { reply(HelperConstants::protocolVersion); },
                          [&](SetTargetRequest target) {
                              replyFromQueue([this, target, user] { return applyTarget(target, user); });
                          },
                          [&](RestoreSystemControlRequest) {
                              replyFromQueue([this, user] {
                                  return returnFansToSystem("requested", HandBackCause::request, user);
                              });
                          }},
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
        // After the session, whose fan control was built on this connection.
        connection_.reset();
    }
}

void HelperService::scheduleWatchdog() {
    watchdog_ = queue_->postAfter(watchdogInterval, [this] {
        // A tick that was on its way when the helper was told to stop.
        if (hasTerminated_)
            return;
        // From here `watchdog_` stands for the next tick rather than the one now running, so a
        // later cancel reaches it.
        scheduleWatchdog();
        watchdogTick();
        throttledLog_.tell(clock_.uptime());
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
    // When opening throws, both optionals stay empty, so the next command or hand-back tries
    // afresh.
    try {
        connection_.emplace(smc_);
    } catch (const SMCError& error) {
        return HelperFailure{HelperErrorCode::smcUnavailable, error.what()};
    }
    session_.emplace(SMCFanControl(*connection_, clock_), HelperConstants::watchdogTimeout);
    return std::nullopt;
}

CommandReply HelperService::applyTarget(const SetTargetRequest& target, std::uint32_t user) {
    // A fan taken now would stay manual, with no watchdog left to give it back.
    if (hasTerminated_)
        return HelperFailure{HelperErrorCode::writeFailed, "The fan control helper is shutting down"};
    std::optional<HelperFailure> failure = ensureSession();
    if (!failure) {
        try {
            session_->setTarget(target.rpm, target.fanIndex, clock_.uptime());
            return std::nullopt;
        } catch (const SMCError& error) {
            failure = HelperFailure{HelperErrorCode::writeFailed, error.what()};
        }
    }
    // The kind leaves out the error text, so that failures with differing messages are counted
    // together.
    logForClient(LogLevel::error, "setTarget failed", user, fmt::format("setTarget failed: {}", failure->message));
    return failure;
}

CommandReply HelperService::returnFansToSystem(std::string_view reason, HandBackCause cause, std::uint32_t user) {
    // A controller that cannot be opened is a failed hand-back too, and is told as one.
    std::optional<HelperFailure> failure = ensureSession();
    if (!failure) {
        try {
            session_->restore();
            const std::string line = fmt::format("Fans returned to macOS ({})", reason);
            if (cause == HandBackCause::helper)
                log_.info(line);
            else
                logForClient(LogLevel::info, line, user, line);
            return std::nullopt;
        } catch (const SMCError& error) {
            failure = HelperFailure{HelperErrorCode::writeFailed, error.what()};
        }
    }
    const std::string kind = fmt::format("Returning fans to macOS failed ({})", reason);
    const std::string line = fmt::format("{}: {}", kind, failure->message);
    // Fans left held when a client has gone are the helper's own concern, and rare, since a client cannot make the
    // controller fail.
    if (cause == HandBackCause::request)
        logForClient(LogLevel::error, kind, user, line);
    else
        log_.error(line);
    return failure;
}

void HelperService::logForClient(LogLevel level, const std::string& kind, std::uint32_t user, std::string line) {
    throttledLog_.write(level, kind, user, std::move(line), clock_.uptime());
}

void HelperService::connectionClosed(std::uint32_t user) {
    // Kept from going below zero, or a surplus hang-up would make the next client count as none.
    // With two clients open, the first to leave makes this 1 and the fans stay held.
    openConnections_ = std::max(0, openConnections_ - 1);
    // After the termination's hand-back, another try could only keep the helper from ending in time.
    if (openConnections_ == 0 && !hasTerminated_ && session_ && session_->isControlling())
        returnFansToSystem("client disconnected", HandBackCause::departure, user);
}

} // namespace kelvra
