#pragma once

#include "platform/Clock.h"
#include "platform/ProcessTable.h"
#include "platform/simulated/mac/MacStore.h"

namespace kelvra {

/// A simulated Mac's state as of now. Nothing runs in the background: whoever looks first catches up with the clock.
/// Any thread may call.
class RunningMac final {
public:
    /// The host, whose CPU load the Mac may follow, can be null.
    RunningMac(const Clock& clock, std::unique_ptr<MacStore> store, std::unique_ptr<ProcessTable> host)
        : clock_(clock), store_(std::move(store)), host_(std::move(host)) {}

    [[nodiscard]] MacState state() const;
    void change(const std::function<void(MacState&)>& change);

    [[nodiscard]] MacStore& store() { return *store_; }

private:
    void catchUp(MacState& state) const;

    const Clock& clock_;
    std::unique_ptr<MacStore> store_;
    std::unique_ptr<ProcessTable> host_;
};

} // namespace kelvra
