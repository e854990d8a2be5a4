#pragma once

#include "platform/NotificationCenter.h"
#include "platform/desktop/BusObject.h"
#include "support/Observers.h"

#include <set>

namespace kelvra {

/// The freedesktop notification service. It knows no permissions, so being able to reach it counts as one.
class DesktopNotifications final : public NotificationCenter {
public:
    DesktopNotifications(const QDBusConnection& sessionBus, const std::string& applicationName);

    void requestAuthorization(std::function<void(bool granted)> completion) override;
    void post(const Notification& notification) override;
    Subscription onResponse(std::function<void()> handler) override;

private:
    void show(const QString& title, const QString& body);

    const QString applicationName_;
    BusObject service_;
    /// The service tells every program of every notification; these are ours.
    std::set<uint> shownIDs_;
    Observers<> responses_;
};

} // namespace kelvra
