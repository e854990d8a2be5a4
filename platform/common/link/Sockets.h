#pragma once

#include "support/FileDescriptor.h"
#include "support/Files.h"

#include <string>

// The link runs over Unix sockets of the sequenced-packet type: `ListenSequentialPacket=` in a systemd socket unit,
// `--seqpacket` for systemd-socket-activate.

namespace kelvra {

/// "<folder>/<service name>.socket"
[[nodiscard]] Path serviceSocketPath(const Path& folder, const std::string& serviceName);

/// Listens at the path, in place of a socket left there, for this process's user alone: the file's mode is 0600. Throws
/// `std::system_error`.
[[nodiscard]] FileDescriptor boundListeningSocket(const Path& path);

/// The socket that systemd's socket activation hands over. Throws `std::runtime_error` when there is none of our type.
[[nodiscard]] FileDescriptor inheritedListeningSocket();

/// The owner of the file at which a socket listens, for a socket bound at that file's own path, as systemd binds one.
/// The file must be a socket, not a link, in a folder that nobody but this process's user can write to: root, for a
/// helper that systemd starts. Throws `std::runtime_error` otherwise.
[[nodiscard]] uid_t listeningSocketOwner(int socket);

/// None, with `errno` set, when nobody listens there. `EAGAIN` says that the listener's backlog stayed full for the
/// moment that this waits.
[[nodiscard]] FileDescriptor connectedSocket(const Path& path);

} // namespace kelvra
