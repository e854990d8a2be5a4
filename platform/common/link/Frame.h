#pragma once

#include "platform/ServiceLink.h"

#include <sys/types.h>

#include <cstdint>
#include <optional>

namespace kelvra {

/// One packet of the link: the number, then the message. The kernel delivers a packet whole or not at all.
///
/// The listener speaks first: with a greeting once it has accepted the client, or, before it hangs up, with a refusal
/// that says why it does not serve the client's program or that it has no room for the client now. From then on the
/// client numbers its requests, and each reply carries its request's number.
struct Frame {
    static constexpr std::uint64_t greetingNumber = 0;
    /// Its message is one sentence for the user, without the full stop.
    static constexpr std::uint64_t refusalNumber = UINT64_MAX;
    /// Its message is one sentence for the user, without the full stop. Asking again later may be served.
    static constexpr std::uint64_t busyNumber = UINT64_MAX - 1;
    static constexpr std::size_t longestMessage = 1024;

    std::uint64_t number = greetingNumber;
    LinkMessage message;
};

struct ReceivedFrame {
    Frame frame;
    /// The kernel's word, on a socket with `SO_PASSCRED`; otherwise 0.
    pid_t sender = 0;
    uid_t senderUser = 0;
};

/// Never blocks. False when the socket is full or broken.
[[nodiscard]] bool sendFrame(int socket, const Frame& frame);

/// For a socket that is readable. Empty at its end, and for a packet too short or too long to be a frame.
[[nodiscard]] std::optional<ReceivedFrame> receiveFrame(int socket);

} // namespace kelvra
