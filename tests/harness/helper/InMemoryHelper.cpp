/*
 * Runs the helper service inside the test and plays the system around it. A request goes from a
 * connection through ensureRunning, which starts or ends the process as the Mac's setting demands,
 * and deliver, which hands it to the service or holds it during a hang. Connections list
 * themselves with the helper, so that a crash or a cut reaches each of them and fails the requests
 * still open. Completions of system prompts are posted to a queue instead of being called on the
 * spot.
 */
#include "tests/harness/helper/InMemoryHelper.h"

#include "KelvraHelper/HelperService.h"
#include "helper-protocol/HelperConstants.h"
#include "platform/simulated/SimulatedMac.h"

#include <gtest/gtest.h>

namespace kelvra {

namespace {

/// Whom the helper serves, as the system would name the app's user.
constexpr std::uint32_t appUser = 501;

} // namespace

/// One run of the helper. It stands between the service and the clock to learn which queue is the service's.
class InMemoryHelper::Process final : Clock {
public:
    Process(SMCService& smc, Clock& clock, Log& log) : clock_(clock), service_("in memory", smc, *this, log) {
        service_.startWatchdog();
    }

    [[nodiscard]] HelperService& service() { return service_; }
    /// Lets the helper work while the app's own queues stand still.
    void finishWork() {
        // The empty job only serves to wait for the queue that the service works on.
        queue_->runAndWait([] {});
    }

private:
    [[nodiscard]] Date now() const override { return clock_.now(); }
    [[nodiscard]] Instant uptime() const override { return clock_.uptime(); }
    [[nodiscard]] Seconds timeAsleep() const override { return clock_.timeAsleep(); }
    void pause(Seconds duration) override { clock_.pause(duration); }
    [[nodiscard]] std::unique_ptr<WorkerQueue> makeQueue(const std::string& label) override {
        auto queue = clock_.makeQueue(label);
        // The service owns the queue, so this pointer is good only while the service lives. Were
        // several made, the last would count.
        queue_ = queue.get();
        return queue;
    }

    Clock& clock_;
    // Must stay ahead of service_: its initializer would otherwise wipe a pointer that makeQueue
    // stored during the service's construction.
    WorkerQueue* queue_ = nullptr;
    HelperService service_;
};

class InMemoryHelper::Connection final : public ServiceConnection {
public:
    Connection(InMemoryHelper& helper, std::function<void(ConnectionLoss)> onLoss)
        : helper_(helper), onLoss_(std::move(onLoss)) {
        helper_.connections_.push_back(this);
    }

    // Destruction does not call onLoss_, but requests still open get their failure.
    ~Connection() override {
        std::erase(helper_.connections_, this);
        detach();
    }

    void send(LinkMessage request, std::function<void(LinkReply)> handler) override {
        // Recorded before any check, so takeRequests also lists requests that were turned away.
        helper_.requests_.push_back(decodeRequest(request).value());
        // ensureRunning goes first because it also ends a helper whose setting was switched off
        // since the last request. An attached connection then hears of two losses: interrupted
        // from that ending, and invalidated below.
        if (!helper_.ensureRunning() || isInvalid_ || helper_.refusal) {
            handler(helper_.refusal ? LinkFailure{*helper_.refusal, helper_.refusalKind}
                                    : LinkFailure{"The helper cannot be reached"});
            lose(ConnectionLoss::invalidated);
            return;
        }
        // The service hears of a client at its first request, not when it connects. After an
        // interruption the flag is false again, so the next request introduces the client to the
        // new helper.
        if (!std::exchange(isAttached_, true))
            helper_.process_->service().clientConnected(appUser);

        // Shared between the reply and detach: whichever comes first takes the handler out and
        // leaves it empty for the other.
        const auto open = std::make_shared<Handler>(std::move(handler));
        std::erase_if(open_, [](const auto& earlier) { return !*earlier; });
        open_.push_back(open);
        helper_.deliver(request, [open](LinkMessage reply) { answer(*open, std::move(reply)); });
    }

    LinkReply sendAndWait(LinkMessage request, Seconds timeout) override {
        // Shared, because a held request may be answered after this function has returned.
        const auto result = std::make_shared<std::optional<LinkReply>>();
        send(std::move(request), [result](LinkReply reply) { *result = std::move(reply); });
        if (helper_.process_)
            helper_.process_->finishWork();
        // No answer by now means none is coming while the caller waits, so the manual clock moves
        // on by the whole timeout.
        if (!*result)
            helper_.clock_.pause(timeout);
        return result->value_or(LinkFailure{"The helper did not answer"});
    }

    void lose(ConnectionLoss loss) {
        // An interruption passes unnoticed by a connection that is not attached, and nothing more
        // happens to one that is already invalid.
        if (isInvalid_ || (loss == ConnectionLoss::interrupted && !isAttached_))
            return;
        // Interrupted leaves the connection usable, and its next request may start a new helper.
        // Invalidated is final.
        isInvalid_ = loss == ConnectionLoss::invalidated;
        detach();
        onLoss_(loss);
    }

private:
    /// Empty once it has run.
    using Handler = std::function<void(LinkReply)>;

    static void answer(Handler& handler, LinkReply reply) {
        // Emptied before the call, so that a handler that leads back here cannot run twice.
        if (handler)
            std::exchange(handler, {})(std::move(reply));
    }

