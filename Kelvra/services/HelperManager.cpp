/*
 * Derives the helper's status from one question, its protocol version, and falls back on the
 * service manager when no answer comes. Installation, removal and reset are coroutines that change
 * the system and then end in `refreshStatus`, which logs, stores and announces what it found and
 * may set a timer to ask again. A lost connection leads back there too. Requests go through
 * `client_`, and `operations_` counts the overlapping operations for `isWorking`.
 */
#include "Kelvra/services/HelperManager.h"

#include "Kelvra/services/Translation.h"
#include "helper-protocol/CommandReply.h"
#include "helper-protocol/HelperConstants.h"
#include "platform/LogSubsystem.h"
#include "support/Text.h"

#include <fmt/core.h>

#include <array>

// Every callback that resumes a coroutine here is guarded by a lifetime, so none goes on after the manager is gone.
namespace kelvra {

namespace {

using OutcomeKind = ServiceManager::Outcome::Kind;

// Written whenever the helper proves ready, and read in `statusOfSilentHelper` to tell a helper
// that this build has reached from one that it never has.
constexpr const char* lastWorkingBuildKey = "helperLastWorkingBuild";
constexpr Seconds quitTimeout = 2s;
/// A daemon that was just registered takes a moment to become reachable.
constexpr Seconds registrationDelay = 0.3s;
/// A helper that is registered but silent may be only busy, or full of other clients, and answer again later.
constexpr Seconds silentHelperRecheck = 10s;

// The command and the translated prompt become string literals in AppleScript source, so both have
// to be quoted.
std::string resetScript() {
    // The command succeeds also when there is no such job to remove.
    const std::string command = fmt::format("launchctl bootout system/{} || true", HelperConstants::helperLabel);
    const QString prompt = localized("Kelvra needs to reset its fan control helper after the update.");
    return fmt::format("do shell script {} with administrator privileges with prompt {}", quotedText(command),
                       quotedText(prompt.toStdString()));
}

// AppleScript reports a dismissed prompt as error -128. The number is searched for, as the wording
// around it may be translated.
bool wasCancelled(const ScriptRunner::Exit& exit) {
    return exit.errorOutput.find("-128") != std::string::npos;
}

// A command can fail on the way, as a `LinkFailure`, or be delivered and refused by the helper, in
// the message itself. Nothing is returned when it succeeded.
std::optional<std::string> failureIn(const LinkReply& reply) {
    if (const auto* const failure = std::get_if<LinkFailure>(&reply))
        return failure->message;
    if (const CommandReply refusal = decodeCommandReply(std::get<LinkMessage>(reply)))
        return refusal->message;
    return std::nullopt;
}

} // namespace

HelperManager::HelperManager(ServiceConnector& connector, ServiceManager& serviceManager, ScriptRunner& scripts,
                             Defaults& defaults, const Bundle& bundle, Queue& mainQueue, Log& log)
    : serviceManager_(serviceManager), scripts_(scripts), defaults_(defaults), mainQueue_(mainQueue),
      log_(log, logSubsystem, "helper"), currentBuild_(bundle.build()),
      client_(connector, mainQueue, [this] { handleConnectionLoss(); }) {}

Task<> HelperManager::refreshStatus() {
    const LinkReply reply = co_await helperProtocolVersion();
    const auto* const version = std::get_if<LinkMessage>(&reply);
    const auto* const failure = std::get_if<LinkFailure>(&reply);
    // This stands when a message did come but holds another protocol version, since none of the
    // branches below then applies.
    Status found = Outdated();
    // These failures leave `version` null as well, so they have to be sorted out before the test
    // for a silent helper.
    if (failure && (failure->kind == LinkFailure::Kind::refusal || failure->kind == LinkFailure::Kind::mismatch)) {
        found = Refused{verbatim(failure->message), failure->kind == LinkFailure::Kind::mismatch};
    } else if (failure && failure->kind == LinkFailure::Kind::busy) {
        found = Unavailable{localized("The helper is busy with other clients. Kelvra asks it again in a moment.")};
    } else if (!version) {
        found = statusOfSilentHelper();
    } else if (*version == HelperConstants::protocolVersion) {
        found = Ready();
        defaults_.set(lastWorkingBuildKey, currentBuild_);
    }
    // This compares with `status_`, so it has to come before `setStatus`, whereas
    // `scheduleRecheck` reads the new status and has to come after.
    logStatusChange(found);
    setStatus(std::move(found));
    scheduleRecheck();
}

Task<> HelperManager::install() {
    const Subscription operation = beginOperation();
    setLastError(std::nullopt);
    // It is read below even when nothing had to be removed, so a default outcome must not count as
    // cancelled.
    ServiceManager::Outcome removal;
    // An outdated helper has answered, so there is one to remove whatever the service manager
    // says.
    if (std::holds_alternative<Outdated>(status_) ||
        serviceManager_.status(HelperConstants::daemonPlistName) == ServiceManager::Status::enabled)
        removal = co_await unregisterDaemon();

    // Whoever dismissed one prompt is not shown a second.
    if (removal.kind != OutcomeKind::cancelled) {
        const ServiceManager::Outcome registration = co_await registerDaemon();
        if (registration.kind == OutcomeKind::failed)
            setLastError(verbatim(registration.message));
        co_await pause(registrationDelay);
    }

    co_await refreshStatus();
    // A registration that awaits approval may have been reported as failed. The user's next step
    // is in the settings, so that error is dropped.
    if (std::holds_alternative<RequiresApproval>(status_)) {
        setLastError(std::nullopt);
        serviceManager_.openSystemSettingsLoginItems();
    }
}

// The fans are handed back while the helper can still be reached. Its answer is awaited but not
// examined, so a silent helper delays the removal by the five seconds of
// `HelperClient::callTimeout` at most and does not prevent it.
Task<> HelperManager::uninstall() {
    const Subscription operation = beginOperation();
    Completion<std::optional<std::string>> handBack;
    restoreSystemControl(handBack.callback());
    co_await handBack;
    disconnectHelper();
    co_await unregisterDaemon();
    co_await refreshStatus();
}

Task<> HelperManager::resetHelper() {
    const Subscription operation = beginOperation();
    setLastError(std::nullopt);
    disconnectHelper();
    Completion<ScriptRunner::Exit> script;
    scripts_.runAppleScript(resetScript(), lifetime_.guarding(script.callback()));
    const ScriptRunner::Exit exit = co_await script;
    if (exit.status == 0) {
        // `install` refreshes the status itself, so this path returns without doing it again.
        co_await install();
        co_return;
    }
    if (!wasCancelled(exit))
        setLastError(verbatim(exit.errorOutput).trimmed());
    co_await refreshStatus();
}

void HelperManager::setTarget(double rpm, int fan, Reply reply) {
    command(SetTargetRequest{.rpm = rpm, .fanIndex = fan}, std::move(reply));
}

void HelperManager::restoreSystemControl(Reply reply) {
    command(RestoreSystemControlRequest(), std::move(reply));
}

void HelperManager::restoreSystemControlNow() {
    // Asking a helper that isn't ready could hold the caller up for the whole time-out.
    if (isReady())
        client_.callAndWait(RestoreSystemControlRequest(), quitTimeout);
}

Task<LinkReply> HelperManager::helperProtocolVersion() {
    Completion<LinkReply> probe;
    // The callback needs no guard here: `client_` belongs to this manager and drops its waiting
    // handlers when it is destroyed.
    client_.call(ProtocolVersionRequest(), probe.callback());
    co_return co_await probe;
}

void HelperManager::logStatusChange(const Status& found) const {
    // Without this test, the recheck of a silent helper would log the same line every ten seconds.
    if (found != status_)
        log_.notice("Helper: " + description(found));
}

// The service manager's answer comes first, and the stored build decides only for an enabled
// daemon. With build 42 running, a stored 41 or no entry gives `StaleAfterUpdate`, and a stored 42
// gives `Unavailable`.
HelperManager::Status HelperManager::statusOfSilentHelper() const {
    const ServiceManager::Status service = serviceManager_.status(HelperConstants::daemonPlistName);
    if (service == ServiceManager::Status::requiresApproval)
        return RequiresApproval();
    if (service != ServiceManager::Status::enabled)
        return NotInstalled();
    if (defaults_.get<std::string>(lastWorkingBuildKey) != currentBuild_)
        return StaleAfterUpdate();
    return Unavailable{localized(
        "The helper is registered but isn't responding. Restart your Mac, or see the FAQ in Kelvra's README.")};
}

// The caller has to keep the result for as long as the operation lasts, because its end lowers the
// count. A reset that calls `install` takes the count through 1, 2, 1 and 0, and the signal is
// sent only at the first and the last of these.
Subscription HelperManager::beginOperation() {
    if (++operations_ == 1)
        Q_EMIT isWorkingChanged();
    return Subscription(lifetime_.guarding([this] {
        if (--operations_ == 0)
            Q_EMIT isWorkingChanged();
    }));
}

Task<ServiceManager::Outcome> HelperManager::registerDaemon() {
    Completion<ServiceManager::Outcome> outcome;
    serviceManager_.registerDaemon(HelperConstants::daemonPlistName, lifetime_.guarding(outcome.callback()));
    co_return co_await outcome;
}

Task<ServiceManager::Outcome> HelperManager::unregisterDaemon() {
    Completion<ServiceManager::Outcome> outcome;
    serviceManager_.unregisterDaemon(HelperConstants::daemonPlistName, lifetime_.guarding(outcome.callback()));
    co_return co_await outcome;
}

Task<> HelperManager::pause(Seconds duration) {
    Completion<> elapsed;
    // The coroutine holds the timer's subscription until the pause is over.
    const Subscription timer =
        mainQueue_.postAfter(duration, lifetime_.guarding([resume = elapsed.callback()] { resume({}); }));
    co_await elapsed;
}

// `refreshStatus` and this timer keep each other going until a check finds a status other than
// these three.
void HelperManager::scheduleRecheck() {
    // A helper that refuses this app may be given the app's own key, or its file may become readable.
    if (!std::holds_alternative<StaleAfterUpdate>(status_) && !std::holds_alternative<Unavailable>(status_) &&
        !std::holds_alternative<Refused>(status_)) {
        // A timer set by an earlier check may still be pending.
        recheck_.cancel();
        return;
    }
    // An installation, a removal or a reset checks for itself when it ends.
    recheck_ = mainQueue_.postAfter(silentHelperRecheck, lifetime_.guarding([this] {
        // Skipping a turn doesn't end the rechecks, as the running operation closes with
        // `refreshStatus`, which sets the next timer if one is needed.
        if (!isWorking())
            refreshStatus();
    }));
}

// The status isn't consulted here, so a command sent at any time opens a connection if there is
// none. Callers are expected to ask `canControlFans` first.
void HelperManager::command(const HelperRequest& request, Reply reply) {
    client_.call(request, [reply = std::move(reply)](const LinkReply& answer) { reply(failureIn(answer)); });
}

// `HelperClient` reports no loss for a connection dropped on purpose, so the status has to be
// lowered here.
void HelperManager::disconnectHelper() {
    client_.disconnect();
    // Otherwise the next tick would connect again and take the fans from a helper that is about to be removed.
    if (isReady())
        setStatus(Unknown());
}

// Only a ready helper is asked again. A probe that loses its own connection would otherwise start
// the next probe, and so on without end.
void HelperManager::handleConnectionLoss() {
    if (!isReady())
        return;
    // This makes `canControlFans` false at once, not only when the probe has ended.
    setStatus(Unknown());
    refreshStatus();
}

void HelperManager::setStatus(Status status) {
    if (status == status_)
        return;
    status_ = std::move(status);
    Q_EMIT statusChanged();
}

void HelperManager::setLastError(std::optional<QString> error) {
    if (error == lastError_)
        return;
    lastError_ = std::move(error);
    Q_EMIT lastErrorChanged();
}

std::string description(const HelperManager::Status& status) {
    if (const auto* const unavailable = std::get_if<HelperManager::Unavailable>(&status))
        return fmt::format("unavailable({})", quotedText(unavailable->message.toStdString()));
    if (const auto* const refused = std::get_if<HelperManager::Refused>(&status))
        return fmt::format("refused({})", quotedText(refused->message.toStdString()));
    // In the order of the alternatives.
    constexpr std::array names{"unknown", "notInstalled", "requiresApproval", "ready", "outdated", "staleAfterUpdate"};
    // The two alternatives with messages are handled above and must stay last: `Ready` has index 3
    // and finds "ready", but index 6 would be past the end. The assertion checks the number of
    // names, not their order.
    static_assert(names.size() + 2 == std::variant_size_v<HelperManager::Status>);
    return names[status.index()];
}

} // namespace kelvra
