/*
 * Checks the main window as a user meets it: the sidebar with its badges, the status, the pinned
 * sensors, the page beside them and the history sheets. The tests set up a simulated Mac, launch
 * the app and then compare spoken names and values, which the helpers turn into plain strings.
 * What belongs to the Mac is set before launch() or followed by a tick, while changes of
 * preferences are expected to show without one. The simulated world outlives a relaunch, which is
 * how the tests see what the app has stored.
 */
#include "Kelvra/views/root/RootView.h"

#include "Kelvra/services/Translation.h"
#include "Kelvra/views/components/ValueTexts.h"
#include "Kelvra/views/components/controls/Label.h"
#include "Kelvra/views/components/layout/Page.h"
#include "Kelvra/views/root/PageList.h"
#include "Kelvra/views/root/PinnedSensorRow.h"
#include "Kelvra/views/root/SidebarStatus.h"
#include "tests/Kelvra/views/root/WholeAppTest.h"
#include "tests/harness/views/LayoutProblems.h"

#include <QAccessible>

namespace kelvra {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;

constexpr auto pinningHint = "Right-click a sensor to keep it here.";

class RootViewTest : public WholeAppTest {
protected:
    /// The only page that exists.
    static std::string page() {
        // Events are flushed first so that a page just left is not counted. The titles are joined,
        // so two pages at once would give a text such as "OverviewFans" and fail every comparison.
        flushEvents();
        std::string titles;
        for (QWidget* widget : window().findChildren<QWidget*>())
            if (dynamic_cast<Page*>(widget))
                titles += spokenName(*widget).toStdString();
        return titles;
    }

    /// As "name=value", with a star for the selected one.
    template <class Row = SidebarRow>
    static std::vector<std::string> rows() {
        std::vector<std::string> texts;
        for (QWidget* widget : widgetsNamed(window(), "*"))
            if (dynamic_cast<Row*>(widget)) {
                // The selection is read from the accessibility state, so the star shows what a
                // screen reader is told. A selected row with a badge becomes "*Fans=1,320 rpm".
                const bool isSelected = QAccessible::queryAccessibleInterface(widget)->state().selected;
                texts.push_back(
                    ((isSelected ? "*" : "") + spokenName(*widget) + '=' + spokenValue(*widget)).toStdString());
            }
        return texts;
    }

    static SidebarRow& sidebarRow(const QString& name) { return named<SidebarRow>(window(), name); }
    static SidebarStatus& status() { return named<SidebarStatus>(window(), "*"); }

    // Takes the name shown in the app, not the hardware key. The assertion leaves only this helper
    // when the name is unknown; the calling test is marked as failed but goes on.
    void pin(const std::string& sensorName) {
        const auto& readings = model().liveSnapshot().readings;
        const auto found = std::ranges::find(readings, sensorName, [](const auto& each) { return each.sensor.name; });
        ASSERT_NE(found, readings.end()) << sensorName;
        model().preferences().togglePin(found->sensor.id);
    }

