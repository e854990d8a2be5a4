#pragma once

#include "platform/DeviceRegistry.h"
#include "platform/linux/SupplyList.h"

#include <mutex>

namespace kelvra {

/// Describes the battery of the system under `root` as a smart battery's registry entry; several batteries, as a
/// laptop with an inner and an outer one has, as the one that they make together. Each supply is waited for only so
/// long, and one that is held up is described as it was last read, once. Any thread may ask.
class BatteryRegistry final : public DeviceRegistry {
public:
    explicit BatteryRegistry(const Path& root);

    [[nodiscard]] std::optional<PropertyDictionary> properties(std::string_view serviceClass) override;

private:
    std::mutex mutex_;
    SupplyList supplies_;
};

} // namespace kelvra
