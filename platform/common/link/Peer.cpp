#include "platform/common/link/Peer.h"

#include "platform/common/Polling.h"
#include "platform/common/ProcessHandle.h"

#include <sys/socket.h>

#include <array>

namespace kelvra {

namespace {

/// `SO_PEERPIDFD` of Linux 6.5, which Debian 12's headers lack.
constexpr int peerProcessOption = 77;

FileDescriptor processAtOtherEnd(int socket, pid_t pid) {
    int process = -1;
    socklen_t size = sizeof process;
    if (::getsockopt(socket, SOL_SOCKET, peerProcessOption, &process, &size) == 0)
        return FileDescriptor(process);
    // By now the number may be another process's. That gains an impostor nothing, since the listener takes frames
    // only from the process that was checked.
    return errno == ENOPROTOOPT ? processHandle(pid) : FileDescriptor();
}

} // namespace

std::optional<Peer> Peer::identify(FileDescriptor socket) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    const int on = 1;
    if (::getsockopt(socket.get(), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || credentials.pid == 0 ||
        ::setsockopt(socket.get(), SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0)
        return std::nullopt;
    FileDescriptor process = processAtOtherEnd(socket.get(), credentials.pid);
    if (!process && errno != ENOSYS)
        return std::nullopt;
    return Peer{std::move(socket), credentials.pid, credentials.uid, std::move(process)};
}

bool Peer::isWaiting() const {
    std::array<pollfd, 2> watched{{{socket.get(), POLLIN, 0}, {process.get(), POLLIN, 0}}};
    return !awaitEvents(watched, 0s);
}

bool Peer::hasEnded() const {
    return process && isReadable(process.get(), 0s);
}

} // namespace kelvra
