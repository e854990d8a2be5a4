#pragma once

#include <QString>

#include <string>

class QMenu;

namespace kelvra {

class Preferences;

// What the user can do with one sensor, in its row and in its history sheet alike.

[[nodiscard]] bool isPinned(const Preferences& preferences, const std::string& sensorID);
/// Names what `Preferences::togglePin` would do now.
[[nodiscard]] QString togglePinTitle(const Preferences& preferences, const std::string& sensorID);
/// Adds the items that put the sensor in the menu bar, or take it out, and that make Smart Curve follow it.
void addSensorUses(QMenu& menu, Preferences& preferences, const std::string& sensorID);

} // namespace kelvra
