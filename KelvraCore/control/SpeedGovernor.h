#pragma once

#include "support/Date.h"

#include <optional>

namespace kelvra {

/// Follows a rising speed at once and a falling one slowly, so that the fans do not hunt audibly.
class SpeedGovernor final {
public:
    static constexpr double maximumDecreasePerSecond = 0.04;
    /// A fall of at most this much is not followed.
    static constexpr double deadband = 0.02;

    /// The speed to use now. After a reset, the target itself.
    double next(double target, Date now);
    void reset() { last_.reset(); }

private:
    struct Step {
        double speed;
        Date date;
    };

    [[nodiscard]] double limited(double target, Date now) const;

    std::optional<Step> last_;
};

} // namespace kelvra
