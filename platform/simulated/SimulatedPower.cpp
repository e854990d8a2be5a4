/*
 * Turns changes of the Mac's state into events, by comparing what was last reported with what the
 * Mac says now.
 */
#include "platform/simulated/SimulatedPower.h"

namespace kelvra {

SimulatedPower::SimulatedPower(SimulatedMac& mac, Queue& mainQueue)
    : mac_(mac), reportedSupply_(mac.settings().power), reportedSleepTransitions_(mac.sleepTransitions()) {
    // The Mac may call from any thread, so its handler only posts; the comparison and the
    // notifications run on the main queue.
    const Queue::Work report = lifetime_.guarding([this] { reportChanges(); });
    changes_ = mac.onChange([&mainQueue, report] { mainQueue.post(report); });
}

std::optional<std::string> SimulatedPower::providingType() const {
    return mac_.settings().power == SimulatedSettings::Power::battery ? batterySupplyType : adapterSupplyType;
}

void SimulatedPower::reportChanges() {
    if (const auto supply = mac_.settings().power; std::exchange(reportedSupply_, supply) != supply)
        supplyChanged_.notify();
    // Counted rather than compared, so that even the shortest nap is reported.
    while (reportedSleepTransitions_ < mac_.sleepTransitions()) {
        // If 4 were reported and the Mac is at 6, this announces 5 as falling asleep and 6 as
        // waking.
        if (++reportedSleepTransitions_ % 2 == 1)
            willSleep_.notify(std::make_shared<char>());
        else
            didWake_.notify();
    }
}

} // namespace kelvra