    void detach() {
        // During a hang the goodbye queues up behind the requests held before it. It captures the
        // helper rather than this connection, which may be gone by the time of recovery.
        if (std::exchange(isAttached_, false) && helper_.process_)
            helper_.afterHang([&helper = helper_] { helper.process_->service().clientDisconnected(appUser); });
        // The list is taken out first, since a handler may send again and so add to open_.
        for (const auto& open : std::exchange(open_, {}))
            answer(*open, LinkFailure{"The connection to the helper was lost"});
    }

    InMemoryHelper& helper_;
    std::function<void(ConnectionLoss)> onLoss_;
    std::vector<std::shared_ptr<Handler>> open_;
    bool isAttached_ = false;
    bool isInvalid_ = false;
};

InMemoryHelper::InMemoryHelper(SimulatedMac& mac, ManualClock& clock, Log& log)
    : mac_(mac), clock_(clock), log_(log), queue_(clock.makeQueue("service manager")) {}

InMemoryHelper::~InMemoryHelper() {
    EXPECT_TRUE(connections_.empty()) << "A connection outlives its helper";
}

void InMemoryHelper::recover() {
    // Cleared before the events run, so that whatever they set off reaches the helper directly
    // instead of being held again.
    isHung_ = false;
    for (const Queue::Work& event : std::exchange(heldEvents_, {}))
        event();
}

void InMemoryHelper::crash() {
    isHung_ = false;
    // Held events use process_ without checking it, so they must not survive it. Their senders get
    // a failure when the connections drop.
    heldEvents_.clear();
    // Gone before the connections close, or it would answer that by handing the fans back.
    process_.reset();
    dropConnections(ConnectionLoss::interrupted);
}

void InMemoryHelper::dropConnections(ConnectionLoss loss) {
    for (Connection* const connection : connections_)
        connection->lose(loss);
}

std::unique_ptr<ServiceConnection> InMemoryHelper::connect(const std::string& serviceName,
                                                           std::function<void(ConnectionLoss)> onLoss) {
    EXPECT_EQ(serviceName, HelperConstants::machServiceName);
    ++connectionsMade_;
    return std::make_unique<Connection>(*this, std::move(onLoss));
}

ServiceManager::Status InMemoryHelper::status(const std::string& plistName) const {
    if (plistName != HelperConstants::daemonPlistName)
        return Status::notFound;
    switch (mac_.settings().helper) {
    case SimulatedSettings::Helper::enabled: return Status::enabled;
    case SimulatedSettings::Helper::awaitingApproval: return Status::requiresApproval;
    case SimulatedSettings::Helper::none: break;
    }
    return Status::notRegistered;
}

void InMemoryHelper::registerDaemon(const std::string& plistName, Completion completion) {
    operations_.emplace_back("register");
    // Only an unregistered helper becomes enabled; one that awaits approval goes on waiting, even
    // when the outcome is success.
    if (registration.kind == Outcome::Kind::success && status(plistName) == Status::notRegistered)
        mac_.set("helper=enabled");
    // The outcome is copied now, so changing `registration` later affects only later calls.
    queue_->post([completion = std::move(completion), outcome = registration] { completion(outcome); });
}

void InMemoryHelper::unregisterDaemon(const std::string& plistName, Completion completion) {
    operations_.emplace_back("unregister");
    if (unregistration.kind == Outcome::Kind::success && status(plistName) != Status::notFound) {
        // Switched off before the helper ends, so that a client that sends again on hearing of the
        // loss cannot start another.
        mac_.set("helper=none");
        terminate();
    }
    queue_->post([completion = std::move(completion), outcome = unregistration] { completion(outcome); });
}

void InMemoryHelper::openSystemSettingsLoginItems() {
    operations_.emplace_back("open login items");
}

void InMemoryHelper::runAppleScript(const std::string& script, std::function<void(Exit)> completion) {
    operations_.push_back(script);
    // The setting stays as it is, so the next request starts a fresh helper if it is enabled.
    if (scriptExit.status == 0)
        terminate();
    queue_->post([completion = std::move(completion), exit = scriptExit] { completion(exit); });
}

bool InMemoryHelper::ensureRunning() {
    if (status(HelperConstants::daemonPlistName) != Status::enabled) {
        if (process_)
            terminate();
        return false;
    }
    if (!process_)
        process_ = std::make_unique<Process>(otherSMC ? *otherSMC : mac_.privilegedSMC(), clock_, log_);
    return true;
}

void InMemoryHelper::deliver(const LinkMessage& request, std::function<void(LinkMessage)> reply) {
    afterHang([this, request, reply = std::move(reply)] {
        // Only the version question gets the substitute answer; other requests still reach the
        // real service.
        if (otherVersion && request == encodeRequest(ProtocolVersionRequest()))
            reply(*otherVersion);
        else
            EXPECT_TRUE(process_->service().handle(request, appUser, reply));
    });
}

void InMemoryHelper::afterHang(Queue::Work event) {
    if (isHung_)
        heldEvents_.push_back(std::move(event));
    else
        event();
}

void InMemoryHelper::terminate() {
    // Unlike a bare crash, this lets the service react to the signal first, even while it is hung.
    if (process_)
        process_->service().handleTerminationSignal();
    otherVersion.reset();
    crash();
}

} // namespace kelvra