    /// A CPU sensor and a storage sensor, and no others.
    void launchWithTwoSensors() {
        // Everything is in place before launch(), so the tests can index the readings straight
        // away.
        world.mac.reset(SimulatedModel::bare);
        world.devices.hidSensors = {{"PMU tdie1", 60}, {"NAND CH0 temp", 40}};
        launch();
    }
};

TEST_F(RootViewTest, TheSidebarAndTheShortcutsChooseThePageWhichSurvivesARelaunch) {
    launch();
    EXPECT_EQ(page(), "Overview");
    EXPECT_EQ(window().size(), QSize(960, 660));
    // Overview is already open after the launch, so its key comes last; pressed first, it would
    // pass even if it did nothing.
    for (const auto& [key, title] : {std::pair(Qt::Key_2, "Sensors"), std::pair(Qt::Key_3, "Fans"),
                                     std::pair(Qt::Key_4, "Battery"), std::pair(Qt::Key_1, "Overview")}) {
        pressShortcut(window(), key);
        EXPECT_EQ(page(), title);
    }

    // Fans differs both from the page of a first launch and from the last one chosen by shortcut,
    // so finding it after the relaunch proves that the click was stored.
    click(sidebarRow("Fans"));
    launch();
    EXPECT_EQ(page(), "Fans");
    EXPECT_THAT(rows(), ElementsAre("Overview=", MatchesRegex("Sensors=.+"), MatchesRegex("\\*Fans=.+"),
                                    MatchesRegex("Battery=.+")));

    click(status());
    EXPECT_EQ(page(), "Overview");
}

TEST_F(RootViewTest, TheArrowKeysWalkThePagesAndStopAtTheEnds) {
    launch();
    // The arrow keys act on the row that has the focus, so the sidebar must get it first.
    ASSERT_TRUE(tabTo(sidebarRow("Overview")));
    const struct {
        Qt::Key key;
        // The first press goes up from the top row and the fifth goes down from the bottom one;
        // both must stay put instead of wrapping around. The last press then shows that going back
        // takes a single step.
        const char* page;
    } presses[] = {{Qt::Key_Up, "Overview"},  {Qt::Key_Down, "Sensors"}, {Qt::Key_Down, "Fans"},
                   {Qt::Key_Down, "Battery"}, {Qt::Key_Down, "Battery"}, {Qt::Key_Up, "Fans"}};
    for (const auto& press : presses) {
        pressKey(window(), press.key);
        EXPECT_EQ(page(), press.page);
    }
    EXPECT_TRUE(tabTo(status()));
}

TEST_F(RootViewTest, TheBadgesAndTheStatusShowWhatEachMacHas) {
    const struct {
        SimulatedModel model;
        std::vector<std::string> rows;
        // A pattern has to match the whole spoken name. The fan mode is absent without fans, the
        // wattage is absent on the legacy Mac, and "[^·,]+" for the bare one rules out both by
        // forbidding their separators.
        const char* status;
    } macs[] = {
        {SimulatedModel::laptop,
         {"*Overview=", "Sensors=70°", "Fans=1,320 rpm", "Battery=78%"},
         ".+, Managed by macOS · [0-9.]+ W"},
        {SimulatedModel::desktop, {"*Overview=", "Sensors=70°", "Fans=1,200 rpm"}, ".+, Managed by macOS · [0-9.]+ W"},
        {SimulatedModel::legacy,
         {"*Overview=", "Sensors=70°", "Fans=1,320 rpm", "Battery=78%"},
         ".+, Managed by macOS"},
        {SimulatedModel::fanless, {"*Overview=", "Sensors=70°", "Fans=", "Battery=78%"}, "[^·]+, [0-9.]+ W"},
        {SimulatedModel::bare, {"*Overview=", "Sensors=", "Fans="}, "[^·,]+"},
    };
    for (const auto& mac : macs) {
        SCOPED_TRACE(rawValue(mac.model));
        // The reset comes before the temperature is set, so that 70° applies to the Mac of this
        // round and not to the one before it.
        world.mac.reset(mac.model);
        world.mac.set("cpu=70");
        launch();
        world.advance(16s);
        EXPECT_EQ(rows(), mac.rows);
        EXPECT_THAT(spokenName(status()).toStdString(), MatchesRegex(mac.status));
    }
}

// No tick is requested after either change, so the sidebar has to follow the preference and the
// mode by itself. The badge is converted from the same reading: 70 × 9 / 5 + 32 = 158.
TEST_F(RootViewTest, TheSidebarFollowsTheUnitAndTheFanEngineWithoutATick) {
    world.mac.set("cpu=70");
    world.mac.set("helper=enabled");
    launch();
    model().preferences().setUnit(TemperatureUnit::fahrenheit);
    EXPECT_EQ(spokenValue(sidebarRow("Sensors")), "158°");
    model().setMode(CoolingMode::max);
    world.settle();
    EXPECT_THAT(spokenName(status()).toStdString(), testing::HasSubstr("Full Speed · "));
}

TEST_F(RootViewTest, AScreenReaderHearsEachRowWithItsBadge) {
    world.mac.set("cpu=70");
    launch();
    world.advance(16s);
    const std::pair<const char*, const char*> badges[] = {
        {"Overview", ""}, {"Sensors", "70°"}, {"Fans", "1,320 rpm"}, {"Battery", "78%"}};
    for (const auto& [row, badge] : badges)
        EXPECT_EQ(spokenDescription(sidebarRow(row)), badge) << row;
}

TEST_F(RootViewTest, ABatteryThatCannotTellItsChargeKeepsItsRowWithoutABadge) {
    // One battery does not respond and the other tells only its design capacity. In both cases a
    // battery exists, so the row stays, with nothing after the equals sign.
    for (const PropertyDictionary& battery :
         {PropertyDictionary{{"NotResponding", true}}, PropertyDictionary{{"DesignCapacity", std::int64_t{6000}}}}) {
        world.devices.battery = battery;
        launch();
        EXPECT_THAT(rows(), ElementsAre("*Overview=", MatchesRegex("Sensors=.+"), MatchesRegex("Fans=.+"), "Battery="));
    }
}

TEST_F(RootViewTest, WithoutABatteryItsPageOpensButNoRowIsSelected) {
    world.mac.reset(SimulatedModel::desktop);
    launch();
    // The shortcut still reaches a page that has no row in the sidebar.
    pressShortcut(window(), Qt::Key_4);
    EXPECT_EQ(page(), "Battery");
    // The pattern allows no star anywhere, so no row may claim to be selected while the page
    // without a row is open.
    EXPECT_THAT(rows(), testing::Each(MatchesRegex("[^*]+")));
}

TEST_F(RootViewTest, PinnedSensorsAreListedInTheOrderOfPinningWhileTheyHaveReadings) {
    launchWithTwoSensors();
    // The names come from the model because the app shows other names than the hardware keys given
    // to the simulated devices.
    const std::string cpu = model().readings()[0].sensor.name;
    const std::string storage = model().readings()[1].sensor.name;
    EXPECT_TRUE(shows(window(), pinningHint));
    pin(cpu);
    pin(storage);
    EXPECT_THAT(rows<PinnedSensorRow>(), ElementsAre(cpu + "=60°", storage + "=40°"));
    EXPECT_FALSE(shows(window(), pinningHint));

    // Unpinning and pinning again moves the CPU sensor behind the storage sensor, which tells the
    // order of pinning apart from the order of the readings.
    openContextMenu(sidebarRow(verbatim(cpu)));
    chooseFromMenu("Unpin");
    pin(cpu);
    EXPECT_THAT(rows<PinnedSensorRow>(), ElementsAre(storage + "=40°", cpu + "=60°"));

    // One sensor gets critically hot and the other loses its value in the same tick: the first row
    // must turn red and the second must vanish.
    world.devices.hidSensors[0].celsius = 101;
    world.devices.hidSensors[1].celsius.reset();
    tick();
    EXPECT_THAT(rows<PinnedSensorRow>(), ElementsAre(cpu + "=101°"));
    EXPECT_EQ(named<Label>(sidebarRow(verbatim(cpu)), "101°").color(), ColorRole::red);

    world.devices.hidSensors[0].celsius.reset();
    tick();
    EXPECT_TRUE(shows(window(), pinningHint));
    // Rows without a reading are only hidden. Both pins are kept, so the hint is back although the
    // list of pinned sensors is not empty.
    EXPECT_EQ(model().preferences().pinnedSensorIDs().size(), 2U);
}

TEST_F(RootViewTest, UnpinActsOnTheSensorThatWasClickedEvenIfTheRowsHaveMoved) {
    launchWithTwoSensors();
    // A copy, because the names and IDs are still needed after the tick has replaced the readings.
    const std::vector<SensorReading> readings = model().readings();
    pin(readings[0].sensor.name);
    pin(readings[1].sensor.name);
    openContextMenu(sidebarRow(verbatim(readings[0].sensor.name)));
    // While the menu is open, the clicked row loses its reading and leaves the list, so the second
    // sensor moves up into its place. An action tied to the position would unpin the wrong one.
    world.devices.hidSensors[0].celsius.reset();
    tick();
    chooseFromMenu("Unpin");
    EXPECT_THAT(model().preferences().pinnedSensorIDs(), ElementsAre(readings[1].sensor.id));
}

TEST_F(RootViewTest, TheHistorySheetOpensFromEveryPlaceThatShowsAValue) {
    launch();
    // Two different sensors are taken from the ends of the list, so that the name clicked on the
    // Sensors page is not also the name of the pinned row in the sidebar.
    const QString pinned = verbatim(model().readings().back().sensor.name);
    const QString listed = verbatim(model().readings().front().sensor.name);
    pin(pinned.toStdString());
    const struct {
        const char* page;
        QString opener;
        QString sheetTitle;
    } places[] = {{"Battery", pinned, pinned},     {"Sensors", listed, listed},
                  {"Overview", "GPU*", "GPU"},     {"Overview", "Power Draw*", "Power Draw"},
                  {"Overview", "Fan 2*", "Fan 2"}, {"Fans", "Fan 1*", "Fan 1"}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.opener.toStdString());
        click(sidebarRow(place.page));
        click(window(), place.opener);
        // The pointer becomes null when the sheet is destroyed, so the wait at the end of the
        // round asks for its deletion and not just for its disappearance.
        const QPointer<QWidget> sheet = QApplication::activeModalWidget();
        ASSERT_TRUE(sheet);
        EXPECT_TRUE(shows(*sheet, place.sheetTitle));
        // The page must stay the same behind the sheet, also when the click was on a pinned row in
        // the sidebar.
        EXPECT_EQ(page(), place.page);

        click(*sheet, "Done");
        EXPECT_TRUE(eventuallyWithEvents([&] { return !sheet; }));
    }
}

