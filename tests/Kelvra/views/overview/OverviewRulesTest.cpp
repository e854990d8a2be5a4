/*
 * Checks the wording and selection rules of the overview's cards and rows by calling their
 * functions directly with hand-made values. Dates are counted back from one fixed moment, so the
 * limits can be tested to the second.
 */
#include "Kelvra/views/overview/CategoryCard.h"
#include "Kelvra/views/overview/CoolingHealthRow.h"
#include "Kelvra/views/overview/HotMomentRow.h"
#include "Kelvra/views/overview/NoticedContent.h"
#include "Kelvra/views/overview/PowerCard.h"
#include "tests/harness/snapshots/Snapshots.h"

#include <gmock/gmock.h>

namespace kelvra {

namespace {

using Culprit = HotMoment::Culprit;
constexpr Date now = ManualClock::defaultStart;

TEST(CategoryCard, NamesItsOnlySensorOrTheHottestOfSeveral) {
    // The name looks like placeholders for QString::arg() and for plural forms. It has to come out
    // unchanged even when a count is put into the same text.
    CategorySummary summary{.hottest = makeReading(SensorCategory::cpu, 60, "%1 %n"), .count = 1};
    EXPECT_EQ(CategoryCard::subtitle(summary).toStdString(), "%1 %n");
    summary.count = 4;
    EXPECT_EQ(CategoryCard::subtitle(summary).toStdString(), "Hottest: %1 %n · 4 sensors");
}

TEST(PowerCard, SaysWhereThePowerComesFrom) {
    // The power source decides which details count: 20 minutes remaining is ignored while plugged
    // in, and 96 W is ignored on battery. Whole hours drop the minutes, so 60 gives "1h".
    const struct {
        std::optional<BatteryInfo> battery;
        const char* subtitle;
    } cases[] = {
        {std::nullopt, "Whole system"},
        {BatteryInfo{.isPluggedIn = true, .adapterWatts = 96, .minutesRemaining = 20}, "From a 96 W adapter"},
        {BatteryInfo{.isPluggedIn = true, .minutesRemaining = 20}, "On power adapter"},
        {BatteryInfo{.adapterWatts = 96, .minutesRemaining = 90}, "On battery · 1h 30m left"},
        {BatteryInfo{.minutesRemaining = 60}, "On battery · 1h left"},
        {BatteryInfo{}, "On battery"},
    };
    for (const auto& [battery, subtitle] : cases)
        EXPECT_EQ(PowerCard::subtitle(battery).toStdString(), subtitle);
}

TEST(NoticedContent, CountsTheMomentsThatEndedWithinSevenDaysUnlessOneIsGoingOn) {
    // The second moment ended exactly seven days ago and still counts; the third is one second
    // older and doesn't.
    const std::vector<HotMoment> moments{{.end = now - 1h}, {.end = now - 7 * 24h}, {.end = now - 7 * 24h - 1s}};
    const NoticedContent::Week week = NoticedContent::of({}, {}, moments, now).week.value();
    EXPECT_EQ(week.count, 2);
    EXPECT_EQ(week.latest, moments[0]);
    // A moment in progress replaces the week's summary, even though the same list gave one above.
    EXPECT_FALSE(NoticedContent::of({}, HotMoment{}, moments, now).week);
    EXPECT_FALSE(NoticedContent::of({}, {}, {moments[2]}, now).hasHeat());
}

TEST(CoolingHealth, PutsEachVerdictIntoWords) {
    using enum TemperatureUnit;
    // Warmth is judged before the fans: 4° wins over fans working 50% harder, while 3.9° leaves
    // the verdict to them. A cooler Mac is fine however hard its fans work. The 4° is a
    // difference, so in Fahrenheit it is only scaled: 4 × 1.8 = 7.2, shown as 7.
    const struct {
        CoolingComparison comparison;
        TemperatureUnit unit;
        const char* title;
        ColorRole tint;
    } cases[] = {
        {{4, 0.5}, celsius, "Running 4° warmer than usual", ColorRole::orange},
        {{4}, fahrenheit, "Running 7° warmer than usual", ColorRole::orange},
        {{3.9, 0.15}, celsius, "Fans working 15% harder than usual", ColorRole::orange},
        {{-2, 0.5}, celsius, "Cooling as well as usual", ColorRole::green},
    };
    for (const auto& [comparison, unit, title, tint] : cases) {
        EXPECT_EQ(CoolingHealthRow::content(comparison, unit).title.toStdString(), title);
        EXPECT_EQ(CoolingHealthRow::content(comparison, unit).tint, tint) << title;
    }
}

TEST(HotMomentRow, TellsThePeakTheLengthAndAnySlowdown) {
    // Short moments are raised to one minute, so 20 s reads "1 min". A slowdown is mentioned from
    // 30 s on, which rounds to a minute; 29 s is left out. Without a sensor name, the peak is
    // dropped too.
    const struct {
        const char* sensor;
        Seconds length;
        double throttled;
        const char* text;
    } cases[] = {
        {"CPU 4", 20s, 29, "96° CPU 4 · 1 min"},
        {"CPU 4", 125min, 30, "96° CPU 4 · 2 hr, 5 min · slowed down 1 min"},
        {"", 3min, 180, "3 min · slowed down 3 min"},
    };
    for (const auto& [sensor, length, throttled, text] : cases) {
        const HotMoment moment{
            .start = now, .end = now + length, .peakCelsius = 96, .peakSensor = sensor, .throttledSeconds = throttled};
        EXPECT_EQ(HotMomentRow::detailText(moment, TemperatureUnit::celsius).toStdString(), text);
    }
}

TEST(HotMomentRow, MergesToolsOfOneNameButNeverApps) {
    const Culprit app{"a", "cc", "/A/cc.app", 20};
    const Culprit otherApp{"b", "cc", "/B/cc.app", 20};
    // The two tools have no path, so they merge under the first one's id with 15 + 10 = 25, which
    // moves them ahead of the apps at 20. The apps share a name but have different paths and stay
    // apart, in their given order.
    const HotMoment moment{.culprits = {app, {"c", "cc", {}, 15}, otherApp, {"d", "cc", {}, 10}}};
    EXPECT_THAT(HotMomentRow::mergedCulprits(moment), testing::ElementsAre(Culprit{"c", "cc", {}, 25}, app, otherApp));
}

} // namespace

} // namespace kelvra
