#pragma once

#include "KelvraCore/insights/CoolingSample.h"
#include "KelvraCore/monitoring/HardwareSnapshot.h"

namespace kelvra {

/// Whether the sensor tells the temperature of the air around the Mac.
[[nodiscard]] bool isAirReference(const Sensor& sensor);

/// Picks out the minutes from which cooling health can learn: those of steady load, well after the controller last
/// changed.
class CoolingSampler final {
public:
    static constexpr Seconds window = 60s;
    static constexpr Seconds settleTime = 300s;
    /// A longer pause between two ticks starts the settling again.
    static constexpr Seconds maximumGap = 30s;

    /// Call once a tick. Returns a sample when the tick completes one. Without a controller nothing is learned.
    std::optional<CoolingSample> add(const HardwareSnapshot& snapshot, std::optional<double> load,
                                     const std::optional<CoolingController>& controller);

private:
    struct Window {
        Date start;
        int count = 0;
        double loadSum = 0;
        double riseSum = 0;
        double rpmSum = 0;
        int rpmCount = 0;
        bool isValid = true;
    };

    void restart(Date now, const std::optional<CoolingController>& controller);
    void feed(const HardwareSnapshot& snapshot, std::optional<double> load);
    [[nodiscard]] std::optional<CoolingSample> closeWindow(Date now);

    Date settledFrom_;
    std::optional<Date> lastUpdate_;
    Window openWindow_;
    std::optional<double> previousLoad_;
    std::optional<CoolingController> controller_;
};

} // namespace kelvra
