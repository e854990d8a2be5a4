#pragma once

#include <functional>
#include <optional>
#include <string>

namespace kelvra {

/// The system's manager of root daemons, each named by its property list in the app's bundle. For the main thread,
/// which it never keeps waiting and where it calls completions.
class ServiceManager {
public:
    enum class Status { notRegistered, enabled, requiresApproval, notFound };

    struct Outcome {
        enum class Kind { success, cancelled, failed };
        Kind kind = Kind::success;
        /// For the user, when it failed.
        std::string message;

        [[nodiscard]] static Outcome failure(std::string reason) { return {Kind::failed, std::move(reason)}; }
    };
    using Completion = std::function<void(Outcome)>;

    virtual ~ServiceManager() = default;
    [[nodiscard]] virtual Status status(const std::string& plistName) const = 0;
    virtual void registerDaemon(const std::string& plistName, Completion completion) = 0;
    /// Also stops the daemon, with SIGTERM.
    virtual void unregisterDaemon(const std::string& plistName, Completion completion) = 0;
    /// Takes the user to where daemons are approved.
    virtual void openSystemSettingsLoginItems() = 0;
};

} // namespace kelvra
