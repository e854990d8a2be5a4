/*
 * Drives the app model's sampling loop on simulated time. The tests change the fake Mac, helper,
 * battery and clock, let time pass with advance or settle, and then read the model's snapshot,
 * history, signals, log and CSV rows. A tick shows as a new value in the live history, so the pace
 * of the loop is measured by counting values before and after a wait. What must hold from the
 * first tick on is set before launch.
 */
#include "tests/harness/app/TestApp.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

namespace kelvra {
namespace {

using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::Field;
using testing::StartsWith;

// The helper is enabled before the test body runs, so a launch may drive the fans unless the test
// sets the helper or the cooling otherwise.
struct Sampling : testing::Test, TestApp {
    Sampling() { mac.set("helper=enabled"); }

    // Counts ticks by the length of the system power series, which relies on a tick adding one
    // value to it.
    std::size_t ticks() { return model().liveHistory().values(HistoryStore::systemPowerKey).size(); }

    std::size_t ticksIn(Seconds duration) {
        const std::size_t before = ticks();
        advance(duration);
        return ticks() - before;
    }

    bool holdsFans() const { return mac.status().fans.at(0).isManual; }

    std::vector<std::string> logged(std::string_view prefix) {
        auto messages = log.takeMessages();
        std::erase_if(messages, [&](const std::string& message) { return !message.starts_with(prefix); });
        return messages;
    }

