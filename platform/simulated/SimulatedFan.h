/*
 * Holds one fan's mode, target and speed, starting out of manual mode at the minimum speed.
 */
#pragma once

namespace kelvra {

struct SimulatedFan {
    static constexpr double minimumRPM = 1200;
    static constexpr double maximumRPM = 6000;

    bool isManual = false;
    double targetRPM = minimumRPM;
    double rpm = minimumRPM;

    bool operator==(const SimulatedFan&) const = default;
};

} // namespace kelvra
