#pragma once

#include "platform/DeviceRegistry.h"
#include "platform/linux/SupplyList.h"

#include <mutex>

namespace kelvra {

/// Describes the battery of the system under `root` as a smart battery's registry entry; several batteries, as a
/// laptop with an inner and an outer one has, as the one that they make together. Each supply is waited for only so
/// long, and one that is held up is described as it last answered, for a minute from when it was asked. A battery
/// without such an answer is described as not responding, and so is the whole where it is one of several. What the
/// kernel does not tell is left out, and a battery's flow and times are left out while its answer is from before the
/// power source last changed. Any thread may ask.
class BatteryRegistry final : public DeviceRegistry {
public:
    BatteryRegistry(const Path& root, const Clock& clock);

    [[nodiscard]] std::optional<PropertyDictionary> properties(std::string_view serviceClass) override;

private:
    std::mutex mutex_;
    SupplyList supplies_;
    std::optional<bool> wasExternalConnected_;
    /// When the adapters were asked for the answer that showed the latest change of the power source.
    Instant sourceChangeTime_ = Instant::min();
};

} // namespace kelvra
