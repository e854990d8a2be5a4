/*
 * Builds the menu items and titles for what a user can do with one sensor, and writes the choices
 * to the preferences. The titles are worked out from the preferences at the time of the call, so
 * they have to be asked for again after a change.
 */
#include "Kelvra/views/components/SensorCommands.h"

#include "Kelvra/services/Preferences.h"
#include "Kelvra/services/Translation.h"

#include <QMenu>

namespace kelvra {

bool isPinned(const Preferences& preferences, const std::string& sensorID) {
    return std::ranges::count(preferences.pinnedSensorIDs(), sensorID) > 0;
}

QString togglePinTitle(const Preferences& preferences, const std::string& sensorID) {
    return isPinned(preferences, sensorID) ? localized("Unpin from Sidebar") : localized("Pin to Sidebar");
}

void addSensorUses(QMenu& menu, Preferences& preferences, const std::string& sensorID) {
    // Read once and captured below, so that the action does what its title said even if the
    // preference changes while the menu is open.
    const bool isInMenuBar = preferences.menuBarSensorID() == sensorID;
    // `preferences` is the context object, so the connection ends with it, and the captured
    // reference is not used afterwards. The id is captured by value because the caller's string
    // may be gone when the item is chosen.
    menu.addAction(isInMenuBar ? localized("Show Hottest CPU in Menu Bar") : localized("Show in Menu Bar"),
                   &preferences, [&preferences, sensorID, isInMenuBar] {
                       preferences.setMenuBarSensorID(isInMenuBar ? std::nullopt : std::optional(sensorID));
                   });
    menu.addAction(localized("Use for Smart Curve"), &preferences, [&preferences, sensorID] {
        preferences.editCooling([&](CoolingSettings& settings) { settings.source = ChosenSensor{sensorID}; });
    });
}

} // namespace kelvra
