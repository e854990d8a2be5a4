/*
 * Drives the whole overview page in a window against a simulated Mac. A test first sets up the Mac
 * and any stored insights, then calls open(), which launches the app and shows the page; after
 * that, pass() moves the clock and handles the events this causes. Results are read as the user
 * would meet them, from visible texts, focus, popups and the screen reader, or from the model and
 * the recorded navigation.
 */
#include "Kelvra/views/overview/OverviewView.h"

#include "Kelvra/views/components/ViewState.h"
#include "Kelvra/views/components/controls/Button.h"
#include "tests/harness/app/TestApp.h"
#include "tests/harness/views/LayoutProblems.h"
#include "tests/harness/views/PageLayout.h"
#include "tests/harness/views/ScreenReader.h"
#include "tests/harness/views/TestTheme.h"
#include "tests/harness/views/WindowDriver.h"

#include <QApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <gmock/gmock.h>

#include <set>

namespace kelvra {

namespace {

using testing::IsEmpty;

struct Overview : TestApp {
    explicit Overview(SimulatedModel machine = SimulatedModel::laptop) : TestApp(machine) {
        preferences().setUnit(TemperatureUnit::celsius);
    }

    void open(QSize size = defaultPageSize) {
        launch();
        // Held as a member so that the model goes on treating the app as visible for the whole
        // test.
        visible = model().keepVisible();
        // Opening a detail is only recorded, so the tests can compare the targets and their order.
        page.emplace(model(), viewState,
                     ShowDetailAction{[this](const DetailTarget& target) { details.push_back(target); }});
        showWindow(*page, size);
    }

    void pass(Seconds duration) {
        advance(duration);
        flushEvents();
    }

    /// Three weeks of cooling, the last of which differs by that much.
    void learn(double riseChange, double rpmFactor) {
        // The seven newest days carry the change and the fourteen before them are the norm. Totals
        // are sums over 60 minutes: a riseChange of 5 gives 60 × 25 = 1500 against 1200, a mean of
        // 25° against 20°. An rpmFactor of 1.2 gives a mean of 3600 rpm against 3000.
        stored.cooling.loadKind = CoolingLog::LoadKind::watts;
        for (int age = 0; age < 21; ++age)
            stored.cooling.entries.push_back({.day = clock.now() - 12h - age * 24h,
                                              .controller = "macOS",
                                              .minutes = 60,
                                              .riseTotal = 60 * (20 + (age < 7 ? riseChange : 0)),
                                              .rpmTotal = 60 * 3000 * (age < 7 ? rpmFactor : 1),
                                              .rpmMinutes = 60});
        store();
    }

    void remember(std::initializer_list<Seconds> ages, const std::string& app = "Render",
                  const std::string& sensor = "CPU 4") {
        // Each age is the time since the moment began, and it lasts 12 minutes from there. The 120
        // seconds of throttling appear as "slowed down 2 min" in the list.
        for (const Seconds age : ages)
            stored.moments.push_back(
                {.start = clock.now() - age,
                 .end = clock.now() - age + 12min,
                 .peakCelsius = 97,
                 .peakSensor = sensor,
                 .throttledSeconds = 120,
                 .culprits = {{"app", app, "/Applications/Render.app", 61}, {"tool", "cc", {}, 12}}});
        store();
    }

    // Writes all of the stored insights each time, so learn() and remember() can be combined in
    // either order. The tests call both before open(), so that the file is in place when the app
    // launches.
    void store() const { home.write("Application Support/Kelvra/insights.json", stored.toJSON()); }

    void expectCleanLayout(const QString& name, Elision elision = Elision::forbidden) {
        expectCleanPage(*page, theme, "overview-" + name, elision);
    }

    QWidget& showAll() {
        click(*page, "Show All");
        flushEvents();
        // Throws because GoogleTest's fatal assertions work only in functions that return void,
        // and there would be no popup to return.
        if (!QApplication::activePopupWidget())
            throw std::runtime_error("The list did not open");
        return *QApplication::activePopupWidget();
    }

