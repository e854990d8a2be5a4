/*
 * Runs the menu-bar item and its panel against a simulated Mac. MenuBar launches the app with a
 * ready item, and open() and advance() then drive the panel and the clock while counters stand in
 * for the windows its buttons would open. The tests change the Mac or the preferences, let events
 * and time pass, and read the result from the panel, the model or the simulated fans.
 */
#include "Kelvra/views/menu-bar/MenuBarExtra.h"

#include "Kelvra/services/Translation.h"
#include "Kelvra/views/menu-bar/MenuBarPanel.h"
#include "tests/harness/app/TestApp.h"
#include "tests/harness/desktop/StandInService.h"
#include "tests/harness/views/LayoutProblems.h"
#include "tests/harness/views/TestTheme.h"
#include "tests/harness/views/WindowDriver.h"

#include <QTest>

#include <gmock/gmock.h>

namespace kelvra {
namespace {

using testing::IsEmpty;

struct MenuBar {
    explicit MenuBar(SimulatedModel model = SimulatedModel::laptop, const std::string& helper = "enabled")
        : app(model) {
        // The Mac's state, the unit and the window action are all set before launch(), so the app
        // starts with them. The item already exists by then, because members are built before this
        // body runs.
        app.mac.set("helper=" + helper);
        app.mac.set("cpu=70");
        app.preferences().setUnit(TemperatureUnit::celsius);
        app.model().windows().setOpenMainWindowAction([this] { ++windowOpenings; });
        app.launch();
    }

    QWidget& open() {
        panel = &extra.showPanel();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel));
        // No time passes here; this only lets pending events and work that is already due finish
        // before a test looks at the panel.
        advance(0s);
        return *panel;
    }

    void advance(Seconds duration) {
        // Events are handled on both sides of the step: first what the test has just caused, then
        // what the passing time has set off.
        flushEvents();
        app.advance(duration);
        flushEvents();
    }

    [[nodiscard]] bool isPanelGone() const {
        // Qt carries out deleteLater() only from an event loop, so the deferred deletions are
        // forced here. The QPointer turns null once the panel is destroyed, which tells a deleted
        // panel from a hidden one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !panel;
    }

    TestTheme theme;
    TestApp app;
    int windowOpenings = 0;
    int settingsOpenings = 0;
    // Declared after the app and the counter it uses, so that it is destroyed before them.
    MenuBarExtra extra{app.model(), [this] { ++settingsOpenings; }};
    QPointer<QWidget> panel;
};

TEST(MenuBarExtra, ShowsAChangedPreferenceBeforeTheNextTick) {
    MenuBar bar;
    // One reference is kept throughout, so the model has to update this content in place. The
    // clock isn't advanced between a change and its check: 70 °C must read 158 °F straight away.
    const MenuBarContent& content = bar.app.model().menuBarContent();
    bar.app.preferences().setMenuBarDisplay(MenuBarDisplay::temperature);
    EXPECT_EQ(content.text, "70°");
    bar.app.preferences().setUnit(TemperatureUnit::fahrenheit);
    EXPECT_EQ(content.text, "158°");
    bar.app.preferences().setMenuBarSensorID(
        bar.app.model().liveSnapshot().hottest({SensorCategory::battery})->sensor.id);
    EXPECT_NE(content.text, "158°");
}

long noTrayMessages(RecordingLog& log) {
    return std::ranges::count_if(log.takeMessages(), [](const std::string& message) {
        return message.starts_with("There is no tray to show the menu-bar item in");
    });
}

TEST(MenuBarExtra, SaysOnceThatThereIsNoTrayToShowItsItemIn) {
    MenuBar bar;
    // A minute gives a repeated message time to show up.
    bar.advance(60s);
    EXPECT_EQ(noTrayMessages(bar.app.log), 1);
}

TEST(MenuBarExtra, SaysNothingOfTheTrayWhenThereIsOne) {
    // The bus and the watcher come before the MenuBar, whose constructor launches the app and so
    // already looks for a tray. They also outlive it, since locals are destroyed in reverse order.
    PrivateBus bus;
    const QString watcherName = "org.kde.StatusNotifierWatcher";
    StandInService watcher(bus, watcherName, "/StatusNotifierWatcher", watcherName);
    watcher.addMethod("RegisterStatusNotifierItem", "s", "", "");
    MenuBar bar;
    bar.advance(60s);
    EXPECT_EQ(noTrayMessages(bar.app.log), 0);
}

TEST(MenuBarPanel, FollowsTheMacOnlyWhileItIsOpen) {
    MenuBar bar;
    bar.app.keepBusy("/usr/bin/compiler", 300);
    QWidget& panel = bar.open();
    EXPECT_TRUE(shows(panel, "70°"));
    // The busy app was there before the panel opened, but its section appears only once some time
    // has been measured.
    EXPECT_FALSE(shows(panel, "Using the CPU"));

    bar.app.mac.set("cpu=83");
    bar.advance(6s);
    EXPECT_TRUE(shows(panel, "83°"));
    EXPECT_TRUE(shows(panel, "Using the CPU"));

    pressKey(panel, Qt::Key_Escape);
    EXPECT_TRUE(bar.isPanelGone());
    // Read after the panel is deleted, so that closing it can't count as a later change. Six
    // seconds were enough for an update while it was open, so an equal revision means the updates
    // have stopped.
    const auto revision = bar.app.model().displayRevision();
    bar.advance(6s);
    EXPECT_EQ(bar.app.model().displayRevision(), revision);
    EXPECT_THAT(bar.app.model().topApps(), IsEmpty());
}

