/*
 * Posts notifications over D-Bus and reports when the user responds to one. Posting takes two
 * calls in a row: one asks what the service can do, and the next sends the text in a form to suit.
 * The ID in the second reply is kept until the service says that the notification closed, and
 * action signals are matched against the IDs kept.
 */
#include "platform/desktop/DesktopNotifications.h"

namespace kelvra {

namespace {

/// Leaves quotes alone, because some services know no entities but these three.
QString escapedMarkup(QString text) {
    // The ampersand has to go first, or it would escape the other escapes: "<" would end up as
    // "&amp;lt;" instead of "&lt;".
    return text.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
}

} // namespace

DesktopNotifications::DesktopNotifications(const QDBusConnection& sessionBus, const std::string& applicationName)
    : applicationName_(QString::fromStdString(applicationName)),
      service_(sessionBus, {.service = "org.freedesktop.Notifications",
                            .path = "/org/freedesktop/Notifications",
                            .interface = "org.freedesktop.Notifications"}) {
    service_.onSignal("ActionInvoked", [this](const QVariantList& arguments) {
        // An action on another program's notification has an ID that isn't in the set, and is
        // passed over.
        if (shownIDs_.contains(arguments.value(0).toUInt()))
            responses_.notify();
    });
    service_.onSignal("NotificationClosed",
                      [this](const QVariantList& arguments) { shownIDs_.erase(arguments.value(0).toUInt()); });
}

void DesktopNotifications::requestAuthorization(std::function<void(bool granted)> completion) {
    // What the service can do is ignored here; a successful reply alone grants.
    service_.call("GetCapabilities", {},
                  [completion = std::move(completion)](const QDBusMessage& reply) { completion(succeeded(reply)); });
}

void DesktopNotifications::post(const Notification& notification) {
    // A service without markup would show the escapes, and which service runs can change at any time.
    service_.call("GetCapabilities", {}, [this, notification](const QDBusMessage& reply) {
        // Without a service the notification is dropped, and the caller isn't told.
        if (!succeeded(reply))
            return;
        // The capability covers the body only, so the title is passed on unescaped.
        const bool readsMarkup = reply.arguments().value(0).toStringList().contains("body-markup");
        const auto body = QString::fromStdString(notification.body);
        show(QString::fromStdString(notification.title), readsMarkup ? escapedMarkup(body) : body);
    });
}

Subscription DesktopNotifications::onResponse(std::function<void()> handler) {
    return responses_.add(std::move(handler));
}

void DesktopNotifications::show(const QString& title, const QString& body) {
    constexpr uint replacesNone = 0;
    constexpr int usualTimeout = -1;
    const QString icon = "dialog-warning";
    // Actions come in pairs of key and label; "default" is the key for a click on the notification
    // itself.
    const QStringList actions{"default", applicationName_};
    const QVariantMap hints{{"sound-name", "dialog-warning"}};
    // The D-Bus types follow from the Qt ones, so the order, and uint against int, must match what
    // Notify expects.
    service_.call("Notify", {applicationName_, replacesNone, icon, title, body, actions, hints, usualTimeout},
                  [this](const QDBusMessage& reply) {
                      if (succeeded(reply))
                          shownIDs_.insert(reply.arguments().value(0).toUInt());
                  });
}

} // namespace kelvra
