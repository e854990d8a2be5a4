/*
 * Tests the Sensors page inside the real root view, fed by scripted hardware sensors. Most tests
 * build a SensorsWindow, which launches the app and opens the page, then search, use context menus
 * or change a sensor and tick. They compare what the rows say to a screen reader and what has
 * changed in the model, the preferences or the clipboard. The lists of 500 sensors show that ticks
 * stay cheap and that the keyboard can cross the whole list.
 */
#include "Kelvra/views/components/ViewState.h"
#include "Kelvra/views/root/AppCommands.h"
#include "Kelvra/views/root/RootView.h"
#include "Kelvra/views/sensors/SensorRow.h"
#include "tests/harness/app/TestApp.h"
#include "tests/harness/views/LayoutProblems.h"
#include "tests/harness/views/TestTheme.h"
#include "tests/harness/views/WindowDriver.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include <gmock/gmock.h>

#include <set>

namespace kelvra {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// The main window at its Sensors page.
struct SensorsWindow {
    // The order matters: each member is built from those above it, and the view is destroyed
    // before the model and the state it refers to.
    TestTheme theme;
    TestApp app;
    ViewState viewState{app.defaults};
    AppCommands commands{app.model(), viewState, [] {}};
    RootView root{app.model(), viewState, commands};

    explicit SensorsWindow(std::deque<ScriptedDevices::HIDSensor> sensors, SimulatedModel model = SimulatedModel::bare)
        : app(model) {
        // The sensors are set before the launch, so the page already has its first readings when
        // it is shown.
        app.devices.hidSensors = std::move(sensors);
        app.preferences().setUnit(TemperatureUnit::celsius);
        app.launch();
        viewState.setDestination(Destination::sensors);
        showWindow(root);
    }

    /// In the order in which a screen reader meets them.
    std::vector<SensorRow*> rows() {
        flushEvents();
        std::vector<SensorRow*> found;
        for (QWidget* widget : root.findChildren<QWidget*>())
            if (auto* row = dynamic_cast<SensorRow*>(widget); row && row->isVisible())
                found.push_back(row);
        return found;
    }

    std::vector<std::string> names() {
        std::vector<std::string> found;
        for (SensorRow* row : rows())
            found.push_back(spokenName(*row).toStdString());
        return found;
    }

    void search(const QString& text) {
        click(root, "Filter sensors");
        // Escape clears the previous search, so successive calls replace the text instead of
        // adding to it. Searching for an empty text therefore just clears the field.
        pressKey(root, Qt::Key_Escape);
        typeText(root, text);
    }

    void choose(const QString& sensor, const QString& item) {
        openContextMenu(named<SensorRow>(root, sensor));
        chooseFromMenu(item);
    }
};

std::deque<ScriptedDevices::HIDSensor> fewSensors() {
    // The app shows the first as "SSD" and the last two as "SoC Die 1" and "SoC Die 2"; "Mystery"
    // counts as unidentified. 41.26 reads 41.3° in a row and 41° in the menu bar.
    return {{"NAND CH0", 41.26}, {"Mystery", 30}, {"PMU tdie1", 92}, {"PMU tdie2", 55}};
}

std::deque<ScriptedDevices::HIDSensor> manySensors() {
    std::deque<ScriptedDevices::HIDSensor> sensors;
    // All numbers have four digits, so sorting by text or by number gives the same order and row
    // 250 is "PMU tdie1250". The temperatures stay between 40 and 69, well below the 101 that a
    // test sets later.
    for (int number = 1000; number < 1500; ++number)
        sensors.push_back({"PMU tdie" + std::to_string(number), 40 + number % 30});
    return sensors;
}

// Collects the rows that are painted while it exists; a row painted several times counts once.
struct PaintedRows final : QObject {
    std::set<const QObject*> rows;

    // A filter on the application sees the events of every widget, so the rows need not be known
    // beforehand.
    PaintedRows() { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && dynamic_cast<SensorRow*>(watched))
            rows.insert(watched);
        // Lets the event through, so watching does not keep the rows from being painted.
        return false;
    }
};

