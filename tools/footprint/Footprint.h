#pragma once

#include "support/Date.h"

namespace kelvra {

/// Measures the simulated bundle beside htop and a bare Qt window, for that long in each scenario, and prints the
/// table. Throws when a scenario does not play out as it should, but not when a target is missed.
void printFootprint(Seconds span);

} // namespace kelvra