TEST_F(RootViewTest, EveryPageFitsBesideTheSidebarAtBothSizes) {
    // The name holds a tag and an entity and is far too long, so it tests both elision and literal
    // display. pin() finds it only if the app passes it on unchanged.
    const std::string longName = "<b>A sensor</b> whose name goes on &amp; on, far beyond any sidebar";
    world.devices.hidSensors = {{longName, 44}};
    world.mac.set("cpu=101");
    world.mac.set("thermal=serious");
    launch();
    pin(longName);
    pin(model().readings().front().sensor.name);
    world.advance(20s);
    for (const QSize size : {RootView::defaultSize, RootView::smallestSize})
        for (const Destination destination : allCases<Destination>) {
            showWindow(window(), size);
            click(sidebarRow(title(destination)));
            // Ties the theme to the size, so each page is drawn light at the default size and dark
            // at the smallest. Setting the field tells nobody, hence the notification after it.
            world.appearance.dark = size == RootView::smallestSize;
            world.appearance.changed.notify();
            // A page that needs more room than the requested size would push the window larger,
            // which this catches before the layout is examined.
            EXPECT_EQ(window().size(), size);
            EXPECT_THAT(layoutProblems(window(), Elision::allowed), IsEmpty()) << rawValue(destination);
            saveScreenshot(window(), QString("window-%1-%2").arg(verbatim(rawValue(destination))).arg(size.width()));
        }
}

} // namespace
} // namespace kelvra