TEST(SensorsView, FiltersByNameOrKeyAndCountsRegardless) {
    SensorsWindow window(fewSensors());
    const struct {
        // "TDIE2" matches a key regardless of case. "ssd " finds nothing because its trailing
        // space is part of the search, and the message must quote it with that space.
        const char* text;
        std::vector<std::string> names;
    } searches[] = {{"ssd", {"SSD"}}, {"TDIE2", {"SoC Die 2"}}, {"ssd ", {}}, {"", {"SoC Die 1", "SoC Die 2", "SSD"}}};
    for (const auto& [text, names] : searches) {
        window.search(text);
        EXPECT_EQ(window.names(), names) << text;
        EXPECT_EQ(shows(window.root, "No Results for “ssd ”"), names.empty());
        EXPECT_EQ(shows(window.root, "Storage"), std::ranges::count(names, "SSD") > 0);
        // The count covers the identified sensors whatever the search, so it stays at 3 even when
        // no row is left.
        EXPECT_TRUE(shows(window.root, "3 sensors"));
    }

    click(window.root, "Show Unidentified Sensors");
    EXPECT_THAT(window.names(), ElementsAre("SoC Die 1", "SoC Die 2", "SSD", "Mystery"));
    EXPECT_TRUE(shows(window.root, "4 sensors"));
    click(window.root, "Show Unidentified Sensors");
    EXPECT_FALSE(shows(window.root, "Mystery"));
}

TEST(SensorsView, SaysWhyTheListIsEmpty) {
    SensorsWindow window({});
    EXPECT_TRUE(shows(window.root, "No Sensors"));
    saveScreenshot(window.root, "sensors-none");
    // The tag must appear as typed and not be read as markup. With a search in the field, the
    // message blames the search and no longer the hardware.
    window.search("<b>x");
    EXPECT_FALSE(shows(window.root, "No Sensors"));
    EXPECT_TRUE(shows(window.root, "No Results for “<b>x”"));
    EXPECT_THAT(layoutProblems(window.root), IsEmpty());
}

TEST(SensorsView, TellsNoCountAndNoAbsenceBeforeTheFirstReading) {
    // Built by hand because SensorsWindow launches the app before it shows the page, and here the
    // view must be seen before any reading exists.
    TestTheme theme;
    TestApp app(SimulatedModel::bare);
    app.devices.hidSensors = {};
    ViewState viewState{app.defaults};
    AppCommands commands{app.model(), viewState, [] {}};
    RootView root{app.model(), viewState, commands};
    viewState.setDestination(Destination::sensors);
    showWindow(root);
    EXPECT_FALSE(shows(root, "No Sensors"));
    EXPECT_FALSE(shows(root, "0 sensors"));

    // The first reading turns the unknown into a known absence, and the view that is already open
    // must pick that up.
    app.launch();
    EXPECT_TRUE(shows(root, "No Sensors"));
    EXPECT_TRUE(shows(root, "0 sensors"));
}

TEST(SensorsView, AScreenReaderHearsTheTemperatureOfARow) {
    SensorsWindow window(fewSensors());
    EXPECT_EQ(spokenDescription(named<SensorRow>(window.root, "SSD")), "41.3°, Cool, Shows its history");
}

TEST(SensorsView, EveryMenuItemTakesEffect) {
    SensorsWindow window(fewSensors());
    AppModel& model = window.app.model();
    // The same row is used after several ticks, which requires that rows are updated in place and
    // not rebuilt.
    SensorRow& row = named<SensorRow>(window.root, "SSD");
    EXPECT_EQ(spokenValue(row), "41.3°, Cool");

    window.choose("SSD", "Pin to Sidebar");
    window.choose("SSD", "Show in Menu Bar");
    window.app.tick();
    EXPECT_EQ(spokenValue(row), "41.3°, Cool, pinned to the sidebar, shown in the menu bar");
    EXPECT_FALSE(shows(window.root, "Right-click a sensor to keep it here."));
    EXPECT_EQ(model.menuBarContent().text, "41°");

    window.choose("SSD", "Unpin from Sidebar");
    window.choose("SSD", "Show Hottest CPU in Menu Bar");
    window.app.tick();
    EXPECT_TRUE(shows(window.root, "Right-click a sensor to keep it here."));
    // The hottest CPU sensor is the first die at 92°, not the second at 55°.
    EXPECT_EQ(model.menuBarContent().text, "92°");

    // Starts from the current settings and changes only the source, so the comparison also fails
    // if the menu item alters anything else. The ID is the hardware key with "hid." in front.
    CoolingSettings expected = model.preferences().cooling();
    expected.source = ChosenSensor{"hid.NAND CH0"};
    window.choose("SSD", "Use for Smart Curve");
    EXPECT_EQ(model.preferences().cooling(), expected);

    window.choose("SSD", "Copy Key");
    // The copied text is the hardware key and not the name "SSD" shown in the row.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "NAND CH0");

    window.choose("SSD", "Show History");
    ASSERT_TRUE(QApplication::activeModalWidget());
    EXPECT_TRUE(shows(*QApplication::activeModalWidget(), "Storage · NAND CH0"));
}