TEST(MenuBarPanel, AppliesAModeAndAProfileAtOnce) {
    MenuBar bar;
    QWidget& panel = bar.open();
    EXPECT_FALSE(shows(panel, "Profile"));
    click(panel, "Curve");
    bar.advance(0s);
    // A copy, to compare the fan's target before and after the profile changes. The clock moves by
    // 0 s each time, so the fans must react without waiting for a tick.
    const SimulatedFan balanced = bar.app.mac.status().fans[0];
    EXPECT_TRUE(balanced.isManual);

    click(panel, "Profile");
    chooseFromMenu("Performance");
    bar.advance(0s);
    EXPECT_GT(bar.app.mac.status().fans[0].targetRPM, balanced.targetRPM);
    EXPECT_EQ(bar.app.preferences().cooling().mode, CoolingMode::curve);

    ASSERT_FALSE(bar.isPanelGone());
    ASSERT_TRUE(tabTo(named(panel, "Cooling")));
    // Moves the selection from the curve back to automatic control, which releases the fan and
    // hides the profile again.
    pressKey(panel, Qt::Key_Left);
    bar.advance(0s);
    EXPECT_FALSE(bar.app.mac.status().fans[0].isManual);
    EXPECT_FALSE(shows(panel, "Profile"));
}

TEST(MenuBarPanel, ItsButtonsLeadOnAndCloseIt) {
    MenuBar bar(SimulatedModel::laptop, "none");
    // Without the helper, a mode that needs it makes the panel offer the setup button.
    bar.app.model().setMode(CoolingMode::max);
    for (const char* button : {"Finish setup to control fans…", "Open Kelvra", "Settings", "Quit Kelvra"}) {
        EXPECT_FALSE(bar.app.application.hasTerminated);
        // Each button closes the panel, so every round opens a new one. Quit comes last because
        // the check above expects an app that is still running.
        click(bar.open(), button);
        EXPECT_TRUE(bar.isPanelGone()) << button;
    }
    // Both the setup button and "Open Kelvra" lead to the main window.
    EXPECT_EQ(bar.windowOpenings, 2);
    EXPECT_EQ(bar.settingsOpenings, 1);
    EXPECT_TRUE(bar.app.application.hasTerminated);
}

TEST(MenuBarPanel, FitsEveryMac) {
    using enum SimulatedModel;
    const struct {
        SimulatedModel model;
        bool hasPower, hasCooling;
    } macs[] = {{laptop, true, true}, {legacy, false, true}, {fanless, true, false}, {bare, false, false}};
    for (const auto& [model, hasPower, hasCooling] : macs) {
        SCOPED_TRACE(rawValue(model));
        MenuBar bar(model, "none");
        // A curve without the helper shows the most controls at once: the mode, the profile and
        // the setup button. Macs without fans must show none of them.
        bar.app.model().setMode(CoolingMode::curve);
        bar.app.mac.set("cpu=97");
        // The tag must not be taken for markup, and the length forces the name to be cut, which is
        // why elision is allowed below.
        bar.app.keepBusy("/opt/<b>An app with a name that is far too long for any panel", 420);
        bar.app.keepBusy("/usr/bin/compiler", 90);
        QWidget& panel = bar.open();
        bar.advance(6s);
        EXPECT_EQ(shows(panel, "Power Draw"), hasPower);
        for (const char* control : {"Cooling", "Profile", "Finish setup to control fans…"})
            EXPECT_EQ(shows(panel, control), hasCooling) << control;
        EXPECT_EQ(panel.width(), 300);
        EXPECT_THAT(layoutProblems(panel, Elision::allowed), IsEmpty());
        for (const bool isDark : {false, true}) {
            bar.theme.setDark(isDark);
            saveScreenshot(panel, "panel-" + verbatim(rawValue(model)) + (isDark ? "-dark" : "-light"));
        }
    }
}

TEST(MenuBarPanel, ScrollsOnAScreenThatIsTooLow) {
    MenuBar bar;
    const QRect screen(0, 0, 640, 240);
    // Built directly rather than through the item, so that a screen only 240 high can be passed
    // in. The panel has to stay within it and its button must still be within reach.
    MenuBarPanel panel(bar.app.model(), {}, {.item = {600, 0, 24, 24}, .screen = screen, .freeArea = screen});
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_TRUE(screen.contains(panel.geometry()));
    click(panel, "Open Kelvra");
    EXPECT_EQ(bar.windowOpenings, 1);
}

} // namespace
} // namespace kelvra
