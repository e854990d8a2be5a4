/*
 * Opens the history sheet over a window and checks what it says, paints and offers for sensors,
 * categories, fans and power. SheetWindow runs the app on simulated sensors, and its hold() builds
 * up the history by keeping one sensor at a temperature while simulated time passes. The texts,
 * the chart and the menus then have to agree with that history and with the preferences.
 */
#include "Kelvra/views/history/HistoryDetailView.h"

#include "Kelvra/views/components/ViewState.h"
#include "Kelvra/views/components/theme/Painting.h"
#include "Kelvra/views/history/HistoryChart.h"
#include "tests/harness/app/TestApp.h"
#include "tests/harness/views/LayoutProblems.h"
#include "tests/harness/views/TestTheme.h"
#include "tests/harness/views/WindowDriver.h"

#include <QPushButton>

#include <gmock/gmock.h>

namespace kelvra {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Names the first entry of hidSensors, the one that hold() changes.
const SensorTarget firstDie{"hid.PMU tdie1"};

// The order of the members matters, since they are destroyed in reverse. The window comes last, so
// it and the sheets it owns go while the app and the view state they use still exist.
struct SheetWindow {
    TestTheme theme;
    TestApp app;
    ViewState viewState{app.defaults};
    Subscription visible = app.model().keepVisible();
    QWidget window;

    explicit SheetWindow(SimulatedModel model = SimulatedModel::bare) : app(model) {
        // Set before the launch, so that the first reading already has both dies, the first one
        // hotter.
        app.devices.hidSensors = {{"PMU tdie1", 50}, {"PMU tdie2", 40}};
        app.preferences().setUnit(TemperatureUnit::celsius);
        app.launch();
        showWindow(window, QSize(960, 660));
    }

    HistoryDetailView& open(const DetailTarget& target) {
        // Owned by its parent, the window, so callers get a reference and have nothing to delete.
        auto* const sheet = new HistoryDetailView(app.model(), viewState, target, &window);
        sheet->open();
        showWindow(*sheet);
        return *sheet;
    }

