#include "KelvraCore/control/SpeedGovernor.h"

#include <algorithm>

namespace kelvra {

double SpeedGovernor::next(double target, Date now) {
    last_ = Step{limited(target, now), now};
    return last_->speed;
}

double SpeedGovernor::limited(double target, Date now) const {
    if (!last_ || last_->speed < target)
        return target;
    if (last_->speed - target <= deadband)
        return last_->speed;
    const Seconds elapsed = std::max(now - last_->date, Seconds::zero());
    return std::max(target, last_->speed - elapsed.count() * maximumDecreasePerSecond);
}

} // namespace kelvra
