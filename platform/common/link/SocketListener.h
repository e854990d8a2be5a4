#pragma once

#include "platform/ServiceLink.h"
#include "support/FileDescriptor.h"

namespace kelvra {

/// Serves one listening socket (see Sockets.h), whose path already says which service it is.
///
/// No client can keep it waiting. One that breaks the framing or leaves its replies unread is dropped, and one that
/// has many requests open is not read until some are answered.
class SocketListener final : public ServiceListener {
public:
    explicit SocketListener(FileDescriptor listeningSocket) : socket_(std::move(listeningSocket)) {}

    /// The subscription must not outlive the listener.
    Subscription listen(const std::string& serviceName, const std::string& clientRequirement,
                        Delegate& delegate) override;

private:
    FileDescriptor socket_;
};

} // namespace kelvra
