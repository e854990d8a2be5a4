#pragma once

#include "platform/simulated/mac/MacState.h"
#include "support/Subscription.h"

namespace kelvra {

/// Where a simulated Mac's state lives. Any thread may call.
class MacStore {
public:
    virtual ~MacStore() = default;

    /// Makes the change all at once, or not at all when it throws, and returns the outcome.
    virtual MacState update(const std::function<void(MacState&)>& change) = 0;

    virtual void announceChange() = 0;
    /// The handler runs on any thread, and no more once the subscription has ended.
    virtual Subscription onChange(std::function<void()> handler) = 0;
};

} // namespace kelvra
