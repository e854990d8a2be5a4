#pragma once

#include "KelvraCore/monitoring/Sensor.h"

#include <vector>

namespace kelvra {

struct SensorNaming {
    /// Turns the templates that stand as the names of freshly discovered sensors into display names. Those that share a
    /// template are numbered in list order ("GPU #": "GPU 1", "GPU 2"); one that is alone loses its "#".
    static void resolve(std::vector<Sensor>& sensors);
};

} // namespace kelvra
