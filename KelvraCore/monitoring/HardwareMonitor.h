#pragma once

#include "KelvraCore/monitoring/CompositeSensorProvider.h"
#include "KelvraCore/monitoring/HardwareSnapshot.h"
#include "platform/Hardware.h"
#include "smc/SMCFanControl.h"

namespace kelvra {

/// Reads the machine and never writes to it. Nothing here fails: what cannot be read just now is without a value in the
/// result, or missing where the device does not list it. For one thread at a time, which it keeps waiting for the
/// hardware.
class HardwareMonitor final {
public:
    HardwareMonitor(Hardware hardware, Clock& clock);
    ~HardwareMonitor();

    [[nodiscard]] const Hardware& hardware() const { return hardware_; }
    [[nodiscard]] bool hasSMC() const { return smc_ != nullptr; }

    /// The longest that a snapshot shows the battery as read before, by the time since boot.
    static constexpr Seconds batteryAgeLimit = 5s;

    /// The first one also discovers the sensors, and so does one that finds a sensor that gave no value before. It asks
    /// the hardware from its `askedAt` on, but a slow driver's values may have been asked for by the snapshot before,
    /// never by an earlier one; the battery's may have been asked for up to `batteryAgeLimit` before, whatever the date
    /// says.
    [[nodiscard]] HardwareSnapshot snapshot(Date date);
    /// Searches for sensors anew, which the monitor does by itself only for those that gave no value.
    const std::vector<Sensor>& discover();
    /// Has the next snapshot read the battery afresh.
    void invalidateBattery() { battery_.reset(); }

private:
    struct BatterySample {
        Instant askedAt;
        std::optional<BatteryInfo> info;
    };

    [[nodiscard]] std::vector<FanStatus> readFans();
    [[nodiscard]] std::optional<BatteryInfo> readBattery();
    [[nodiscard]] std::optional<double> readSystemPower();

    Hardware hardware_;
    const Clock& clock_;
    std::unique_ptr<SMCConnection> smc_;
    CompositeSensorProvider sensorProvider_;
    std::optional<SMCFanControl> fanControl_;
    std::optional<std::vector<Sensor>> sensors_;
    /// Each fan's speed as it was last read, by index.
    std::map<int, double> lastRPMs_;
    std::optional<BatterySample> battery_;
};

} // namespace kelvra
