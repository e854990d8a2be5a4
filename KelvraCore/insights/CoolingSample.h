#pragma once

#include "KelvraCore/insights/CoolingController.h"
#include "support/Date.h"

namespace kelvra {

/// The means of one minute of steady load under one controller.
struct CoolingSample {
    /// The minute's end.
    Date date;
    /// Watts or the busy percentage of the machine, whichever the sampler was given.
    double load = 0;
    /// How many °C the CPU ran above the air.
    double rise = 0;
    std::optional<double> fanRPM;
    CoolingController controller;

    bool operator==(const CoolingSample&) const = default;
};

} // namespace kelvra
