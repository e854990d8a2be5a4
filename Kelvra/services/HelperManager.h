#pragma once

#include "Kelvra/services/Completion.h"
#include "Kelvra/services/HelperClient.h"
#include "KelvraCore/control/FanCommanding.h"
#include "platform/Bundle.h"
#include "platform/Defaults.h"
#include "platform/Logger.h"
#include "platform/ScriptRunner.h"
#include "platform/ServiceManager.h"

#include <QObject>
#include <QString>

#include <optional>
#include <variant>

namespace kelvra {

/// The app's owner of the privileged helper: finds out how it stands, installs and removes it, and sends it the fan
/// commands. For the main thread. Its operations may overlap, and go on when nobody awaits them.
class HelperManager final : public QObject, public FanCommanding {
    Q_OBJECT

public:
    /// Not checked yet, or the connection to a ready helper is gone.
    struct Unknown {
        bool operator==(const Unknown&) const = default;
    };
    struct NotInstalled {
        bool operator==(const NotInstalled&) const = default;
    };
    /// Registered, but the user has yet to allow it.
    struct RequiresApproval {
        bool operator==(const RequiresApproval&) const = default;
    };
    /// Answers with this app's protocol version.
    struct Ready {
        bool operator==(const Ready&) const = default;
    };
    /// Answers with another protocol version.
    struct Outdated {
        bool operator==(const Outdated&) const = default;
    };
    /// Registered but silent, and this build of the app has never reached it.
    struct StaleAfterUpdate {
        bool operator==(const StaleAfterUpdate&) const = default;
    };
    /// Registered but silent, although this very build has reached it before.
    struct Unavailable {
        QString message;
        bool operator==(const Unavailable&) const = default;
    };
    /// Running, but it turns this copy of the app away, for the reason that it gives.
    struct Refused {
        QString message;
        /// Whether that is since they come from different builds, which installing this copy's helper mends.
        bool isOtherBuild = false;
        bool operator==(const Refused&) const = default;
    };
    using Status =
        std::variant<Unknown, NotInstalled, RequiresApproval, Ready, Outdated, StaleAfterUpdate, Unavailable, Refused>;

    HelperManager(ServiceConnector& connector, ServiceManager& serviceManager, ScriptRunner& scripts,
                  Defaults& defaults, const Bundle& bundle, Queue& mainQueue, Log& log);

    [[nodiscard]] const Status& status() const { return status_; }
    [[nodiscard]] bool isReady() const { return std::holds_alternative<Ready>(status_); }
    /// Why the last installation or reset failed. A dismissed prompt is no failure.
    [[nodiscard]] const std::optional<QString>& lastError() const { return lastError_; }
    /// Whether an installation, a removal or a reset is under way.
    [[nodiscard]] bool isWorking() const { return operations_ > 0; }

    /// While the helper is registered but silent, this checks again by itself every few seconds.
    Task<> refreshStatus();
    /// Replaces a helper that is already there, and opens the system's settings when the user has to allow it.
    Task<> install();
    Task<> uninstall();
    /// Removes the running helper with administrator rights, then installs again.
    Task<> resetHelper();

    [[nodiscard]] bool canControlFans() const override { return isReady(); }
    void setTarget(double rpm, int fan, Reply reply) override;
    void restoreSystemControl(Reply reply) override;
    /// Waits for two seconds at most.
    void restoreSystemControlNow() override;

Q_SIGNALS:
    void statusChanged();
    void lastErrorChanged();
    void isWorkingChanged();

private:
    /// The version, or why the helper does not answer.
    Task<LinkReply> helperProtocolVersion();
    void logStatusChange(const Status& found) const;
    [[nodiscard]] Status statusOfSilentHelper() const;
    Subscription beginOperation();
    Task<ServiceManager::Outcome> registerDaemon();
    Task<ServiceManager::Outcome> unregisterDaemon();
    Task<> pause(Seconds duration);
    void scheduleRecheck();
    void command(const HelperRequest& request, Reply reply);
    void disconnectHelper();
    void handleConnectionLoss();
    void setStatus(Status status);
    void setLastError(std::optional<QString> error);

    ServiceManager& serviceManager_;
    ScriptRunner& scripts_;
    Defaults& defaults_;
    Queue& mainQueue_;
    Logger log_;
    std::string currentBuild_;
    Status status_;
    std::optional<QString> lastError_;
    int operations_ = 0;
    HelperClient client_;
    Subscription recheck_;
    Lifetime lifetime_;
};

/// For logs and reports: "ready", or `unavailable("…")` and `refused("…")` with their messages.
[[nodiscard]] std::string description(const HelperManager::Status& status);

} // namespace kelvra
