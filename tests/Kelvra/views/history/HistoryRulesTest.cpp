/*
 * Checks how a stored history turns into what the user reads: the subject's texts and tint, the
 * plot's range, units and axis marks, the averages, and the order of sensors. No window is opened.
 * The plot tests go through plotOf(), which builds its subject with subjectOf(), so they share one
 * snapshot of two CPU sensors, one fan and a power reading.
 */
#include "Kelvra/views/history/CategorySensorList.h"
#include "Kelvra/views/history/HistoryPlot.h"
#include "Kelvra/views/history/HistoryStatistics.h"
#include "tests/harness/Environment.h"
#include "tests/harness/snapshots/Snapshots.h"

#include <gmock/gmock.h>

namespace kelvra {
namespace {

using testing::ElementsAre;

HistorySubject subjectOf(const DetailTarget& target) {
    // The values sit off round numbers so that rounding shows: 62.46 °C becomes 144.4 °F, 1999.5
    // rpm becomes 2,000 and 4.26 W becomes 4.3.
    HardwareSnapshot snapshot =
        makeSnapshot({makeReading(SensorCategory::cpu, 62.46, "A"), makeReading(SensorCategory::cpu, 95, "B")},
                     {makeFan(0, 1999.5)});
    snapshot.systemPower = 4.26;
    return HistorySubject::of(target, snapshot, UnidentifiedSensors::excluded);
}

/// Five minutes apart, from noon UTC.
HistoryPlot plotOf(const DetailTarget& target, double first, double second, TemperatureUnit unit,
                   HistoryRange range = HistoryRange::tenMinutes) {
    const Date noon = dateFromReferenceSeconds(12 * 3600);
    // Each point holds a mean and a maximum 9 above it. The array is local, so the returned plot
    // must not refer back to it.
    const HistoryPoint points[] = {{noon, first, first + 9}, {noon + 5min, second, second + 9}};
    return HistoryPlot::of(subjectOf(target), points, range, unit);
}

std::vector<std::string> labels(const std::vector<AxisMark>& marks) {
    std::vector<std::string> texts;
    texts.reserve(marks.size());
    for (const AxisMark& mark : marks)
        texts.push_back(mark.label.toStdString());
    return texts;
}

TEST(HistorySubject, DescribesEachTargetWhetherOrNotTheSnapshotHoldsIt) {
    using enum ColorRole;
    // The texts are title, subtitle and value joined by "|", so "GPU||—" has an empty subtitle. A
    // missing sensor has no hot line, while a category without readings still has one.
    const struct {
        DetailTarget target;
        const char* texts;
        ColorRole tint;
        bool hasHotLine;
    } cases[] = {
        {SensorTarget{"smc.A"}, "A|CPU · A|144.4°", teal, true},
        {SensorTarget{"smc.gone"}, "smc.gone||—", accent, false},
        {CategoryTarget{SensorCategory::cpu}, "CPU|Hottest of 2 sensors, now B|203.0°", red, true},
        {CategoryTarget{SensorCategory::gpu}, "GPU||—", accent, true},
        {FanTarget{0}, "Fan 1|Range 1,200–6,000 rpm|2,000 rpm", accent, false},
        {FanTarget{7}, "Fan||—", accent, false},
        {SystemPowerTarget{}, "Power Draw|Everything this Mac is using, including the display|4.3 W", yellow, false}};
    for (const auto& [target, texts, tint, hasHotLine] : cases) {
        const HistorySubject subject = subjectOf(target);
        const QString value = subject.format(subject.currentValue, TemperatureUnit::fahrenheit);
        EXPECT_EQ(QStringList({subject.title, subject.subtitle, value}).join('|').toStdString(), texts);
        EXPECT_EQ(subject.tint, tint) << texts;
        EXPECT_EQ(subject.thresholds.has_value(), hasHotLine) << texts;
    }
}

TEST(HistoryPlot, LeavesRoomAroundTheValuesAndTheHotLine) {
    // The margin is 15% of the span where that is large: 50 to a hot line at 90 gives 6, hence 44
    // to 96. Narrow spans get more: 3 in the case with a hot line at 90, or 5% of the top value
    // without one, as in 110 + 5.5. The lower end stops at 0.
    const struct {
        double first, second;
        std::optional<double> hot;
        ClosedRange<double> domain;
    } cases[] = {{50, 50, 90, {44, 96}},   {80, 85, 90, {77, 93}},    {100, 110, {}, {94.5, 115.5}},
                 {8, 9, {}, {7.55, 9.45}}, {10, 1010, {}, {0, 1160}}, {0, 0, {}, {0, 0}}};
    for (const auto& [first, second, hot, domain] : cases) {
        const auto actual = HistoryPlot::yDomain(std::vector<QPointF>{{0, first}, {1, second}}, hot);
        EXPECT_NEAR(actual.lower, domain.lower, 1e-9) << first;
        EXPECT_NEAR(actual.upper, domain.upper, 1e-9) << first;
    }
}

TEST(HistoryPlot, DrawsEveryTemperatureAndNothingElseInTheUsersUnit) {
    constexpr auto unit = TemperatureUnit::fahrenheit;
    // The hot line is converted along with the values: 90 °C is 194 °F. A fan's 50 stays 50
    // whatever the unit.
    EXPECT_EQ(plotOf(SensorTarget{"smc.A"}, 50, 60, unit).hot, 194);
    EXPECT_EQ(plotOf(SensorTarget{"smc.A"}, 50, 60, unit).line[0].y(), 122);
    EXPECT_EQ(plotOf(SensorTarget{"smc.gone"}, 50, 60, unit).line[0].y(), 122);
    EXPECT_EQ(plotOf(FanTarget{0}, 50, 60, unit).line[0].y(), 50);
}

TEST(HistoryPlot, HasReadableAxes) {
    constexpr auto unit = TemperatureUnit::celsius;
    // Two zeros leave a range of no height, yet the axis must still get distinct marks.
    EXPECT_THAT(labels(plotOf(FanTarget{0}, 0, 0, unit).yMarks), ElementsAre("0", "20", "40", "60", "80", "100"));
    EXPECT_THAT(labels(plotOf(SystemPowerTarget{}, 8, 9, unit).yMarks), ElementsAre("8.0", "8.5", "9.0"));

    const Subscription locale = withLocale("de_DE.UTF-8");
    // The points lie at 17:45 and 17:50 local time. Marks fall on even local minutes, and 17:46 is
    // 12:01 in UTC, so rounding in UTC would miss it.
    const Subscription zone = withTimeZone("Asia/Kathmandu"); // 5:45 ahead
    EXPECT_THAT(labels(plotOf(FanTarget{0}, 1, 2, unit).xMarks), ElementsAre("17:46", "17:48", "17:50"));
    EXPECT_THAT(labels(plotOf(FanTarget{0}, 1, 2, unit, HistoryRange::hour).xMarks), ElementsAre("17:50"));
}

TEST(HistoryStatistics, AveragesTheMeansAndTakesTheHighestMaximum) {
    const auto statistics = HistoryStatistics::of(std::vector<HistoryPoint>{{{}, 40, 70}, {{}, 50, 55}});
    EXPECT_EQ(statistics.average, 45);
    EXPECT_EQ(statistics.highest, 70);
    EXPECT_EQ(HistoryStatistics::of({}).average, std::nullopt);
}

TEST(CategorySensorList, PutsTheHottestFirstAndKeepsEqualsInOrder) {
    using enum SensorCategory;
    // The GPU reading is the hottest of all but belongs to another category. A and B tie at 50 and
    // must keep their order, which takes a stable sort.
    const std::vector all{makeReading(cpu, 50, "A"), makeReading(cpu, 50, "B"), makeReading(cpu, 60, "C"),
                          makeReading(gpu, 70)};
    EXPECT_THAT(CategorySensorList::hottestFirst(all, cpu), ElementsAre(all[2], all[0], all[1]));
}

} // namespace

} // namespace kelvra
