/*
 * Checks what the menu-bar panel lists and where it opens, using plain values instead of a window.
 * PanelContent::of() turns a snapshot, the apps and the cooling settings into rows and offers, and
 * PanelPlacement finds a position from the item, its screen and the area free of bars.
 */
#include "Kelvra/views/menu-bar/PanelContent.h"
#include "Kelvra/views/menu-bar/PanelPlacement.h"
#include "tests/harness/snapshots/Snapshots.h"

#include <gmock/gmock.h>

namespace kelvra {
namespace {

using enum SensorCategory;

TEST(PanelContent, ListsTheMainCategoriesAndReddensOnlyTheHot) {
    SensorReading unidentified = makeReading(memory, 40);
    unidentified.sensor.isIdentified = false;
    const HardwareSnapshot snapshot =
        makeSnapshot({makeReading(battery, 30), makeReading(cpu, 60, "a"), makeReading(cpu, 97, "b"),
                      makeReading(gpu, 80), makeReading(power, 50), makeReading(enclosure, 30), unidentified});
    // Makes sure that 80 °C counts as warm; otherwise the untinted GPU row below wouldn't prove
    // that warm readings stay plain.
    ASSERT_EQ(snapshot.hottest({gpu})->level(), TemperatureLevel::warm);

    using Row = PanelContent::Temperature;
    // The CPU row takes the hotter of its two sensors. The rows come in a fixed order, not that of
    // the readings, where the battery is first.
    EXPECT_THAT(PanelContent::of({.snapshot = snapshot}).temperatures,
                testing::ElementsAre(Row{cpu, 97, ColorRole::red}, Row{gpu, 80}, Row{battery, 30}));
    EXPECT_THAT(PanelContent::of({.snapshot = snapshot, .unidentified = UnidentifiedSensors::included}).temperatures,
                testing::Contains(Row{memory, 40}));
}

TEST(PanelContent, ListsTheThreeBusiestApps) {
    // The entries differ only by id, so the first three are taken in the order given.
    const std::vector<AppActivity> apps{{.id = "a"}, {.id = "b"}, {.id = "c"}, {.id = "d"}, {.id = "e"}};
    EXPECT_THAT(PanelContent::of({.snapshot = {}, .topApps = apps}).apps,
                testing::ElementsAre(apps[0], apps[1], apps[2]));
}

TEST(PanelContent, OffersTheProfileForACurveAndTheSetupWhileTheHelperIsMissed) {
    using enum CoolingMode;
    // The setup is offered while the helper isn't ready and something needs it: any mode but
    // automatic, or heat protection within automatic. The profile depends on the curve alone.
    const struct {
        CoolingMode mode;
        bool protects, isHelperReady, hasProfile, offersSetup;
    } cases[] = {{automatic, false, false, false, false}, {automatic, true, false, false, true},
                 {automatic, true, true, false, false},   {curve, false, false, true, true},
                 {curve, false, true, true, false},       {fixed, false, false, false, true},
                 {max, false, false, false, true}};
    for (const auto& row : cases) {
        // The index comes from the row's address, so the loop must bind by reference.
        SCOPED_TRACE(&row - cases);
        const PanelContent content =
            PanelContent::of({.snapshot = snapshotWithCPU(60),
                              .cooling = {.mode = row.mode, .automaticHeatProtection = row.protects},
                              .isHelperReady = row.isHelperReady});
        EXPECT_EQ(content.profile.has_value(), row.hasProfile);
        EXPECT_EQ(content.offersSetup, row.offersSetup);
    }
}

TEST(PanelPlacement, OpensBesideTheItemAndStaysOnItsScreen) {
    const QRect screen(1000, 0, 1280, 900);
    // The panel is 300 by 400 and keeps 6 pixels from the item and the edges. At the top it is
    // centred on x = 1630, hence 1480, and opens at 24 + 6 = 30. In the right corner it stops at
    // 2280 - 300 - 6 = 1974. With only the pointer known, it clears the bar's edge at 32, not the
    // pointer.
    const struct {
        const char* tray;
        QRect item;
        QMargins bars;
        QPoint position;
    } cases[] = {
        {"top", {1600, 0, 60, 24}, {0, 24, 0, 0}, {1480, 30}},
        {"top right corner", {2256, 0, 24, 24}, {0, 24, 0, 0}, {1974, 30}},
        {"bottom, over the windows", {1600, 876, 60, 24}, {}, {1480, 470}},
        {"bottom left corner", {1000, 876, 24, 24}, {0, 0, 0, 24}, {1006, 470}},
        {"left", {1000, 438, 24, 24}, {24, 0, 0, 0}, {1030, 250}},
        {"right, low", {2256, 800, 24, 24}, {0, 0, 24, 0}, {1950, 494}},
        {"only the pointer, within the bar", {1629, 10, 1, 1}, {0, 32, 0, 0}, {1480, 38}},
    };
    for (const auto& [tray, item, bars, position] : cases) {
        const QPoint found = PanelPlacement{item, screen, screen - bars}.position({300, 400});
        EXPECT_EQ(std::pair(found.x(), found.y()), std::pair(position.x(), position.y())) << tray;
    }
}

} // namespace
} // namespace kelvra
