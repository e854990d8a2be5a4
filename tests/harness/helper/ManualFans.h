#pragma once

#include "platform/simulated/SimulatedMac.h"

#include <algorithm>

namespace kelvra {

/// How many of its fans the system does not have.
[[nodiscard]] inline std::ptrdiff_t manualFans(const SimulatedMac& mac) {
    return std::ranges::count_if(mac.status().fans, &SimulatedFan::isManual);
}

} // namespace kelvra
