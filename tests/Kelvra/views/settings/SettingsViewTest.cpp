/*
 * Drives the settings window as a user would, by clicks, menus and keys, against a simulated app.
 * The fixture launches the app, builds the window on the app's model and lets pending work finish
 * after a press. The tests then compare what the window shows with what reached the preferences,
 * the login item, the notifications, the updater or the helper. Several tests drop the window and
 * quit the app before opening both again, so that whatever still shows must have been stored.
 */
#include "Kelvra/views/settings/SettingsView.h"

#include "Kelvra/model/Website.h"
#include "Kelvra/views/components/controls/Spinner.h"
#include "Kelvra/views/components/controls/Switch.h"
#include "Kelvra/views/settings/HelperStanding.h"
#include "platform/desktop/DefaultsFile.h"
#include "tests/harness/app/TestApp.h"
#include "tests/harness/views/LayoutProblems.h"
#include "tests/harness/views/TestTheme.h"
#include "tests/harness/views/WindowDriver.h"

#include <QScopeGuard>

#include <gmock/gmock.h>

#include <set>

namespace kelvra {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr const char* alertsSwitch = "Notify me when my Mac runs hot";
constexpr const char* loggingSwitch = "Record temperatures and fan speeds";
constexpr const char* checksSwitch = "Check for updates automatically";
constexpr const char* downloadsSwitch = "Download and install updates automatically";

// Members are destroyed in reverse order, so the window goes before the app whose model it was
// built on, and the theme goes last. The window is optional because it can't be built until the
// app has launched, and because tests replace or drop it midway.
struct Settings : testing::Test {
    TestTheme theme;
    TestApp app;
    std::optional<SettingsView> window;

    // Launches the app first, since the window needs its model. After the window is reset and the
    // app has quit, calling this again plays a restart.
    void open(const QString& tab = "General") {
        app.launch();
        window.emplace(app.model());
        showWindow(*window);
        press(tab);
    }

    // Settles the app and then flushes events, so that the results of the click are in the window
    // when this returns. A test that must see the state before an answer arrives calls click
    // directly instead.
    void press(const QString& name) {
        click(*window, name);
        app.settle();
        flushEvents();
    }

    void choose(const QString& picker, const QString& item) {
        press(picker);
        chooseFromMenu(item);
    }

    bool isOn(const QString& name) { return named<Switch>(*window, name).isChecked(); }
    bool isEnabled(const QString& name) { return named(*window, name).isEnabled(); }
    std::string valueOf(const QString& name) { return spokenValue(named(*window, name)).toStdString(); }

