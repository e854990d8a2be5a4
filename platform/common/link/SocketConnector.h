#pragma once

#include "platform/ServiceLink.h"
#include "support/Files.h"

namespace kelvra {

/// Reaches the daemons whose sockets lie in one folder, under the names that `serviceSocketPath` gives.
class SocketConnector final : public ServiceConnector {
public:
    /// Called on a connection's own thread, again and again while nobody listens. False when nobody is going to.
    using StartOnDemand = std::function<bool(const std::string& serviceName)>;

    /// Sockets that the system listens on for its daemons need no `startOnDemand`.
    explicit SocketConnector(Path folder, StartOnDemand startOnDemand = {})
        : folder_(std::move(folder)), startOnDemand_(std::move(startOnDemand)) {}

    [[nodiscard]] std::unique_ptr<ServiceConnection> connect(const std::string& serviceName,
                                                             std::function<void(ConnectionLoss)> onLoss) override;

private:
    Path folder_;
    StartOnDemand startOnDemand_;
};

} // namespace kelvra
