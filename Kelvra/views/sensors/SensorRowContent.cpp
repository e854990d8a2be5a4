/*
 * Condenses a reading and the preferences into the few facts that a row paints, and joins the same
 * facts into the words for a screen reader.
 */
#include "Kelvra/views/sensors/SensorRowContent.h"

#include "Kelvra/services/Preferences.h"
#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/Presentation.h"
#include "Kelvra/views/components/SensorCommands.h"
#include "Kelvra/views/components/ValueTexts.h"

#include <cmath>

namespace kelvra {

SensorRowContent SensorRowContent::of(const SensorReading& reading, const Preferences& preferences) {
    // Infinity counts as no reading, just as NaN does. The level keeps its default, so such a row
    // is not shown as hot, while its marks still follow the preferences.
    if (!std::isfinite(reading.celsius))
        return {.temperature = localized("No reading"),
                .isPinned = kelvra::isPinned(preferences, reading.sensor.id),
                .isInMenuBar = preferences.menuBarSensorID() == reading.sensor.id,
                .hasReading = false};
    return {.temperature = temperatureText(reading.celsius, preferences.unit(), 1),
            .level = reading.level(),
            .isPinned = kelvra::isPinned(preferences, reading.sensor.id),
            .isInMenuBar = preferences.menuBarSensorID() == reading.sensor.id};
}

QString SensorRowContent::accessibilityValue() const {
    QStringList pieces{temperature};
    // Without a reading the level is only a default, so it is left out: a pinned sensor then gives
    // "No reading, pinned to the sidebar".
    if (hasReading)
        pieces.append(title(level));
    if (isPinned)
        pieces.append(localized("pinned to the sidebar"));
    if (isInMenuBar)
        pieces.append(localized("shown in the menu bar"));
    return pieces.join(", ");
}

} // namespace kelvra
