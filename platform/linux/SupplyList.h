#pragma once

#include "platform/linux/SysfsFolder.h"

namespace kelvra {

/// The batteries and adapters that feed the machine under `root`, but not those of its mice and headsets. For one
/// thread at a time.
class SupplyList final {
public:
    explicit SupplyList(const Path& root) : folder_(root / "sys/class/power_supply") {}

    /// Catches up with supplies that came or went, which ends the life of what the queries returned.
    void refresh();

    /// The first that is in its bay, or null.
    [[nodiscard]] SysfsFolder* battery();
    /// The first that is plugged in, or null.
    [[nodiscard]] SysfsFolder* onlineAdapter();
    /// Empty while the supplies do not tell.
    [[nodiscard]] std::optional<bool> isOnBattery();

private:
    Path folder_;
    std::vector<std::string> names_;
    std::vector<SysfsFolder> batteries_;
    std::vector<SysfsFolder> adapters_;
};

} // namespace kelvra
