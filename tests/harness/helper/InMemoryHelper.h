#pragma once

#include "helper-protocol/HelperRequest.h"
#include "platform/Log.h"
#include "platform/SMCService.h"
#include "platform/ScriptRunner.h"
#include "platform/ServiceManager.h"
#include "tests/harness/ManualClock.h"

#include <vector>

namespace kelvra {

class SimulatedMac;

/// The real helper service on a simulated Mac, with the link and the service manager around it, all on the test's
/// thread and its manual clock. The helper starts on demand while the Mac's `helper` setting is `enabled`. Connections
/// must not outlive this.
class InMemoryHelper final : public ServiceConnector, public ServiceManager, public ScriptRunner {
public:
    /// How the next prompts end. Anything but success changes nothing on the Mac.
    Outcome registration;
    Outcome unregistration;
    Exit scriptExit;
    /// Answered in place of the real version, until the helper is unregistered or reset.
    std::optional<std::string> otherVersion;
    /// Why the helper turns every client away, as it does a program that it cannot vouch for, while this is set.
    std::optional<std::string> refusal;
    /// Whether that is for what the client runs or for lack of room.
    LinkFailure::Kind refusalKind = LinkFailure::Kind::refusal;
    /// Used in place of the Mac's own by the helpers that start from now on. It must outlive them.
    SMCService* otherSMC = nullptr;

    InMemoryHelper(SimulatedMac& mac, ManualClock& clock, Log& log);
    ~InMemoryHelper() override;

    [[nodiscard]] bool isRunning() const { return process_ != nullptr; }
    /// Requests wait, unseen by the helper, until it recovers or is ended. Its watchdog goes on.
    void hang() { isHung_ = true; }
    [[nodiscard]] bool isHung() const { return isHung_; }
    void recover();
    /// Ends the helper without a hand-back. The next request starts another.
    void crash();
    /// Cuts the clients off from a helper that lives on.
    void dropConnections(ConnectionLoss loss);

    /// What the clients have sent since the last call.
    std::vector<HelperRequest> takeRequests() { return std::exchange(requests_, {}); }
    /// What the system was asked since the last call: "register", "unregister", "open login items", or a script's text.
    std::vector<std::string> takeOperations() { return std::exchange(operations_, {}); }
    [[nodiscard]] int connectionsMade() const { return connectionsMade_; }

    [[nodiscard]] std::unique_ptr<ServiceConnection> connect(const std::string& serviceName,
                                                             std::function<void(ConnectionLoss)> onLoss) override;
    [[nodiscard]] Status status(const std::string& plistName) const override;
    void registerDaemon(const std::string& plistName, Completion completion) override;
    void unregisterDaemon(const std::string& plistName, Completion completion) override;
    void openSystemSettingsLoginItems() override;
    /// Any script that succeeds stops the helper.
    void runAppleScript(const std::string& script, std::function<void(Exit)> completion) override;

private:
    class Connection;
    class Process;

    /// Starts the helper if need be. False when the system does not allow it to run.
    [[nodiscard]] bool ensureRunning();
    void deliver(const LinkMessage& request, std::function<void(LinkMessage)> reply);
    void afterHang(Queue::Work event);
    void terminate();

    SimulatedMac& mac_;
    ManualClock& clock_;
    Log& log_;
    std::unique_ptr<Process> process_;
    std::vector<Connection*> connections_;
    bool isHung_ = false;
    std::vector<Queue::Work> heldEvents_;

    std::vector<HelperRequest> requests_;
    std::vector<std::string> operations_;
    int connectionsMade_ = 0;
    /// Calls the completions.
    std::unique_ptr<WorkerQueue> queue_;
};

} // namespace kelvra
