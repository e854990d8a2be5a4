#pragma once

#include "platform/PowerSupply.h"
#include "platform/SleepWatcher.h"
#include "platform/simulated/SimulatedMac.h"
#include "support/Lifetime.h"
#include "support/Observers.h"

namespace kelvra {

/// Brings a simulated Mac's `power` and `asleep` settings to the main queue as events. Its sleep waits for nobody, and
/// stops no program.
class SimulatedPower final : public PowerSupply, public SleepWatcher {
public:
    SimulatedPower(SimulatedMac& mac, Queue& mainQueue);

    [[nodiscard]] std::optional<std::string> providingType() const override;
    Subscription onChange(std::function<void()> handler) override { return supplyChanged_.add(std::move(handler)); }

    Subscription onWillSleep(std::function<void(Delay)> handler) override { return willSleep_.add(std::move(handler)); }
    Subscription onDidWake(std::function<void()> handler) override { return didWake_.add(std::move(handler)); }

private:
    void reportChanges();

    SimulatedMac& mac_;
    SimulatedSettings::Power reportedSupply_;
    std::uint64_t reportedSleepTransitions_;
    Observers<> supplyChanged_;
    Observers<Delay> willSleep_;
    Observers<> didWake_;
    Lifetime lifetime_;
    Subscription changes_;
};

} // namespace kelvra
