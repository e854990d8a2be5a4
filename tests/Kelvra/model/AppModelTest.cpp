/*
 * Checks the model's choices about sensors, menu-bar text, cooling mode and alerts, and that it
 * can be torn down in the middle of its work. The tests feed fake devices and preferences, advance
 * the app by ticks or by settling its queue, and read the model's public state.
 */
#include "tests/harness/app/TestApp.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

namespace kelvra {
namespace {

using testing::ElementsAre;

std::vector<std::string> names(const std::vector<SensorReading>& readings) {
    std::vector<std::string> names;
    names.reserve(readings.size());
    for (const SensorReading& reading : readings)
        names.push_back(reading.sensor.name);
    return names;
}

TEST(AppModel, ListsTheSensorsThatTheUserWantsAndFindsNewOnesOnRequest) {
    TestApp app(SimulatedModel::bare);
    app.launch();
    app.devices.hidSensors = {{"A mystery", 90}, {"NAND", 40}, {"tdie", 50}};
    app.tick();
    // These sensors appeared after the launch, and a tick reads known sensors without looking for
    // new ones.
    EXPECT_EQ(app.model().thermalStatus().headline, "No sensors found");
    EXPECT_EQ(app.model().fastestFanRPM(), std::nullopt);

    app.model().rediscoverSensors();
    app.settle();
    EXPECT_THAT(names(app.model().readings()), ElementsAre("SoC Die", "SSD"));
    app.preferences().setShowsUnidentifiedSensors(true);
    EXPECT_THAT(names(app.model().readings()), ElementsAre("SoC Die", "SSD", "A mystery"));
}

TEST(AppModel, TheMenuBarFallsBackFromTheChosenSensorToTheCPUToTheHottestKnownOne) {
    TestApp app(SimulatedModel::bare);
    app.devices.hidSensors = {{"NAND", 60}, {"tdie", 50}, {"A mystery", 90}, {"Another", 99}};
    app.preferences().setUnit(TemperatureUnit::celsius);
    app.preferences().setMenuBarSensorID("hid.A mystery");
    app.launch();
    EXPECT_EQ(app.model().menuBarContent().text, "90°");
    // The chosen sensor fails first, and the CPU's 50° wins over the hotter SSD. Then the CPU
    // fails and the SSD's 60° is shown. When that fails too the text is empty, although
    // \"Another\" still reads 99, because an unidentified sensor is used only when chosen.
    for (const auto& [lost, text] : {std::pair{2, "50°"}, {1, "60°"}, {0, ""}}) {
        app.devices.hidSensors[lost].celsius.reset();
        app.tick();
        EXPECT_EQ(app.model().menuBarContent().text, text);
    }
}

TEST(AppModel, ChoosingAModeSavesAndSignalsItEvenWhenItWasSet) {
    TestApp app;
    const QSignalSpy changes(&app.preferences(), &Preferences::coolingChanged);
    // Automatic is already the default, so a setter that skipped equal values would neither signal
    // nor save here.
    app.model().setMode(CoolingMode::automatic);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(app.defaults.get<DefaultsData>("cooling"), DefaultsData{CoolingSettings().toJSON()});
}

TEST(AppModel, AlertsAreOnOnlyWithPermission) {
    // Permission is requested only when alerts are wanted and the app is bundled, so the last two
    // rows expect no request even though it would be granted.
    const struct {
        bool wanted, isBundled, grants, expected;
        int requests;
    } cases[] = {{true, true, true, true, 1},
                 {true, true, false, false, 1},
                 {true, false, true, false, 0},
                 {false, true, true, false, 0}};
    for (const auto& row : cases) {
        TestApp app;
        if (!row.isBundled)
            app.bundle.info.clear();
        app.notifications.grantsPermission = row.grants;
        // Starting from the opposite of the expected value makes sure that the call itself
        // produced the result.
        app.preferences().setAlertsEnabled(!row.expected);
        app.model().setAlertsEnabled(row.wanted);
        app.settle();
        EXPECT_EQ(app.preferences().alertsEnabled(), row.expected);
        EXPECT_EQ(app.notifications.permissionRequests, row.requests);
    }
}

TEST(AppModel, CanBeDestroyedAtAnyStepOfItsWork) {
    bool wasIdle = false;
    // Each round builds a new app and crashes it one queue turn later than the round before. The
    // rounds end once the log exists at the moment of the crash, which means that a whole tick
    // fitted in. The limit of 200 stops the test if that never happens.
    for (int steps = 0; !wasIdle; ++steps) {
        ASSERT_LT(steps, 200);
        TestApp app;
        app.mac.set("helper=enabled");
        app.preferences().setLoggingEnabled(true);
        app.model().setMode(CoolingMode::max);
        const Subscription visible = app.model().keepVisible();
        const Subscription watching = app.model().watchActivity();
        app.model().start();
        app.model().setAlertsEnabled(true);
        app.model().saveDiagnostics();
        app.model().rediscoverSensors();
        app.mac.set("power=battery");

        const Path logs = app.model().logger().directory();
        int remaining = steps;
        // Posts itself again until the steps are used up, so that other queued work can run in
        // between. With 0 steps the app crashes on the first turn.
        std::function<void()> countDown = [&] {
            if (remaining-- > 0)
                return app.mainQueue->post(countDown);
            // The row is the last thing that a tick does.
            wasIdle = std::filesystem::exists(logs);
            app.crash();
        };
        app.mainQueue->post(countDown);
        app.advance(3s);
        EXPECT_FALSE(app.mac.status().fans[0].isManual) << steps;
    }
}

} // namespace
} // namespace kelvra
