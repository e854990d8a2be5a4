#include "platform/linux/SysfsPowerSupply.h"

#include "platform/common/Polling.h"
#include "platform/common/Wakeup.h"
#include "platform/linux/ReadingAges.h"
#include "platform/linux/SupplyList.h"

#include <linux/netlink.h>
#include <sys/socket.h>

#include <array>

namespace kelvra {

namespace {

/// As long as the battery is kept, so that a supply that was held up is asked again by the time it is missed.
constexpr Seconds heldUpRetry = 5s;
/// After a change, a supply that has not answered since is looked at this often, so that its answer is taken soon
/// after it comes; for as long as a controller that is busy takes to answer.
constexpr Seconds lateAnswerRetry = 500ms;
constexpr Seconds lateAnswerSpan = 15s;

/// Takes one event off the socket.
bool receivesSupplyEvent(const FileDescriptor& events) {
    std::array<char, 8192> buffer;
    const ssize_t count = ::recv(events.get(), buffer.data(), buffer.size(), MSG_DONTWAIT);
    if (count < 0)
        return errno == ENOBUFS; // Events were lost, and any of them may have been one.
    return std::string_view(buffer.data(), count).find("SUBSYSTEM=power_supply") != std::string_view::npos;
}

std::optional<std::string> providingTypeOf(const SupplyList& supplies) {
    const auto isOnBattery = supplies.isOnBattery();
    if (!isOnBattery)
        return std::nullopt;
    return *isOnBattery ? batterySupplyType : adapterSupplyType;
}

void readSupplies(const std::stop_token& stop, const Path& root, const Clock& clock, const FileDescriptor& events,
                  const std::function<void(std::optional<std::string>, bool)>& found) {
    SupplyList supplies(root, clock, {"present", "online", "status"}, readingAges::supplyAgeLimit);
    const Wakeup stopped;
    const std::stop_callback endsTheWait(stop, [&] { stopped.raise(); });
    // One deadline, which the events of other devices, however many, do not put off.
    std::optional<std::chrono::steady_clock::time_point> retryTime;
    // What a supply answered before the latest change tells the state before it.
    std::optional<Instant> changeTime;
    bool followsEvent = false;
    for (bool isDue = true; !stop.stop_requested();) {
        if (isDue) {
            supplies.refresh(changeTime.value_or(Instant::min()));
            found(providingTypeOf(supplies), std::exchange(followsEvent, false));
            const bool isLate = changeTime && clock.uptime() - *changeTime < lateAnswerSpan;
            retryTime = supplies.hasAllAnswers() ? std::nullopt
                                                 : std::optional(std::chrono::steady_clock::now() +
                                                                 std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                                     isLate ? lateAnswerRetry : heldUpRetry));
        }
        std::optional<Seconds> timeout;
        if (retryTime)
            timeout = std::max<Seconds>(*retryTime - std::chrono::steady_clock::now(), 0s);
        std::array<pollfd, 2> sources{{{events ? events.get() : -1, POLLIN, 0}, {stopped.descriptor(), POLLIN, 0}}};
        const bool hasEvent = awaitEvents(sources, timeout);
        const bool hasSupplyEvent = hasEvent && sources[0].revents && receivesSupplyEvent(events);
        if (hasSupplyEvent) {
            changeTime = clock.uptime();
            followsEvent = true;
        }
        isDue = !hasEvent || hasSupplyEvent;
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

SysfsPowerSupply::SysfsPowerSupply(const Path& root, const Clock& clock, FileDescriptor deviceEvents,
                                   Queue& mainQueue) {
    auto onMain = lifetime_.guarding(
        [this](const std::optional<std::string>& type, Occasion occasion) { found(type, occasion); });
    std::function<void(std::optional<std::string>, bool)> relay = [&mainQueue, onMain](std::optional<std::string> type,
                                                                                       bool followsEvent) {
        const Occasion occasion = followsEvent ? Occasion::event : Occasion::lookingAgain;
        mainQueue.post([onMain, type = std::move(type), occasion]() mutable { onMain(type, occasion); });
    };
    reader_ = std::jthread(readSupplies, root, std::cref(clock), std::move(deviceEvents), std::move(relay));
}

void SysfsPowerSupply::found(std::optional<std::string> type, Occasion occasion) {
    // After an event, the battery may have changed though the source has not, as when it begins to charge a moment
    // after the plug, or when the source changed and back again between two reads.
    if (type == type_ && occasion != Occasion::event)
        return;
    type_ = std::move(type);
    observers_.notify();
}

} // namespace kelvra
