#pragma once

#include <optional>
#include <string>

namespace kelvra {

struct FanStatus {
    int index = 0;
    std::string name;
    double currentRPM = 0;
    double minimumRPM = 0;
    double maximumRPM = 0;
    std::optional<double> targetRPM;
    bool isManual = false;
    /// When false, the minimum is 0 and the maximum merely the current speed.
    bool hasKnownLimits = false;
    /// Shown, but never driven: its driver offers no way to set its speed.
    bool isReadOnly = false;
    /// Its speed was not read in time for this snapshot, as with a driver that is slow to answer: what is given is what
    /// it was last read as.
    bool isLate = false;

    /// "Fan" for the only one, else "Fan 1", "Fan 2" and so on.
    [[nodiscard]] static std::string nameForIndex(int index, int count);

    /// The rpm at that fraction, clamped to 0…1, of the way from the minimum to the maximum.
    [[nodiscard]] double rpmForSpeed(double speed) const;
    /// The current speed as a fraction of the maximum, in 0…1.
    [[nodiscard]] double load() const;

    bool operator==(const FanStatus&) const = default;
};

} // namespace kelvra
