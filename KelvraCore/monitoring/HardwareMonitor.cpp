#include "KelvraCore/monitoring/HardwareMonitor.h"

#include "KelvraCore/monitoring/BatteryReader.h"
#include "smc/SMCConnection.h"
#include "smc/SMCError.h"

namespace kelvra {

namespace {

std::unique_ptr<SMCConnection> tryToConnect(SMCService& service) {
    try {
        return std::make_unique<SMCConnection>(service);
    } catch (const SMCError&) {
        return nullptr;
    }
}

/// A speed that is slow to come is given as it was last read, if it ever was.
FanStatus fanStatus(const SMCFanReading& reading, std::optional<double> lastRPM, int fanCount) {
    const auto limits = reading.validLimits();
    const double rpm = reading.actualRPM.value_or(lastRPM.value_or(0));
    return {.index = reading.index,
            .name = FanStatus::nameForIndex(reading.index, fanCount),
            .currentRPM = rpm,
            .minimumRPM = limits ? limits->lower : 0,
            .maximumRPM = limits ? limits->upper : rpm,
            .targetRPM = reading.targetRPM,
            .isManual = reading.isManual,
            .hasKnownLimits = limits.has_value(),
            .isReadOnly = reading.isReadOnly,
            .isLate = !reading.actualRPM};
}

} // namespace

HardwareMonitor::HardwareMonitor(Hardware hardware, Clock& clock)
    : hardware_(hardware), clock_(clock), smc_(tryToConnect(hardware.smc)), sensorProvider_(smc_.get(), hardware.hid) {
    if (smc_)
        fanControl_.emplace(*smc_, clock);
}

HardwareMonitor::~HardwareMonitor() = default;

HardwareSnapshot HardwareMonitor::snapshot(Date date) {
    const Instant askedAt = clock_.uptime();
    const Seconds timeAsleep = clock_.timeAsleep();
    // A device that was asleep at the last search, such as a second GPU, only shows its sensors once it wakes.
    if (!sensors_ || sensorProvider_.hasWokenSensors())
        discover();
    std::vector<SensorReading> readings = sensorProvider_.read(*sensors_);
    std::vector<Sensor> sensorsWithoutValue;
    for (auto reading = readings.begin(); const Sensor& sensor : *sensors_) {
        if (reading != readings.end() && reading->sensor.id == sensor.id)
            ++reading;
        else
            sensorsWithoutValue.push_back(sensor);
    }
    return {.date = date,
            .askedAt = askedAt,
            .timeAsleep = timeAsleep,
            .readings = std::move(readings),
            .fans = readFans(),
            .battery = readBattery(),
            .systemPower = readSystemPower(),
            .sensorsWithoutValue = std::move(sensorsWithoutValue)};
}

const std::vector<Sensor>& HardwareMonitor::discover() {
    return sensors_.emplace(sensorProvider_.discover());
}

std::vector<FanStatus> HardwareMonitor::readFans() {
    if (!fanControl_)
        return {};
    try {
        const std::vector<SMCFanReading> readings = fanControl_->readings();
        std::vector<FanStatus> fans;
        fans.reserve(readings.size());
        for (const SMCFanReading& reading : readings) {
            if (reading.actualRPM)
                lastRPMs_.insert_or_assign(reading.index, *reading.actualRPM);
            const auto last = lastRPMs_.find(reading.index);
            fans.push_back(fanStatus(reading, last == lastRPMs_.end() ? std::nullopt : std::optional(last->second),
                                     static_cast<int>(readings.size())));
        }
        return fans;
    } catch (const SMCError&) {
        return {};
    }
}

std::optional<BatteryInfo> HardwareMonitor::readBattery() {
    // Stamped before the read, which may wait for the battery's controller, so that its age is never understated.
    const Instant now = clock_.uptime();
    const Seconds timeAsleep = clock_.timeAsleep();
    if (battery_ && (!battery_->info || battery_->info->isResponding) && battery_->readAt >= batteryInvalidatedAt_ &&
        now - battery_->readAt < batteryRereadInterval && !hasSleptBetween(battery_->timeAsleep, timeAsleep))
        return battery_->info;

    const auto properties = hardware_.registry.properties(batteryServiceClass);
    Instant readAt = now;
    // A registry that keeps what a slow battery answered tells when that was read, as a time of day. It is taken as
    // an age at once, so that the date may be set meanwhile.
    if (const double* const updated = properties ? findProperty<double>(*properties, "UpdateTime") : nullptr)
        readAt = std::min(readAt, clock_.uptime() - (clock_.now() - dateFromUnixSeconds(*updated)));
    battery_ = {.readAt = readAt,
                .timeAsleep = timeAsleep,
                .info = properties ? BatteryReader::parse(*properties) : std::nullopt};
    return battery_->info;
}

void HardwareMonitor::invalidateBattery() {
    batteryInvalidatedAt_ = clock_.uptime();
    battery_.reset();
}

std::optional<double> HardwareMonitor::readSystemPower() {
    const auto watts = smc_ ? smc_->number("PSTR") : std::nullopt;
    return watts > 0 && watts < 1000 ? watts : std::nullopt;
}

} // namespace kelvra