    void hold(double celsius, Seconds duration) {
        // The temperature changes first, so that the readings taken while time advances all see
        // the new value.
        app.devices.hidSensors[0].celsius = celsius;
        app.advance(duration);
    }
};

void chooseFromMore(QWidget& sheet, const QString& item) {
    // A button's click may not return until its menu has closed.
    auto& more = named<QPushButton>(sheet, "More");
    // Ends the connection when this function returns. The handler refers to local names, and a
    // later opening of the menu must not call it again.
    const QObject connection;
    // The signal comes before the menu is on screen. Queuing the call delays the choice until the
    // event loop runs, by when the menu is open.
    QObject::connect(
        more.menu(), &QMenu::aboutToShow, &connection, [&] { chooseFromMenu(item); }, Qt::QueuedConnection);
    click(more);
}

TEST(HistoryDetailView, FollowsTheHistoryInTheChosenRange) {
    SheetWindow host;
    HistoryDetailView& sheet = host.open(firstDie);
    EXPECT_TRUE(shows(sheet, "Collecting history"));
    EXPECT_TRUE(shows(sheet, "Average, 50.0°"));
    saveScreenshot(sheet, "history-collecting");

    // Gives each range its own answer. The last ten minutes hold nothing but 60°, the last hour
    // also includes the 80° but not the 99°, which is over 70 minutes old and counts only for the
    // peak since opening.
    host.hold(99, 1min);
    host.hold(50, 61min);
    host.hold(80, 1min);
    host.hold(60, 11min);
    EXPECT_FALSE(shows(sheet, "Collecting history"));
    for (const char* text :
         {"SoC Die 1, CPU · PMU tdie1, 60.0°", "Average, 60.0°", "Highest, 60.0°", "Peak since Kelvra opened, 99.0°"})
        EXPECT_TRUE(shows(sheet, text)) << text;

    click(sheet, "1 Hour");
    EXPECT_EQ(host.viewState.detailRange(), HistoryRange::hour);
    EXPECT_TRUE(shows(sheet, "Highest, 80.0°"));
    // In the last hour, 48 minutes at 50°, one at 80° and 11 at 60° average 3,140 / 60 = 52.3°.
    EXPECT_TRUE(shows(sheet, "Average, 52.3°"));
}

TEST(HistoryDetailView, PaintsTheLineWithinItsDataAndTheHotLineAtItsValue) {
    SheetWindow host;
    for (const double celsius : {50, 75, 50, 50})
        host.hold(celsius, 1min);
    auto& chart = named<HistoryChart>(host.open(firstDie), "SoC Die 1");
    // Scaled from device pixels to the widget's own size, so that rows can be compared with
    // positions from the chart's mapping.
    const QImage picture = chart.grab().toImage().scaled(chart.size());
    // Scans from the top down and notes the row of every matching pixel, so the first entry is the
    // highest ink and the last the lowest.
    const auto rowsWith = [&](auto isInk) {
        std::vector<double> rows;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (isInk(picture.pixelColor(x, y)))
                    rows.push_back(y);
        return rows;
    };
    // Time 0 will do because only the height is used. Two pixels of tolerance allow for the
    // thickness of the line.
    const auto near = [&](double celsius) { return testing::DoubleNear(chart.mapping().position(0, celsius).y(), 2); };

    const auto line = rowsWith([](const QColor& color) { return color.blue() - color.red() > 70; });
    ASSERT_FALSE(line.empty());
    // Ink above 75° or below 50° would mean that the line swings past its data between the
    // readings.
    EXPECT_THAT(line.front(), near(75));
    EXPECT_THAT(line.back(), near(50));
    // Each() also holds for an empty list, so the check for some ink is needed to prove that the
    // line is there at all.
    EXPECT_THAT(rowsWith([](const QColor& color) { return color.red() - color.blue() > 70; }),
                testing::AllOf(testing::Not(IsEmpty()), testing::Each(near(90))));
}

TEST(HistoryDetailView, KeepsTheLabelOfTheNewestTimeMarkInSight) {
    SheetWindow host;
    host.hold(50, 10min);
    auto& chart = named<HistoryChart>(host.open(firstDie), "SoC Die 1");
    const Preferences& preferences = host.app.preferences();
    // Within two minutes a mark passes the right edge, wherever the clock stood.
    for (int step = 0; step < 120; step += 5) {
        host.hold(50, 5s);
        const auto subject =
            HistorySubject::of(firstDie, host.app.model().liveSnapshot(), preferences.unidentifiedSensors());
        const auto points = host.app.model().liveHistory().timeline(
            firstDie.id, host.app.model().platform().clock.now() - seconds(HistoryRange::tenMinutes));
        const auto plot = HistoryPlot::of(subject, points, HistoryRange::tenMinutes, preferences.unit());
        ASSERT_FALSE(plot.xMarks.empty());
        // A label is centred on its mark, so half its width reaches to the right of it and must
        // end within the chart.
        for (const auto& [time, label] : plot.xMarks)
            EXPECT_LE(chart.mapping().position(time, 0).x() + textWidth(label, fonts::caption.tabular()) / 2.0,
                      chart.width())
                << label.toStdString() << " after " << step << " s";
    }
}

TEST(HistoryDetailView, ACategorysSensorTakesOverWithItsActions) {
    SheetWindow host;
    const Preferences& preferences = host.app.preferences();
    HistoryDetailView& sheet = host.open(CategoryTarget{SensorCategory::cpu});
    // The menu belongs to a single sensor, so a category has none.
    EXPECT_FALSE(shows(sheet, "More"));

    // The focus stays with the sensor when another overtakes it.
    ASSERT_TRUE(tabTo(named(sheet, "SoC Die 1, 50°")));
    host.hold(30, 5s);
    // The hottest sensor stands first. At 30° the first die falls behind the second at 40° and
    // moves to its right.
    EXPECT_GT(named(sheet, "SoC Die 1, 30°").x(), named(sheet, "SoC Die 2, 40°").x());
    // The key goes to whatever has the focus. It opens the first die, which shows that the focus
    // moved along with it and did not stay at the old place.
    pressKey(sheet, Qt::Key_Space);
    EXPECT_EQ(sheet.target(), DetailTarget(firstDie));
    EXPECT_FALSE(shows(sheet, "SoC Die 2*"));

    click(sheet, "Pin to Sidebar");
    EXPECT_THAT(preferences.pinnedSensorIDs(), ElementsAre(firstDie.id));
    click(sheet, "Unpin from Sidebar");
    EXPECT_THAT(preferences.pinnedSensorIDs(), IsEmpty());

    chooseFromMore(sheet, "Show in Menu Bar");
    EXPECT_EQ(preferences.menuBarSensorID(), firstDie.id);
    chooseFromMore(sheet, "Show Hottest CPU in Menu Bar");
    // No chosen sensor is how the preferences say that the menu bar shows the hottest CPU.
    EXPECT_EQ(preferences.menuBarSensorID(), std::nullopt);
}

TEST(HistoryDetailView, ReturnEscapeAndDoneCloseIt) {
    SheetWindow host;
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        HistoryDetailView& sheet = host.open(firstDie);
        // With the focus on this button, Return could press it instead of closing the sheet. The
        // check for pinned sensors at the end would notice.
        ASSERT_TRUE(tabTo(named(sheet, "Pin to Sidebar")));
        pressKey(sheet, key);
        EXPECT_FALSE(sheet.isVisible()) << key;
    }
    click(host.open(FanTarget{0}), "Done");
    EXPECT_THAT(host.app.preferences().pinnedSensorIDs(), IsEmpty());
    EXPECT_TRUE(std::ranges::none_of(host.window.findChildren<QWidget*>(), &QWidget::isVisible));
}

TEST(HistoryDetailView, StaysWithinItsWindow) {
    SheetWindow host(SimulatedModel::laptop);
    // Three loads of 200 s make ten minutes of changing history, enough to fill the shortest range
    // shown.
    for (const char* setting : {"load=0.1", "load=1", "load=0.5"}) {
        host.app.mac.set(setting);
        host.app.advance(200s);
    }
    const std::pair<const char*, DetailTarget> targets[] = {
        {"category", CategoryTarget{SensorCategory::cpu}},
        {"sensor", SensorTarget{host.app.model().readings().at(0).sensor.id}},
        {"fan", FanTarget{0}},
        {"power", SystemPowerTarget{}}};
    for (const auto& [name, target] : targets) {
        HistoryDetailView& sheet = host.open(target);
        for (const bool isSmall : {false, true}) {
            host.theme.setDark(isSmall);
            // The window moves and changes size while the sheet is open, so the sheet has to
            // follow it and still fit. Its geometry is on the same screen coordinates as the
            // window's, which is why the two can be compared directly.
            host.window.setGeometry(isSmall ? QRect(200, 100, 760, 520) : QRect(20, 20, 960, 660));
            EXPECT_THAT(layoutProblems(sheet), IsEmpty()) << name;
            EXPECT_TRUE(host.window.geometry().contains(sheet.geometry())) << name;
            saveScreenshot(sheet, QString("history-%1-%2").arg(name, isSmall ? "dark-small" : "light"));
        }
        sheet.close();
    }
}

} // namespace

} // namespace kelvra
