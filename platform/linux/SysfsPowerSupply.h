#pragma once

#include "platform/PowerSupply.h"
#include "platform/linux/SupplyList.h"
#include "support/Lifetime.h"
#include "support/Observers.h"
#include "support/Queue.h"

#include <thread>

namespace kelvra {

/// A socket on which the kernel announces changes of devices; none where that is not allowed.
[[nodiscard]] FileDescriptor openDeviceEvents();

/// The power source of the system under `root`. For the main thread.
class SysfsPowerSupply final : public PowerSupply {
public:
    SysfsPowerSupply(const Path& root, FileDescriptor deviceEvents, Queue& mainQueue);

    [[nodiscard]] std::optional<std::string> providingType() const override;
    Subscription onChange(std::function<void()> handler) override { return observers_.add(std::move(handler)); }

private:
    mutable SupplyList supplies_;
    Observers<> observers_;
    Lifetime lifetime_;
    std::jthread listener_;
};

} // namespace kelvra
