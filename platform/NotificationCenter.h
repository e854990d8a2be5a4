#pragma once

#include "support/Subscription.h"

#include <functional>
#include <string>

namespace kelvra {

struct Notification {
    std::string identifier;
    /// Plain text, like the body.
    std::string title;
    std::string body;
};

/// The desktop's notifications. For the main thread, which it never keeps waiting and where it calls back.
class NotificationCenter {
public:
    virtual ~NotificationCenter() = default;
    /// Asks whether alerts with sound may be shown.
    virtual void requestAuthorization(std::function<void(bool granted)> completion) = 0;
    /// Shows it at once with the default sound, if it can.
    virtual void post(const Notification& notification) = 0;
    /// The user clicked one of this app's notifications.
    virtual Subscription onResponse(std::function<void()> handler) = 0;
};

} // namespace kelvra
