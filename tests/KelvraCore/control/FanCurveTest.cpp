/*
 * Checks how a fan curve is repaired, read, edited and loaded. Constructing a curve or moving a
 * point silently corrects bad values, whereas FanCurve::validated refuses them with a
 * DecodingError. Several expectations rest on the balanced preset, whose points are 45° at 0, 60°
 * at 0.25, 72° at 0.5, 84° at 0.8 and 92° at 1.
 */
#include "KelvraCore/control/CurvePreset.h"
#include "support/DecodingError.h"

#include <gmock/gmock.h>

#include <cmath>

namespace kelvra {
namespace {

using Points = std::vector<CurvePoint>;

FanCurve balanced() {
    return *presetCurve(CurvePreset::balanced);
}

TEST(FanCurve, ClampsSortsAndSpreadsItsPoints) {
    const struct {
        Points given;
        // Clamping comes before spreading, so three points at 110° become 105°, 106° and 107°, the
        // last two above the clamping limit. Points of equal temperature keep their given order,
        // and a speed lower than the one before is raised to it.
        Points normalised;
    } cases[] = {{{{50, 0.8}, {50, 0.2}}, {{50, 0.8}, {51, 0.8}}},
                 {{{120, 1.5}, {20, -0.5}}, {{30, 0}, {105, 1}}},
                 {{{110, 0.2}, {110, 0.5}, {110, 0.1}}, {{105, 0.2}, {106, 0.5}, {107, 0.5}}}};
    for (const auto& [given, normalised] : cases)
        EXPECT_EQ(FanCurve(given).points(), normalised);
}

TEST(FanCurve, InterpolatesBetweenItsPointsAndIsLevelBeyondThem) {
    // 66° lies halfway between 60° and 72°, so its speed is halfway between 0.25 and 0.5.
    for (const auto& [celsius, speed] : Points{{40, 0}, {45, 0}, {66, 0.375}, {84, 0.8}, {92, 1}, {100, 1}})
        EXPECT_EQ(balanced().speed(celsius), speed) << celsius;
}

TEST(FanCurve, MovesAPointWithinItsBoundsAndTheOthersGiveWay) {
    const struct {
        std::size_t index;
        CurvePoint destination;
        // The moved point stays 1° clear of its neighbours, so 10° becomes 61° and 99° becomes
        // 83°. Its speed wins over theirs: 0.1 pulls the point at 60° down, 0.9 lifts the one at
        // 84°. An index past the end changes nothing.
        Points result;
    } cases[] = {{2, {70, 0.9}, {{45, 0}, {60, 0.25}, {70, 0.9}, {84, 0.9}, {92, 1}}},
                 {2, {10, 0.1}, {{45, 0}, {60, 0.1}, {61, 0.1}, {84, 0.8}, {92, 1}}},
                 {2, {99, 7}, {{45, 0}, {60, 0.25}, {83, 1}, {84, 1}, {92, 1}}},
                 {0, {10, -1}, {{30, 0}, {60, 0.25}, {72, 0.5}, {84, 0.8}, {92, 1}}},
                 {4, {200, 1}, {{45, 0}, {60, 0.25}, {72, 0.5}, {84, 0.8}, {105, 1}}},
                 {5, {70, 0.9}, balanced().points()}};
    for (const auto& [index, destination, result] : cases) {
        FanCurve curve = balanced();
        curve.move(index, destination);
        EXPECT_EQ(curve.points(), result) << index << " to " << destination.temperature;
    }
}

TEST(FanCurve, TakesStoredPointsAsTheyAreOrSaysWhatIsWrong) {
    // The gap falls short of 1° by 0.0000000005, which is tolerated, and the points come back
    // unrounded.
    const Points barelyApart{{40, 0.2}, {40.9999999995, 0.3}};
    EXPECT_EQ(FanCurve::validated(barelyApart).points(), barelyApart);

    // Some entries break two rules and so fix the order of the checks: range is reported before
    // order, and spacing before falling speed.
    const struct {
        Points points;
        const char* message;
    } cases[] = {{Points(1), "A curve needs 2–16 points, got 1"},
                 {Points(17), "A curve needs 2–16 points, got 17"},
                 {{{50, 0.5}, {25, 0.5}}, "Point CurvePoint(temperature: 25.0, speed: 0.5) is out of range"},
                 {{{40, NAN}, {50, 1}}, "Point CurvePoint(temperature: 40.0, speed: nan) is out of range"},
                 {{{40, 0.3}, {40.5, 0.2}}, "Points must be in order and at least 1.0° apart"},
                 {{{40, 0.5}, {50, 0.4}}, "Speed must never fall as temperature rises"}};
    for (const auto& entry : cases)
        EXPECT_THAT([&] { return FanCurve::validated(entry.points); },
                    testing::ThrowsMessage<DecodingError>(testing::StrEq(entry.message)));
}

TEST(TargetCurve, ReachesFullSpeedJustBelowATargetInRange) {
    // A target of 100 gives the steps that belong to 80: 10 below, at it, 7 above and 12 above.
    EXPECT_EQ(targetCurve(100).points(), (Points{{70, 0}, {80, 0.35}, {87, 0.75}, {92, 1}}));
    EXPECT_EQ(targetCurve(40).points(), (Points{{30, 0}, {40, 0.35}, {47, 0.75}, {52, 1}}));
}

} // namespace
} // namespace kelvra
