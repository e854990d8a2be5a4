#pragma once

#include "Kelvra/services/Translation.h"
#include "support/Numbers.h"

namespace kelvra {

/// A fan speed as it is read out: "46 percent" for 0.456.
[[nodiscard]] inline QString spokenPercent(double fraction) {
    return localized("%1 percent").arg(roundedToInteger(fraction * 100));
}

} // namespace kelvra
