/*
 * Works the Smart Curve section as a user would, with pointer, keys and menus, and compares three
 * things: the curve in the settings, the curve the editor draws, and the speed the fans get. The
 * stored and the drawn curve may differ during a drag and must agree after it. With the CPU at
 * 72°, the third point of the Balanced curve sets the fan speed directly, so bending that point
 * shows in the rpm. The last tests check the status text and the target warning as plain
 * functions.
 */
#include "Kelvra/views/fans/curve/CurveSettings.h"

#include "Kelvra/views/components/ValueTexts.h"
#include "Kelvra/views/components/controls/PopUp.h"
#include "Kelvra/views/components/controls/Slider.h"
#include "Kelvra/views/components/controls/Stepper.h"
#include "Kelvra/views/fans/curve/CurveEditor.h"
#include "Kelvra/views/fans/curve/CurveGeometry.h"
#include "Kelvra/views/fans/curve/TemperatureTargetView.h"
#include "tests/Kelvra/views/fans/FansPageTest.h"
#include "tests/harness/desktop/EventuallyWithEvents.h"
#include "tests/harness/snapshots/Snapshots.h"

#include <QMouseEvent>

namespace kelvra {
namespace {

using Engine = FanControlEngine;
using Points = std::vector<CurvePoint>;

// The Balanced preset written out, so that an edit can be compared with known numbers. At 72° it
// asks for 0.5, which is 3,600 rpm.
const Points balanced{{45, 0}, {60, 0.25}, {72, 0.5}, {84, 0.8}, {92, 1}};

class CurveSettingsTest : public FansPageTest {
protected:
    // Looked up anew on every call and dereferenced unchecked, so the page must be showing the
    // curve.
    [[nodiscard]] CurveEditor& editor() { return *page->findChild<CurveEditor*>(); }
    // Uses the plot as it is laid out at the moment of the call, so a position kept from earlier
    // goes out of date when the editor changes size.
    [[nodiscard]] QPointF at(double celsius, double speed) { return positionOf({celsius, speed}, editor().plot()); }
    [[nodiscard]] Points points() { return settings().activeCurve().points(); }

