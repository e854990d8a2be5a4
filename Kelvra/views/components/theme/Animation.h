#pragma once

#include "support/Date.h"

namespace kelvra {

/// How a value travels to its target.
struct Animation {
    enum class Curve { spring, easeInOut };

    /// How far a value is from its target, and how fast it moves, per second.
    struct Motion {
        double offset = 0;
        double velocity = 0;
    };

    Curve curve = Curve::spring;
    /// A spring's period without damping, or the whole duration of an ease.
    Seconds response{};
    /// Above 0 and at most 1, where the spring does not overshoot.
    double dampingFraction = 1;

    static const Animation fluid;
    static const Animation quick;
    static const Animation settle;
    static const Animation fluidReduced;

    [[nodiscard]] Motion after(Seconds time, Motion start) const;
    /// The time after which no movement is left to see.
    [[nodiscard]] Seconds duration() const;
};

inline constexpr Animation Animation::fluid{.response = 0.35s};
inline constexpr Animation Animation::quick{.response = 0.2s};
inline constexpr Animation Animation::settle{.response = 0.3s, .dampingFraction = 0.8};
inline constexpr Animation Animation::fluidReduced{.curve = Curve::easeInOut, .response = 0.2s};

/// `Animation::fluid`, or `Animation::fluidReduced` under Reduce Motion.
[[nodiscard]] Animation fluidAnimation();

} // namespace kelvra
