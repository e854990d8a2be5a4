/*
 * Maps each page of the main window to its translated title and its symbol, by two switches of the
 * same shape.
 */
#include "Kelvra/views/components/Destination.h"

#include "Kelvra/services/Translation.h"

namespace kelvra {

QString title(Destination destination) {
    switch (destination) {
    case Destination::overview: return localized("Overview");
    case Destination::sensors: return localized("Sensors");
    case Destination::fans: return localized("Fans");
    // Leaves the switch for the return at the end, so that every path returns a value without a
    // default case.
    case Destination::battery: break;
    }
    return localized("Battery");
}

const char* symbolName(Destination destination) {
    switch (destination) {
    case Destination::overview: return "gauge.with.dots.needle.67percent";
    case Destination::sensors: return "thermometer.medium";
    case Destination::fans: return "fan";
    case Destination::battery: break;
    }
    return "battery.75percent";
}

} // namespace kelvra
