#pragma once

#include "KelvraCore/insights/ActivityOwner.h"

#include <algorithm>
#include <utility>

namespace kelvra {

/// How much CPU one `ActivityOwner` used between two samples.
struct AppActivity {
    /// The row for everything that no owner accounts for.
    static constexpr const char* systemID = "system";

    std::string id;
    std::string name;
    std::optional<std::string> bundlePath;
    /// 100 is one core, fully busy.
    double cpuPercent = 0;
    /// 100 is every core, fully busy.
    double shareOfMac = 0;

    [[nodiscard]] static AppActivity of(ActivityOwner owner, double cpuPercent, int cores) {
        return {.id = std::move(owner.id),
                .name = std::move(owner.name),
                .bundlePath = std::move(owner.bundlePath),
                .cpuPercent = cpuPercent,
                .shareOfMac = cpuPercent / std::max(cores, 1)};
    }

    [[nodiscard]] bool isSystem() const { return id == systemID; }
    [[nodiscard]] bool isSystemComponent() const { return isSystemComponentID(id); }

    bool operator==(const AppActivity&) const = default;
};

} // namespace kelvra
