/*
 * Orders readings by the enumerator order of their categories, and leaves names within a category
 * to the collation helper.
 */
#include "KelvraCore/monitoring/SensorReading.h"

#include "support/locale/Collation.h"

namespace kelvra {

bool SensorReading::displayOrder(const SensorReading& first, const SensorReading& second) {
    if (first.sensor.category != second.sensor.category)
        return first.sensor.category < second.sensor.category;
    return sortsBefore(first.sensor.name, second.sensor.name);
}

} // namespace kelvra