    void answerClearing(const QString& button) {
        click(showAll(), "Clear History…");
        flushEvents();
        // The confirmation is a modal dialog of its own, so it is looked up apart from the popup
        // that led to it.
        QWidget* const dialog = QApplication::activeModalWidget();
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(shows(*dialog, "Clear all hot moments?"));
        click(*dialog, button);
        flushEvents();
    }

    TestTheme theme;
    ViewState viewState{defaults};
    InsightsData stored;
    std::vector<DetailTarget> details;
    Subscription visible;
    // Comes last so that the page is destroyed before the view state, the recorded details and the
    // model it uses.
    std::optional<OverviewView> page;
};

// Gives each test a fresh laptop. Tests that need another machine, or several in a row, create
// their own Overview instead.
struct OverviewPage : testing::Test, Overview {};

TEST(OverviewOnEachMac, ShowsWhatThatMacHas) {
    const struct {
        SimulatedModel machine;
        const char* name;
        bool fans, cpu, power;
    } macs[] = {
        {SimulatedModel::laptop, "laptop", true, true, true},  {SimulatedModel::desktop, "desktop", true, true, true},
        {SimulatedModel::legacy, "legacy", true, true, false}, {SimulatedModel::fanless, "fanless", false, true, true},
        {SimulatedModel::bare, "bare", false, false, false},
    };
    // Each round builds a new app, so nothing carries over from one Mac to the next.
    for (const auto& [machine, name, fans, cpu, power] : macs) {
        SCOPED_TRACE(name);
        Overview app(machine);
        app.open();
        app.mac.set("load=0.6");
        app.pass(60s);
        EXPECT_EQ(shows(*app.page, "Change…"), fans);
        EXPECT_EQ(shows(*app.page, "CPU"), cpu);
        EXPECT_EQ(shows(*app.page, "Power Draw"), power);
        EXPECT_TRUE(shows(*app.page, QString("All %1 sensors").arg(app.model().readings().size())));
        app.expectCleanLayout(name);
    }
}

TEST_F(OverviewPage, EveryControlLeadsWhereItSays) {
    // At the smallest size, some controls may have to be scrolled into view before they can be
    // used.
    open(smallestPageSize);
    click(*page, "Fan 2*");
    click(*page, "GPU*");
    // This card is opened with the keyboard, the two before it with the mouse, so both ways are
    // covered.
    ASSERT_TRUE(tabTo(named<QAbstractButton>(*page, "Power Draw*")));
    pressKey(*page, Qt::Key_Space);
    // Fans are counted from zero, so "Fan 2" is FanTarget{1}.
    EXPECT_THAT(details, testing::Eq(std::vector<DetailTarget>{FanTarget{1}, CategoryTarget{SensorCategory::gpu},
                                                               SystemPowerTarget{}}));

    click(*page, "Activity Monitor");
    EXPECT_EQ(workspace.systemMonitorOpenings, 1);
    click(*page, "Change…");
    EXPECT_EQ(viewState.destination(), Destination::fans);
    click(*page, "All *");
    EXPECT_EQ(viewState.destination(), Destination::sensors);
}

TEST_F(OverviewPage, FollowsTheMacAndTheSettingsWithoutLosingItsPlace) {
    // With the helper enabled, choosing the maximum mode can really take effect and show as "Full
    // Speed".
    mac.set("helper=enabled");
    open(smallestPageSize);
    EXPECT_TRUE(shows(*page, "Managed by macOS"));
    // The reference is used again after the updates below, so the page has to change this widget
    // in place. Building a new one would lose the focus and leave the reference dangling.
    QWidget& link = named(*page, "All *");
    const QString identifiedOnly = spokenName(link);
    ASSERT_TRUE(tabTo(link));
    QScrollBar* const bar = page->findChild<QScrollArea*>()->verticalScrollBar();
    // Set only after tabbing to the link, since a scroll area moves to show a widget that gains
    // focus this way.
    bar->setValue(150);

    mac.set("cpu=80");
    model().setMode(CoolingMode::max);
    pass(10s);
    EXPECT_TRUE(shows(*page, "80°"));
    EXPECT_TRUE(shows(*page, "Warm"));
    EXPECT_TRUE(shows(*page, "Full Speed"));
    EXPECT_TRUE(link.hasFocus());
    EXPECT_EQ(bar->value(), 150);

    // No time passes before the checks, so the page must follow a changed preference without
    // waiting for a reading: 80 °C becomes 176 °F.
    preferences().setUnit(TemperatureUnit::fahrenheit);
    EXPECT_TRUE(shows(*page, "176°"));
    preferences().setShowsUnidentifiedSensors(true);
    // The count covers identified sensors at first, so the link's name has to change when the
    // others are included.
    EXPECT_NE(spokenName(link), identifiedOnly);
    EXPECT_EQ(spokenName(link), QString("All %1 sensors").arg(model().readings().size()));
}

TEST_F(OverviewPage, CountsNoSensorsBeforeTheFirstReading) {
    // Built by hand because open() would launch the app first, and this test needs the page before
    // there is any reading.
    page.emplace(model(), viewState, ShowDetailAction{[](const DetailTarget&) {}});
    showWindow(*page, defaultPageSize);
    EXPECT_FALSE(shows(*page, "All 0 sensors"));

    launch();
    flushEvents();
    EXPECT_TRUE(shows(*page, QString("All %1 sensors").arg(model().readings().size())));
}

TEST_F(OverviewPage, AScreenReaderReadsItWhileTheSensorsComeAndGo) {
    // High enough that the page scrolls only while it has sensors to show.
    open({defaultPageSize.width(), 820});
    const QScrollBar* const bar = page->findChild<QScrollArea*>()->verticalScrollBar();
    ScreenReader reader(*page);
    // Collects both states of the scroll bar. If only one were seen, the page would never have
    // changed its height and the reader wouldn't have been tested on a changing page.
    std::set<bool> scrolled;
    // Each state comes twice, so the page is also read when the sensors fail again after a
    // recovery.
    for (const std::string fault : {"sensors", "none", "sensors", "none"}) {
        SCOPED_TRACE(fault);
        mac.set("fault=" + fault);
        for (int tick = 0; tick < 5; ++tick) {
            pass(1s);
            // Reads after every second, to catch the page in the middle of a change as well as
            // once it has settled.
            reader.read();
            scrolled.insert(bar->isVisible());
            EXPECT_EQ(reader.answersPastTheEnd(), 0);
        }
        const QString heard = reader.names().join('\n');
        // The sensors stay listed while none of them answers.
        EXPECT_EQ(heard.contains("Checking your Mac…"), fault == "sensors");
        EXPECT_TRUE(heard.contains(QRegularExpression("All [1-9][0-9]* sensors"))) << heard.toStdString();
    }
    EXPECT_EQ(scrolled.size(), 2U) << "The scroll bar comes and goes with the sensors.";
}

TEST_F(OverviewPage, WatchesTheAppsWhileVisibleAndBlamesOneOnlyWhenItIsWarm) {
    mac.set("cpu=45");
    keepBusy("/opt/tools/cc", 300);
    open();
    EXPECT_TRUE(shows(*page, "Measuring…"));
    // An app's activity is measured over time, so the page shows that it is measuring until enough
    // has passed.
    pass(10s);
    EXPECT_FALSE(shows(*page, "Measuring…"));
    EXPECT_TRUE(shows(*page, "cc"));
    // At 45 °C the busy app is listed but not blamed for any heat; at 80 °C the page names it as
    // the busiest.
    EXPECT_FALSE(shows(*page, "Busiest app*"));
    mac.set("cpu=80");
    pass(4s);
    EXPECT_TRUE(shows(*page, "Busiest app: cc, *"));

    page->hide();
    flushEvents();
    pass(10s);
    // The model is still kept visible by the subscription from open(), so it is hiding the page
    // itself that must end the watching of apps.
    EXPECT_THAT(model().topApps(), IsEmpty());
}

TEST_F(OverviewPage, AHotMomentInProgressTakesThePlaceOfTheWeeks) {
    remember({2h});
    keepBusy("/Applications/Render.app/Contents/MacOS/Render", 500);
    keepBusy("/opt/tools/cc", 120);
    open();
    EXPECT_TRUE(shows(*page, "Ran hot once this week"));
    // The list is left open on purpose: the new hot moment must close it, since the button it
    // belongs to goes away.
    showAll();
    mac.set("cpu=96");
    mac.set("thermal=serious");
    // The heat has to last for a while before it counts as a hot moment.
    pass(70s);
    EXPECT_TRUE(shows(*page, "Running hot now"));
    EXPECT_FALSE(shows(*page, "Show All"));
    EXPECT_FALSE(QApplication::activePopupWidget());
    expectCleanLayout("hot");
}

TEST(OverviewOfAWeek, ShowsEachVerdictOverTheMoments) {
    const struct {
        double riseChange, rpmFactor;
        const char* name;
        const char* headline;
    } weeks[] = {
        {0, 1, "usual", "Cooling as well as usual"},
        {5, 1, "warmer", "Running 5° warmer than usual"},
        {0, 1.2, "harder", "Fans working 20% harder than usual"},
    };
    for (const auto& [riseChange, rpmFactor, name, headline] : weeks) {
        Overview app;
        app.learn(riseChange, rpmFactor);
        // The third moment is nine days old, so the page counts two for the week.
        app.remember({2h, 30h, 9 * 24h});
        app.open();
        for (const char* text : {headline, "Ran hot 2 times this week", "Last 2 hours ago", "Render 61%"})
            EXPECT_TRUE(shows(*app.page, text)) << text;
        app.expectCleanLayout(name);
    }
}

TEST_F(OverviewPage, ListsEveryMomentAndClearsThemOnlyOnceConfirmed) {
    remember({2h, 30h, 50h, 75h, 100h, 9 * 24h});
    open();
    QWidget& list = showAll();
    pass(4s);
    // All six moments are listed, including the one from nine days ago that the weekly count
    // leaves out. The list also has to stay open through the four seconds before this check.
    EXPECT_EQ(widgetsNamed(list, "97° CPU 4 · 12 min · slowed down 2 min").size(), 6);
    EXPECT_TRUE(list.screen()->availableGeometry().contains(list.geometry()));
    EXPECT_THAT(layoutProblems(list), IsEmpty());
    saveScreenshot(list, "overview-moments");
    pressKey(list, Qt::Key_Down);
    // Six entries are more than the list can show at once, so the arrow key has to scroll it.
    EXPECT_GT(list.findChild<QScrollArea*>()->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(tabTo(named(list, "Clear History…")));
    pressKey(list, Qt::Key_Escape);
    EXPECT_FALSE(QApplication::activePopupWidget());

    // Cancelling must keep all six moments; only the second answer removes them, and the link to
    // the list goes with them.
    answerClearing("Cancel");
    EXPECT_EQ(model().liveInsights().moments.size(), 6);
    answerClearing("Clear History");
    EXPECT_THAT(model().liveInsights().moments, IsEmpty());
    EXPECT_FALSE(shows(*page, "Show All"));
}

TEST(OverviewOfOddNames, ShowsThemAsTheyAreAndCutsThemToFit) {
    // Combines markup, an entity, a placeholder and a length that no line can hold. It has no
    // slash, so behind "/opt/" it remains a single file name.
    const std::string name = "<b>Bold &amp; %1 " + std::string(150, 'W');
    Overview app(SimulatedModel::bare);
    // This Mac shows no CPU of its own, so a sensor is added under the odd name. Its 80° is also
    // warm enough for the page to name the busiest app.
    app.devices.hidSensors.push_back({"tdie " + name, 80});
    app.remember({2h}, name, name);
    app.keepBusy("/opt/" + name, 400);
    app.open();
    app.pass(10s);
    EXPECT_TRUE(shows(*app.page, QString::fromStdString("Busiest app: " + name + ", *")));
    // Cut texts are allowed here, as the name can't fit, but the full name must still be found by
    // shows().
    app.expectCleanLayout("names", Elision::allowed);
    QWidget& list = app.showAll();
    EXPECT_TRUE(shows(list, QString::fromStdString(name)));
    EXPECT_THAT(layoutProblems(list, Elision::allowed), IsEmpty());
    saveScreenshot(list, "overview-moments-names");
}

} // namespace

} // namespace kelvra
