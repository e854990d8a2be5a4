/*
 * Loads every setting from the store in the constructor, replacing what is missing or unusable
 * with a default, and afterwards serves them from memory. The setters go through `assign`, which
 * updates the member, writes it and then signals a change; the two edit methods do the same in
 * place. The `read` and `write` helpers have to agree on the stored form of each type, or a saved
 * setting would be lost at the next launch.
 */
#include "Kelvra/services/Preferences.h"

#include "support/DecodingError.h"
#include "support/Overloaded.h"
#include "support/Text.h"
#include "support/locale/CurrentLocale.h"

#include <cmath>
#include <span>

namespace kelvra {

namespace {

namespace keys {
// These names are the stored format. Renaming one makes the app overlook the value saved under the
// old name and start from the default.
constexpr auto unit = "unit";
constexpr auto refreshInterval = "refreshInterval";
constexpr auto menuBarDisplay = "menuBarDisplay";
constexpr auto menuBarSensorID = "menuBarSensorID";
constexpr auto showsUnidentifiedSensors = "showsUnidentifiedSensors";
constexpr auto showsDockIcon = "showsDockIcon";
constexpr auto alertsEnabled = "alertsEnabled";
constexpr auto alertThreshold = "alertThreshold";
constexpr auto loggingEnabled = "loggingEnabled";
constexpr auto loggingInterval = "loggingInterval";
constexpr auto cooling = "cooling";
constexpr auto powerProfiles = "powerProfiles";
constexpr auto pinnedSensorIDs = "pinnedSensorIDs";
constexpr auto firstLaunchDate = "firstLaunchDate";
} // namespace keys

template <HasRawValues Enum>
Enum readCase(const Defaults& defaults, const char* key, Enum fallback) {
    // Text that matches no case counts as no choice: "fan" for the menu-bar display gives the
    // fallback, `both`.
    return fromRawValue<Enum>(defaults.get<std::string>(key).value_or("")).value_or(fallback);
}

// Only an exact member of the list is accepted, and nothing is rounded to the nearest one. A
// stored refresh interval of 3 is not among 1, 2 and 5, so it becomes the fallback of 2 seconds.
Seconds readInterval(const Defaults& defaults, const char* key, std::span<const Seconds> accepted, Seconds fallback) {
    const Seconds stored(defaults.get<double>(key).value_or(fallback.count()));
    return std::ranges::count(accepted, stored) > 0 ? stored : fallback;
}

double readAlertThreshold(const Defaults& defaults) {
    constexpr double fallback = 95;
    const double stored = defaults.get<double>(keys::alertThreshold).value_or(fallback);
    // A value outside 70 to 105 is replaced, not clamped, and so is a fraction: 120 and 82.5 both
    // give 95, while 82 is kept.
    return Preferences::alertThresholds.contains(stored) && stored == std::trunc(stored) ? stored : fallback;
}

/// Also understands the other ways in which somebody who edits the store by hand says yes.
bool readSwitch(const Defaults& defaults, const char* key) {
    // The type of the stored entry picks the case: the number 1 and the text "YES" mean on, while
    // "on" and types not listed here mean off. A missing entry is off as well, so this can't read
    // a switch that is on by default, which is why `showsDockIcon` is read differently.
    return std::visit(Overloaded{[](bool isOn) { return isOn; }, [](double number) { return number != 0; },
                                 [](const std::string& text) {
                                     const std::string word = asciiLowercased(text);
                                     return word == "yes" || word == "true" || word == "1";
                                 },
                                 [](const auto&) { return false; }},
                      defaults.value(key).value_or(false));
}

template <class Settings>
Settings readJSON(const Defaults& defaults, const char* key) {
    const auto stored = defaults.get<DefaultsData>(key);
    try {
        // Data that can't be decoded costs the user this one setting, not the launch. The stored
        // bytes stay as they are until the setting is next written.
        return stored ? Settings::fromJSON(stored->bytes) : Settings();
    } catch (const DecodingError&) {
        return Settings();
    }
}

// Unlike the other readers, this one writes: the first launch stores its own time, and later
// launches find it and leave it alone.
Date establishFirstLaunchDate(Defaults& defaults, const Clock& clock) {
    if (const auto stored = defaults.get<Date>(keys::firstLaunchDate))
        return *stored;
    const Date now = clock.now();
    defaults.set(keys::firstLaunchDate, now);
    return now;
}

template <class T>
void write(Defaults& defaults, const char* key, const T& value) {
    // An enumeration is stored as its text, as `readCase` expects, and a type with `toJSON` as
    // data, as `readJSON` expects. The two overloads below are preferred to this template for
    // intervals and optional texts.
    if constexpr (HasRawValues<T>)
        defaults.set(key, std::string(rawValue(value)));
    else if constexpr (requires { value.toJSON(); })
        defaults.set(key, DefaultsData{value.toJSON()});
    else
        defaults.set(key, value);
}

void write(Defaults& defaults, const char* key, Seconds interval) {
    // Stored as a plain number, so 10 seconds become 10, which `readInterval` reads back as a
    // double.
    defaults.set(key, interval.count());
}

// Having no text is stored as having no entry, which the constructor reads back as an empty
// optional.
void write(Defaults& defaults, const char* key, const std::optional<std::string>& text) {
    if (text)
        defaults.set(key, *text);
    else
        defaults.remove(key);
}

} // namespace

// Defaults chosen here are not written back, apart from the first launch date. Until the user sets
// a unit, it therefore follows the locale anew at each launch.
Preferences::Preferences(Defaults& defaults, const Clock& clock)
    : defaults_(defaults),
      unit_(readCase(defaults, keys::unit,
                     usesUSMeasurements() ? TemperatureUnit::fahrenheit : TemperatureUnit::celsius)),
      refreshInterval_(readInterval(defaults, keys::refreshInterval, refreshIntervals, 2s)),
      menuBarDisplay_(readCase(defaults, keys::menuBarDisplay, MenuBarDisplay::both)),
      menuBarSensorID_(defaults.get<std::string>(keys::menuBarSensorID)),
      showsUnidentifiedSensors_(readSwitch(defaults, keys::showsUnidentifiedSensors)),
      showsDockIcon_(defaults.get<bool>(keys::showsDockIcon).value_or(true)),
      alertsEnabled_(readSwitch(defaults, keys::alertsEnabled)), alertThreshold_(readAlertThreshold(defaults)),
      loggingEnabled_(readSwitch(defaults, keys::loggingEnabled)),
      loggingInterval_(readInterval(defaults, keys::loggingInterval, loggingIntervals, 10s)),
      cooling_(readJSON<CoolingSettings>(defaults, keys::cooling)),
      powerProfiles_(readJSON<PowerProfiles>(defaults, keys::powerProfiles)),
      pinnedSensorIDs_(
          defaults.get<std::vector<std::string>>(keys::pinnedSensorIDs).value_or(std::vector<std::string>())),
      firstLaunchDate_(establishFirstLaunchDate(defaults, clock)) {}

template <class T>
void Preferences::assign(T& setting, T value, const char* key, void (Preferences::*changed)()) {
    // The comparison has to come before the move, which overwrites the old value.
    const bool differs = setting != value;
    setting = std::move(value);
    // The value is written even when it is unchanged, because the old one may be a default that
    // was never stored. Choosing Celsius where it is already the default fixes it against a later
    // change of locale.
    write(defaults_, key, setting);
    if (differs)
        Q_EMIT(this->*changed)();
}

void Preferences::setUnit(TemperatureUnit unit) {
    assign(unit_, unit, keys::unit, &Preferences::unitChanged);
}

// The interval isn't checked here, so callers have to keep to `refreshIntervals`: 3 seconds would
// hold for this run and be read as 2 at the next launch.
void Preferences::setRefreshInterval(Seconds interval) {
    assign(refreshInterval_, interval, keys::refreshInterval, &Preferences::refreshIntervalChanged);
}

void Preferences::setMenuBarDisplay(MenuBarDisplay display) {
    assign(menuBarDisplay_, display, keys::menuBarDisplay, &Preferences::menuBarDisplayChanged);
}

void Preferences::setMenuBarSensorID(std::optional<std::string> id) {
    assign(menuBarSensorID_, std::move(id), keys::menuBarSensorID, &Preferences::menuBarSensorIDChanged);
}

void Preferences::setShowsUnidentifiedSensors(bool shows) {
    assign(showsUnidentifiedSensors_, shows, keys::showsUnidentifiedSensors,
           &Preferences::showsUnidentifiedSensorsChanged);
}

void Preferences::setShowsDockIcon(bool shows) {
    assign(showsDockIcon_, shows, keys::showsDockIcon, &Preferences::showsDockIconChanged);
}

void Preferences::setAlertsEnabled(bool isEnabled) {
    assign(alertsEnabled_, isEnabled, keys::alertsEnabled, &Preferences::alertsEnabledChanged);
}

// As with the intervals, the caller has to pass a whole number within `alertThresholds`, or the
// next launch goes back to 95.
void Preferences::setAlertThreshold(double celsius) {
    assign(alertThreshold_, celsius, keys::alertThreshold, &Preferences::alertThresholdChanged);
}

void Preferences::setLoggingEnabled(bool isEnabled) {
    assign(loggingEnabled_, isEnabled, keys::loggingEnabled, &Preferences::loggingEnabledChanged);
}

void Preferences::setLoggingInterval(Seconds interval) {
    assign(loggingInterval_, interval, keys::loggingInterval, &Preferences::loggingIntervalChanged);
}

void Preferences::setCooling(CoolingSettings settings) {
    assign(cooling_, std::move(settings), keys::cooling, &Preferences::coolingChanged);
}

// The callback changes the live settings, so no earlier copy is left to compare with, and the
// signal is sent regardless. They are saved first, so a listener finds the store up to date.
void Preferences::editCooling(const std::function<void(CoolingSettings&)>& edit) {
    edit(cooling_);
    write(defaults_, keys::cooling, cooling_);
    Q_EMIT coolingChanged();
}

void Preferences::setPowerProfiles(PowerProfiles profiles) {
    assign(powerProfiles_, profiles, keys::powerProfiles, &Preferences::powerProfilesChanged);
}

void Preferences::editPowerProfiles(const std::function<void(PowerProfiles&)>& edit) {
    edit(powerProfiles_);
    write(defaults_, keys::powerProfiles, powerProfiles_);
    Q_EMIT powerProfilesChanged();
}

void Preferences::setPinnedSensorIDs(std::vector<std::string> ids) {
    assign(pinnedSensorIDs_, std::move(ids), keys::pinnedSensorIDs, &Preferences::pinnedSensorIDsChanged);
}

void Preferences::togglePin(const std::string& sensorID) {
    // The change is made to a copy, because `assign` would see no difference in a list that was
    // edited in place and would not signal. With a and b pinned, toggling a leaves b, and toggling
    // it again gives b, a: a sensor pinned anew goes to the end.
    auto ids = pinnedSensorIDs_;
    if (const auto pinned = std::ranges::find(ids, sensorID); pinned != ids.end())
        ids.erase(pinned);
    else
        ids.push_back(sensorID);
    setPinnedSensorIDs(std::move(ids));
}

} // namespace kelvra
