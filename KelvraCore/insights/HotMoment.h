#pragma once

#include "KelvraCore/insights/ActivityOwner.h"
#include "KelvraCore/monitoring/SensorCategory.h"
#include "support/Date.h"

#include <vector>

namespace kelvra {

/// A stretch of time in which the Mac ran hot or was throttled. Its `start` identifies it.
struct HotMoment {
    /// An `ActivityOwner` that kept the Mac busy meanwhile.
    struct Culprit {
        std::string id;
        std::string name;
        std::optional<std::string> bundlePath;
        /// Its mean share of the whole Mac, in percent.
        double share = 0;

        [[nodiscard]] bool isSystemComponent() const { return isSystemComponentID(id); }

        bool operator==(const Culprit&) const = default;
    };

    /// The first and the last hot tick.
    Date start;
    Date end;
    /// The three keep their initial values when no sensor could be read.
    double peakCelsius = 0;
    std::string peakSensor;
    SensorCategory peakCategory = SensorCategory::cpu;
    double throttledSeconds = 0;
    /// Highest share first.
    std::vector<Culprit> culprits;

    [[nodiscard]] Seconds duration() const { return end - start; }

    bool operator==(const HotMoment&) const = default;
};

} // namespace kelvra
