/*
 * Checks the arithmetic behind the curve editor without a window: which point a press grabs, where
 * a dragged point is stored and drawn, and what the chart marks and labels. Curves and limits stay
 * in °C throughout; a unit changes labels alone.
 */
#include "Kelvra/views/fans/curve/CurveGeometry.h"

#include "Kelvra/views/fans/curve/CurveChart.h"
#include "KelvraCore/control/CurvePreset.h"

#include <gtest/gtest.h>

namespace kelvra {
namespace {

const FanCurve balanced = *presetCurve(CurvePreset::balanced);

TEST(CurveGeometry, GrabsTheNearestPointWithin22Pixels) {
    // Ten pixels to a degree, so the points are at (100, 100) and (120, 100).
    const Plot plot{.area = {0, 0, 750, 200}, .x = FanCurve::temperatureRange, .y = FanCurve::speedRange};
    // The limit is a circle: (84, 84) is 16 pixels off both ways, about 22.6 in all, and misses.
    // At (110, 100) both points are equally near and the first wins.
    const FanCurve curve({{40, 0.5}, {42, 0.5}});
    const struct {
        QPointF location;
        std::optional<std::size_t> index;
    } cases[] = {{{78, 100}, 0}, {{77.5, 100}, {}}, {{84, 84}, {}}, {{110, 100}, 0}, {{111, 100}, 1}, {{120, 122}, 1}};
    for (const auto& [location, index] : cases)
        EXPECT_EQ(hitTest(curve, plot, location), index) << location.x() << ", " << location.y();
}

TEST(CurveGeometry, CommitsWholeValuesWithinBoundsAndDrawsBeyondThemWithResistance) {
    const struct {
        std::size_t index;
        CurvePoint wanted, committed, displayed;
    } cases[] = {
        {1, {61.5, 0.455}, {62, 0.46}, {61.5, 0.455}}, {1, {60, 0.004}, {60, 0}, {60, 0.004}},
        {1, {60, -0.01}, {60, 0}, {60, -0.0053}},      {0, {20, 1.2}, {30, 1}, {26.2286, 1.0635}},
        {1, {81, 0.3}, {71, 0.3}, {74.7714, 0.3}},     {1, {36, 0.3}, {46, 0.3}, {42.2286, 0.3}},
        {4, {1e9, -1e9}, {105, 0}, {117, -0.15}},
    };
    // Point 1 sits between neighbours at 45° and 72° and must stay a degree clear of them, so 81°
    // is stored as 71°, yet drawn at 74.77° to show the pull.
    for (const auto& [index, wanted, committed, displayed] : cases) {
        SCOPED_TRACE(testing::Message() << wanted.temperature << ", " << wanted.speed);
        const DraggedPoint point = dragPoint(balanced, index, wanted);
        EXPECT_EQ(point.committed, committed);
        EXPECT_NEAR(point.displayed.temperature, displayed.temperature, 1e-4);
        EXPECT_NEAR(point.displayed.speed, displayed.speed, 1e-4);
    }
}

TEST(CurveChart, KeepsTheNowMarkerOnThePlotAndConvertsOnlyTheLabels) {
    CurveChart chart{.curve = balanced, .liveTemperature = 20};
    EXPECT_EQ(chart.nowMarker(), (CurvePoint{30, 0}));
    EXPECT_EQ(chart.nowLabel(), "Now 20°");

    chart = {.curve = balanced, .liveTemperature = 66, .unit = TemperatureUnit::fahrenheit};
    // 66° is halfway between the points at 60° and 72°, so the speed is halfway between 0.25 and
    // 0.5.
    EXPECT_EQ(chart.nowMarker(), (CurvePoint{66, 0.375}));
    EXPECT_EQ(chart.nowLabel(), "Now 151°");
    EXPECT_EQ(chart.temperatureMarks().front().label, "86°");
    EXPECT_EQ(chart.temperatureMarks().back().label, "212°");
    EXPECT_EQ(chart.temperatureMarks().back().value, 100);
}

} // namespace
} // namespace kelvra
