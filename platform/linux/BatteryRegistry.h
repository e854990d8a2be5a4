#pragma once

#include "platform/DeviceRegistry.h"
#include "platform/linux/SupplyList.h"

#include <mutex>

namespace kelvra {

/// Describes the battery of the system under `root` as a smart battery's registry entry; several batteries, as a
/// laptop with an inner and an outer one has, as the one that they make together, with the time at which they were
/// read. Each supply is waited for only so long, and one that is held up is described as it last answered, for a
/// minute from when it was asked. A battery without such an answer is described as not responding, and so is the
/// whole where it is one of several. What the kernel does not tell is left out, and so are the flow and the times of
/// a battery whose answer is from before the power source last changed, and of the whole where they are not known
/// for each part. An adapter's answer from before a battery turned to draining or from it does not tell the source.
/// Any thread may ask.
class BatteryRegistry final : public DeviceRegistry {
public:
    BatteryRegistry(const Path& root, const Clock& clock);

    [[nodiscard]] std::optional<PropertyDictionary> properties(std::string_view serviceClass) override;

private:
    const Clock& clock_;
    std::mutex mutex_;
    SupplyList supplies_;
    std::optional<bool> wasExternalConnected_;
    /// When the supplies were asked for the answer that showed the latest change of the power source.
    Instant sourceChangeTime_ = Instant::min();
    /// Whether each battery drained at its last answer, by name.
    std::map<std::string, bool, std::less<>> wasDraining_;
    /// The latest answer that showed a battery turn to draining or from it: when it was asked for, and when it came.
    struct Answered {
        Instant time = Instant::min();
        Instant seenAt = Instant::min();
    };
    Answered batteryTurn_;
};

} // namespace kelvra