    // The picture is in device pixels and the position in logical ones, hence the factor: at a
    // ratio of 2, (10, 5) is read at (20, 10).
    [[nodiscard]] QColor colorAt(QPointF position) {
        const QImage picture = editor().grab().toImage();
        return picture.pixelColor((position * picture.devicePixelRatio()).toPoint());
    }
};

TEST_F(CurveSettingsTest, ANewUserSetsUpTheHelperAndBendsACurveThatLasts) {
    launch();
    press("Smart Curve*");
    EXPECT_TRUE(has("Curve preview only. Kelvra is not applying this curve."));
    press("Install Helper");
    app.advance(0.5s);
    EXPECT_FALSE(has("One-time setup to control fans"));
    expectFansAt(3600);
    app.advance(60s);
    EXPECT_TRUE(has("Fan 1 · Requested at 72°: 3,600 rpm · Measured: 3,600 rpm"));
    expectCleanLayout("curve");

    drag(editor(), at(72, 0.5), at(72, 0.9));
    app.settle();
    // The point at 84° was at 0.8 and is lifted to 0.9 with the dragged one, because a curve may
    // not fall as it gets warmer.
    const Points bent{{45, 0}, {60, 0.25}, {72, 0.9}, {84, 0.9}, {92, 1}};
    EXPECT_EQ(settings().preset, CurvePreset::custom);
    EXPECT_EQ(points(), bent);
    expectFansAt(5520);

    // The page was built on the running app's model, so it goes before the app is relaunched.
    page.reset();
    app.relaunch();
    showPage();
    EXPECT_EQ(spokenValue(named(*page, "Point 3")), "72°, 90 percent");
    expectFansAt(5520);
    // Choosing a preset must not overwrite the custom curve, which comes back unchanged below.
    press("Balanced");
    EXPECT_EQ(editor().displayedPoints(), balanced);
    press("Custom");
    EXPECT_EQ(editor().displayedPoints(), bent);
}

TEST_F(CurveSettingsTest, APointIsGrabbedOnlyFromNearbyAndKeepsItsOffset) {
    launchWithHelper(CoolingMode::curve);
    // 24 pixels is beyond the 22 within which a point can be grabbed, so this drag changes
    // nothing.
    drag(editor(), at(60, 0.25) + QPointF(0, 24), at(60, 0.25));
    EXPECT_EQ(settings().preset, CurvePreset::balanced);

    const QPointF offset(0, 21);
    pressMouse(editor(), at(60, 0.25) + offset);
    // The press alone switches to Custom, which starts as a copy of the preset in use.
    EXPECT_EQ(settings().preset, CurvePreset::custom);
    EXPECT_EQ(points(), balanced);
    moveMouse(editor(), at(54.3, 0.4) + offset);
    // The point keeps the 21 pixels between it and the pointer, so it does not jump to the
    // pointer. It is stored at a whole 54° while it is drawn near 54.3°.
    EXPECT_EQ(points()[1], (CurvePoint{54, 0.4}));
    EXPECT_NEAR(editor().displayedPoints()[1].temperature, 54.3, 0.15);
    releaseMouse(editor(), at(54.3, 0.4) + offset);
    EXPECT_EQ(editor().displayedPoints(), points());
}

TEST_F(CurveSettingsTest, APointGrowsUnderThePointerAndSpringsBackFromBeyondItsNeighbour) {
    launchWithHelper(CoolingMode::curve);
    moveMouse(editor(), at(60, 0.25));
    EXPECT_EQ(editor().symbolSize(1), 200);
    EXPECT_EQ(editor().symbolSize(2), 120);
    pressMouse(editor(), at(60, 0.25));
    EXPECT_EQ(editor().symbolSize(1), 280);
    moveMouse(editor(), at(81, 0.25));
    // The neighbour at 72° limits the point to 71°, while the drawn point gives way a little
    // further, to about 74.77°.
    EXPECT_EQ(points()[1].temperature, 71);
    EXPECT_NEAR(editor().displayedPoints()[1].temperature, 74.77, 0.1);

    // Sent by hand, so that no frame of the spring can pass before the check.
    theme.setReducesMotion(false);
    QMouseEvent release(QEvent::MouseButtonRelease, {}, {}, Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(&editor(), &release);
    // The spring has to start from where the point was drawn; a jump to 71° on release would show
    // here.
    EXPECT_NEAR(editor().displayedPoints()[1].temperature, 74.77, 0.1);
    releaseMouse(editor(), at(81, 0.25));
    // The pointer leaves the point, so that it can shrink to its resting size of 120 once the
    // spring is done.
    moveMouse(editor(), at(40, 0.9));
    EXPECT_TRUE(
        eventuallyWithEvents([&] { return editor().displayedPoints() == points() && editor().symbolSize(1) == 120; }));
}

TEST_F(CurveSettingsTest, APointPulledOffThePlotStaysInSight) {
    launchWithHelper(CoolingMode::curve);
    pressMouse(editor(), at(92, 1));
    moveMouse(editor(), at(109, 2));
    EXPECT_EQ(points().back(), (CurvePoint{105, 1}));
    // The spot is 5 pixels from the editor's right edge. The accent colour there means that the
    // overshooting point is still drawn inside the widget and not cut off.
    EXPECT_EQ(colorAt(QPointF(editor().width() - 5, 10)), themeColor(ColorRole::accent));
    saveScreenshot(*page, "fans-overshoot");
    releaseMouse(editor(), at(109, 2));
    EXPECT_NE(colorAt(QPointF(editor().width() - 5, 10)), themeColor(ColorRole::accent));
}

TEST_F(CurveSettingsTest, TicksDoNotDisturbADragEvenWhenABannerMovesTheEditor) {
    launchWithHelper(CoolingMode::curve);
    pressMouse(editor(), at(60, 0.25));
    moveMouse(editor(), at(55.4, 0.3));
    const CurvePoint held = editor().displayedPoints()[1];
    // Kept in the page's coordinates from before the banner appears. The banner then moves the
    // editor, but the pointer still goes to where (50, 0.4) used to be, and the drag must end at
    // that value.
    const QPointF destination = editor().mapTo(&*page, at(50, 0.4));

    app.mac.set("cpu=101");
    app.advance(3s);
    EXPECT_TRUE(has("Heat protection · Maximum speed requested"));
    EXPECT_EQ(editor().displayedPoints()[1], held);
    moveMouse(*page, destination);
    releaseMouse(*page, destination);
    EXPECT_EQ(points()[1], (CurvePoint{50, 0.4}));
}

TEST_F(CurveSettingsTest, ADragEndsWhenItsPointIsGone) {
    launchWithHelper(CoolingMode::curve);
    pressMouse(editor(), at(92, 1));
    const Points shorter{{40, 0}, {80, 1}};
    // The curve shrinks to two points while the fifth is held, so the dragged index no longer
    // exists and the next move must not use it.
    app.preferences().editCooling([&](CoolingSettings& cooling) { cooling.customCurve = FanCurve(shorter); });
    moveMouse(editor(), at(70, 0.5));
    EXPECT_EQ(editor().displayedPoints(), shorter);
    EXPECT_FALSE(has("Point 3"));

    // Five points again, so the old index would be valid once more. The drag has ended all the
    // same, and this move must not resume it.
    app.preferences().editCooling([](CoolingSettings& cooling) { cooling.customCurve = FanCurve(balanced); });
    moveMouse(editor(), at(71, 0.5));
    releaseMouse(editor(), at(71, 0.5));
    EXPECT_EQ(points(), balanced);
}

TEST_F(CurveSettingsTest, ExactValuesFollowTheRulesOfTheCurve) {
    launchWithHelper(CoolingMode::curve);
    app.preferences().setUnit(TemperatureUnit::fahrenheit);
    press("Exact values");
    auto& temperature = named<Stepper>(*page, "Point 1 temperature");
    // The upper half of the stepper raises the value by one degree Celsius: 45° becomes 46°, which
    // is 114.8°F and reads 115°.
    click(temperature, QPointF(9, 4));
    EXPECT_EQ(settings().preset, CurvePreset::custom);
    EXPECT_EQ(spokenValue(temperature), "115°");
    EXPECT_EQ(spokenValue(named(*page, "Point 1")), "115°, 0 percent");
    expectCleanLayout("exact-values");

    // Twenty steps from 46° would pass the neighbour at 60°, so the point stops at 59°.
    pressKeyOn(temperature, Qt::Key_Up, 20);
    // Seven steps of 5 percent lift the third point from 0.5 to 0.85, and the fourth, at 0.8, is
    // raised with it.
    pressKeyOn(named(*page, "Point 3 fan speed"), Qt::Key_Up, 7);
    EXPECT_EQ(points(), (Points{{59, 0}, {60, 0.25}, {72, 0.85}, {84, 0.85}, {92, 1}}));
    EXPECT_EQ(spokenValue(named(*page, "Point 4 fan speed")), "85 percent");
    expectFansAt(5280);

    press("Fixed Speed*");
    press("Smart Curve*");
    // Leaving the curve and coming back closes the exact values again.
    EXPECT_FALSE(has("Point 1 temperature"));
}

TEST_F(CurveSettingsTest, TheTargetShapesAPreviewThatThePointerCannotTouch) {
    launchWithHelper(CoolingMode::curve);
    press("Target");
    EXPECT_FALSE(has("Exact values"));
    EXPECT_TRUE(has("Full speed starts at 77°C. The fan alone cannot guarantee a temperature limit."));
    EXPECT_FALSE(has("Target reached*"));
    EXPECT_EQ(editor().contentsRect().height(), 170);
    // Samples just beside the line that marks the target of 80°. The hue gets some tolerance
    // because the line's edge may blend with what is behind it.
    EXPECT_NEAR(colorAt(at(80, 1) + QPointF(-0.5, 9)).hue(), themeColor(ColorRole::orange).hue(), 10);
    expectFansAt(4800);

    moveMouse(editor(), at(65, 0.35));
    // The point under the pointer keeps its resting size, since this curve is a preview, and the
    // drag after it must not switch the preset to Custom.
    EXPECT_EQ(editor().symbolSize(1), 120);
    drag(editor(), at(65, 0.35), at(60, 0.5));
    EXPECT_EQ(settings().preset, CurvePreset::target);

    auto& slider = named<Slider>(*page, "Temperature target");
    drag(slider, slider.positionOf(80), slider.positionOf(73.2));
    app.settle();
    EXPECT_EQ(spokenValue(slider), "73°C");
    // Full speed starts 3° below the target, so a target of 73° asks for it from 70°, and the CPU
    // is at 72°.
    expectFansAt(6000);
    EXPECT_FALSE(has("Target reached*"));
    // Lowers the target to 72°, exactly the current temperature: being equal already counts as
    // reached.
    pressKeyOn(named<Stepper>(*page, "Temperature target"), Qt::Key_Down);
    EXPECT_TRUE(has("Target reached or exceeded.*"));
    expectCleanLayout("target");
}

TEST_F(CurveSettingsTest, TheTargetIsSetInWholeDegreesCelsiusWhateverTheUnit) {
    launchWithHelper(CoolingMode::curve);
    app.preferences().setUnit(TemperatureUnit::fahrenheit);
    press("Target");
    // 77 °C is 170.6 °F: the lead is taken before the conversion, not after it.
    EXPECT_TRUE(has("Full speed starts at 171°F. The fan alone cannot guarantee a temperature limit."));
    EXPECT_TRUE(has("176°F"));
    EXPECT_TRUE(has("131°"));
    EXPECT_TRUE(has("203°"));

    pressKeyOn(named<Stepper>(*page, "Temperature target"), Qt::Key_Up);
    // One step is a degree Celsius even when °F is shown: 81°C is 177.8°F and reads 178°F, where a
    // Fahrenheit step would have given 177.
    EXPECT_EQ(settings().targetCelsius, 81);
    EXPECT_EQ(spokenValue(named<Slider>(*page, "Temperature target")), "178°F");
}

TEST_F(CurveSettingsTest, ASingleSensorIsListedOnlyWhileItIsFollowed) {
    launchWithHelper(CoolingMode::curve);
    auto& popUp = named<PopUp>(*page, "Follow");
    const auto follow = [&](const std::string& id) {
        app.preferences().editCooling([&](CoolingSettings& cooling) { cooling.source = ChosenSensor{id}; });
        app.settle();
    };
    // Copied out of the snapshot, so both values stay valid when later snapshots replace it.
    const auto [sensor, celsius] = app.model().liveSnapshot().hottest().value();
    follow(sensor.id);
    EXPECT_EQ(spokenValue(popUp).toStdString(), sensor.name);
    EXPECT_TRUE(has("Current temperature"));
    EXPECT_EQ(spokenDescription(named<QWidget>(*page, "Current temperature")),
              temperatureText(celsius, app.preferences().unit()));

    // No sensor has this id, so there is no name to show: the menu falls back to the id and the
    // page waits for a reading.
    follow("smc.gone");
    EXPECT_EQ(spokenValue(popUp), "smc.gone");
    EXPECT_FALSE(has("Current temperature"));
    EXPECT_TRUE(has("Waiting for a temperature reading…"));

    choose("Follow", "Hottest GPU sensor");
    EXPECT_EQ(settings().source, TemperatureSource(HottestGPU()));
    // The single sensor leaves the list as soon as it is no longer followed.
    EXPECT_EQ(popUp.items().size(), 3);
}

TEST(CurveStatus, SaysWhatTheEngineDoesWithTheCurve) {
    FanStatus unknown = makeFan();
    unknown.hasKnownLimits = false;
    // An rpm is requested only for a fan whose limits are known; with unknown limits or no fan the
    // text gives the percentage, so 0.456 reads 46%. The measured speed is rounded too, from
    // 3,590.4 to 3,590.
    const struct {
        Engine::State state;
        std::vector<FanStatus> fans;
        const char* text;
    } cases[] = {
        {Engine::Controlling{0.5}, {makeFan(0, 3590.4)}, "Fan 1 · Requested at 72°: 3,600 rpm · Measured: 3,590 rpm"},
        {Engine::Controlling{0.456}, {unknown}, "Requested at 72°: 46%."},
        {Engine::Controlling{1}, {}, "Requested at 72°: 100%."},
        {Engine::System(), {}, "macOS controls fan speed. The curve is paused."},
        {Engine::Emergency(), {}, "macOS controls fan speed. The curve is paused."},
        {Engine::Failed{"No"}, {}, "Curve preview only. Kelvra is not applying this curve."},
    };
    for (const auto& [state, fans, text] : cases)
        EXPECT_EQ(CurveSettings::statusText(TemperatureUnit::celsius, fans, state, 72).toStdString(), text);
}

TEST(TemperatureTarget, WarnsOnlyAtFullSpeed) {
    // The target comes first, then the temperature. All three conditions are needed: the target is
    // reached, there is a reading, and the engine asks for full speed, for which 0.98 is not
    // enough.
    EXPECT_TRUE(TemperatureTargetView::warns(82, 83, Engine::Controlling{1}));
    EXPECT_FALSE(TemperatureTargetView::warns(82, 83, Engine::Controlling{0.98}));
    EXPECT_FALSE(TemperatureTargetView::warns(82, 83, Engine::System()));
    EXPECT_FALSE(TemperatureTargetView::warns(82, std::nullopt, Engine::Controlling{1}));
}

} // namespace
} // namespace kelvra
