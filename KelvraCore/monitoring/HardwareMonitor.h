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

    /// How often the battery is read: a snapshot shows again what the battery answered less long ago than this, by
    /// the time since boot from when it was read, and asks the registry afresh otherwise. What a battery that was not
    /// responding answered, and what it answered before a sleep or before `invalidateBattery`, is never shown again.
    static constexpr Seconds batteryRereadInterval = 5s;

    /// The first one also discovers the sensors, and so does one that finds a sensor that gave no value before. It asks
    /// the hardware from its `askedAt` on, but a slow driver's values may have been asked for by the snapshot before,
    /// never by an earlier one; the battery's are as old as the registry allows, whatever the date says.
    [[nodiscard]] HardwareSnapshot snapshot(Date date);
    /// Searches for sensors anew, which the monitor does by itself only for those that gave no value.
    const std::vector<Sensor>& discover();
    /// Has the snapshots ask for the battery afresh until they find what it answered since.
    void invalidateBattery();

private:
    struct BatterySample {
        /// When the battery was read for it, on the clock's uptime, and how long the machine had slept when it was
        /// asked for.
        Instant readAt;
        Seconds timeAsleep;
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
    /// Nothing that the battery answered before this is shown again.
    Instant batteryInvalidatedAt_ = Instant::min();
};

} // namespace kelvra
