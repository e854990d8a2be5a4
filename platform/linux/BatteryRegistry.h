#pragma once

#include "platform/DeviceRegistry.h"
#include "platform/linux/SupplyList.h"

#include <mutex>

namespace kelvra {

/// Describes the battery of the system under `root` as a smart battery's registry entry. Any thread may ask.
class BatteryRegistry final : public DeviceRegistry {
public:
    explicit BatteryRegistry(const Path& root) : supplies_(root) {}

    [[nodiscard]] std::optional<PropertyDictionary> properties(std::string_view serviceClass) override;

private:
    std::mutex mutex_;
    SupplyList supplies_;
};

} // namespace kelvra
