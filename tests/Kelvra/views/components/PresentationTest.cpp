/*
 * Checks how values become texts, colours, symbols and points, mostly through plain functions and
 * without a window. The cases sit on the boundaries where a text or colour changes, and the
 * geometry cases are small enough to work out by hand. The tests of the temperature text and the
 * view state use defaults held in memory, and follow a change from the setter to the text, the
 * signal or the stored value.
 */
#include "Kelvra/views/components/Presentation.h"

#include "Kelvra/services/Preferences.h"
#include "Kelvra/views/components/AppActivityRow.h"
#include "Kelvra/views/components/AppIcon.h"
#include "Kelvra/views/components/Plot.h"
#include "Kelvra/views/components/Sparkline.h"
#include "Kelvra/views/components/TemperatureText.h"
#include "Kelvra/views/components/ValueTexts.h"
#include "Kelvra/views/components/ViewState.h"
#include "Kelvra/views/components/theme/Symbols.h"
#include "tests/harness/ManualClock.h"
#include "tests/harness/MemoryDefaults.h"
#include "tests/harness/views/WindowDriver.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

#include <numeric>

namespace kelvra {
namespace {

using testing::ElementsAre;

TEST(ValueTexts, RoundAtTheirBoundaries) {
    // The decimal depends on the value before rounding: 9.96 is below 10 and reads 10.0 W, while
    // 10 reads 10 W. Shares above 0 and below 0.5 read <1%, so that they differ from nothing at
    // all, and halves round up, 12.5 to 13. A single speed is rounded, but the ends of a range are
    // cut: 1199.9 gives 1,199.
    const std::pair<QString, const char*> cases[] = {{formatWatts(0), "0.0 W"},
                                                     {formatWatts(9.96), "10.0 W"},
                                                     {formatWatts(10), "10 W"},
                                                     {formatWatts(1234), "1,234 W"},
                                                     {percentText(0), "0%"},
                                                     {percentText(0.3), "<1%"},
                                                     {percentText(0.5), "1%"},
                                                     {percentText(130), "130%"},
                                                     {fractionText(0.125), "13%"},
                                                     {rpmText(999.5), "1,000 rpm"},
                                                     {rpmRangeText(1199.9, 6000.9), "Range 1,199–6,000 rpm"}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(text.toStdString(), expected);
}

TEST(TemperatureText, FollowsTheUnit) {
    MemoryDefaults defaults;
    const ManualClock clock;
    Preferences preferences(defaults, clock);
    preferences.setUnit(TemperatureUnit::celsius);
    TemperatureText text(preferences);
    text.setCelsius(71.6);
    EXPECT_EQ(text.text(), "72°");
    preferences.setUnit(TemperatureUnit::fahrenheit);
    // 71.6 * 1.8 + 32 = 160.88, shown as 161. Converting the rounded 72 would give 161.6 and show
    // 162, so the text has to keep the exact value. It also updates without another setCelsius.
    EXPECT_EQ(text.text(), "161°");
}

TEST(CoolingStateLabel, NamesTheModeOnlyWhileControlling) {
    using Engine = FanControlEngine;
    EXPECT_EQ(coolingStateLabel(Engine::Controlling{1}, CoolingMode::automatic), "Heat protection · Max");
    EXPECT_EQ(coolingStateLabel(Engine::Controlling{0.5}, CoolingMode::fixed), "Fixed Speed");
    // Without a helper the mode has no effect on the label, even though one is passed.
    EXPECT_EQ(coolingStateLabel(Engine::NeedsHelper{}, CoolingMode::fixed), "Needs setup");
}

TEST(Symbols, EveryNameThatATableGivesIsDrawn) {
    QStringList names{fallbackSymbol("system"), fallbackSymbol("known:Photos"), fallbackSymbol("tool:make")};
    EXPECT_EQ(names, QStringList({"applelogo", "gearshape", "terminal"}));
    const auto addAll = [&](const auto& cases) {
        for (const auto value : cases)
            names.append(symbolName(value));
    };
    using enum TemperatureLevel;
    // The levels are listed by hand, so a new level has to be added here; the other types come
    // from allCases.
    addAll(std::array{cool, warm, hot, critical});
    addAll(allCases<SensorCategory>);
    addAll(allCases<CoolingMode>);
    addAll(allCases<Destination>);
    // A symbol drawn in a transparent colour gives an empty picture of the same size and scale,
    // and a name that draws nothing would equal it.
    const QImage blank = symbolPixmap("cpu", 16, Qt::transparent, 2).toImage();
    for (const QString& name : names)
        EXPECT_NE(symbolPixmap(name, 16, Qt::red, 2).toImage(), blank) << name.toStdString();
}

TEST(Symbols, AHotMomentsCulpritFromTheSystemHasTheSystemsSymbol) {
    const struct {
        const char* id;
        const char* symbol;
    } cases[] = {
        {"system", "gearshape"},
        {"known:Spotlight", "gearshape"},
        {"/usr/libexec/thermald", "gearshape"},
        {"tool:make", "terminal"},
    };
    for (const auto& [id, symbol] : cases)
        EXPECT_STREQ(fallbackSymbol(HotMoment::Culprit{.id = id}), symbol) << id;
}

TEST(Sparkline, LongSeriesBecomeMeansAndTheLastValue) {
    std::vector<double> values(96);
    std::iota(values.begin(), values.end(), 0);
    const std::vector<double> reduced = Sparkline::downsample(values);
    ASSERT_EQ(reduced.size(), 48);
    // Each pair becomes its mean, (0 + 1) / 2 = 0.5 and (92 + 93) / 2 = 92.5. The last point is
    // the last value, 95, and not the mean 94.5, so the line ends at the current reading. A series
    // of 48 is left as it is.
    EXPECT_THAT((std::array{reduced[0], reduced[46], reduced[47]}), ElementsAre(0.5, 92.5, 95));
    EXPECT_EQ(Sparkline::downsample(reduced), reduced);
}

TEST(Sparkline, ASmallRangeIsCentredAndALargeOneFillsTheHeight) {
    const auto points = [](std::vector<double> values) { return Sparkline::points(values, 10, {0, 0, 100, 40}); };
    EXPECT_TRUE(points({50}).isEmpty());
    // The range of 5 is widened to the least span of 10 about its middle, 47.5 to 57.5. So 50 lies
    // a quarter of the way up, at y = 30, and 55 three quarters, at y = 10.
    EXPECT_EQ(points({50, 55}), QPolygonF(QList<QPointF>{{0, 30}, {100, 10}}));
    EXPECT_EQ(points({0, 80, 40}), QPolygonF(QList<QPointF>{{0, 40}, {50, 0}, {100, 20}}));
}

TEST(Plot, MapsBothWaysBeyondItsDomainsAndSurvivesAnEmptyOne) {
    const Plot plot{{40, 10, 300, 200}, {30, 105}, {0, 100}};
    // x is 40 + 25 / 75 * 300 = 140, and y counts from the bottom edge: 210 - 25 / 100 * 200 =
    // 160. The way back from a point outside the area goes on beyond the domains and is not held
    // at their ends.
    EXPECT_EQ(plot.position(55, 25), QPointF(140, 160));
    EXPECT_EQ(plot.valueAt({0, 230}), QPointF(20, -10));
    // A domain without extent cannot be divided by, so the point goes to half height, 10 + 200 / 2
    // = 110.
    EXPECT_EQ((Plot{plot.area, {0, 1}, {0, 0}}.position(0, 0)), QPointF(40, 110));
    EXPECT_THAT(roundValues({44, 96}), ElementsAre(50, 60, 70, 80, 90));
    EXPECT_THAT(roundValues({0, 0}), ElementsAre(0));
}

TEST(AppActivityRow, ReadsAsOneElement) {
    AppActivityRow row;
    row.setApp({.id = "system", .name = "System", .shareOfMac = 0.3});
    // The spoken name for the id system replaces the name that was given.
    EXPECT_EQ(spokenName(row), "macOS & system services, <1%");
}

TEST(AppActivityRow, ColoursAShareByItsSize) {
    using enum ColorRole;
    EXPECT_THAT((std::array{shareColor(24.9), shareColor(25), shareColor(49.9), shareColor(50)}),
                ElementsAre(accent, orange, orange, red));
}

TEST(AppIcon, IsCachedUntilTheCacheOverflows) {
    const auto key = [](int app) { return AppIcon::icon("/Applications/" + std::to_string(app) + ".app").cacheKey(); };
    const qint64 first = key(0);
    // Icons 0 to 64 fit together, so the first keeps its key. Number 65 overflows the cache, and
    // icon 0 is then made anew although it was read just before.
    for (int app = 1; app < 65; ++app)
        key(app);
    EXPECT_EQ(key(0), first);
    key(65);
    EXPECT_NE(key(0), first);
}

TEST(ViewState, KeepsAnUnknownValueUntilTheUserChooses) {
    MemoryDefaults defaults;
    defaults.set("destination", std::string("garage"));
    ViewState state(defaults);
    const QSignalSpy changes(&state, &ViewState::destinationChanged);
    // Setting the destination that is already shown neither writes nor signals, so the unknown
    // stored word survives being read as overview.
    state.setDestination(state.destination());
    EXPECT_EQ(state.destination(), Destination::overview);
    EXPECT_EQ(defaults.get<std::string>("destination"), "garage");

    state.setDestination(Destination::fans);
    state.setDetailRange(HistoryRange::hour);
    // The one change is the move to fans; the range does not count as a change of destination.
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(defaults.get<std::string>("destination"), "fans");
    EXPECT_EQ(defaults.get<std::string>("detailRange"), "hour");
}

} // namespace

} // namespace kelvra
