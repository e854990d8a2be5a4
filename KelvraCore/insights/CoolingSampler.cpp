/*
 * Averages ticks over windows of a minute and gives out a sample only when each tick fed to the
 * window was usable and its load is close to that of the window before. A restart empties this
 * state and begins the settling time. With a tick each second, the tick at 300 s closes a window
 * too thin to use, the one at 360 s supplies a load to compare with, and 420 s brings the first
 * possible sample.
 */
#include "KelvraCore/insights/CoolingSampler.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kelvra {

namespace {

constexpr int fewestTicksInWindow = 3;

/// Without an air reference the air counts as 0 °C, which serves as well for comparing one week with another.
std::optional<double> riseOf(const HardwareSnapshot& snapshot) {
    const auto cpu = snapshot.hottest({SensorCategory::cpu});
    if (!cpu)
        return std::nullopt;
    // The coolest air sensor wins, as the others may be warmed by the Mac: a CPU at 70 with air at
    // 28 and 31 gives 42.
    std::optional<double> air;
    for (const SensorReading& reading : snapshot.readings)
        if (isAirReference(reading.sensor))
            air = std::min(air.value_or(reading.celsius), reading.celsius);
    return cpu->celsius - air.value_or(0);
}

/// A fan in manual mode while macOS should be cooling is in some other program's hands.
bool isInCharge(const CoolingController& controller, const HardwareSnapshot& snapshot) {
    return controller.followed || std::ranges::none_of(snapshot.fans, &FanStatus::isManual);
}

bool isSteady(double load, double previousLoad) {
    // The tolerance is a fifth of the new load but at least 1, so small loads may waver. 30 after
    // 25 is steady, as 5 is within 6.
    return std::abs(load - previousLoad) <= std::max(0.2 * load, 1.0);
}

} // namespace

bool isAirReference(const Sensor& sensor) {
    const std::string& key = sensor.rawKey;
    return sensor.category == SensorCategory::enclosure &&
           (key.starts_with("TA") || key.starts_with("Ta") || key.starts_with("Ts"));
}

std::optional<CoolingSample> CoolingSampler::add(const HardwareSnapshot& snapshot, std::optional<double> load,
                                                 const std::optional<CoolingController>& controller) {
    const Date now = snapshot.date;
    // Stored even while settling, so that gaps are measured between neighbouring ticks.
    const auto previous = std::exchange(lastUpdate_, now);
    // A clock that was set back would otherwise hold the window open until it has caught up.
    if (!previous || now < *previous || now - *previous > maximumGap || controller != controller_)
        restart(now, controller);
    if (now < settledFrom_)
        return std::nullopt;
    feed(snapshot, load);
    return now - openWindow_.start >= window ? closeWindow(now) : std::nullopt;
}

void CoolingSampler::restart(Date now, const std::optional<CoolingController>& controller) {
    controller_ = controller;
    settledFrom_ = now + settleTime;
    previousLoad_.reset();
    openWindow_ = {.start = now};
}

void CoolingSampler::feed(const HardwareSnapshot& snapshot, std::optional<double> load) {
    const auto rise = riseOf(snapshot);
    if (!load || !rise || !controller_ || !isInCharge(*controller_, snapshot)) {
        // One unusable tick spoils the whole window, yet the settling time does not start over.
        openWindow_.isValid = false;
        return;
    }
    ++openWindow_.count;
    openWindow_.loadSum += *load;
    openWindow_.riseSum += *rise;
    // A Mac without fans still yields a rise, with an empty fan speed.
    if (snapshot.fans.empty())
        return;
    double rpmOfAllFans = 0;
    for (const FanStatus& fan : snapshot.fans)
        rpmOfAllFans += fan.currentRPM;
    openWindow_.rpmSum += rpmOfAllFans / static_cast<double>(snapshot.fans.size());
    ++openWindow_.rpmCount;
}

std::optional<CoolingSample> CoolingSampler::closeWindow(Date now) {
    const Window closed = std::exchange(openWindow_, {.start = now});
    if (!closed.isValid || closed.count < fewestTicksInWindow) {
        // Windows on either side of a spoiled one are not neighbours and must not be compared.
        previousLoad_.reset();
        return std::nullopt;
    }
    const double load = closed.loadSum / closed.count;
    // Replaced even when the load turns out unsteady. For 10, 40, 41 the second window is refused
    // and the third passes.
    const auto previousLoad = std::exchange(previousLoad_, load);
    if (!previousLoad || !isSteady(load, *previousLoad))
        return std::nullopt;
    return CoolingSample{.date = now,
                         .load = load,
                         .rise = closed.riseSum / closed.count,
                         .fanRPM = closed.rpmCount > 0 ? std::optional(closed.rpmSum / closed.rpmCount) : std::nullopt,
                         .controller = *controller_};
}

} // namespace kelvra
