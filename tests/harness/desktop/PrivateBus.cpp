/*
 * Starts a message bus daemon in a temporary folder, connects to it and runs services on it. The
 * constructor waits until the daemon accepts a connection, start waits until a service owns its
 * name, and call blocks for a reply; a failure of these is thrown.
 */
#include "tests/harness/desktop/PrivateBus.h"

#include "tests/harness/Environment.h"
#include "tests/harness/Eventually.h"

#include <QDBusConnectionInterface>

#include <fmt/core.h>

namespace kelvra {

namespace {

/// Unlike the standard one it names no service folders, so the machine's own services are never started.
std::string configuration(const std::string& address) {
    return fmt::format(R"(<busconfig><listen>{}</listen><policy context="default">
        <allow send_destination="*"/><allow receive_sender="*"/><allow own="*"/></policy></busconfig>)",
                       address);
}

QDBusConnection connectWhenListening(const QString& address) {
    const bool isUp = eventually([&] {
        // A failed attempt leaves its connection under this name, and Qt would hand that one back
        // instead of trying again.
        QDBusConnection::disconnectFromBus(address);
        return QDBusConnection::connectToBus(address, address).isConnected();
    });
    if (!isUp)
        throw std::runtime_error("The message bus did not start");
    return QDBusConnection(address);
}

} // namespace

// The order of the members matters: the folder gives the address, the variables are set before the
// daemon starts, and connecting needs a running daemon.
PrivateBus::PrivateBus()
    : address_("unix:path=" + (folder_ / "bus").string()),
      isSessionBus_(withVariable("DBUS_SESSION_BUS_ADDRESS", address_)),
      isSystemBus_(withVariable("DBUS_SYSTEM_BUS_ADDRESS", address_)),
      daemon_({"dbus-daemon", "--nofork", "--config-file", folder_.write("bus.conf", configuration(address_))}),
      connection_(connectWhenListening(QString::fromStdString(address_))) {}

PrivateBus::~PrivateBus() {
    // Qt keeps a named connection until it is told to drop it, even when the last object for it is
    // gone.
    QDBusConnection::disconnectFromBus(connection_.name());
}

void PrivateBus::start(const std::vector<std::string>& arguments, const QString& service) {
    services_.emplace_back(arguments);
    if (!eventually([&] { return connection_.interface()->isServiceRegistered(service).value(); }, 60s))
        throw std::runtime_error(service.toStdString() + " did not start");
}

QVariantList PrivateBus::call(const QString& service, const QString& path, const QString& interface,
                              const QString& method, const QVariantList& arguments) const {
    auto message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    const QDBusMessage reply = connection_.call(message);
    // An error reply has another type, and is thrown as the method's name and the error's text.
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw std::runtime_error((method + ": " + reply.errorMessage()).toStdString());
    return reply.arguments();
}

} // namespace kelvra
