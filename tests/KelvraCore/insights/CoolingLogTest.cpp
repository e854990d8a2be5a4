/*
 * Checks the log that learns how warm the CPU runs at a given load and compares the last seven
 * days with the time before. Samples of one minute are added up in entries by local day, load band
 * and controller, and old entries are dropped on the way. A comparison sets equal bands of one
 * controller against each other and leads to a verdict. The last test runs the whole path from
 * snapshots through the sampler to that verdict.
 */
#include "KelvraCore/insights/CoolingLog.h"

#include "KelvraCore/insights/CoolingSampler.h"
#include "tests/harness/snapshots/Snapshots.h"

#include <gmock/gmock.h>

#include <cmath>

namespace kelvra {
namespace {

using testing::ElementsAre;
using testing::Field;
using Entry = CoolingLog::Entry;
using Verdict = CoolingComparison::Verdict;
using enum CoolingLog::LoadKind;

const Calendar utc("UTC");
const Calendar berlin("Europe/Berlin");
const auto macOS = CoolingController::macOS();
const auto curve = CoolingController::curve(FanCurve({{40, 0}, {60, 1}}), HottestCPU());
constexpr Date today = ManualClock::defaultStart - 12h;
/// 2026-10-25 00:00 in Berlin, where that day has 25 hours.
constexpr Date longDay = dateFromUnixSeconds(1'792'879'200);

TEST(CoolingLog, TotalsMinutesByDayBandAndController) {
    CoolingLog log;
    // 10 W and 14.9 W fall into band 2, 9.9 W into band 1. The first entry holds sums: rises of 30
    // + 32 + 34 = 96 over 3 minutes, but only 1 minute with a fan speed, since a missing speed and
    // NaN are left out.
    log.add({today + 1h, 10, 30, 2000, macOS}, watts, utc);
    log.add({today + 2h, 14.9, 32, std::nullopt, macOS}, watts, utc);
    log.add({today + 2h, 12, 34, NAN, macOS}, watts, utc);
    log.add({today + 3h, 9.9, 20, std::nullopt, macOS}, watts, utc);
    // macOS is no curve, so a log of its minutes alone does not count.
    EXPECT_FALSE(log.hasLearnedOtherCurve(curve));
    log.add({today + 4h, 10, 25, 3000, curve}, watts, utc);
    ASSERT_THAT(log.entries,
                ElementsAre(Entry{today, 2, "macOS", 3, 96, 2000, 1}, Entry{today, 1, "macOS", 1, 20, 0, 0},
                            Entry{today, 2, curve.key(), 1, 25, 3000, 1}));
    EXPECT_EQ(log.entries[0].averageRise(), 32);
    EXPECT_EQ(log.entries[0].averageRPM(), 2000);
    EXPECT_EQ(log.entries[1].averageRPM(), std::nullopt);
    // The day's minutes are added across bands, 3 + 1 = 4, so a minimum of 5 leaves no day.
    EXPECT_EQ(log.daysCollected(macOS, 4), 1);
    EXPECT_EQ(log.daysCollected(macOS, 5), 0);
    EXPECT_TRUE(log.hasLearnedOtherCurve(macOS));
    EXPECT_FALSE(log.hasLearnedOtherCurve(curve));

    // Watts and shares cannot be compared, so a new kind of load empties the log first.
    log.add({today, 37, 30, std::nullopt, macOS}, cpuShare, utc);
    EXPECT_EQ(log, (CoolingLog{cpuShare, {{today, 3, "macOS", 1, 30, 0, 0}}}));
}

TEST(CoolingLog, CountsDaysByTheLocalCalendarAcrossDaylightSaving) {
    CoolingLog log;
    const auto addAt = [&](Date date) { log.add({date, 10, 30, std::nullopt, macOS}, watts, berlin); };
    const auto entry = [](Date day, int minutes) {
        return AllOf(Field(&Entry::day, day), Field(&Entry::minutes, minutes));
    };
    // The second and third dates are 24.5 hours apart but fall on the same 25-hour day, so they
    // share an entry.
    for (const Date date : {longDay - 1s, longDay, longDay + 24h + 30min, longDay + 25h})
        addAt(date);
    EXPECT_THAT(log.entries, ElementsAre(entry(longDay - 24h, 1), entry(longDay, 2), entry(longDay + 25h, 1)));

    // Midnight 120 calendar days after the long day; the extra hour makes up for the clock change.
    const Date lastDayOfRetention = longDay + 120 * 24h + 1h;
    // The long day now began 121 times 24 hours ago and is still kept, because age is counted in
    // calendar days. The day before it goes.
    addAt(lastDayOfRetention + 23h);
    EXPECT_THAT(log.entries, ElementsAre(entry(longDay, 2), entry(longDay + 25h, 1), entry(lastDayOfRetention, 1)));
}

/// Equal days, the latest of them so many days ago.
struct Days {
    int ago;
    int count;
    int minutes;
    double rise = 25;
    double rpm = 2000;
    int band = 3;
    std::string controller = "macOS";
};

std::optional<CoolingComparison> compare(std::initializer_list<Days> runs) {
    CoolingLog log;
    // Entries store sums, so the averages are multiplied by the minutes.
    for (const auto& [ago, count, minutes, rise, rpm, band, controller] : runs)
        for (int day = ago; day < ago + count; ++day)
            log.entries.push_back(
                {today - day * 24h, band, controller, minutes, rise * minutes, rpm * minutes, minutes});
    return log.comparison(macOS, today + 12h, utc);
}

TEST(CoolingLog, ComparesOnlyWithEnoughDaysAndSharedMinutes) {
    // Days 4 to 6 ago are recent, days 7 to 13 ago are usual. The rise grows by 30 - 25 = 5, the
    // fan speed by 3000 / 2000 - 1 = 0.5.
    const Days recent{.ago = 4, .count = 3, .minutes = 20, .rise = 30, .rpm = 3000};
    const Days usual{.ago = 7, .count = 7, .minutes = 10};
    EXPECT_EQ(compare({recent, usual}), (CoolingComparison{5, 0.5, 3, 7}));
    // A usual speed of 99 rpm is too low to be a base, so only the rise is compared.
    EXPECT_EQ(compare({recent, {7, 7, 10, 25, 99}}), (CoolingComparison{5, std::nullopt, 3, 7}));

    // A day with 9 minutes does not count, which leaves two recent days where three are needed.
    EXPECT_FALSE(compare({{0, 2, 100}, {2, 1, 9}, usual}));
    EXPECT_FALSE(compare({recent, {7, 6, 100}}));
    // 3 days of 19 minutes give 57 shared minutes, whereas the 60 of the recent days above are
    // enough.
    EXPECT_FALSE(compare({{0, 3, 19}, usual}));
    EXPECT_FALSE(compare({recent, {.ago = 7, .count = 7, .minutes = 10, .band = 4}}));
    EXPECT_FALSE(compare({recent, {.ago = 7, .count = 7, .minutes = 10, .controller = "curve|"}}));
}

TEST(CoolingLog, WeighsEachBandByTheMinutesThatBothPeriodsHave) {
    // Each band weighs as much as the shorter of its two periods: 60 minutes in band 1 and 20 in
    // band 2, together 80. Band 3 has only 9 recent minutes and is left out despite its high rise.
    EXPECT_EQ(compare({{0, 3, 20, 29, 2000, 1},
                       {7, 7, 100, 25, 2000, 1},
                       {0, 3, 100, 37, 4000, 2},
                       {7, 2, 10, 25, 2000, 2},
                       {0, 1, 9, 90, 6000, 3},
                       {7, 7, 100, 25, 2000, 3}}),
              (CoolingComparison{(4 * 60 + 12 * 20) / 80.0, 20 / 80.0, 3, 7}));
}

TEST(CoolingComparison, BlamesHeatFirstAndFansOnlyWhenTheyDoNotCoolBetter) {
    // A rise of 4 is blamed on heat whatever the fans do. Below that, fans 15 percent faster
    // count, unless the CPU also runs cooler, as with -2.
    const std::pair<CoolingComparison, Verdict> cases[] = {{{4, 0.5}, Verdict::warmer},
                                                           {{3.9, 0.15}, Verdict::fansWorkingHarder},
                                                           {{3.9, 0.14}, Verdict::usual},
                                                           {{-2, 0.5}, Verdict::usual},
                                                           {{1, std::nullopt}, Verdict::usual}};
    for (const auto& [comparison, verdict] : cases)
        EXPECT_EQ(comparison.verdict(), verdict) << comparison.riseChange;
}

TEST(CoolingHealth, ReachesEachVerdictFromWeeksOfSnapshots) {
    const struct {
        double celsius;
        double rpm;
        Verdict verdict;
    } lastWeeks[] = {{61, 2100, Verdict::usual}, {65, 2000, Verdict::warmer}, {60, 2500, Verdict::fansWorkingHarder}};
    for (const auto& [celsius, rpm, verdict] : lastWeeks) {
        ManualClock clock;
        CoolingSampler sampler;
        CoolingLog log;
        // Days 0 to 13 are the usual time, days 14 to 20 the changed week.
        for (int day = 0; day < 21; ++day) {
            // The clocks change in the last week, which must still be seven days.
            clock.setDate(longDay + (day - 17) * 24h + 12h);
            auto snapshot = makeSnapshot({makeReading(SensorCategory::cpu, day < 14 ? 60 : celsius)},
                                         {makeFan(0, day < 14 ? 2000 : rpm)});
            // 360 ticks of 5 s make half an hour a day, enough for the sampler to settle again
            // after the long pause and still give samples.
            for (int tick = 0; tick < 360; ++tick, clock.advance(5s)) {
                snapshot.date = clock.now();
                if (const auto sample = sampler.add(snapshot, 21 + tick % 3, macOS))
                    log.add(*sample, watts, berlin);
            }
            // On day 13, the fourteenth, there are seven recent and seven usual days for the first
            // time.
            EXPECT_EQ(log.comparison(macOS, clock.now(), berlin).has_value(), day >= 13) << day;
        }
        const auto comparison = log.comparison(macOS, clock.now(), berlin).value();
        EXPECT_EQ(comparison.verdict(), verdict);
        EXPECT_DOUBLE_EQ(comparison.riseChange, celsius - 60);
        EXPECT_EQ(comparison.recentDays, 7);
        EXPECT_EQ(comparison.usualDays, 14);
    }
}

} // namespace
} // namespace kelvra
