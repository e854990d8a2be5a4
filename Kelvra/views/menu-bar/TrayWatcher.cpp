/*
 * Looks for a tray in two independent ways, on the session bus and on the X11 display, and reports
 * both through found. Each way first checks for a tray that is already there and also listens for
 * later ones. Without a bus or an X11 connection, that half does nothing.
 */
#include "Kelvra/views/menu-bar/TrayWatcher.h"

#include "Kelvra/views/components/X11.h"

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QGuiApplication>

namespace kelvra {
namespace {

constexpr auto notifierService = "org.kde.StatusNotifierWatcher";

// The display string comes from the environment: ":0.1" gives screen 1, and traySelection then
// asks for "_NET_SYSTEM_TRAY_S1". The host is allocated by the parser and has to be freed here,
// though nobody reads it.
int screenNumber() {
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    xcb_parse_display(nullptr, &host, &display, &screen);
    owned(host).reset();
    return screen;
}

xcb_atom_t traySelection(xcb_connection_t* connection) {
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(screenNumber());
    const auto request = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
    const auto reply = owned(xcb_intern_atom_reply(connection, request, nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

bool hasOwner(xcb_connection_t* connection, xcb_atom_t selection) {
    const auto request = xcb_get_selection_owner(connection, selection);
    const auto reply = owned(xcb_get_selection_owner_reply(connection, request, nullptr));
    return reply && reply->owner != XCB_WINDOW_NONE;
}

} // namespace

TrayWatcher::TrayWatcher(std::function<void()> onTray) : onTray_(std::move(onTray)) {
    watchSessionBus();
    watchDisplay();
}

void TrayWatcher::watchSessionBus() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Connected before the check below, so that a service registering in between is not missed.
    connect(new QDBusServiceWatcher(notifierService, bus, QDBusServiceWatcher::WatchForRegistration, this),
            &QDBusServiceWatcher::serviceRegistered, this, &TrayWatcher::found);
    if (bus.interface()->isServiceRegistered(notifierService))
        found();
}

void TrayWatcher::watchDisplay() {
    xcb_connection_t* const connection = x11Connection();
    if (!connection)
        return;
    selection_ = traySelection(connection);
    if (hasOwner(connection, selection_))
        found();
    qGuiApp->installNativeEventFilter(this);
}

bool TrayWatcher::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    constexpr std::uint8_t sentByClient = 0x80;
    if (type != "xcb_generic_event_t")
        return false;
    // A new tray announces to everybody which selection it has taken.
    const auto* const event = static_cast<const xcb_client_message_event_t*>(message);
    // X11 sets the high bit of the type on events sent by a client, so a plain comparison with
    // XCB_CLIENT_MESSAGE would not match.
    if (event->response_type == (XCB_CLIENT_MESSAGE | sentByClient) && event->data.data32[1] == selection_)
        found();
    return false;
}

// The flag is set at once, so hasSeenTray is right as soon as the constructor returns. The handler
// is queued and so does not run inside the constructor or the event filter.
void TrayWatcher::found() {
    hasSeenTray_ = true;
    QMetaObject::invokeMethod(this, onTray_, Qt::QueuedConnection);
}

} // namespace kelvra
