#pragma once

#include <optional>

namespace kelvra {

/// The last seven days against the weeks before, for the same load.
struct CoolingComparison {
    enum class Verdict { usual, warmer, fansWorkingHarder };

    static constexpr double warmerThreshold = 4;
    static constexpr double fanThreshold = 0.15;

    /// How many °C warmer the CPU runs.
    double riseChange = 0;
    /// 0.2 when the fans turn 20 % faster. Empty when they turned too little to tell.
    std::optional<double> rpmChange;
    int recentDays = 0;
    int usualDays = 0;

    [[nodiscard]] Verdict verdict() const {
        if (riseChange >= warmerThreshold)
            return Verdict::warmer;
        // Faster fans that also keep the CPU clearly cooler are no sign of trouble.
        if (rpmChange && riseChange > -2 && *rpmChange >= fanThreshold)
            return Verdict::fansWorkingHarder;
        return Verdict::usual;
    }

    bool operator==(const CoolingComparison&) const = default;
};

} // namespace kelvra
