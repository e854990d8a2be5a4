/*
 * Carries one Frame per packet, as eight bytes of number in the machine's own byte order followed
 * by the bare message. No length is sent: the receiver takes it from the packet's size, so the
 * socket must keep packet boundaries.
 */
#include "platform/common/link/Frame.h"

#include <sys/socket.h>

#include <array>
#include <cstring>

namespace kelvra {

bool sendFrame(int socket, const Frame& frame) {
    std::array<iovec, 2> parts{{{const_cast<std::uint64_t*>(&frame.number), sizeof frame.number},
                                {const_cast<char*>(frame.message.data()), frame.message.size()}}};
    const msghdr packet{.msg_iov = parts.data(), .msg_iovlen = parts.size()};
    return ::sendmsg(socket, &packet, MSG_DONTWAIT | MSG_NOSIGNAL) > 0;
}

std::optional<ReceivedFrame> receiveFrame(int socket) {
    std::uint64_t number = 0;
    std::array<char, Frame::longestMessage> message;
    std::array<iovec, 2> parts{{{&number, sizeof number}, {message.data(), message.size()}}};
    ucred sender{};
    // The credentials fill this, so the kernel closes any descriptors that a client sends along.
    alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof sender)> control{};
    msghdr packet{.msg_iov = parts.data(),
                  .msg_iovlen = parts.size(),
                  .msg_control = control.data(),
                  .msg_controllen = control.size()};

    const ssize_t size = ::recvmsg(socket, &packet, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
    // The cast keeps the comparison signed: an error's -1 would otherwise become a huge unsigned
    // size and pass as a frame.
    if (size < static_cast<ssize_t>(sizeof number) || (packet.msg_flags & MSG_TRUNC) != 0)
        return std::nullopt;
    if (const cmsghdr* const header = CMSG_FIRSTHDR(&packet); header && header->cmsg_type == SCM_CREDENTIALS)
        std::memcpy(&sender, CMSG_DATA(header), sizeof sender);
    // A packet of 20 bytes leaves a message of 12, and one of 8 an empty message.
    return ReceivedFrame{.frame = {number, LinkMessage(message.data(), size - sizeof number)},
                         .sender = sender.pid,
                         .senderUser = sender.uid};
}

} // namespace kelvra
