/*
 * Drives the Fans page of a simulated Mac through its visible controls, then checks the texts it
 * shows and the speeds its fans were told to run at. Tests set up the simulated state first,
 * launch, act, and let simulated time pass before they look, since a fault or an installation
 * shows its outcome only after some time. A share of fan speed is counted between the fan's
 * limits, 1,200 and 6,000 rpm, so 50 percent is 1,200 + 0.5 × 4,800 = 3,600 rpm. Both suites use
 * the same fixture: one covers modes, heat protection, banner and power profiles, the other the
 * helper's installation and failures.
 */
#include "Kelvra/views/components/controls/Slider.h"
#include "tests/Kelvra/views/fans/FansPageTest.h"
#include "tests/harness/smc/ScriptedSMC.h"

#include <QAccessible>

namespace kelvra {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

using FansViewTest = FansPageTest;

// The page is shown before the launch, while nothing is known about the fans yet, so it must not
// claim that there are none.
TEST_F(FansViewTest, AFanlessMacGetsOnlyThePlaceholderOnceThatIsKnown) {
    app.mac.reset(SimulatedModel::fanless);
    showPage();
    EXPECT_TRUE(has("Cooling"));
    EXPECT_FALSE(has("This Mac has no fans"));

    // This launches the app alone. The fixture's launch() would also build a new page, and the
    // test is about the page already on show changing by itself.
    app.launch();
    // The match covers every visible text, so a control left over from the ordinary page fails it.
    EXPECT_THAT(visibleTexts(*page),
                testing::UnorderedElementsAre("Fans", "This Mac has no fans",
                                              "It's cooled passively. Kelvra keeps watching temperatures for you."));
    expectCleanLayout("fanless");
}

TEST_F(FansViewTest, ATileFollowsItsFanInPlaceAndOpensItsHistory) {
    launchWithHelper(CoolingMode::max);
    // The reference is taken before the fans have had a minute to speed up and is used again
    // afterwards, so the tile has to be updated in place and not replaced.
    QWidget& tile = named(*page, "Fan 2*");
    app.advance(60s);
    EXPECT_EQ(spokenName(tile), "Fan 2, 6,000 rpm, Range 1,200–6,000 rpm");
    EXPECT_TRUE(has("Every fan runs at its maximum speed.*"));
    click(tile);
    // Targets count fans from zero while the names count from one, so "Fan 2" opens FanTarget{1}.
    EXPECT_THAT(details, ElementsAre(DetailTarget(FanTarget{1})));
    expectCleanLayout("full-speed");
}

TEST_F(FansViewTest, AFanWhoseSpeedIsSlowToComeKeepsItsTileAndSaysItsSpeedIsNotCurrent) {
    // An SMC that lists its fan's speed but cannot give it just now, as a slow driver does.
    static ScriptedSMC smc;
    smc.set({{"FNum", 1}, {"F0Ac", 2400}, {"F0Mn", 1200}, {"F0Mx", 6000}});
    app.launch();
    // The app keeps a pointer to this object and, as a member of the fixture, outlives the test's
    // body. That is why the object is static and not a plain local.
    app.devices.otherSMC = &smc;
    app.relaunch();
    showPage();
    EXPECT_EQ(spokenName(named(*page, "Fan*")), "Fan, 2,400 rpm, Range 1,200–6,000 rpm");

    // Only the current speed is refused; the count and the limits can still be read. The tile
    // therefore stays with its last value, 2,400 rpm, and a note takes the place of the range.
    smc.refusals["read F0Ac"] = 0x85;
    app.advance(5s);
    EXPECT_EQ(spokenName(named(*page, "Fan*")), "Fan, 2,400 rpm, Last read, not current");
    EXPECT_FALSE(has("This Mac has no fans"));
}

TEST_F(FansViewTest, EachModeCardTakesEffectAtOnce) {
    launchWithHelper(CoolingMode::automatic);
    // The order matters. Fixed Speed and Smart Curve both lead to 3,600 rpm at 72°, so Automatic
    // stands between them: otherwise the curve could pass on the speed left by the card before it.
    const struct {
        const char* card;
        std::optional<double> rpm;
    } modes[] = {{"Full Speed*", 6000}, {"Fixed Speed*", 3600}, {"Automatic*", {}}, {"Smart Curve*", 3600}};
    for (const auto& [card, rpm] : modes) {
        SCOPED_TRACE(card);
        press(card);
        expectFansAt(rpm);
        // Exactly the pressed card may report itself as selected. The names are compared as
        // pointers, which works because both come from the same array.
        for (const auto& other : modes)
            EXPECT_EQ(QAccessible::queryAccessibleInterface(&named(*page, other.card))->state().selected,
                      other.card == card);
    }
}

TEST_F(FansViewTest, OnlyARealChangeOfTheSettingsWakesTheLoop) {
    launchWithHelper(CoolingMode::fixed);
    const auto revision = app.model().displayRevision();
    // An edit that leaves the settings as they were must not raise the revision.
    app.preferences().editCooling([](CoolingSettings&) {});
    app.settle();
    EXPECT_EQ(app.model().displayRevision(), revision);

    // 0.125 gives 1,200 + 0.125 × 4,800 = 1,800 rpm, and its 12.5 percent is shown rounded up to
    // 13%.
    app.preferences().editCooling([](CoolingSettings& cooling) { cooling.fixedSpeed = 0.125; });
    app.settle();
    expectFansAt(1800);
    EXPECT_TRUE(has("13%"));
}

TEST_F(FansViewTest, TheSliderSetsTheFixedSpeedWhileItIsDragged) {
    launchWithHelper(CoolingMode::fixed);
    auto& slider = named<Slider>(*page, "Speed");
    EXPECT_EQ(spokenValue(slider), "50 percent");
    EXPECT_TRUE(has("Fan 1: 3,600 rpm · Fan 2: 3,600 rpm"));
    expectCleanLayout("fixed");

    // Five pixels past the position of full speed, so the slider has to hold the value at 1.
    const QPointF end = slider.positionOf(1) + QPointF(5, 0);
    pressMouse(slider, slider.positionOf(0.5));
    moveMouse(slider, end);
    app.settle();
    // Checked while the button is still down: the fans follow the drag and do not wait for the
    // release.
    expectFansAt(6000);
    releaseMouse(slider, end);

    // Each press takes off one percent, so ten lead from 100% to 90%, which is 1,200 + 0.9 × 4,800
    // = 5,520 rpm.
    pressKeyOn(slider, Qt::Key_Left, 10);
    expectFansAt(5520);
    EXPECT_TRUE(has("90%"));
    EXPECT_TRUE(has("Fan 1: 5,520 rpm · Fan 2: 5,520 rpm"));
}

TEST_F(FansViewTest, HeatProtectionAloneAsksForTheHelperInAutomatic) {
    launch();
    EXPECT_TRUE(has("Heat protection needs the helper.*"));
    EXPECT_TRUE(has("Install Helper"));
    EXPECT_TRUE(has("At 100°C on CPU or GPU, Kelvra requests full fan speed until both cool below 95°C.*"));
    // The open page has to reword its limits at once: 100°C is 212°F and 95°C is 203°F.
    app.preferences().setUnit(TemperatureUnit::fahrenheit);
    EXPECT_TRUE(has("At 212°F on CPU or GPU, Kelvra requests full fan speed until both cool below 203°F.*"));
    expectCleanLayout("first-use");

    // With protection switched off, Automatic has nothing left for the helper to do, so the
    // request for it goes too.
    press("Heat protection");
    EXPECT_TRUE(has("Only macOS controls the fans in Automatic."));
    EXPECT_FALSE(has("Heat protection needs the helper.*"));
    EXPECT_FALSE(has("Install Helper"));
}

TEST_F(FansViewTest, HeatProtectionTakesTheFansUntilItIsSwitchedOff) {
    // Replaces the fixture's 72° before the launch, so the app starts above the 100° limit and
    // takes the fans although the mode is Automatic.
    app.mac.set("cpu=101");
    launchWithHelper(CoolingMode::automatic);
    expectFansAt(6000);
    EXPECT_TRUE(has("Heat protection · Maximum speed requested, Kelvra will return control to macOS below 95°C."));
    expectCleanLayout("heat-protection");

    // The CPU is still at 101°, so control goes back because of the switch and not because the CPU
    // cooled below 95°.
    press("Heat protection");
    expectFansAt(std::nullopt);
    EXPECT_FALSE(has("Heat protection · *"));
}

TEST_F(FansViewTest, TheBannerSaysWhyTheFansDoNotFollowTheSettings) {
    launchWithHelper(CoolingMode::curve);
    // The steps build on each other. Lost sensors at 72° merely make the page wait, but the same
    // fault in the third step follows a reading of 101°, and then macOS gets the fans back.
    const struct {
        std::vector<const char*> changes;
        const char* title;
        const char* detail;
        const char* picture;
    } steps[] = {
        {{"fault=sensors"}, "Waiting for temperature readings", "Kelvra can't read the temperatures", "no-data"},
        {{"fault=none", "cpu=101"},
         "Heat protection · Maximum speed requested",
         "its critical temperature",
         "critical"},
        {{"fault=sensors"}, "macOS is cooling your Mac", "Critical temperature data is missing.", "emergency"},
        {{"fault=writes", "cpu=72"}, "Fan control ran into a problem", ". Kelvra keeps retrying", "failed"},
    };
    for (const auto& [changes, title, detail, picture] : steps) {
        for (const char* change : changes)
            app.mac.set(change);
        app.advance(10s);
        // The banner's spoken name is its title, a comma and the detail, so the title finds the
        // banner and the detail is looked for within its name.
        EXPECT_THAT(spokenName(named(*page, QString(title) + ", *")).toStdString(), HasSubstr(detail));
        expectCleanLayout(picture);
    }
    app.mac.set("fault=none");
    app.advance(10s);
    // Once the fault is gone at 72°, none of the four titles may linger.
    for (const auto& step : steps)
        EXPECT_FALSE(has(step.title));
}

TEST_F(FansViewTest, PowerProfilesSwitchTheModeWithThePowerSource) {
    launchWithHelper(CoolingMode::automatic);
    EXPECT_FALSE(has("On battery"));
    press("Switch when plugging in or unplugging");
    // Switching the profiles on applies the one for the present source straight away: on the
    // adapter that is the curve, which asks for 3,600 rpm at 72°.
    expectFansAt(3600);
    expectCleanLayout("profiles");

    choose("Plugged in", "Full Speed");
    // Choosing another mode for the adapter does not touch the mode in force. It takes effect when
    // the adapter is next plugged in, as the last lines check.
    EXPECT_EQ(settings().mode, CoolingMode::curve);
    app.mac.set("power=battery");
    app.settle();
    expectFansAt(std::nullopt);
    app.mac.set("power=adapter");
    app.settle();
    expectFansAt(6000);
}

TEST_F(FansViewTest, AMacWithoutABatteryHasNoPowerProfiles) {
    app.mac.reset(SimulatedModel::desktop);
    launch();
    // Shows that the page has its usual content, so that the missing switch is not due to an empty
    // page.
    EXPECT_TRUE(has("Cooling"));
    EXPECT_FALSE(has("Switch when plugging in or unplugging"));
}

using HelperSetupTest = FansPageTest;

TEST_F(HelperSetupTest, AFailedInstallationSaysWhyAndCanBeTriedAgain) {
    app.model().setMode(CoolingMode::max);
    launch();
    // The message contains tags, and the page must show them as plain characters instead of
    // formatting the text.
    app.helper.registration = {.kind = ServiceManager::Outcome::Kind::failed, .message = "<b>Not permitted</b>"};
    press("Install Helper");
    // The installation takes longer than press() waits, so the button is still locked here; half a
    // second later the result is in.
    EXPECT_FALSE(named(*page, "Install Helper").isEnabled());
    expectCleanLayout("installing");
    app.advance(0.5s);
    EXPECT_TRUE(has("<b>Not permitted</b>"));
    expectCleanLayout("install-failed");

    app.helper.registration = {};
    press("Install Helper");
    // The old message goes when the new attempt starts, before its result is known.
    EXPECT_FALSE(has("<b>Not permitted</b>"));
    app.advance(0.5s);
    EXPECT_FALSE(has("Install Helper"));
    // The mode was chosen before there was a helper and takes effect without being chosen again.
    expectFansAt(6000);
}

TEST_F(HelperSetupTest, AnInstallationOutlivesThePage) {
    app.model().setMode(CoolingMode::max);
    launch();
    press("Install Helper");
    // Destroys the page while the installation is under way. Its completion must neither need the
    // page nor touch it.
    page.reset();
    app.advance(0.5s);
    expectFansAt(6000);
}

TEST_F(HelperSetupTest, ApprovalIsLeftToTheSystemAndNoticedWhenThePageComesBack) {
    app.mac.set("helper=awaiting-approval");
    launch();
    press("Open Login Items…");
    EXPECT_THAT(app.helper.takeOperations(), ElementsAre("open login items"));
    EXPECT_TRUE(named(*page, "Open Login Items…").isEnabled());
    expectCleanLayout("approval");

    app.mac.set("helper=enabled");
    // No time has passed since the approval, so the old request is still in view. Showing a new
    // page is what brings the fresh state.
    EXPECT_TRUE(has("Allow Kelvra in System Settings"));
    showPage();
    EXPECT_FALSE(has("Allow Kelvra in System Settings"));
}

TEST_F(HelperSetupTest, AnOutdatedHelperIsReplaced) {
    app.helper.otherVersion = "0";
    launchWithHelper(CoolingMode::max);
    EXPECT_TRUE(has("Update the fan control helper"));
    expectCleanLayout("outdated");
    press("Update Helper");
    app.advance(0.5s);
    expectFansAt(6000);
}

TEST_F(HelperSetupTest, AStaleHelperOffersAResetAndARestart) {
    // Silent from before the launch, unlike in ASilentHelperIsInstalledAgain, where the helper
    // stops answering after the app has started. The two cases get different words and buttons.
    app.helper.hang();
    launchWithHelper(CoolingMode::max);
    app.advance(30s);
    EXPECT_TRUE(has("Finish updating the fan control helper"));
    EXPECT_TRUE(has("Kelvra was updated, but macOS is still holding on*"));
    expectCleanLayout("stale");
    press("Restart Mac…");
    EXPECT_EQ(app.restarter.requests, 1);

    // click() does not let the app settle as press() would, so the lock on the other button is
    // checked right after the click.
    click(*page, "Reset Helper…");
    EXPECT_FALSE(named(*page, "Restart Mac…").isEnabled());
    app.advance(1s);
    EXPECT_THAT(app.helper.takeOperations(), Contains(HasSubstr("launchctl bootout")));
    expectFansAt(6000);
}

TEST_F(HelperSetupTest, ASilentHelperIsInstalledAgain) {
    launchWithHelper(CoolingMode::automatic);
    app.helper.hang();
    showPage();
    app.advance(30s);
    EXPECT_TRUE(has("The helper is registered but isn't responding.*"));
    EXPECT_FALSE(has("Restart Mac…"));
    expectCleanLayout("unavailable");
    press("Try Again");
    app.advance(1s);
    EXPECT_FALSE(has("One-time setup to control fans"));
}

TEST_F(HelperSetupTest, AHelperThatRefusesThisCopySaysWhyAndWhatCanHelpUntilItServesIt) {
    // The kind decides the remedy. After a refusal the button just checks again and must leave the
    // installation alone; after a mismatch it unregisters the helper and registers it anew, in
    // that order.
    const struct {
        const char* reason;
        LinkFailure::Kind kind;
        const char* remedy;
        const char* button;
        /// Of the helper's installation, which mends only a helper of another build.
        std::vector<std::string> operations;
    } rows[] = {
        {"This program carries no seal, and the helper serves only a sealed one",
         LinkFailure::Kind::refusal,
         "Reinstalling the helper cannot change that.*",
         "Check Again",
         {}},
        {"This program's file has changed since it was sealed",
         LinkFailure::Kind::refusal,
         "Reinstalling the helper cannot change that.*",
         "Check Again",
         {}},
        {"This program and the helper come from different builds, whose seals differ",
         LinkFailure::Kind::mismatch,
         "Installing the helper that came with this copy makes the two match.",
         "Install This Copy's Helper",
         {"unregister", "register"}},
    };
    launchWithHelper(CoolingMode::automatic);
    showPage();
    for (const auto& [reason, kind, remedy, button, operations] : rows) {
        app.helper.refusal = reason;
        app.helper.refusalKind = kind;
        // As when the helper is restarted with another key.
        app.helper.dropConnections(ConnectionLoss::invalidated);
        app.advance(1s);
        EXPECT_TRUE(has("The fan control helper refuses this copy of Kelvra")) << reason;
        EXPECT_TRUE(has(QString(reason) + ". " + remedy)) << reason;
        EXPECT_FALSE(has("The helper is registered but isn't responding.*"));
        expectCleanLayout(reason);
        // Empties the record, so that the check below sees nothing but what the button caused.
        app.helper.takeOperations();

        // The helper agrees to serve again before the button is pressed, so the message must go in
        // every row, even where nothing is reinstalled.
        app.helper.refusal.reset();
        press(button);
        app.advance(1s);
        EXPECT_THAT(app.helper.takeOperations(), testing::ElementsAreArray(operations)) << reason;
        EXPECT_FALSE(has("The fan control helper refuses this copy of Kelvra")) << reason;
    }
}

} // namespace
} // namespace kelvra
