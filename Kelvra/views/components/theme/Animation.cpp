/*
 * Computes where a moving value stands from the elapsed time and its starting motion alone, so
 * uneven frames do not change its path.
 */
#include "Kelvra/views/components/theme/Animation.h"

#include "Kelvra/views/components/theme/Theme.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelvra {

Animation::Motion Animation::after(Seconds time, Motion start) const {
    if (curve == Curve::easeInOut) {
        // Halfway, 1 - 0.25 * (3 - 1) = 0.5 of the offset is left. The starting speed is not used,
        // and the resulting speed is 0.
        const double part = std::min(time / response, 1.0);
        return {.offset = start.offset * (1 - part * part * (3 - 2 * part))};
    }
    const double seconds = time.count();
    const double natural = 2 * std::numbers::pi / response.count();
    const double decay = dampingFraction * natural;
    const double frequency = natural * std::sqrt(1 - dampingFraction * dampingFraction);
    const double cosine = std::cos(frequency * seconds);
    // At a damping fraction of 1 the frequency is 0, and this takes the limit, the time itself,
    // instead of dividing by zero.
    const double sine = frequency > 0 ? std::sin(frequency * seconds) / frequency : seconds;
    const double envelope = std::exp(-decay * seconds);
    return {.offset = envelope * (start.offset * cosine + (start.velocity + decay * start.offset) * sine),
            .velocity = envelope *
                        (start.velocity * cosine - (decay * start.velocity + natural * natural * start.offset) * sine)};
}

// `fluid` takes 1.5 * 0.35 / 1 = 0.525 s and `settle` 1.5 * 0.3 / 0.8 = 0.5625 s.
Seconds Animation::duration() const {
    // By then a spring is within a thousandth of its way.
    return curve == Curve::spring ? 1.5 * response / dampingFraction : response;
}

Animation fluidAnimation() {
    return reducesMotion() ? Animation::fluidReduced : Animation::fluid;
}

} // namespace kelvra
