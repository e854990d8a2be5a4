#pragma once

#include "platform/ThermalPressure.h"
#include "platform/linux/AttributeReader.h"

#include <mutex>

namespace kelvra {

/// Judges the system under `root` by the trip points of its thermal zones: serious where the kernel slows it down,
/// critical where it is about to be put to sleep or switched off, and fair just short of either. A zone's temperature
/// counts for one refresh interval, the time since the state was last asked for.
class ThermalZones final : public ThermalPressure {
public:
    ThermalZones(Path root, const Clock& clock) : root_(std::move(root)), clock_(clock) {}

    [[nodiscard]] ThermalState state() const override;

private:
    struct Trip {
        double millidegrees;
        ThermalState state;
    };

    struct Zone {
        /// Its temperature may come from an embedded controller that is slow to answer, or never does.
        std::unique_ptr<AttributeReader> temperature;
        std::vector<Trip> trips;
    };

    [[nodiscard]] static std::vector<Trip> tripsOf(const SysfsFolder& zone);
    [[nodiscard]] std::vector<Zone> zonesWithTrips() const;

    Path root_;
    const Clock& clock_;
    mutable std::mutex mutex_;
    mutable std::optional<std::vector<Zone>> zones_;
    mutable std::optional<Instant> lastCall_;
};

} // namespace kelvra