TEST(SensorsView, TicksDisturbNothingAndPaintOnlyTheRowsInSight) {
    SensorsWindow window(manySensors());
    window.search("tdie");
    const std::vector<SensorRow*> rows = window.rows();
    ASSERT_EQ(rows.size(), 500U);
    // The menu stays open through both ticks below and is used only at the end, on a sensor that
    // has lost its value by then.
    openContextMenu(*rows[250]);
    const QPoint place = rows[250]->mapTo(&window.root, QPoint());

    // Installed only now, so that paints from the setup do not count. The changed row must be
    // among those painted, and of the 500 fewer than 20 may be.
    const PaintedRows painted;
    window.app.devices.hidSensors[250].celsius = 101;
    window.app.tick();
    flushEvents();
    EXPECT_THAT(painted.rows, testing::AllOf(testing::Contains(rows[250]), testing::SizeIs(testing::Lt(20U))));
    EXPECT_EQ(spokenValue(*rows[250]), "101.0°, Critical");
    // Neither the higher temperature nor the repaint may reorder or scroll the list.
    EXPECT_EQ(rows[250]->mapTo(&window.root, QPoint()), place);
    EXPECT_EQ(named<QLineEdit>(window.root, "Filter sensors").text(), "tdie");

    // A sensor that gives no value just now keeps its row, and the menu outlasts its reading.
    window.app.devices.hidSensors[250].celsius.reset();
    window.app.tick();
    EXPECT_EQ(window.rows().size(), 500U);
    EXPECT_EQ(spokenValue(*rows[250]), "No reading");
    chooseFromMenu("Copy Key");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "PMU tdie1250");
}

TEST(SensorsView, IsOneTabStopThatTheKeyboardWalks) {
    SensorsWindow window(manySensors());
    const std::vector<SensorRow*> rows = window.rows();
    ASSERT_TRUE(tabTo(*rows[0]));
    // Up on the first row must stay there. The walk ends on row 1 on purpose, so that the return
    // by Tab below can be told from a jump to the top.
    const struct {
        Qt::Key key;
        int row;
    } steps[] = {{Qt::Key_Up, 0}, {Qt::Key_Down, 1}, {Qt::Key_End, 499}, {Qt::Key_Home, 0}, {Qt::Key_Down, 1}};
    for (const auto& [key, row] : steps) {
        pressKey(window.root, key);
        EXPECT_TRUE(rows[row]->hasFocus()) << key;
        // The visible region equals the whole row only if the list has scrolled it fully into
        // view, which matters most for the jump to row 499.
        EXPECT_EQ(rows[row]->visibleRegion(), rows[row]->rect()) << key;
    }
    pressKey(window.root, Qt::Key_Tab);
    // One Tab leaves the list, so the other rows are not tab stops. Coming back must land on the
    // row that was left.
    EXPECT_TRUE(std::ranges::none_of(rows, &QWidget::hasFocus));
    ASSERT_TRUE(tabTo(*rows[1]));

    // Opens the context menu without a mouse. It has to belong to the focused row 1, whose key
    // ends in 1001.
    pressKey(window.root, Qt::Key_F10, Qt::ShiftModifier);
    chooseFromMenu("Pin to Sidebar");
    EXPECT_THAT(window.app.preferences().pinnedSensorIDs(), ElementsAre("hid.PMU tdie1001"));
    pressKey(window.root, Qt::Key_Return);
    EXPECT_TRUE(QApplication::activeModalWidget());
}

TEST(SensorsView, FitsTheWindowInBothThemes) {
    SensorsWindow window({}, SimulatedModel::laptop);
    // The scripted sensors are empty here, so the readings come from the simulated laptop itself;
    // at() throws if there are fewer than two.
    const std::string id = window.app.model().readings().at(1).sensor.id;
    window.app.preferences().togglePin(id);
    window.app.preferences().setMenuBarSensorID(id);
    // Each setting runs for 40 seconds, so the page has two minutes of changing load and heat
    // behind it when it is drawn.
    for (const char* setting : {"load=0.2", "load=1", "cpu=93"}) {
        window.app.mac.set(setting);
        window.app.advance(40s);
    }
    saveScreenshot(window.root, "sensors-light");
    window.theme.setDark(true);
    window.root.resize(RootView::smallestSize);
    EXPECT_THAT(layoutProblems(window.root), IsEmpty());
    saveScreenshot(window.root, "sensors-dark-small");
}

} // namespace

} // namespace kelvra