    // Only visible spinners count, so one that stays hidden in the widget tree doesn't make this
    // true.
    bool showsSpinner() {
        return std::ranges::any_of(window->findChildren<QWidget*>(), [](const QWidget* widget) {
            return dynamic_cast<const Spinner*>(widget) && widget->isVisible();
        });
    }
};

TEST_F(Settings, EverySettingTakesEffectAndSurvivesARestart) {
    app.mac.set("cpu=80");
    open();
    ASSERT_EQ(app.application.policy, ActivationPolicy::regular);
    // Each press flips a switch once: the Dock switch goes off and the other three go on. The
    // order matters, because the downloads switch is disabled at first and becomes usable after
    // update checks are on.
    for (const char* name : {"Open at login", "Show in Dock", checksSwitch, downloadsSwitch})
        press(name);
    EXPECT_EQ(app.application.policy, ActivationPolicy::accessory);
    choose("Temperature", "Celsius");
    choose("Menu bar shows", "Temperature");
    app.tick();
    EXPECT_EQ(app.model().menuBarContent().text, "80°");
    choose("Update every", "5 seconds");
    EXPECT_EQ(app.preferences().refreshInterval(), 5s);

    press("Logging");
    EXPECT_FALSE(isEnabled("Every"));
    press(loggingSwitch);
    choose("Every", "1 minute");
    EXPECT_EQ(app.preferences().loggingInterval(), 60s);

    // The simulated CPU stays at 80°, so the threshold starts at 80 and one step down to 79 puts
    // the reading above it.
    app.preferences().setAlertThreshold(80);
    press("Alerts");
    press(alertsSwitch);
    // Four points in from the left and four up from the bottom edge lies on the half of the
    // stepper that lowers the value. The restart below finds 79°C.
    click(named(*window, "Alert above"), QPointF(4, named(*window, "Alert above").height() - 4));
    app.advance(45s);
    // The CPU is hot for the whole 45 seconds, yet a single notification is posted, not one for
    // each reading.
    EXPECT_EQ(app.notifications.posted.size(), 1);
    EXPECT_FALSE(std::filesystem::is_empty(app.model().logger().directory()));

    window.reset();
    app.quit();
    open();
    for (const char* name : {"Open at login", checksSwitch, downloadsSwitch})
        EXPECT_TRUE(isOn(name)) << name;
    EXPECT_FALSE(isOn("Show in Dock"));
    EXPECT_EQ(valueOf("Temperature"), "Celsius");
    EXPECT_EQ(valueOf("Menu bar shows"), "Temperature");
    EXPECT_EQ(valueOf("Update every"), "5 seconds");
    press("Logging");
    EXPECT_TRUE(isOn(loggingSwitch));
    EXPECT_EQ(valueOf("Every"), "1 minute");
    press("Alerts");
    EXPECT_TRUE(isOn(alertsSwitch));
    EXPECT_EQ(valueOf("Alert above"), "79°C");
}

// Each round presses twice: once with a failure set, where the switch must return to its old
// state, and once without, where it must flip. The first round therefore leaves the login item on,
// which is what the second round starts from.
TEST_F(Settings, OpenAtLoginSnapsBackWhenTheChangeFails) {
    open();
    for (const bool wasOn : {false, true}) {
        app.loginItem.failure = "Read-only file system";
        press("Open at login");
        EXPECT_EQ(isOn("Open at login"), wasOn);
        app.loginItem.failure.reset();
        press("Open at login");
        EXPECT_EQ(isOn("Open at login"), !wasOn);
        EXPECT_EQ(app.loginItem.enabled, !wasOn);
    }
    EXPECT_THAT(app.dialogs.errors, IsEmpty());
}

TEST_F(Settings, NamesTheMenuBarSensorEvenOneThatIsFoundLaterAndResetsIt) {
    open();
    EXPECT_TRUE(shows(*window, "Hottest CPU"));
    EXPECT_FALSE(shows(*window, "Reset"));
    // No sensor has this ID yet, so the window falls back to showing the ID itself. Once the
    // sensor is found, its name takes that place.
    app.preferences().setMenuBarSensorID("hid.A mystery");
    EXPECT_TRUE(shows(*window, "hid.A mystery"));

    app.devices.hidSensors = {{"A mystery", 40}};
    press("Search for Sensors Again");
    // The same window object is closed and shown again, not rebuilt, so it has to look the name up
    // anew.
    window->close();
    showWindow(*window);
    EXPECT_TRUE(shows(*window, "A mystery"));

    press("Reset");
    EXPECT_EQ(app.preferences().menuBarSensorID(), std::nullopt);
    EXPECT_TRUE(shows(*window, "Hottest CPU"));
    EXPECT_FALSE(shows(*window, "Reset"));
}

TEST_F(Settings, OffersOnlyWhatTheUpdaterCanDo) {
    open();
    EXPECT_TRUE(shows(*window, "Version 1.2.3"));
    EXPECT_FALSE(isEnabled(downloadsSwitch));
    press("Check Now");
    // The first press counts as one check. After the updater says it can't check, the second press
    // must do nothing, which leaves the count at 1.
    app.updater.setCanCheck(false);
    app.settle();
    press("Check Now");
    EXPECT_EQ(app.updater.checks, 1);

    window.reset();
    app.quit();
    // Without the bundle's information there is neither a version to show nor an updater to
    // configure, so both parts of the tab must be absent after the relaunch.
    app.bundle.info.clear();
    open();
    EXPECT_FALSE(shows(*window, checksSwitch));
    EXPECT_FALSE(shows(*window, "Version*"));
}

TEST_F(Settings, ExportsDiagnosticsOrShowsWhyNotAndLinksToTheWebsite) {
    open();
    app.dialogs.saveLocation = app.home / "report.txt";
    press("Export Diagnostics…");
    EXPECT_THAT(readFile(app.home / "report.txt").value_or(""), HasSubstr("1.2.3"));
    // The path treats the report just written as a folder, so the write fails whatever the user's
    // permissions are. The failed export adds an error but reveals nothing, hence the single
    // revealed path below.
    app.dialogs.saveLocation = app.home / "report.txt/inside.txt";
    press("Export Diagnostics…");
    EXPECT_THAT(app.dialogs.errors, ElementsAre(HasSubstr("Not a directory")));
    EXPECT_THAT(app.workspace.revealed, ElementsAre(app.home / "report.txt"));

    press("Kelvra website");
    EXPECT_THAT(app.workspace.openedURLs, ElementsAre(websiteURL()));
}

TEST_F(Settings, TheAlertsSwitchIsOnOnlyOncePermissionIsGranted) {
    app.preferences().setUnit(TemperatureUnit::fahrenheit);
    open("Alerts");
    for (const bool grants : {false, true}) {
        app.notifications.grantsPermission = grants;
        // Uses click and not press, because the switch must still be off while the permission
        // request is unanswered. It goes on after settling, and only if permission was granted.
        click(*window, alertsSwitch);
        EXPECT_FALSE(isOn(alertsSwitch));
        app.settle();
        EXPECT_EQ(isOn(alertsSwitch), grants);
        EXPECT_EQ(isEnabled("Alert above"), grants);
        // 113°F is 45°C: 45 × 1.8 + 32.
        EXPECT_EQ(isEnabled("113°F"), grants);
    }
    // Switching off needs no permission, so it takes effect without settling and the number of
    // requests stays at the two from the loop.
    click(*window, alertsSwitch);
    EXPECT_FALSE(isOn(alertsSwitch));
    EXPECT_FALSE(app.preferences().alertsEnabled());
    EXPECT_EQ(app.notifications.permissionRequests, 2);
}

TEST_F(Settings, TheThresholdStepsInCelsiusWithinItsLimitsAndShowsTheUsersUnit) {
    app.preferences().setUnit(TemperatureUnit::fahrenheit);
    // With alerts off the stepper is disabled and couldn't take the keyboard focus.
    app.preferences().setAlertsEnabled(true);
    open("Alerts");
    ASSERT_TRUE(tabTo(named(*window, "Alert above")));
    // The limits of 70 and 105 are 35 steps apart, so 36 presses overrun either end by at least
    // one and show that the value stops there. One more step up gives 71°C, which is 159.8°F and
    // shows as 160°F. The text jumps from 158 to 160 because a step is a whole degree Celsius.
    const struct {
        Qt::Key key;
        int presses;
        double celsius;
        const char* text;
    } steps[] = {{Qt::Key_Up, 36, 105, "221°F"}, {Qt::Key_Down, 36, 70, "158°F"}, {Qt::Key_Up, 1, 71, "160°F"}};
    for (const auto& [key, presses, celsius, text] : steps) {
        for (int count = 0; count < presses; ++count)
            pressKey(*window, key);
        EXPECT_EQ(app.preferences().alertThreshold(), celsius);
        EXPECT_TRUE(shows(*window, text)) << text;
    }
    // The open window must follow a change of unit made outside it, without being reopened.
    app.preferences().setUnit(TemperatureUnit::celsius);
    EXPECT_TRUE(shows(*window, "71°C"));
    EXPECT_TRUE(shows(*window, "45°C"));
}

TEST_F(Settings, ShowingTheLogsMakesTheirFolderIfItCan) {
    open("Logging");
    const Path logs = app.model().logger().directory();
    // A file at the folder's path keeps the folder from being created, yet Finder is still asked
    // to open the path. Removing the parent as well makes the second press create the whole chain
    // of folders.
    app.home.write(logs, "a file in the folder's place");
    press("Show Logs in Finder");
    std::filesystem::remove_all(logs.parent_path());
    press("Show Logs in Finder");
    EXPECT_TRUE(std::filesystem::is_directory(logs));
    EXPECT_THAT(app.workspace.openedFolders, ElementsAre(logs, logs));
}

TEST_F(Settings, InstallsAndUninstallsTheHelperOneOperationAtATimeWithTheFansGoingBackFirst) {
    open("Helper");
    press("Install Helper");
    EXPECT_TRUE(showsSpinner());
    // The installation is still running, so this second press must be ignored. A single "register"
    // shows that it was.
    press("Install Helper");
    app.advance(2s);
    EXPECT_THAT(app.helper.takeOperations(), ElementsAre("register"));
    EXPECT_TRUE(shows(*window, "Installed and running"));
    EXPECT_FALSE(showsSpinner());

    app.model().setMode(CoolingMode::max);
    app.settle();
    // The fans must really be under manual control here, or the uninstallation would have nothing
    // to give back and the order checked below would prove nothing.
    ASSERT_TRUE(app.mac.status().fans[0].isManual);
    app.helper.takeRequests();
    // A helper that doesn't answer keeps the uninstallation at its first step. Two presses then
    // yield one request to restore system control and no "unregister", since removing the helper
    // first would leave nobody to release the fans.
    app.helper.hang();
    press("Uninstall Helper");
    press("Uninstall Helper");
    EXPECT_TRUE(showsSpinner());
    EXPECT_THAT(app.helper.takeRequests(), ElementsAre(HelperRequest(RestoreSystemControlRequest())));
    EXPECT_THAT(app.helper.takeOperations(), IsEmpty());

    app.helper.recover();
    app.advance(5s);
    EXPECT_THAT(app.helper.takeOperations(), ElementsAre("unregister"));
    EXPECT_FALSE(app.mac.status().fans[0].isManual);
    EXPECT_TRUE(shows(*window, "Not installed"));
    EXPECT_FALSE(showsSpinner());
}

TEST_F(Settings, AnInstallationOutlivesTheWindowAndIsNotInterruptedFromTheNext) {
    open("Helper");
    press("Install Helper");
    // Replaces the first window while the installation runs. The new one must show the spinner and
    // ignore the uninstall button, which shows that the running operation belongs to the model and
    // not to a window.
    window.emplace(app.model());
    showWindow(*window);
    press("Helper");
    EXPECT_TRUE(showsSpinner());
    press("Uninstall Helper");
    window.reset();
    app.advance(2s);
    EXPECT_THAT(app.helper.takeOperations(), ElementsAre("register"));
    EXPECT_TRUE(app.model().helper().isReady());
}

TEST_F(Settings, TheHelperTabChecksAnewWhenShownAndLeadsToTheApproval) {
    open();
    // The status changes after the window has opened on another tab, so the Helper tab shows it
    // only if it asks again when it appears. The second half repeats this by closing and showing
    // the window.
    app.mac.set("helper=awaiting-approval");
    press("Helper");
    press("Open Login Items…");
    EXPECT_THAT(app.helper.takeOperations(), ElementsAre("open login items"));
    EXPECT_FALSE(showsSpinner());

    app.mac.set("helper=enabled");
    window->close();
    showWindow(*window);
    app.settle();
    EXPECT_TRUE(shows(*window, "Installed and running"));
}

// These statuses differ in their text but share one action, including the unknown status before
// the first check has finished.
TEST(HelperStanding, OffersToInstallAHelperThatCannotBeUsed) {
    const std::pair<HelperManager::Status, const char*> cases[] = {
        {HelperManager::Unknown(), "Checking…"},
        {HelperManager::Outdated(), "Needs update"},
        {HelperManager::StaleAfterUpdate(), "Needs a reset after the update"},
        {HelperManager::Unavailable{"Connection refused"}, "Not responding"},
        {HelperManager::Refused{"This program carries no seal"}, "Refuses this copy of Kelvra"},
    };
    for (const auto& [status, text] : cases) {
        EXPECT_EQ(helperStanding(status).text.toStdString(), text);
        EXPECT_EQ(helperStanding(status).action, HelperStanding::Action::install) << text;
    }
}

TEST_F(Settings, TheKeyboardWalksTheTabsAndReachesTheirControls) {
    open();
    EXPECT_TRUE(tabTo(named(*window, "Kelvra website")));
    ASSERT_TRUE(tabTo(named(*window, "General")));
    // Two steps right go from General past Alerts to Logging. Tab then moves into that tab's
    // content, where Space flips its first control, the logging switch.
    pressKey(*window, Qt::Key_Right);
    pressKey(*window, Qt::Key_Right);
    EXPECT_FALSE(shows(*window, alertsSwitch));
    pressKey(*window, Qt::Key_Tab);
    pressKey(*window, Qt::Key_Space);
    EXPECT_TRUE(app.preferences().loggingEnabled());
}

TEST_F(Settings, TheWindowFitsEachTabWithNothingClipped) {
    app.mac.set("helper=enabled");
    open();
    // A chosen sensor brings up the Reset button, so the General tab is measured with it in place.
    app.preferences().setMenuBarSensorID(app.model().readings().front().sensor.id);
    for (const bool isDark : {false, true}) {
        theme.setDark(isDark);
        // Alerts are on in the dark pass and logging in the light one, so both tabs are laid out
        // once with their switch on and once with it off.
        app.preferences().setAlertsEnabled(isDark);
        app.preferences().setLoggingEnabled(!isDark);
        std::set<int> heights;
        for (const QString tab : {"General", "Alerts", "Logging", "Helper"}) {
            press(tab);
            EXPECT_EQ(window->width(), 520);
            heights.insert(window->height());
            EXPECT_THAT(layoutProblems(*window), IsEmpty());
            saveScreenshot(*window, "settings-" + tab.toLower() + (isDark ? "-dark" : "-light"));
        }
        // A set drops duplicates, so four entries mean that each tab has a height of its own,
        // while the width stays at 520.
        EXPECT_EQ(heights.size(), 4);
    }

    press("General");
    // An ID of 300 wide letters can't fit, so here the text may be shortened, but nothing else may
    // break the layout.
    app.preferences().setMenuBarSensorID(std::string(300, 'W'));
    flushEvents();
    EXPECT_THAT(layoutProblems(*window, Elision::allowed), IsEmpty());
}

TEST_F(Settings, SayOnEveryTabThatChangesWillNotBeKeptWhenTheFileIsUnreadable) {
    // Permissions would not stop root.
    const Path file = app.home / "Kelvra/defaults.json";
    std::filesystem::create_directories(file.parent_path());
    // The link's target doesn't exist, so the path is present but can't be read as a file.
    std::filesystem::create_symlink(app.home / "unmounted/defaults.json", file);
    DefaultsFile defaults(file, app.clock, *app.mainQueue, Logger(app.log, "test", "defaults"));
    app.replacements.defaults = &defaults;
    // Declared after the defaults, so it runs before they are destroyed: the window and the app
    // are gone by the time the object they use goes away.
    const auto closing = qScopeGuard([&] {
        window.reset();
        app.quit();
    });
    open();
    for (const bool isDark : {false, true}) {
        theme.setDark(isDark);
        for (const QString tab : {"General", "Alerts", "Logging", "Helper"}) {
            press(tab);
            EXPECT_THAT(spokenName(named(*window, "Changes to your settings won't be kept, *")).toStdString(),
                        HasSubstr(file.string() + ", so it uses its standard settings"));
            EXPECT_THAT(layoutProblems(*window), IsEmpty()) << tab.toStdString();
            saveScreenshot(*window, "settings-unsaved-" + tab.toLower() + (isDark ? "-dark" : "-light"));
        }
    }
    press("General");
    choose("Temperature", "Celsius");
    // Waits until a write would be due. The choice holds in memory, while the link must remain a
    // link, where replacing it with a new file would have removed it.
    app.advance(DefaultsFile::writeDelay);
    EXPECT_EQ(app.preferences().unit(), TemperatureUnit::celsius);
    EXPECT_TRUE(std::filesystem::is_symlink(file));
}

} // namespace
} // namespace kelvra
