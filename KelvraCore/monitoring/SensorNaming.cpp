/*
 * Counts how many sensors share each template, then makes the names in a second pass, since the
 * first sensor's name depends on whether a later one shares its template.
 */
#include "KelvraCore/monitoring/SensorNaming.h"

#include "support/Text.h"

#include <map>

namespace kelvra {

void SensorNaming::resolve(std::vector<Sensor>& sensors) {
    struct Uses {
        int total = 0;
        int numbered = 0;
    };
    std::map<std::string, Uses> usesByTemplate;
    for (const Sensor& sensor : sensors)
        ++usesByTemplate[sensor.name].total;
    for (Sensor& sensor : sensors) {
        Uses& uses = usesByTemplate[sensor.name];
        // Dropping " #" first leaves no trailing space: "GPU #" becomes "GPU".
        sensor.name = uses.total == 1 ? replacingAll(replacingAll(sensor.name, " #", ""), "#", "")
                                      : replacingAll(sensor.name, "#", std::to_string(++uses.numbered));
    }
}

} // namespace kelvra
