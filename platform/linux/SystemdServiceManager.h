#pragma once

#include "platform/Clock.h"
#include "platform/CodeIdentity.h"
#include "platform/ServiceManager.h"
#include "support/FileDescriptor.h"
#include "support/Files.h"
#include "support/Lifetime.h"

#include <stop_token>
#include <vector>

namespace kelvra {

/// Installs the bundle's helper as a socket-activated service of the system under `root`, and removes it again. Each
/// change asks for an administrator's password through that system's pkexec.
class SystemdServiceManager final : public ServiceManager {
public:
    /// Only a helper that the app's own team has signed is installed.
    SystemdServiceManager(Path root, Path bundleFolder, const CodeIdentity& app, Clock& clock, Queue& mainQueue);
    /// Dismisses a prompt that is still open.
    ~SystemdServiceManager() override;

    [[nodiscard]] Status status(const std::string& plistName) const override;
    void registerDaemon(const std::string& plistName, Completion completion) override;
    void unregisterDaemon(const std::string& plistName, Completion completion) override;
    /// The password is all the approval that there is, so there is nothing to open.
    void openSystemSettingsLoginItems() override {}

private:
    void perform(std::function<Outcome()> change, Completion completion);
    [[nodiscard]] FileDescriptor verifiedHelper() const;
    [[nodiscard]] Outcome runSetup(const std::vector<std::string>& arguments, const FileDescriptor& input) const;

    Path root_;
    Path bundleFolder_;
    const CodeIdentity& app_;
    Queue& mainQueue_;
    Lifetime lifetime_;
    std::stop_source quitting_;
    std::unique_ptr<WorkerQueue> worker_;
};

} // namespace kelvra
