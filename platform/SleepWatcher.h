#pragma once

#include "support/Subscription.h"

#include <functional>
#include <memory>

namespace kelvra {

/// Tells, on the main thread, when the machine goes to sleep and when it has woken.
class SleepWatcher {
public:
    /// Sleep is put off, for as long as the system allows, while a copy of this is kept.
    using Delay = std::shared_ptr<const void>;

    virtual ~SleepWatcher() = default;
    virtual Subscription onWillSleep(std::function<void(Delay)> handler) = 0;
    virtual Subscription onDidWake(std::function<void()> handler) = 0;
};

} // namespace kelvra
