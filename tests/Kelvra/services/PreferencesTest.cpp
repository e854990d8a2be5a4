/*
 * Checks how Preferences reads settings from a key-value store and writes them back.
 * MemoryDefaults stands for the store and outlives the Preferences objects, so building another
 * one acts as a relaunch on what the earlier one stored. Reading is forgiving: a value of the
 * wrong type or outside its set gives the default without being overwritten. Setters write at once
 * and signal real changes.
 */
#include "Kelvra/services/Preferences.h"

#include "tests/harness/Environment.h"
#include "tests/harness/ManualClock.h"
#include "tests/harness/MemoryDefaults.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

namespace kelvra {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

struct StoredPreferences : testing::Test {
    // Builds the object straight into the caller's variable, which a QObject needs because it
    // can't be copied or moved.
    Preferences launch() { return {defaults, clock}; }

    ManualClock clock;
    MemoryDefaults defaults;
};

TEST_F(StoredPreferences, AFirstLaunchHasTheDefaultsAndStoresOnlyItsDate) {
    const Preferences preferences = launch();
    EXPECT_EQ(preferences.refreshInterval(), 2s);
    EXPECT_EQ(preferences.menuBarDisplay(), MenuBarDisplay::both);
    EXPECT_TRUE(preferences.showsDockIcon());
    EXPECT_FALSE(preferences.showsUnidentifiedSensors() || preferences.alertsEnabled() || preferences.loggingEnabled());
    EXPECT_THAT(defaults.values, ElementsAre(testing::Pair("firstLaunchDate", DefaultsValue(clock.now()))));

    clock.advance(24h);
    // The date stored by the first launch is kept a day later, not replaced by the present one.
    EXPECT_EQ(launch().firstLaunchDate(), ManualClock::defaultStart);
}

TEST_F(StoredPreferences, TheUnitFollowsTheLocalesMeasurementsUntilOneIsChosen) {
    using enum TemperatureUnit;
    // Not a known unit, so it counts as no choice and the locale decides.
    defaults.set("unit", "kelvin"s);
    const struct {
        const char* all;
        const char* measurement;
        const char* language;
        TemperatureUnit unit;
    } cases[] = {
        {"en_US.UTF-8", "", "", fahrenheit}, {"de_DE.UTF-8", "en_US.UTF-8", "", celsius},
        {"C.UTF-8", "", "", celsius},        {"POSIX", "", "", celsius},
        {"", "C", "en_US.UTF-8", celsius},   {"", "en_US.UTF-8", "C.UTF-8", fahrenheit},
        {"", "", "en_US.UTF-8", fahrenheit}, {"", "", "", celsius},
    };
    for (const auto& [all, measurement, language, unit] : cases) {
        // The guards must be held by a name so that they last until the end of the iteration; as
        // temporaries they would be gone before launch reads the variables.
        [[maybe_unused]] const auto scopes = {withVariable("LC_ALL", all), withVariable("LC_MEASUREMENT", measurement),
                                              withVariable("LANG", language)};
        EXPECT_EQ(launch().unit(), unit) << all << " " << measurement << " " << language;
    }
    defaults.set("unit", "fahrenheit"s);
    EXPECT_EQ(launch().unit(), fahrenheit);
}

TEST_F(StoredPreferences, NumbersOutsideTheirSetGiveTheDefault) {
    const struct {
        DefaultsValue stored;
        double refresh, threshold, logging;
    } cases[] = {{1.0, 1, 95, 10},  {3.0, 2, 95, 10},  {5.0, 5, 95, 5},     {"5"s, 2, 95, 10},
                 {true, 2, 95, 10}, {30.0, 2, 95, 10}, {60.0, 2, 95, 60},   {69.0, 2, 95, 10},
                 {70.0, 2, 70, 10}, {72.5, 2, 95, 10}, {105.0, 2, 105, 10}, {106.0, 2, 95, 10}};
    for (const auto& [stored, refresh, threshold, logging] : cases) {
        SCOPED_TRACE(testing::PrintToString(stored));
        for (const char* key : {"refreshInterval", "alertThreshold", "loggingInterval"})
            defaults.set(key, stored);
        const Preferences preferences = launch();
        EXPECT_EQ(preferences.refreshInterval().count(), refresh);
        EXPECT_EQ(preferences.alertThreshold(), threshold);
        EXPECT_EQ(preferences.loggingInterval().count(), logging);
    }
}

TEST_F(StoredPreferences, ValuesThatMakeNoSenseGiveTheDefaultAndStayInTheStore) {
    // The entries fail in different ways: the cooling JSON is cut off, the profiles are valid JSON
    // but stored as a string instead of data, and the pins are a single string instead of a list.
    // Strings are not refused everywhere, as "YES" turns logging on.
    defaults.values = {{"cooling", DefaultsData{R"({"mode":"max")"}},
                       {"powerProfiles", PowerProfiles{.isEnabled = true}.toJSON()},
                       {"pinnedSensorIDs", "smc.Tp01"s},
                       {"menuBarDisplay", "everything"s},
                       {"showsDockIcon", "NO"s},
                       {"alertsEnabled", "perhaps"s},
                       {"loggingEnabled", "YES"s},
                       {"firstLaunchDate", distantPast}};
    const auto before = defaults.values;
    const Preferences preferences = launch();
    EXPECT_EQ(preferences.cooling(), CoolingSettings());
    EXPECT_EQ(preferences.powerProfiles(), PowerProfiles());
    EXPECT_TRUE(preferences.pinnedSensorIDs().empty());
    EXPECT_EQ(preferences.menuBarDisplay(), MenuBarDisplay::both);
    EXPECT_TRUE(preferences.showsDockIcon());
    EXPECT_FALSE(preferences.alertsEnabled());
    EXPECT_TRUE(preferences.loggingEnabled());
    EXPECT_EQ(defaults.values, before);
}

TEST_F(StoredPreferences, EverySettingIsWrittenUnderItsKeyAndReadBack) {
    const CoolingSettings cooling{.mode = CoolingMode::fixed, .fixedSpeed = 0.7};
    const PowerProfiles profiles{.isEnabled = true, .onAdapter = CoolingMode::max};
    Preferences first = launch();
    first.setUnit(TemperatureUnit::celsius);
    first.setRefreshInterval(5s);
    first.setMenuBarDisplay(MenuBarDisplay::iconOnly);
    first.setMenuBarSensorID("smc.Tp01");
    first.setShowsUnidentifiedSensors(true);
    first.setShowsDockIcon(false);
    first.setAlertsEnabled(true);
    first.setAlertThreshold(80);
    first.setLoggingEnabled(true);
    first.setLoggingInterval(60s);
    first.setCooling(cooling);
    first.setPowerProfiles(profiles);
    first.togglePin("hid.a");
    // These keys and types are the stored format. Changing one would make a later launch miss what
    // an earlier one saved. Intervals and the threshold are doubles, choices are stored by name,
    // and the two structures as JSON data. The launch date is there without a setter having been
    // called.
    const decltype(defaults.values) expected{{"unit", "celsius"s},
                                             {"refreshInterval", 5.0},
                                             {"menuBarDisplay", "iconOnly"s},
                                             {"menuBarSensorID", "smc.Tp01"s},
                                             {"showsUnidentifiedSensors", true},
                                             {"showsDockIcon", false},
                                             {"alertsEnabled", true},
                                             {"alertThreshold", 80.0},
                                             {"loggingEnabled", true},
                                             {"loggingInterval", 60.0},
                                             {"cooling", DefaultsData{cooling.toJSON()}},
                                             {"powerProfiles", DefaultsData{profiles.toJSON()}},
                                             {"pinnedSensorIDs", std::vector{"hid.a"s}},
                                             {"firstLaunchDate", clock.now()}};
    EXPECT_EQ(defaults.values, expected);

    Preferences second = launch();
    EXPECT_EQ(second.menuBarDisplay(), MenuBarDisplay::iconOnly);
    EXPECT_EQ(second.menuBarSensorID(), "smc.Tp01");
    EXPECT_TRUE(second.showsUnidentifiedSensors() && second.alertsEnabled() && !second.showsDockIcon());
    EXPECT_EQ(second.cooling(), cooling);
    EXPECT_EQ(second.powerProfiles(), profiles);
    EXPECT_THAT(second.pinnedSensorIDs(), ElementsAre("hid.a"));
    second.setMenuBarSensorID(std::nullopt);
    // Clearing the sensor removes its key instead of storing an empty value.
    EXPECT_FALSE(defaults.values.contains("menuBarSensorID"));
}

TEST_F(StoredPreferences, AnEqualValueIsWrittenButNotSignalled) {
    Preferences preferences = launch();
    const QSignalSpy changes(&preferences, &Preferences::refreshIntervalChanged);
    // Two seconds is already the value in force by default, so the store gains the key while the
    // signal stays silent.
    preferences.setRefreshInterval(2s);
    EXPECT_EQ(defaults.get<double>("refreshInterval"), 2);
    EXPECT_EQ(changes.count(), 0);
    // The setter takes three seconds as given, although a launch that finds 3.0 in the store goes
    // back to the default of two.
    preferences.setRefreshInterval(3s);
    EXPECT_EQ(preferences.refreshInterval(), 3s);
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(StoredPreferences, TogglingAPinAppendsItOrRemovesItsFirstOccurrence) {
    defaults.set("pinnedSensorIDs", std::vector{"a"s, "b"s, "a"s});
    Preferences preferences = launch();
    preferences.togglePin("a");
    preferences.togglePin("c");
    // Toggling "a" turns a, b, a into b, a, so the second occurrence stays pinned; "c" wasn't
    // there and goes to the end.
    EXPECT_THAT(preferences.pinnedSensorIDs(), ElementsAre("b", "a", "c"));
}

} // namespace
} // namespace kelvra
