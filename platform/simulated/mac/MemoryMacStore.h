#pragma once

#include "platform/simulated/mac/MacStore.h"
#include "support/Observers.h"

#include <mutex>

namespace kelvra {

/// Private to one object. Handlers run on the thread that announces.
class MemoryMacStore final : public MacStore {
public:
    explicit MemoryMacStore(const MacState& state) : state_(state) {}

    MacState update(const std::function<void(MacState&)>& change) override;
    void announceChange() override;
    Subscription onChange(std::function<void()> handler) override;

private:
    std::mutex stateMutex_;
    MacState state_;
    std::mutex observersMutex_;
    Observers<> observers_;
};

} // namespace kelvra
