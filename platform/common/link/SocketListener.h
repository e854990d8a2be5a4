#pragma once

#include "platform/ServiceLink.h"
#include "support/FileDescriptor.h"

namespace kelvra {

/// Serves one listening socket (see Sockets.h), whose path already says which service it is, to the processes of one
/// user and of root.
///
/// No client can keep it waiting. One that breaks the framing or leaves its replies unread is dropped, and one that
/// has many requests open is not read until some are answered. Before each request the client's file is looked at on a
/// process that nobody else waits for, since it may lie on a file system that never answers, and the request is held
/// meanwhile. One that runs another program than the one that was checked is dropped before its request is handled.
/// One whose file has only changed its details has its seal read again, and one whose file is not looked at within
/// `longestProgramCheck` is dropped. Changes of details while it is read have it read again before the next request,
/// and only a seal that fails, or another program, drops the client. A client for which there is no room is told so.
class SocketListener final : public ServiceListener {
public:
    SocketListener(FileDescriptor listeningSocket, uid_t user) : socket_(std::move(listeningSocket)), user_(user) {}

    /// The subscription must not outlive the listener.
    Subscription listen(const std::string& serviceName, const std::string& clientRequirement,
                        Delegate& delegate) override;

private:
    FileDescriptor socket_;
    uid_t user_;
};

} // namespace kelvra
