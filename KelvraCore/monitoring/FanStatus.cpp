/*
 * Names fans and converts between rpm and fractions, clamping the fractions to 0…1.
 */
#include "KelvraCore/monitoring/FanStatus.h"

#include "support/Numbers.h"

namespace kelvra {

std::string FanStatus::nameForIndex(int index, int count) {
    return count == 1 ? "Fan" : "Fan " + std::to_string(index + 1);
}

// From 1200 to 6000 rpm, 0.5 gives 1200 + 0.5 × 4800 = 3600.
double FanStatus::rpmForSpeed(double speed) const {
    return minimumRPM + clamped(speed, {0.0, 1.0}) * (maximumRPM - minimumRPM);
}

// Measured from zero, not from the minimum. The test avoids dividing by a maximum of 0.
double FanStatus::load() const {
    return maximumRPM > 0 ? clamped(currentRPM / maximumRPM, {0.0, 1.0}) : 0;
}

} // namespace kelvra
