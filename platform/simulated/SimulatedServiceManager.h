#pragma once

#include "platform/ServiceManager.h"
#include "platform/common/link/SocketConnector.h"
#include "platform/simulated/DaemonProcess.h"
#include "platform/simulated/SimulatedMac.h"
#include "support/Lifetime.h"
#include "support/SerialQueue.h"

#include <mutex>

namespace kelvra {

/// Runs a bundle's daemon as the user, in `SimulatedMac::sharedFolder()`, for as long as the Mac's `helper` setting is
/// `enabled`. The daemon starts when a client wants it, also after a crash, and outlives this process.
class SimulatedServiceManager final : public ServiceManager {
public:
    /// Reads the daemon's property list in the bundle; without a usable one the daemon is not found.
    SimulatedServiceManager(const Path& bundle, std::string plistName, SimulatedMac& mac, Queue& mainQueue);

    [[nodiscard]] Status status(const std::string& plistName) const override;
    void registerDaemon(const std::string& plistName, Completion completion) override;
    void unregisterDaemon(const std::string& plistName, Completion completion) override;
    /// Stands for the user who approves the daemon there.
    void openSystemSettingsLoginItems() override;

    /// Its connections must not outlive this.
    [[nodiscard]] ServiceConnector& connector() { return connector_; }

    /// Stops the daemon if that is its label, and leaves it registered.
    void bootOut(const std::string& label, std::function<void()> completion);

private:
    struct Daemon {
        std::string label;
        Path program;
        PropertyDictionary services;
        DaemonProcess process;
    };

    [[nodiscard]] static std::optional<Daemon> readDaemon(const Path& plist);
    [[nodiscard]] bool isEnabled() const;
    [[nodiscard]] bool startOnDemand(const std::string& serviceName);
    void stopIfDisabled();
    void stopDaemon();
    void complete(Completion completion, Outcome outcome);

    const std::string plistName_;
    const std::optional<Daemon> daemon_;
    SimulatedMac& mac_;
    Queue& mainQueue_;
    SocketConnector connector_;
    /// Keeps a stop from missing a daemon that is just being started.
    std::mutex launchMutex_;
    /// Belongs to the worker.
    bool wasEnabled_;
    Lifetime lifetime_;
    SerialQueue worker_{"kelvra-daemons"};
    Subscription settingsChanges_;
};

} // namespace kelvra
