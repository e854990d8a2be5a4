#pragma once

#include "Kelvra/views/components/Destination.h"
#include "KelvraCore/monitoring/SensorReading.h"

#include <vector>

namespace kelvra {

class AppModel;

/// What the sidebar shows.
struct SidebarContent {
    struct PageEntry {
        Destination destination;
        /// Empty for none.
        QString badge;
    };

    struct Status {
        TemperatureLevel level = TemperatureLevel::cool;
        QString title;
        QString subtitle;
    };

    std::vector<PageEntry> pages;
    /// In the order of pinning, without the sensors that have no reading.
    std::vector<SensorReading> pinned;
    Status status;

    [[nodiscard]] static SidebarContent of(const AppModel& model);
};

} // namespace kelvra
