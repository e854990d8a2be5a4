#pragma once

#include "platform/Clock.h"
#include "platform/PowerSupply.h"
#include "support/FileDescriptor.h"
#include "support/Files.h"
#include "support/Lifetime.h"
#include "support/Observers.h"
#include "support/Queue.h"

#include <thread>

namespace kelvra {

/// A socket on which the kernel announces changes of devices; none where that is not allowed.
[[nodiscard]] FileDescriptor openDeviceEvents();

/// The power source of the system under `root`. A thread of its own reads the supplies at first, after each of the
/// kernel's supply events, and every few seconds while one of them is held up, so that the main thread only ever
/// looks at what it found. A supply's answer counts for a minute from when it was asked, but none that was asked for
/// before the latest event, and one that is late after an event is looked for every half second. While a battery has
/// no answer that counts, and no adapter tells, the source is not known. It notifies when the source changes, and
/// after each supply event, whatever the source. For the main thread.
class SysfsPowerSupply final : public PowerSupply {
public:
    SysfsPowerSupply(const Path& root, const Clock& clock, FileDescriptor deviceEvents, Queue& mainQueue);

    /// Empty until the supplies have first been read.
    [[nodiscard]] std::optional<std::string> providingType() const override { return type_; }
    Subscription onChange(std::function<void()> handler) override { return observers_.add(std::move(handler)); }

private:
    /// Why the supplies were read: after the kernel told of a change, or to look again for an answer.
    enum class Occasion { event, lookingAgain };

    void found(std::optional<std::string> type, Occasion occasion);

    std::optional<std::string> type_;
    Observers<> observers_;
    Lifetime lifetime_;
    std::jthread reader_;
};

} // namespace kelvra
