#pragma once

#include "KelvraCore/monitoring/SensorCategory.h"

#include <functional>
#include <string>
#include <variant>

namespace kelvra {

struct SensorTarget {
    std::string id;
    bool operator==(const SensorTarget&) const = default;
};

/// The category's hottest sensor at each moment.
struct CategoryTarget {
    SensorCategory category;
    bool operator==(const CategoryTarget&) const = default;
};

struct FanTarget {
    int index;
    bool operator==(const FanTarget&) const = default;
};

struct SystemPowerTarget {
    bool operator==(const SystemPowerTarget&) const = default;
};

/// What the history sheet shows.
using DetailTarget = std::variant<SensorTarget, CategoryTarget, FanTarget, SystemPowerTarget>;

/// Opens the history sheet. The main window hands one to its pages; a default one does nothing.
struct ShowDetailAction {
    std::function<void(const DetailTarget&)> action;

    void operator()(const DetailTarget& target) const {
        if (action)
            action(target);
    }
};

} // namespace kelvra