    Path csvFile() { return model().logger().directory() / "kelvra-2026-12-21.csv"; }
    // The header line is taken off the count. A file that can't be read stands in as a single
    // newline, which gives 1 - 1 = 0 rows instead of -1.
    auto csvRows() { return std::ranges::count(readFile(csvFile()).value_or("\n"), '\n') - 1; }
};

// The hung helper holds the first tick back for five seconds: after four nothing has started, and
// one second later it has. Until then the medium thermometer can come only from the "fair" thermal
// state, as there are no readings.
TEST_F(Sampling, TheFirstTickWaitsForTheHelpersStatus) {
    mac.set("thermal=fair");
    helper.hang();
    launch();
    advance(4s);
    EXPECT_FALSE(model().hasStarted());
    EXPECT_TRUE(model().liveSnapshot().readings.empty());
    EXPECT_EQ(model().menuBarContent(), (MenuBarContent{"thermometer.medium", std::nullopt}));
    EXPECT_EQ(model().thermalStatus().headline, "Checking your Mac…");
    EXPECT_EQ(model().thermalStatus().pressure, "Fair");

    advance(1s);
    EXPECT_TRUE(model().hasStarted());
    EXPECT_EQ(model().thermalStatus().headline, "Running cool");
    model().start();
    // Five ticks in ten seconds match the default refresh interval of two seconds. A second loop
    // would add its own ticks to these.
    EXPECT_EQ(ticksIn(10s), 5U) << "a second start must not add a loop";
}

// Checks the order of the steps inside one tick by making them all fall due together and noting
// the signals as they arrive.
TEST_F(Sampling, ATickPublishesThenSamplesActivityThenCoolsThenAlertsThenLogs) {
    mac.set("cpu=96");
    keepBusy("/usr/local/bin/cruncher", 20);
    preferences().setAlertsEnabled(true);
    preferences().setLoggingEnabled(true);
    preferences().setCooling({.automaticHeatProtection = false});
    // Both subscriptions must live to the end of the test. The display revision stands still while
    // nothing is visible, and activity is not sampled unless it is watched.
    const Subscription visible = model().keepVisible();
    const Subscription watching = model().watchActivity();
    launch();
    advance(29s);
    // At the next tick an alert and a row are due, and everything else is made to change.
    keepBusy("/usr/local/bin/cruncher", 80);
    preferences().setCooling({.mode = CoolingMode::max});
    preferences().setMenuBarDisplay(MenuBarDisplay::iconOnly);
    mac.set("thermal=serious");
    // Moves the clock past the due time without running anything, from second 29 to 32. The tick
    // then happens inside settle, after the listeners below are connected.
    clock.pause(3s);

    std::vector<std::string> steps;
    const QObject listener;
    const auto note = [&](auto signal, const char* name) {
        QObject::connect(&model(), signal, &listener, [&, name] {
            steps.emplace_back(name);
            // At each signal the new snapshot must be in place already, while the alert and the
            // fourth row must still be to come. The three rows so far are those of seconds 0, 10
            // and 20.
            EXPECT_EQ(model().liveSnapshot().date, clock.now()) << name;
            EXPECT_TRUE(notifications.posted.empty()) << name;
            EXPECT_EQ(csvRows(), 3) << name;
        });
    };
    note(&AppModel::hasStartedChanged, "started");
    note(&AppModel::thermalStateChanged, "thermal state");
    note(&AppModel::displayRevisionChanged, "revision");
    note(&AppModel::menuBarContentChanged, "menu bar");
    note(&AppModel::topAppsChanged, "activity");
    note(&AppModel::coolingChanged, "fans");
    settle();
    // "started" is connected but not expected, because the model had started at launch and this
    // tick must not announce it again.
    EXPECT_THAT(steps, ElementsAre("thermal state", "revision", "menu bar", "activity", "fans"));
    EXPECT_EQ(notifications.posted.size(), 1U);
    EXPECT_EQ(csvRows(), 4);
}

// The count is the 20 seconds divided by the interval in force: 20 / 1 = 20 when the fans may be
// driven, whatever the refresh interval, and otherwise 20 / 2 = 10 or 20 / 5 = 4. Heat protection
// alone is enough for the fast pace, but curve mode without a helper is not.
TEST_F(Sampling, ItTicksEverySecondOnlyWhileItMayDriveTheFans) {
    const struct {
        const char* helper;
        CoolingSettings cooling;
        Seconds refresh;
        std::size_t ticks;
    } cases[] = {{"helper=enabled", {.mode = CoolingMode::curve}, 5s, 20},
                 {"helper=enabled", {.automaticHeatProtection = true}, 2s, 20},
                 {"helper=enabled", {.automaticHeatProtection = false}, 2s, 10},
                 {"helper=none", {.mode = CoolingMode::curve}, 5s, 4}};
    for (const auto& row : cases) {
        mac.set(row.helper);
        preferences().setCooling(row.cooling);
        preferences().setRefreshInterval(row.refresh);
        relaunch();
        EXPECT_EQ(ticksIn(20s), row.ticks) << row.helper << ' ' << row.cooling.toJSON();
    }
}

TEST_F(Sampling, EachCauseForcesExactlyOneTickAtOnce) {
    launch();
    // The rows share one launch and depend on their order: "the same source" must follow
    // "unplugging", "wake" must follow "sleep", and the Mac must still be on battery for plugging
    // in to be a change. With profiles on, plugging in changes both the source and the mode, yet
    // the two add up to one tick.
    const struct {
        const char* name;
        std::function<void()> cause;
        std::size_t ticks;
    } cases[] = {{"a view", [&] { model().cancelPendingSleep(); }, 1},
                 {"the same mode", [&] { model().setMode(CoolingMode::automatic); }, 1},
                 {"rediscovery", [&] { model().rediscoverSensors(); }, 1},
                 {"unplugging", [&] { mac.set("power=battery"); }, 1},
                 {"the same source", [&] { mac.set("power=battery"); }, 0},
                 {"sleep", [&] { mac.set("asleep=yes"); }, 0},
                 {"wake", [&] { mac.set("asleep=no"); }, 1},
                 {"profiles on", [&] { model().setPowerProfilesEnabled(true); }, 1},
                 {"plugging in with profiles", [&] { mac.set("power=adapter"); }, 1},
                 {"profiles off", [&] { model().setPowerProfilesEnabled(false); }, 0}};
    for (const auto& row : cases) {
        row.cause();
        // An eighth of a second is far shorter than the loop's fastest pace of one second, so a
        // tick counted here comes from the cause and not from the schedule.
        EXPECT_EQ(ticksIn(0.125s), row.ticks) << row.name;
    }
}

TEST_F(Sampling, ATickThatIsRunningCannotBeHurriedAndTheSleepCountsFromItsEnd) {
    preferences().setCooling({.mode = CoolingMode::max});
    launch();
    helper.hang();
    // The one tick records its sample and then stays stuck on the hung helper, so the loop doesn't
    // reach its next sleep in these three seconds.
    EXPECT_EQ(ticksIn(3s), 1U);
    model().cancelPendingSleep();
    helper.recover();
    // The tick ends once the helper recovers, and a full second is counted from there: none in the
    // first 0.75 seconds, one in the remaining 0.25. The cancel above found no sleep to cut short
    // and must not be remembered for this one.
    EXPECT_EQ(ticksIn(0.75s), 0U);
    EXPECT_EQ(ticksIn(0.25s), 1U);
}

TEST_F(Sampling, PowerProfilesFollowTheSourceOnlyWhileTheyAreOn) {
    const auto mode = [&] { return preferences().cooling().mode; };
    preferences().setPowerProfiles({.onBattery = CoolingMode::fixed, .onAdapter = CoolingMode::max});
    model().setPowerProfilesEnabled(true);
    EXPECT_EQ(mode(), CoolingMode::automatic) << "the source is not known before the launch";
    launch();
    // The simulated Mac starts on its adapter, so the launch makes the source known and applies
    // the adapter's profile.
    EXPECT_EQ(mode(), CoolingMode::max);
    EXPECT_TRUE(holdsFans());

    mac.set("power=battery");
    settle();
    EXPECT_EQ(mode(), CoolingMode::fixed);
    EXPECT_FALSE(model().liveSnapshot().battery.value().isPluggedIn) << "the cached battery must be dropped";

    model().setPowerProfilesEnabled(false);
    mac.set("power=adapter");
    settle();
    // With the profiles off, the snapshot still follows the source while the mode stays where the
    // battery's profile had put it.
    EXPECT_EQ(mode(), CoolingMode::fixed);
    EXPECT_TRUE(model().liveSnapshot().battery.value().isPluggedIn);
    model().setPowerProfilesEnabled(true);
    // There is no settle before this check: turning the profiles on applies the mode for the known
    // source within the call itself.
    EXPECT_EQ(mode(), CoolingMode::max);
}

TEST_F(Sampling, TheFansGoBackForSleepAndAreTakenAgainOnWaking) {
    preferences().setCooling({.mode = CoolingMode::curve});
    launch();
    EXPECT_TRUE(holdsFans());
    mac.set("asleep=yes");
    settle();
    EXPECT_FALSE(holdsFans());
    // Long enough for ten ticks at the pace of curve mode, none of which may take the fans back
    // while the Mac sleeps.
    advance(10.5s);
    EXPECT_FALSE(holdsFans());
    mac.set("asleep=no");
    settle();
    EXPECT_TRUE(holdsFans());
}

TEST_F(Sampling, NoBatteryReadBeforeASleepIsShownAfterItHoweverShortItWas) {
    // The charge is the current capacity over the maximum one, so 82 of 100 reads as 0.82. The
    // design capacity has no part in it.
    const auto batteryAt = [&](std::int64_t percent) {
        devices.battery = {
            {"DesignCapacity", std::int64_t{6000}}, {"CurrentCapacity", percent}, {"MaxCapacity", std::int64_t{100}}};
    };
    batteryAt(82);
    launch();
    EXPECT_EQ(model().liveSnapshot().battery.value().charge, 0.82);
    mac.set("asleep=yes");
    settle();
    // Suspended for a second, in which nothing runs, and the battery swapped meanwhile.
    clock.pause(1s);
    batteryAt(40);
    mac.set("asleep=no");
    settle();
    // A battery reading kept from before the sleep would still say 0.82, so the wake has to drop
    // it even though just a second has passed.
    EXPECT_EQ(model().liveSnapshot().battery.value().charge, 0.4);
}

TEST(PowerSource, ABatteryChangeToldWithTheSameSourceIsShownAtTheNextTick) {
    // Reports the adapter as the source whatever happens, so a notification from it tells of a
    // change that leaves the source as it was. It is declared before the app, which is given its
    // address, and so is destroyed after it.
    struct Supply final : PowerSupply {
        Observers<> changes;
        std::optional<std::string> providingType() const override { return adapterSupplyType; }
        Subscription onChange(std::function<void()> handler) override { return changes.add(std::move(handler)); }
    } supply;
    TestApp app;
    app.replacements.powerSupply = &supply;
    const auto batteryAt = [&](bool isCharging) {
        app.devices.battery = {{"DesignCapacity", std::int64_t{6000}},
                               {"CurrentCapacity", std::int64_t{82}},
                               {"MaxCapacity", std::int64_t{100}},
                               {"ExternalConnected", true},
                               {"IsCharging", isCharging}};
    };
    batteryAt(false);
    app.launch();
    EXPECT_FALSE(app.model().liveSnapshot().battery.value().isCharging);
    // The adapter was plugged in a moment ago, and the battery tells only now that it charges.
    app.advance(1s);
    batteryAt(true);
    supply.changes.notify();
    // Waits a whole refresh interval, because a change with the same source forces no tick; the
    // new state has to appear at the next regular one.
    app.advance(app.preferences().refreshInterval());
    EXPECT_TRUE(app.model().liveSnapshot().battery.value().isCharging);
}

TEST(NotRespondingBattery, IsShownWithinASecondOfAnsweringWhileAWindowShowsIt) {
    TestApp app;
    app.preferences().setRefreshInterval(5s);
    app.devices.battery = {{std::string(batteryNotRespondingKey), true}};
    app.launch();
    const auto isResponding = [&] { return app.model().liveSnapshot().battery.value().isResponding; };
    const auto answers = [&] {
        app.devices.battery = {{"DesignCapacity", std::int64_t{6000}},
                               {"CurrentCapacity", std::int64_t{82}},
                               {"MaxCapacity", std::int64_t{100}}};
    };
    EXPECT_FALSE(isResponding());
    answers();
    app.advance(1s);
    EXPECT_FALSE(isResponding()) << "no window shows it";

    // The battery falls silent again before the next regular tick, due five seconds after the
    // launch, so the answer just given goes unseen. The window below therefore opens on a battery
    // that isn't responding.
    app.devices.battery = {{std::string(batteryNotRespondingKey), true}};
    app.advance(5s);
    const Subscription visible = app.model().keepVisible();
    app.advance(5s);
    EXPECT_FALSE(isResponding());
    answers();
    // One second is enough although the refresh interval is five, since a visible battery that
    // doesn't respond is asked again at the faster pace.
    app.advance(1s);
    EXPECT_TRUE(isResponding());
    const std::size_t ticks = app.model().liveHistory().values(HistoryStore::systemPowerKey).size();
    app.advance(10s);
    // Ten seconds at the five-second interval give two ticks; the pace used while waiting for the
    // battery would have given ten.
    EXPECT_EQ(app.model().liveHistory().values(HistoryStore::systemPowerKey).size(), ticks + 2)
        << "at the refresh interval again once it has answered";
}

TEST_F(Sampling, NothingAskedForBeforeASleepIsShownOrRecordedAfterIt) {
    preferences().setLoggingEnabled(true);
    launch();
    advance(5s);
    // The machine sleeps while a sample is being taken. The system tells of the wake only once it has thawed, after
    // the sample has come back.
    devices.duringNextBatteryRead = [&] {
        mac.set("asleep=yes");
        clock.suspend(30s);
    };
    std::size_t recorded = 0;
    std::int64_t rows = 0;
    Instant shownAskedAt;
    // Goes a second at a time until the hook has been used up by a battery read. The values kept
    // are thus those from just before the second in which the sleep cut through the sample, and
    // they must still hold after the loop.
    while (devices.duringNextBatteryRead) {
        recorded = ticks();
        rows = csvRows();
        shownAskedAt = model().liveSnapshot().askedAt;
        advance(1s);
    }
    EXPECT_EQ(ticks(), recorded) << "the sample that the sleep cut through";
    EXPECT_EQ(csvRows(), rows);
    EXPECT_EQ(model().liveSnapshot().askedAt, shownAskedAt);

    mac.set("asleep=no");
    settle();
    EXPECT_EQ(ticks(), recorded + 1) << "the sample that the wake asks for";
    EXPECT_GE(model().liveSnapshot().askedAt, clock.uptime() - 1s);
}

TEST(Sleep, IsPutOffUntilTheHelperHasReturnedTheFans) {
    // Lets the test announce the sleep itself and hold the delay that goes with it. Waking plays
    // no part here, so its subscription is empty.
    struct Watcher final : SleepWatcher {
        Observers<Delay> willSleep;
        Subscription onWillSleep(std::function<void(Delay)> handler) override { return willSleep.add(handler); }
        Subscription onDidWake(std::function<void()>) override { return {}; }
    } watcher;
    TestApp app;
    app.replacements.sleep = &watcher;
    app.mac.set("helper=enabled");
    app.model().setMode(CoolingMode::max);
    app.launch();

    app.helper.hang();
    SleepWatcher::Delay delay = std::make_shared<int>();
    const std::weak_ptr held = delay;
    // Gives up the test's own reference along with the call, so that whatever keeps the delay
    // alive afterwards is on the app's side. The weak pointer watches it without adding to its
    // owners.
    watcher.willSleep.notify(std::exchange(delay, {}));
    app.advance(3s);
    EXPECT_FALSE(held.expired());
    app.helper.recover();
    app.settle();
    EXPECT_TRUE(held.expired());
    EXPECT_THAT(app.mac.status().fans, Each(Field(&SimulatedFan::isManual, false)));
}

TEST_F(Sampling, EachChangeOfWhoHasTheFansIsLoggedOnce) {
    mac.set("helper=none");
    launch();
    model().setMode(CoolingMode::curve);
    advance(5s);
    mac.set("helper=enabled");
    application.didBecomeActive.notify();
    // "load=1" doesn't change who has the fans: its five seconds of ticks must add no line beyond
    // the one for taking control. The two faults and the recovery add one line each, however many
    // ticks they last.
    for (const char* event : {"load=1", "fault=limits", "fault=sensors", "fault=none"}) {
        mac.set(event);
        advance(5s);
    }
    EXPECT_THAT(logged("Fan control"),
                ElementsAre("Fan control: macOS in control (mode automatic)",
                            "Fan control: waiting for the helper (mode curve)",
                            "Fan control: Kelvra in control (mode curve)",
                            "Fan control: failed: This Mac didn't report its fans' speed limits (mode curve)",
                            "Fan control: macOS in control (no temperature data) (mode curve)",
                            "Fan control: Kelvra in control (mode curve)"));
}

TEST_F(Sampling, LastingHeatAlertsAfterThirtySecondsAndAgainAfterAQuarterOfAnHour) {
    mac.set("cpu=96");
    preferences().setUnit(TemperatureUnit::fahrenheit);
    launch();
    model().setAlertsEnabled(true);
    tick();
    // The waits add up to 29, 30, 929 and 930 seconds after the tick that starts the stretch, so
    // the second alert comes 900 seconds after the first. The counts are running totals.
    for (const auto& [wait, alerts] : {std::pair{29s, 0U}, {1s, 1U}, {899s, 1U}, {1s, 2U}}) {
        advance(wait);
        EXPECT_EQ(notifications.posted.size(), alerts);
    }
    // 96 °C is 96 × 9 / 5 + 32 = 204.8 °F, shown rounded.
    EXPECT_THAT(notifications.posted.at(0).title, testing::EndsWith(" is at 205°"));
}

TEST_F(Sampling, NothingIsRedrawnOrSampledWhileNothingIsVisible) {
    mac.set("cpu=50");
    preferences().setMenuBarDisplay(MenuBarDisplay::temperature);
    launch();
    const QSignalSpy menuBar(&model(), &AppModel::menuBarContentChanged);
    advance(60s);
    EXPECT_EQ(model().displayRevision(), 0);
    // The CPU is held at 50°, so the text stays the same and the menu bar has nothing to announce,
    // however many ticks pass.
    EXPECT_EQ(menuBar.count(), 0);

    Subscription window = model().keepVisible();
    Subscription panel = model().keepVisible();
    EXPECT_EQ(model().displayRevision(), 2);
    panel.cancel();
    advance(3s);
    window.cancel();
    advance(60s);
    // Two revisions come from the subscriptions, three from the three seconds in which the window
    // alone was still open, and none from the minute after it closed.
    EXPECT_EQ(model().displayRevision(), 5);
    // A visible window doesn't cause processes to be listed; that takes a subscription from
    // watchActivity.
    EXPECT_EQ(processes.calls.listings, 0);
}

TEST_F(Sampling, ARowIsLoggedOncePerIntervalAndAFailureDoesNotStopTheLoop) {
    // A plain file where the log folder belongs makes writing fail until the test removes it.
    home.write("Application Support/Kelvra/Logs", "a file in the folder's place");
    launch();
    advance(20s);
    EXPECT_TRUE(logged("CSV").empty());
    preferences().setLoggingEnabled(true);
    advance(15s);
    // With a tick each second, the tries after enabling fall at seconds 1 and 11, so a failed one
    // waits for the next interval instead of being repeated at the next tick.
    EXPECT_THAT(logged("CSV"), ElementsAre(StartsWith("CSV logging failed: "), StartsWith("CSV logging failed: ")));

    std::filesystem::remove(model().logger().directory());
    advance(25s);
    // The same ten-second rhythm goes on after the failures: seconds 21 and 31 write rows within
    // these 25 seconds, and second 41 writes the third just after them.
    EXPECT_EQ(csvRows(), 2);
    advance(1s);
    EXPECT_EQ(csvRows(), 3);
}

TEST_F(Sampling, SettingTheClockBackStallsNeitherTheFansNorTheLogNorTheActivity) {
    mac.set("cpu=88");
    preferences().setCooling({.mode = CoolingMode::curve});
    preferences().setLoggingEnabled(true);
    const Subscription watching = model().watchActivity();
    launch();
    advance(5s);
    const double fast = mac.status().fans[0].targetRPM;

    // Anything timed by the date alone would now wait six hours for its next turn.
    clock.setDate(clock.now() - 6h);
    mac.set("cpu=45");
    keepBusy("/usr/local/bin/cruncher", 80);
    EXPECT_EQ(ticksIn(20s), 20U);
    EXPECT_TRUE(holdsFans());
    // The drop shows that the curve is still being followed after the clock change, and that the
    // fans are not just held at their old speed.
    EXPECT_LT(mac.status().fans[0].targetRPM, fast - 1000);
    // Three rows in 25 seconds is what the ten-second interval gives with an undisturbed clock.
    EXPECT_EQ(csvRows(), 3);
    EXPECT_THAT(model().topApps(), Contains(Field(&AppActivity::name, "cruncher")));
}

} // namespace
} // namespace kelvra
