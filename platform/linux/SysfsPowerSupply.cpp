#include "platform/linux/SysfsPowerSupply.h"

#include "platform/common/Polling.h"
#include "platform/common/Wakeup.h"

#include <linux/netlink.h>
#include <sys/socket.h>

#include <array>

namespace kelvra {

namespace {

/// Takes one event off the socket.
bool receivesSupplyEvent(const FileDescriptor& events) {
    std::array<char, 8192> buffer;
    const ssize_t count = ::recv(events.get(), buffer.data(), buffer.size(), MSG_DONTWAIT);
    if (count < 0)
        return errno == ENOBUFS; // Events were lost, and any of them may have been one.
    return std::string_view(buffer.data(), count).find("SUBSYSTEM=power_supply") != std::string_view::npos;
}

void relayEvents(const std::stop_token& stop, const FileDescriptor& events, Queue& queue, const Queue::Work& onEvent) {
    const Wakeup stopped;
    const std::stop_callback endsTheWait(stop, [&] { stopped.raise(); });
    while (!stop.stop_requested()) {
        std::array<pollfd, 2> sources{{{events.get(), POLLIN, 0}, {stopped.descriptor(), POLLIN, 0}}};
        awaitEvents(sources);
        if (sources[0].revents && receivesSupplyEvent(events))
            queue.post(onEvent);
    }
}

} // namespace

FileDescriptor openDeviceEvents() {
    FileDescriptor socket(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT));
    const sockaddr_nl kernelEvents{.nl_family = AF_NETLINK, .nl_groups = 1};
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&kernelEvents), sizeof kernelEvents) != 0)
        return {};
    return socket;
}

SysfsPowerSupply::SysfsPowerSupply(const Path& root, FileDescriptor deviceEvents, Queue& mainQueue) : supplies_(root) {
    if (deviceEvents)
        listener_ = std::jthread(relayEvents, std::move(deviceEvents), std::ref(mainQueue),
                                 Queue::Work(lifetime_.guarding([this] { observers_.notify(); })));
}

std::optional<std::string> SysfsPowerSupply::providingType() const {
    supplies_.refresh();
    const auto isOnBattery = supplies_.isOnBattery();
    if (!isOnBattery)
        return std::nullopt;
    return *isOnBattery ? batterySupplyType : adapterSupplyType;
}

} // namespace kelvra
