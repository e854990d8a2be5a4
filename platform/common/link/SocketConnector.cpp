/*
 * Turns a service name into a connection to that service's socket in the connector's folder.
 */
#include "platform/common/link/SocketConnector.h"

#include "platform/common/link/SocketConnection.h"
#include "platform/common/link/Sockets.h"

namespace kelvra {

std::unique_ptr<ServiceConnection> SocketConnector::connect(const std::string& serviceName,
                                                            std::function<void(ConnectionLoss)> onLoss) {
    // The callback holds its own copies of the starter and the name, so it does not depend on the
    // connector's lifetime.
    return std::make_unique<SocketConnection>(
        serviceSocketPath(folder_, serviceName),
        [start = startOnDemand_, serviceName] { return start && start(serviceName); }, std::move(onLoss));
}

} // namespace kelvra
