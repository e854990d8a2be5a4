#include "platform/common/link/Sockets.h"

#include <fmt/core.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <stdexcept>

namespace kelvra {

namespace {

constexpr int firstInheritedDescriptor = 3;
constexpr timeval longestBacklogWait{.tv_sec = 0, .tv_usec = 200'000};

FileDescriptor newSocket() {
    return FileDescriptor(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
}

/// Calls `bind` or `connect`. An address holds barely a hundred bytes, so it names the folder by a descriptor.
bool attach(int (*call)(int, const sockaddr*, socklen_t), const FileDescriptor& socket, const Path& path) {
    const FileDescriptor folder(::open(path.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!socket || !folder)
        return false;
    sockaddr_un address{.sun_family = AF_UNIX};
    fmt::format_to_n(address.sun_path, sizeof address.sun_path - 1, "/proc/self/fd/{}/{}", folder.get(),
                     path.filename().string());
    return call(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

int option(int socket, int name) {
    int value = 0;
    socklen_t size = sizeof value;
    ::getsockopt(socket, SOL_SOCKET, name, &value, &size);
    return value;
}

} // namespace

Path serviceSocketPath(const Path& folder, const std::string& serviceName) {
    return folder / (serviceName + ".socket");
}

FileDescriptor boundListeningSocket(const Path& path) {
    ::unlink(path.c_str());
    FileDescriptor socket = newSocket();
    // Nobody can connect before it listens, so nobody can while the file is open to more than the user.
    if (!attach(::bind, socket, path) || ::chmod(path.c_str(), S_IRUSR | S_IWUSR) != 0 ||
        ::listen(socket.get(), SOMAXCONN) != 0)
        throwFileError("Could not listen at", path);
    return socket;
}

FileDescriptor inheritedListeningSocket() {
    constexpr int socket = firstInheritedDescriptor;
    if (option(socket, SO_DOMAIN) != AF_UNIX || option(socket, SO_TYPE) != SOCK_SEQPACKET ||
        option(socket, SO_ACCEPTCONN) == 0)
        throw std::runtime_error("The service manager handed over no listening sequenced-packet socket");
    ::fcntl(socket, F_SETFD, FD_CLOEXEC);
    return FileDescriptor(socket);
}

uid_t listeningSocketOwner(int socket) {
    sockaddr_un address{};
    // One byte short, so that the path always ends.
    socklen_t size = sizeof address - 1;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0 || address.sun_family != AF_UNIX ||
        address.sun_path[0] != '/')
        throw std::runtime_error("The listening socket has no file whose owner could say whom to serve");
    const Path path = address.sun_path;
    // Another user who could write there could put a socket of their own in place of this one's file.
    struct stat folder {};
    if (::stat(path.parent_path().c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode) || folder.st_uid != ::geteuid() ||
        (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        throw std::runtime_error(fmt::format("The folder of the listening socket {} is open to more users than {}",
                                             path.string(), ::geteuid()));
    // A link or any other file there would give another's owner.
    struct stat file {};
    if (::lstat(path.c_str(), &file) != 0 || !S_ISSOCK(file.st_mode))
        throw std::runtime_error(fmt::format("The listening socket's file {} is no socket", path.string()));
    return file.st_uid;
}

FileDescriptor connectedSocket(const Path& path) {
    FileDescriptor socket = newSocket();
    ::setsockopt(socket.get(), SOL_SOCKET, SO_SNDTIMEO, &longestBacklogWait, sizeof longestBacklogWait);
    return attach(::connect, socket, path) ? std::move(socket) : FileDescriptor();
}

} // namespace kelvra
